// The transitions and fades in the engine: the interpreter's flags behind
// ITransitionHost, and ud, bout, bin, wout and win in the command table.
#include "scene/transition_commands.h"
#include "app/script_host.h"
#include "app/vom_base.h"
#include "common/skip_state.h"
#include "common/wait_state.h"
#include "gfx/blit.h"
#include "scene/message_text.h"
#include "script/command_table.h"
#include "script/interpreter.h"

namespace shiori {
namespace {

class EngineTransitionHost : public ITransitionHost {
 public:
  explicit EngineTransitionHost(CVomBase& vom) : vom_(vom) {}

  bool JumpToEnd() override {
    const int skip = vom_.script ? vom_.flags.skipState : kSkipNotAllowed;
    return IsSkipping(skip) || vom_.persistence->Settings().noScreenEffects == 1;
  }
  void HoldScript() override {
    script::Interpreter* in = Interpreter();
    if (!in) return;
    in->flags.waitState = kWaitEffect;
    if (in->flags.textMode == 0) in->saveAllowed = in->loadAllowed = 0;
  }
  void ReleaseWait() override {
    script::Interpreter* in = Interpreter();
    if (!in) return;
    if (in->flags.waitState != kWaitBacklog) in->flags.waitState = 0;
    if (in->flags.textMode == 0) in->saveAllowed = in->loadAllowed = 1;
    in->flags.stepToggle = 0;
  }
  // The text state comes back with the message windows; until then only the
  // wait is restored. The fade ended on the scene alone: the window with
  // its text and choices goes back over it.
  bool RestoreAfterLoad(int waitState, int /*textState*/) override {
    script::Interpreter* in = Interpreter();
    if (!in) return false;
    in->flags.waitState = static_cast<uint32_t>(waitState);
    vom_.ShowWindowAfterLoad();
    in->flags.stepToggle = 0;
    return static_cast<uint32_t>(waitState) == kWaitChoice;
  }
  bool MessageWindowStep(int kind) override { return vom_.MessageWindowStep(kind); }
  // Every window hidden; a fade first puts the scene back where the shown
  // ones were, so they do not fade out with it.
  void HideMessageWindows(bool fromScene) override {
    CBuffer* scene = vom_.presenter.Screen(kSceneScreen);
    CBuffer* display = vom_.presenter.Display();
    for (MessageWindow& w : vom_.messages.windows) {
      if (fromScene && w.visibility == kWindowShown && scene && display)
        BlitCopy(*display, w.x, w.y, w.width, w.height, *scene, w.x, w.y);
      w.visibility = kWindowHidden;
    }
  }

 private:
  script::Interpreter* Interpreter() { return vom_.script ? &vom_.script->interpreter : nullptr; }
  CVomBase& vom_;
};

void CommandUd(script::Interpreter& in, void* user) {
  CVomBase& vom = *static_cast<CVomBase*>(user);
  const script::ArgumentSlots& args = in.engine.args;
  SceneContext ctx = vom.SceneNow();
  const int e = args.Int(0);
  // `ud 2` names its mask in the second slot; the others take a number there.
  const bool masked = e == 2 && args.type[1] == script::kArgString;
  StartSceneUpdate(ctx, vom.transitions, vom.TransitionHost(), e, masked ? 0 : args.Int(1),
                   masked ? args.String(1) : std::string_view{}, args.Int(2));
}

template <int kKind>
void CommandFade(script::Interpreter& in, void* user) {
  CVomBase& vom = *static_cast<CVomBase*>(user);
  SceneContext ctx = vom.SceneNow();
  StartFade(ctx, vom.TransitionHost(), kKind, in.engine.args.Int(0));
}

}  // namespace

ITransitionHost& CVomBase::TransitionHost() {
  if (!transitionHost) transitionHost = std::make_unique<EngineTransitionHost>(*this);
  return *transitionHost;
}

void CVomBase::RegisterTransitionCommands() {
  struct Entry {
    const char* name;
    script::CommandHandler handler;
  };
  static constexpr Entry entries[] = {
      {"ud", CommandUd},
      {"bout", CommandFade<kEffectFadeOutBlack>},
      {"bin", CommandFade<kEffectFadeInBlack>},
      {"wout", CommandFade<kEffectFadeOutWhite>},
      {"win", CommandFade<kEffectFadeInWhite>},
  };
  for (const Entry& e : entries)
    script->interpreter.SetHandler(script::FindWord(script::kCommandNames, e.name), e.handler,
                                   this);
}

}  // namespace shiori

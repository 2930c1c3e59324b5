// The scene buttons in the engine: btn, btnset, btnreset, btnon, btnoff,
// btnenable, btndisable and rbtn, their drawing with captions as the
// composer's last layer, and the actions of the message windows' system
// buttons.
#include <algorithm>
#include <cstring>
#include <string>

#include "app/app_base.h"
#include "app/script_host.h"
#include "app/vom_base.h"
#include "app/window.h"
#include "common/skip_state.h"
#include "common/wait_state.h"
#include "gfx/blit.h"
#include "gfx/load_graphic.h"
#include "platform/messages.h"
#include "scene/compose.h"
#include "scene/draw_graphic.h"
#include "scene/message_choices.h"
#include "scene/message_messages.h"
#include "scene/scene_messages.h"
#include "scene/sprite_commands.h"
#include "script/command_table.h"
#include "script/interpreter.h"

namespace shiori {
namespace {

// One notch of the wheel away from the player opens the backlog.
constexpr uintptr_t kWheelUpOneNotch = 0x10000;

// The user pointer is the CVomBase that RegisterButtonCommands passed as `this`.
CVomBase& Vom(void* user) {
  return *static_cast<CVomBase*>(user);
}

void Debug(script::Interpreter& in, std::string_view text) {
  in.Report(text, scene_text::kDebugCaption);
}

bool IsInt(const script::ArgumentSlots& a, int i) {
  return a.type[i] == script::kArgInt;
}
bool IsString(const script::ArgumentSlots& a, int i) {
  return a.type[i] == script::kArgString;
}

// Any index outside the list gives null, so -1 does too. Callers that treat -1 as "all" must check
// for it first.
SceneButton* ButtonAt(CVomBase& vom, int index) {
  auto& buttons = vom.scene.buttons;
  return index >= 0 && index < static_cast<int>(buttons.size())
             ? &buttons[static_cast<size_t>(index)]
             : nullptr;
}

// `index` or every button for -1.
template <typename Each>
void ForButtons(CVomBase& vom, int index, Each each) {
  // An index that is neither -1 nor in range does nothing, without a report.
  if (index == -1) {
    for (SceneButton& b : vom.scene.buttons) each(b);
  } else if (SceneButton* b = ButtonAt(vom, index)) {
    each(*b);
  }
}

// State 3 and visible false are the marks DrawSceneButtons skips. The caption is dropped as well.
void Hide(SceneButton& b) {
  b.visible = false;
  b.state = 3;
  b.caption.clear();
}

void Btn(script::Interpreter& in, void* user) {
  CVomBase& vom = Vom(user);
  const script::ArgumentSlots& a = in.engine.args;
  const int property = IntArg(a, 1);
  if (property == 1 || property == 2) {
    if (vom.scene.buttons.empty()) {
      Debug(in, message_text::kBtnBadNumber);
      return;
    }
    auto apply = [&](SceneButton& b) {
      if (property == 2) {
        b.x = IntArg(a, 2);
        b.y = IntArg(a, 3);
        return;
      }
      b.width = std::max(0, IntArg(a, 2));
      b.height = std::max(0, IntArg(a, 3));
    };
    // A bad index is checked here so that it is reported; ForButtons alone would ignore it without
    // a word.
    if (IntArg(a, 0) != -1 && !ButtonAt(vom, IntArg(a, 0))) {
      Debug(in, message_text::kBtnBadNumber);
      return;
    }
    ForButtons(vom, IntArg(a, 0), apply);
    return;
  }
  const int count = std::clamp(IntArg(a, 0), 0, 4096);
  vom.scene.buttons.assign(static_cast<size_t>(count), SceneButton{});
  vom.scene.hoveredButton = -1;
}

// Only a non-integer index stops the command. Every other bad argument is reported and the command
// goes on. For example, btnset 2,"pic","a",10 reports argument 3 and sets x = 2, y = 10.
void BtnSet(script::Interpreter& in, void* user) {
  CVomBase& vom = Vom(user);
  const script::ArgumentSlots& a = in.engine.args;
  auto bad = [&](char n) {
    std::string text = message_text::kBtnsetBadArgumentBefore;
    text += n;
    text += message_text::kBtnsetBadArgumentAfter;
    Debug(in, text);
  };
  if (!IsInt(a, 0)) {
    bad('1');
    return;
  }
  const int index = IntArg(a, 0);
  if (!IsString(a, 1)) bad('2');
  // A position of the wrong type takes the index's value.
  int x = IntArg(a, 2), y = IntArg(a, 3);
  if (!IsInt(a, 2) || !IsInt(a, 3)) {
    bad('3');
    if (!IsInt(a, 2)) x = index;
    if (!IsInt(a, 3)) y = index;
  }
  // The caption arguments count only when there are more than four. Each of the three is checked
  // and reported on its own.
  const bool captioned = a.Count() > 4;
  if (captioned && !IsString(a, 4)) bad('4');
  if (captioned && !IsInt(a, 5)) bad('5');
  if (captioned && !IsInt(a, 6)) bad('6');
  SceneButton* b = ButtonAt(vom, index);
  // This check comes after the argument reports, so an index outside the list is dropped without
  // its own message.
  if (b == nullptr) return;
  if (IsString(a, 1)) {
    GraphicLoadOptions options;
    options.kind = 1;
    options.expandIndexed = true;
    const std::string_view name = a.String(1);
    // The script's name is copied in only when LoadGraphic returns 1, truncated so that a
    // terminator stays. The button is still made visible even if the load failed; DrawSceneButtons
    // skips it while its image is not shown.
    if (LoadGraphic(b->image, name, options, vom.resources, *vom.app.platform.messageBox,
                    vom.window ? vom.window->Handle() : nullptr) == 1) {
      b->image.name.fill(0);
      std::memcpy(b->image.name.data(), name.data(),
                  std::min(name.size(), b->image.name.size() - 1));
    }
  }
  b->frameCount = 3;
  b->x = x;
  b->y = y;
  b->visible = true;
  b->state = 0;
  b->caption.clear();
  // A missing or empty caption leaves the button without one, because the caption was cleared just
  // above.
  if (captioned && IsString(a, 4) && !a.String(4).empty()) {
    b->caption = std::string(a.String(4));
    b->captionX = IntArg(a, 5);
    b->captionY = IntArg(a, 6);
  }
}

// -1 hides every button and also clears the right-click button. A single index hides only that
// button.
void BtnReset(script::Interpreter& in, void* user) {
  CVomBase& vom = Vom(user);
  const script::ArgumentSlots& a = in.engine.args;
  if (!IsInt(a, 0)) {
    Debug(in, message_text::kBtnresetBadArgument);
    return;
  }
  ForButtons(vom, IntArg(a, 0), Hide);
  if (IntArg(a, 0) == -1) vom.scene.rightClickButton = -1;
}

// Only visible buttons go back to state 0. Hidden ones stay in state 3 and are still not drawn.
void BtnOn(script::Interpreter& in, void* user) {
  ForButtons(Vom(user), IntArg(in.engine.args, 0), [](SceneButton& b) {
    if (b.visible) b.state = 0;
  });
}

// This hides buttons as btnreset does but keeps the right-click button. The blit runs only when
// both screens exist, and then the whole screen is shown.
void BtnOff(script::Interpreter& in, void* user) {
  CVomBase& vom = Vom(user);
  ForButtons(vom, IntArg(in.engine.args, 0), Hide);
  // The scene again without them, unless a script is building one.
  if (in.flags.scenePending) return;
  SceneContext ctx = vom.SceneNow();
  Recompose(ctx);
  if (ctx.screens.display && ctx.screens.scene)
    BlitCopy(*ctx.screens.display, 0, 0, kScreenWidth, kScreenHeight, *ctx.screens.scene, 0, 0);
  vom.presenter.ShowRegion(0, 0, 0, 0, kScreenWidth, kScreenHeight);
}

// Only an argument of 0 does anything. It enters the button wait and turns a running skip back
// into "allowed". It also clears the hover and runAgain.
void BtnEnable(script::Interpreter& in, void* user) {
  CVomBase& vom = Vom(user);
  if (IntArg(in.engine.args, 0) != 0) return;
  in.flags.waitState = kWaitButton;
  if (IsSkipping(in.flags.skipState)) in.flags.skipState = kSkipAllowed;
  vom.scene.hoveredButton = -1;
  in.flags.runAgain = 0;
}

// Any wait state is cleared, not only the button wait.
void BtnDisable(script::Interpreter& in, void*) {
  in.flags.waitState = 0;
}

// The number is stored as given. btnreset -1 sets it back to -1.
void Rbtn(script::Interpreter& in, void* user) {
  Vom(user).scene.rightClickButton = IntArg(in.engine.args, 0);
}

}  // namespace

void CVomBase::RegisterButtonCommands() {
  struct Entry {
    const char* name;
    script::CommandHandler handler;
  };
  static constexpr Entry entries[] = {
      {"btn", Btn},       {"btnset", BtnSet},       {"btnreset", BtnReset},     {"btnon", BtnOn},
      {"btnoff", BtnOff}, {"btnenable", BtnEnable}, {"btndisable", BtnDisable}, {"rbtn", Rbtn},
  };
  for (const Entry& e : entries)
    script->interpreter.SetHandler(script::FindWord(script::kCommandNames, e.name), e.handler,
                                   this);
}

// Each button drawn has its state set back to 0. It is drawn with frame frameCount - 1, which is 2
// after btnset. Its caption is drawn after it, so the caption sits on top. The result is true when
// at least one button was drawn.
bool CVomBase::DrawSceneButtons(CBuffer& sceneScreen) {
  bool drawn = false;
  SceneContext ctx = SceneNow();
  for (SceneButton& b : scene.buttons) {
    if (!b.visible || b.state == 3 || !b.image.Shown()) continue;
    b.state = 0;
    DrawGraphic(ctx, b.image, b.x, b.y, &sceneScreen, 0, b.frameCount - 1, 255, false);
    drawn = true;
    DrawButtonCaption(textRenderer->Font(), displayText.font, messages, b, sceneScreen);
  }
  return drawn;
}

// The save and load words follow the interpreter's flags; with no script, both flags are false.
// calllog posts one wheel notch so that the backlog opens through the window's wheel handling.
// automode, config and stigma run in every case. A word not listed here is ignored.
void CVomBase::RunSystemButton(std::string_view word) {
  script::Interpreter* in = script ? &script->interpreter : nullptr;
  const bool saveAllowed = in && in->saveAllowed;
  const bool loadAllowed = in && in->loadAllowed;
  if (word == "savemenu") {
    if (saveAllowed) screens->OpenSaveScreen();
  } else if (word == "loadmenu") {
    if (loadAllowed) screens->OpenLoadScreen();
  } else if (word == "calllog") {
    app.platform.window->PostMessage(platform::kWmMouseWheel, kWheelUpOneNotch, 0);
  } else if (word == "startskip") {
    // Skipping starts only when it is not running already.
    if (!IsSkipping(flags.skipState)) StartSkipping();
  } else if (word == "quicksave") {
    if (saveAllowed) screens->Launch(7, 0);
  } else if (word == "quickload") {
    if (loadAllowed) screens->Launch(8, 0);
  } else if (word == "automode") {
    ToggleAutoMode();
  } else if (word == "config") {
    screens->Launch(9, 0);
  } else if (word == "stigma") {
    screens->Launch(10, 0);
  }
}

}  // namespace shiori

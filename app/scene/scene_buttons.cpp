// The scene buttons: btn, btnset, btnreset, btnon, btnoff, btnenable,
// btndisable and rbtn, and their drawing with captions as the composer's
// last layer.
#include <algorithm>
#include <cstring>
#include <string>

#include "app/scene/scene_service_impl.h"
#include "common/skip_state.h"
#include "common/wait_state.h"
#include "gfx/blit.h"
#include "gfx/load_graphic.h"
#include "gfx/presenter.h"
#include "scene/compose.h"
#include "scene/draw_graphic.h"
#include "scene/message_messages.h"
#include "scene/scene_messages.h"
#include "scene/sprite_commands.h"
#include "script/command_table.h"
#include "script/interpreter.h"

namespace shiori {
namespace {

void Debug(script::Interpreter& in, std::string_view text) {
  in.Report(text, scene_text::kDebugCaption);
}

// A slot's type tag decides validity, not its value, so an int slot holding 0 still counts as an
// int.
bool IsInt(const script::ArgumentSlots& a, int i) {
  return a.type[i] == script::kArgInt;
}
bool IsString(const script::ArgumentSlots& a, int i) {
  return a.type[i] == script::kArgString;
}

// Gives null for any index outside 0 to size-1, including -1.
SceneButton* ButtonAt(SceneServiceImpl& scene, int index) {
  auto& buttons = scene.State().buttons;
  return index >= 0 && index < static_cast<int>(buttons.size())
             ? &buttons[static_cast<size_t>(index)]
             : nullptr;
}

// `index` or every button for -1.
template <typename Each>
void ForButtons(SceneServiceImpl& scene, int index, Each each) {
  // An index of -1 means every button. Any other out-of-range index is silently ignored, so
  // callers that must report it check ButtonAt first.
  if (index == -1) {
    for (SceneButton& b : scene.State().buttons) each(b);
  } else if (SceneButton* b = ButtonAt(scene, index)) {
    each(*b);
  }
}

// State 3 is the one DrawButtons skips. The caption is cleared as well, so a later btnset without
// one draws none.
void Hide(SceneButton& b) {
  b.visible = false;
  b.state = 3;
  b.caption.clear();
}

// Property 1 sets the size, with negatives raised to 0, and property 2 sets the position. Any
// other property rebuilds the table instead: the count is clamped to 0..4096, every button is
// reset, and the hover is cleared. For example, "btn 5000" gives 4096 blank buttons, and "btn -3"
// gives none.
void Btn(script::Interpreter& in, void* user) {
  SceneServiceImpl& scene = SceneOf(user);
  const script::ArgumentSlots& a = in.engine.args;
  const int property = IntArg(a, 1);
  if (property == 1 || property == 2) {
    if (scene.State().buttons.empty()) {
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
    if (IntArg(a, 0) != -1 && !ButtonAt(scene, IntArg(a, 0))) {
      Debug(in, message_text::kBtnBadNumber);
      return;
    }
    ForButtons(scene, IntArg(a, 0), apply);
    return;
  }
  const int count = std::clamp(IntArg(a, 0), 0, 4096);
  scene.State().buttons.assign(static_cast<size_t>(count), SceneButton{});
  scene.State().hoveredButton = -1;
}

// Each wrongly typed argument is reported by its position, but only a non-int index stops the
// command. The others still set the button from whatever the slots hold.
void BtnSet(script::Interpreter& in, void* user) {
  SceneServiceImpl& scene = SceneOf(user);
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
  // More than four arguments means a caption is expected in slots 4 to 6.
  const bool captioned = a.Count() > 4;
  if (captioned && !IsString(a, 4)) bad('4');
  if (captioned && !IsInt(a, 5)) bad('5');
  if (captioned && !IsInt(a, 6)) bad('6');
  SceneButton* b = ButtonAt(scene, index);
  if (b == nullptr) return;
  if (IsString(a, 1)) {
    GraphicLoadOptions options;
    options.kind = 1;
    options.expandIndexed = true;
    const std::string_view name = a.String(1);
    const SceneServiceNeeds& needs = scene.Needs();
    // The name is stored only when the load returns 1. It is truncated to one byte less than the
    // field, so the zero fill leaves a terminator.
    if (LoadGraphic(b->image, name, options, needs.resources, needs.box, needs.owner()) == 1) {
      b->image.name.fill(0);
      std::memcpy(b->image.name.data(), name.data(),
                  std::min(name.size(), b->image.name.size() - 1));
    }
  }
  // Any button found is made visible in state 0 with three frames, even when no new image was
  // loaded.
  b->frameCount = 3;
  b->x = x;
  b->y = y;
  b->visible = true;
  b->state = 0;
  b->caption.clear();
  if (captioned && IsString(a, 4) && !a.String(4).empty()) {
    b->caption = std::string(a.String(4));
    b->captionX = IntArg(a, 5);
    b->captionY = IntArg(a, 6);
  }
}

// A non-int argument is reported and nothing changes. For -1, the right-click button is cleared
// along with every button.
void BtnReset(script::Interpreter& in, void* user) {
  SceneServiceImpl& scene = SceneOf(user);
  const script::ArgumentSlots& a = in.engine.args;
  if (!IsInt(a, 0)) {
    Debug(in, message_text::kBtnresetBadArgument);
    return;
  }
  ForButtons(scene, IntArg(a, 0), Hide);
  if (IntArg(a, 0) == -1) scene.State().rightClickButton = -1;
}

void BtnOn(script::Interpreter& in, void* user) {
  ForButtons(SceneOf(user), IntArg(in.engine.args, 0), [](SceneButton& b) {
    if (b.visible) b.state = 0;
  });
}

// Hidden buttons leave the screen at once: the scene is recomposed, copied to the display and
// shown whole.
void BtnOff(script::Interpreter& in, void* user) {
  SceneServiceImpl& scene = SceneOf(user);
  ForButtons(scene, IntArg(in.engine.args, 0), Hide);
  // The scene again without them, unless a script is building one.
  if (in.flags.scenePending) return;
  SceneContext ctx = scene.Context();
  Recompose(ctx);
  if (ctx.screens.display && ctx.screens.scene)
    BlitCopy(*ctx.screens.display, 0, 0, kScreenWidth, kScreenHeight, *ctx.screens.scene, 0, 0);
  scene.Needs().presenter.ShowRegion(0, 0, 0, 0, kScreenWidth, kScreenHeight);
}

// Only an argument of 0 acts. It sets the button wait, drops any skipping back to allowed, and
// clears the hover.
void BtnEnable(script::Interpreter& in, void* user) {
  SceneServiceImpl& scene = SceneOf(user);
  if (IntArg(in.engine.args, 0) != 0) return;
  in.flags.waitState = kWaitButton;
  if (IsSkipping(in.flags.skipState)) in.flags.skipState = kSkipAllowed;
  scene.State().hoveredButton = -1;
  in.flags.runAgain = 0;
}

// The wait is cleared whatever the argument and whatever the current wait was.
void BtnDisable(script::Interpreter& in, void*) {
  in.flags.waitState = 0;
}

// Stored as given, with no range check against the button table.
void Rbtn(script::Interpreter& in, void* user) {
  SceneOf(user).State().rightClickButton = IntArg(in.engine.args, 0);
}

}  // namespace

void RegisterButtonCommands(script::Interpreter& interpreter, SceneServiceImpl& scene) {
  struct Entry {
    const char* name;
    script::CommandHandler handler;
  };
  static constexpr Entry entries[] = {
      {"btn", Btn},       {"btnset", BtnSet},       {"btnreset", BtnReset},     {"btnon", BtnOn},
      {"btnoff", BtnOff}, {"btnenable", BtnEnable}, {"btndisable", BtnDisable}, {"rbtn", Rbtn},
  };
  for (const Entry& e : entries)
    interpreter.SetHandler(script::FindWord(script::kCommandNames, e.name), e.handler, &scene);
}

// Returns whether any button was drawn. Each drawn button's state is reset to 0, and its caption
// is drawn right after its image.
bool SceneServiceImpl::DrawButtons(CBuffer& sceneScreen) {
  bool drawn = false;
  SceneContext ctx = Context();
  for (SceneButton& b : state_.buttons) {
    if (!b.visible || b.state == 3 || !b.image.Shown()) continue;
    b.state = 0;
    DrawGraphic(ctx, b.image, b.x, b.y, &sceneScreen, 0, b.frameCount - 1, 255, false);
    drawn = true;
    needs_.overlays.DrawSceneButtonCaption(b, sceneScreen);
  }
  return drawn;
}

}  // namespace shiori

/*
 * Turns a choice block into slots of the current window and lets the pointer, the up and down
 * commands and clicks pick among those slots or among the scene buttons. ShowChoiceBlock fills
 * `choices` and `choiceCount` and may enter the choice wait. TrackPointer keeps
 * `highlightedChoice`, `hoveredSystemButton` and the scene's `hoveredButton` in step with the
 * pointer. The click and cancel functions put the picked index in the integer register and set
 * waitState to 0. Choice slots and system buttons are placed relative to the window; scene buttons
 * are placed on the screen.
 */
#include "scene/message_choices.h"

#include <algorithm>

#include "common/skip_state.h"
#include "common/wait_state.h"
#include "gfx/blit.h"
#include "scene/draw_graphic.h"
#include "scene/message_draw.h"
#include "scene/message_messages.h"
#include "scene/message_text.h"
#include "res/sjis_name.h"

namespace shiori {
namespace {

// A choice keeps at most this many bytes (whole characters).
constexpr size_t kChoiceTextMax = 255;

// Both edges are inclusive: a slot at x 10 with width 100 takes pointer x 10 to 109, offset by the
// window's x.
bool InSlot(const MessageWindow& w, const ChoiceSlot& s, int px, int py) {
  return px >= w.x + s.x && px <= w.x + s.x + s.width - 1 && py >= w.y + s.y &&
         py <= w.y + s.y + s.height - 1;
}

// Bounded by `choiceCount` and by the slot count, so a stale count can't read past the array.
int ChoiceAt(MessageContext& ctx, const MessageWindow& w, int px, int py) {
  for (int i = 0; i < ctx.m.choiceCount && i < kChoiceSlots; ++i)
    if (InSlot(w, ctx.m.choices[static_cast<size_t>(i)], px, py)) return i;
  return -1;
}

// Onto a choice: 4 pixels right of its left edge, 5 above its bottom edge.
void PointAtChoice(MessageContext& ctx, const MessageWindow& w, int i) {
  const ChoiceSlot& s = ctx.m.choices[static_cast<size_t>(i)];
  ctx.host.WarpPointer(w.x + s.x + 4, w.y + s.y + s.height - 5);
}

// A button in state 3 counts neither for hits nor for keyboard steps.
bool Active(const SceneButton& b) {
  return b.visible && b.state != 3;
}

// The last active scene button under the pointer.
int SceneButtonAt(const SceneState& s, int px, int py) {
  // Later buttons overwrite earlier hits, so where buttons overlap the highest index wins.
  int hit = -1;
  for (size_t i = 0; i < s.buttons.size(); ++i)
    if (Active(s.buttons[i]) && s.buttons[i].Hit(px, py)) hit = static_cast<int>(i);
  return hit;
}

// A scene button on the display in one of its frames (0 restores it as the
// scene shows it).
void ShowSceneButtonFrame(MessageContext& ctx, int index, int frame) {
  SceneState& s = ctx.scene.state;
  // An index of -1, meaning nothing hovered, is ignored, so callers can pass the old or new hover
  // without checking it.
  if (index < 0 || index >= static_cast<int>(s.buttons.size()) || !ctx.scene.screens.scene) return;
  SceneButton& b = s.buttons[static_cast<size_t>(index)];
  CBuffer& display = ctx.Display();
  // Copying the scene's region first erases whatever frame was drawn there, which is why frame 0
  // needs nothing more.
  BlitCopy(display, b.x, b.y, b.image.width, b.FrameHeight(), *ctx.scene.screens.scene, b.x, b.y);
  if (frame != 0) {
    DrawGraphic(ctx.scene, b.image, b.x, b.y, &display, frame, b.frameCount - 1, 255, false);
    DrawButtonCaption(ctx.font, ctx.screenText.font, ctx.m, b, display);
  }
  ctx.host.ShowRegion(b.x, b.y, b.image.width, b.FrameHeight());
}

// Unlike scene buttons, the first hit wins here.
int SystemButtonAt(const MessageWindow& w, int px, int py) {
  for (size_t i = 0; i < w.buttons.size(); ++i) {
    const SystemButton& b = w.buttons[i];
    if (b.state == 3) continue;
    const int bx = w.x + b.x, by = w.y + b.y;
    if (px >= bx && px <= bx + b.image.width - 1 && py >= by && py <= by + b.FrameHeight() - 1)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

void DrawButtonCaption(CAntiFont& font, const FontDescription& face, const MessageState& m,
                       const SceneButton& b, CBuffer& target) {
  if (b.caption.empty()) return;
  font.SetFont(face);
  const int w = m.OutlineWidth();
  const uint32_t outline = m.OutlineColour();
  const int cx = b.x + b.captionX, cy = b.y + b.captionY;
  const int count = static_cast<int>(b.caption.size());
  // With an outline width of 2, the copies sit at (±2, ±2) and at 2 pixels straight up, down, left
  // and right; the text itself is drawn last so it stays on top.
  const int offsets[8][2] = {{w, w}, {-w, w}, {w, -w}, {-w, -w}, {0, w}, {-w, 0}, {w, 0}, {0, -w}};
  for (const auto& o : offsets)
    font.DrawString(b.caption, count, cx + o[0], cy + o[1], outline, target);
  font.DrawString(b.caption, count, cx, cy, m.textColour, target);
}

void ShowChoiceBlock(MessageContext& ctx, std::string_view block) {
  MessageState& m = ctx.m;
  MessageWindow* current = m.Current();
  if (current == nullptr) {
    // Nothing could be shown or chosen: the message, and the script goes on.
    ctx.host.Debug(message_text::kNoWindowForName);
    return;
  }
  MessageWindow& w = *current;
  // A hidden window is shown first, so the choices have a window to be drawn on.
  if (w.visibility != kWindowShown && ctx.scene.screens.scene) {
    w.visibility = kWindowShown;
    ShowWindowNow(ctx, w, *ctx.scene.screens.scene, true);
  }
  const int width = ctx.CharAdvance(w) * w.charsPerLine;
  const int height = ctx.LineAdvance(w);
  for (int i = 0; i < kChoiceSlots; ++i) {
    ChoiceSlot& s = m.choices[static_cast<size_t>(i)];
    s = ChoiceSlot{};
    // `i / kChoiceSlots` is 0 for every slot, so all of them start at the text column; `i %
    // kChoiceSlots` stacks them one line apart, e.g. with a line advance of 20, slot 2 sits at
    // textY + 40.
    s.x = width * (i / kChoiceSlots) + w.textX;
    s.y = height * (i % kChoiceSlots) + w.textY;
    s.width = width;
    s.height = height;
  }

  int count = 0;
  // The block's closing "//" makes the script wait.
  const bool ended = block.size() >= 2 && block.substr(block.size() - 2) == "//";
  // For "/one/two//" this skips the first slash and yields "one" and then "two". The empty part
  // between the last two slashes ends the loop, so the count is 2.
  size_t at = !block.empty() && block[0] == '/' ? 1 : 0;
  while (at <= block.size()) {
    const size_t slash = block.find('/', at);
    const std::string_view part =
        block.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
    if (part.empty()) break;
    // Parts beyond the last slot are reported and dropped.
    if (count == kChoiceSlots) {
      ctx.host.ReportAtLine(message_text::kTooManyChoices);
      break;
    }
    ChoiceSlot& s = m.choices[static_cast<size_t>(count)];
    // Only two-byte characters are kept; single-byte ones are skipped. A lead byte in the last
    // position has no trail byte and is not copied. The byte cap stops at the last whole character
    // that fits, so at most 254 bytes are kept.
    for (size_t i = 0; i + 1 < part.size();) {
      if (!IsSjisLeadByte(static_cast<uint8_t>(part[i]))) {
        ++i;
        continue;
      }
      if (s.text.size() + 2 > kChoiceTextMax) break;
      s.text.append(part.substr(i, 2));
      i += 2;
    }
    // A choice longer than a line takes two and pushes the rest down.
    if (w.charsPerLine > 0 && s.text.size() > static_cast<size_t>(w.charsPerLine) * 2) {
      s.height += height;
      for (int k = count + 1; k < kChoiceSlots; ++k) m.choices[static_cast<size_t>(k)].y += height;
    }
    ++count;
    if (slash == std::string_view::npos) break;
    at = slash + 1;
  }
  m.choiceCount = count;
  ctx.host.UpdateReadMarks();
  m.highlightedChoice = -1;
  if (ctx.scene.screens.scene) DrawChoices(ctx, w, true, *ctx.scene.screens.scene);
  // The pointer lands on the first choice, but no choice is highlighted until TrackPointer or a
  // step command sets one.
  if (count > 0) PointAtChoice(ctx, w, 0);
  if (ctx.skipState == kSkipButton) ctx.skipState = kSkipAllowed;
  // Without the closing "//", or with no choices, the script doesn't wait.
  if (ended && count > 0) ctx.waitState = kWaitChoice;
}

void TrackPointer(MessageContext& ctx) {
  int px = 0, py = 0;
  if (!ctx.host.Pointer(px, py)) return;
  MessageState& m = ctx.m;
  MessageWindow* w = m.Current();
  const bool shown = w != nullptr && w->visibility == kWindowShown;
  // Choices are highlighted only while waiting for a choice in a shown window.
  if (ctx.waitState == kWaitChoice && shown) {
    const int i = ChoiceAt(ctx, *w, px, py);
    if (i != m.highlightedChoice) HighlightChoice(ctx, *w, m.highlightedChoice, i);
  }
  if (shown && !w->buttons.empty() && IsTextOrChoiceWait(ctx.waitState)) {
    const int b = SystemButtonAt(*w, px, py);
    if (b != m.hoveredSystemButton) {
      m.hoveredSystemButton = b;
      RedrawSystemButtons(ctx, *w);
    }
  }
  if (ctx.waitState == kWaitButton) {
    SceneState& s = ctx.scene.state;
    const int b = SceneButtonAt(s, px, py);
    if (b != s.hoveredButton) {
      // The old button is restored before the new one shows frame 1; this order matters where the
      // two overlap.
      ShowSceneButtonFrame(ctx, s.hoveredButton, 0);
      s.hoveredButton = b;
      ShowSceneButtonFrame(ctx, b, 1);
    }
  }
}

void ClickChoice(MessageContext& ctx) {
  MessageState& m = ctx.m;
  MessageWindow* w = m.Current();
  if (w == nullptr) {
    ctx.host.Debug(message_text::kChoiceWithoutWindow);
    return;
  }
  int px = 0, py = 0;
  ctx.host.Pointer(px, py);
  const int i = m.highlightedChoice;
  // A click counts only for the highlighted choice and only while the pointer is still inside its
  // slot.
  if (i < 0 || i >= m.choiceCount || !InSlot(*w, m.choices[static_cast<size_t>(i)], px, py)) return;
  m.pendingText = m.choices[static_cast<size_t>(i)].text;
  if (ctx.textMode == 2) m.pendingText += "\\f";
  ctx.host.RecordBacklog(m.pendingText);
  m.pendingText.clear();
  ctx.waitState = 0;
  m.instantDisplay = false;
  // The register receives the choice's zero-based index.
  ctx.host.SetRegInt(i);
  m.choiceCount = 0;
  m.highlightedChoice = -1;
  // Clearing `drawn` and homing the window makes the redraw start empty, so the choices disappear.
  w->Home();
  w->drawn = false;
  if (ctx.scene.screens.scene) ShowWindowNow(ctx, *w, *ctx.scene.screens.scene, true);
  if (ctx.skipState != kSkipNotAllowed && ctx.skipState != kSkipCtrlHeld)
    ctx.skipState = kSkipAllowed;
}

void ClickSceneButton(MessageContext& ctx) {
  int px = 0, py = 0;
  ctx.host.Pointer(px, py);
  SceneState& s = ctx.scene.state;
  const int hit = SceneButtonAt(s, px, py);
  if (hit < 0) return;
  s.buttons[static_cast<size_t>(hit)].state = 2;
  ShowSceneButtonFrame(ctx, hit, 2);
  ctx.host.SetRegInt(hit);
  ctx.waitState = 0;
}

void StepChoiceOrButton(MessageContext& ctx, int code) {
  const bool down = code == 8;
  if (ctx.waitState == kWaitChoice) {
    MessageState& m = ctx.m;
    MessageWindow* w = m.Current();
    if (w == nullptr) {
      ctx.host.Debug(message_text::kChoiceWithoutWindow);
      return;
    }
    if (m.choiceCount == 0) return;
    int next = m.highlightedChoice;
    // With no choice highlighted, either step picks the first one. At the ends the index stays
    // where it is.
    if (next < 0)
      next = 0;
    else if (down && next < m.choiceCount - 1)
      ++next;
    else if (!down && next > 0)
      --next;
    if (next != m.highlightedChoice) HighlightChoice(ctx, *w, m.highlightedChoice, next);
    PointAtChoice(ctx, *w, next);
    return;
  }
  if (ctx.waitState != kWaitButton) return;
  SceneState& s = ctx.scene.state;
  const int count = static_cast<int>(s.buttons.size());
  auto usable = [&](int i) {
    const SceneButton& b = s.buttons[static_cast<size_t>(i)];
    return Active(b) && b.image.width > 0 && b.FrameHeight() > 0;
  };
  // Steps from the hovered button past unusable ones. For example, from -1, a step down tries 0, 1
  // and so on; a step up clamps to -1 and does nothing.
  int i = s.hoveredButton;
  do {
    i += down ? 1 : -1;
    if (i < -1) i = -1;
  } while (i >= 0 && i < count && !usable(i));
  if (i < 0 || i >= count) return;
  const SceneButton& b = s.buttons[static_cast<size_t>(i)];
  // Only the pointer is moved; TrackPointer then sees the button under it and updates
  // `hoveredButton`.
  ctx.host.WarpPointer(b.x + b.image.width / 2, b.y + b.FrameHeight() / 2);
}

bool CancelSceneButtons(MessageContext& ctx) {
  // A negative `rightClickButton` means there is no cancel button; false leaves the cancel to the
  // caller.
  if (ctx.waitState != kWaitButton || ctx.scene.state.rightClickButton < 0) return false;
  ctx.host.SetRegInt(ctx.scene.state.rightClickButton);
  ctx.waitState = 0;
  return true;
}

}  // namespace shiori

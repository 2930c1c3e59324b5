// The backlog in the engine: what is recorded (texts, choices, their
// voices), `wbl` and `clrbacklog`, and the view the wheel, the page keys,
// the clicks and the pointer work: opening, paging, replaying a voice,
// closing back to the same wait.
#include <algorithm>
#include <cstring>

#include "app/app_base.h"
#include "app/script/script_service.h"
#include "app/sound/sound_service.h"
#include "app/vom_base.h"
#include "app/window.h"
#include "app/window_properties.h"
#include "common/menu_ids.h"
#include "common/skip_state.h"
#include "common/wait_state.h"
#include "gfx/blit.h"
#include "input/key_codes.h"
#include "input/key_manager.h"
#include "platform/window.h"
#include "scene/backlog.h"
#include "scene/compose.h"
#include "scene/message_draw.h"
#include "scene/message_text.h"
#include "scene/sprite_commands.h"
#include "script/command_table.h"
#include "script/interpreter.h"

namespace shiori {
namespace {

constexpr uintptr_t kWheelUpOneNotch = 0x10000;

// These are the Shift-JIS lead-byte ranges. The scan steps over both bytes of such a character, so
// a trail byte is never read as '\\' or '@'.
bool IsLead(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The name after the text's first voice escape ("" when it has none).
std::string_view VoiceEscapeName(std::string_view text) {
  // The condition i + 1 < size means a lone final byte can never start an escape.
  for (size_t i = 0; i + 1 < text.size();) {
    if (IsLead(static_cast<uint8_t>(text[i]))) {
      i += 2;
      continue;
    }
    // Either '\\' or '@' followed by 'c' or 'C' matches, because OR-ing 0x20 lowers an ASCII
    // capital. The name runs over the bytes IsEscapeNameByte accepts, and it may be empty.
    if ((text[i] == '\\' || text[i] == '@') && (text[i + 1] | 0x20) == 'c') {
      size_t end = i + 2;
      while (end < text.size() && IsEscapeNameByte(text[end])) ++end;
      return text.substr(i + 2, end - i - 2);
    }
    // Any other escape is skipped with its next byte, so its argument is not taken for the start
    // of a new escape.
    i += (text[i] == '\\' || text[i] == '@') ? 2 : 1;
  }
  return {};
}

// `wbl`: one property of the backlog window, the property in slot 0.
void Wbl(script::Interpreter& in, void* user) {
  CVomBase& vom = *static_cast<CVomBase*>(user);
  const script::ArgumentSlots& a = in.engine.args;
  BacklogWindow& bw = vom.backlog.window;
  MessageWindow& w = bw.layout;
  // The property number in slot 0 picks the work: 0 posts a wheel message, 1, 2, 4, 5 and 6 go to
  // ApplyWindowProperty, 9 sets a button and 10 sets modeValue. Any other number is ignored.
  const int property = IntArg(a, 0);
  switch (property) {
    case 0:
      vom.app.platform.window->PostMessage(platform::kWmMouseWheel, kWheelUpOneNotch, 0);
      break;
    case 1:
    case 2:
    case 4:
    case 6:
      ApplyWindowProperty(vom, w, property, a, 1);
      break;
    case 5:
      ApplyWindowProperty(vom, w, property, a, 1);
      // Property 5 also takes the fill opacity from slot 6, clamped to 0..100, so 150 becomes 100.
      bw.fillOpacity = std::clamp(IntArg(a, 6), 0, 100);
      break;
    case 9: {
      const int index = IntArg(a, 2);
      // A button index outside 0..kBacklogButtons-1 is ignored, so nothing is written past the
      // array.
      if (index < 0 || index >= kBacklogButtons) break;
      BacklogButtonRecord& b = bw.buttons[static_cast<size_t>(index)];
      LoadWindowPicture(vom, b.image, a.String(1));
      b.x = IntArg(a, 3);
      b.y = IntArg(a, 4);
      b.frame = 0;
      break;
    }
    case 10:
      bw.modeValue = IntArg(a, 1);
      break;
    default:
      break;
  }
}

}  // namespace

Backlog::Metrics CVomBase::BacklogMetrics() const {
  Backlog::Metrics metrics;
  // A current text size of 0 or less falls back to the saved font size.
  metrics.fontSize = currentTextSize > 0 ? currentTextSize : persistence->Settings().fontSize;
  metrics.charSpacing = messages.charSpacing;
  return metrics;
}

void CVomBase::RecordBacklogText(std::string_view text) {
  // A text's own voice escape goes with it (the voice plays only once the
  // text types, after this record).
  const std::string_view escaped = VoiceEscapeName(text);
  // The voice name is the string variable cv joined to the escape's name, so cv "v/" with "\\c012"
  // gives "v/012". When cv is missing or is not a string, no pending voice is set.
  if (!escaped.empty()) {
    const script::ScriptNode* cv = script->VisibleVariable("cv");
    if (cv != nullptr && cv->tag == script::kTagString)
      backlog.pendingVoice = std::string(script::NodeString(*cv)) + std::string(escaped);
  }
  backlog.Record(text, flags.textMode, BacklogMetrics());
}

void CVomBase::ClearBacklogAndPendingText() {
  // The view is closed first, so its hidden windows and kept wait are restored before the entries
  // go.
  if (backlog.open) CloseBacklog();
  backlog.Clear();
  messages.pendingText.clear();
}

void CVomBase::DrawBacklog() {
  MessageContext ctx = MessagesNow();
  DrawBacklogPage(ctx, backlog, BacklogMetrics());
}

void CVomBase::ShowBacklogPage() {
  DrawBacklog();
  presenter.ShowRegion(0, 0, 0, 0, kScreenWidth, kScreenHeight);
}

bool CVomBase::OpenBacklog(bool onFirstPage) {
  // Opening is refused when the backlog is already open or empty, when no current window is shown,
  // or outside a text or choice wait. The caller then gets false and nothing changes.
  if (backlog.open || backlog.Empty()) return false;
  const MessageWindow* current = messages.Current();
  if (current == nullptr || current->visibility != kWindowShown) return false;
  if (!IsTextOrChoiceWait(flags.waitState)) return false;
  trace.Add("backlog", "open");
  backlog.open = true;
  backlog.keptWait = flags.waitState;
  flags.waitState = kWaitBacklog;
  // Only the windows that this call hides are marked, so CloseBacklog shows those again and leaves
  // the others as they were.
  backlog.hiddenWindows.assign(messages.windows.size(), false);
  for (size_t i = 0; i < messages.windows.size(); ++i) {
    MessageWindow& w = messages.windows[i];
    if (w.visibility != kWindowShown) continue;
    w.visibility = kWindowHidden;
    backlog.hiddenWindows[i] = true;
  }
  for (BacklogButtonRecord& b : backlog.window.buttons) b.frame = 0;
  backlog.hoveredButton = -1;
  backlog.hoveredEntry = -1;
  backlog.page = onFirstPage ? 0 : backlog.PageCount() - 1;
  ShowBacklogPage();
  // Back-to-title stays disabled while the view is open; CloseBacklog enables it again.
  shell->SetMenuItemEnabled(kMenuBackToTitle, false);
  return true;
}

void CVomBase::CloseBacklog() {
  if (!backlog.open) return;
  trace.Add("backlog", "close");
  // The loop is bounded by both sizes, so a window list that changed while the view was open is
  // never indexed past its end.
  for (size_t i = 0; i < backlog.hiddenWindows.size() && i < messages.windows.size(); ++i)
    if (backlog.hiddenWindows[i]) messages.windows[i].visibility = kWindowShown;
  backlog.hiddenWindows.clear();
  // The wait is restored before the recomposition and the choice check below, which both depend on
  // it.
  flags.waitState = backlog.keptWait;
  backlog.open = false;
  backlog.page = 0;
  backlog.hoveredEntry = -1;
  backlog.hoveredButton = -1;
  // The scene again with the window and its text as they were.
  SceneContext sceneNow = scene->Context();
  Recompose(sceneNow);
  CBuffer* display = presenter.Display();
  if (display && sceneNow.screens.scene)
    BlitCopy(*display, 0, 0, kScreenWidth, kScreenHeight, *sceneNow.screens.scene, 0, 0);
  if (MessageWindowShownNow()) RedrawMessageWindowText();
  // (The wait icon comes back at the next tick.)
  presenter.ShowRegion(0, 0, 0, 0, kScreenWidth, kScreenHeight);
  // Back on the first choice, as when the choices were first shown.
  if (flags.waitState == kWaitChoice && messages.choiceCount > 0) {
    if (const MessageWindow* w = messages.Current()) {
      const ChoiceSlot& s = messages.choices[0];
      // The cursor goes 4 pixels inside the first choice's left edge and 5 pixels above its
      // bottom.
      mouseX = w->x + s.x + 4;
      mouseY = w->y + s.y + s.height - 5;
      if (keyManager) keyManager->WarpCursor({mouseX, mouseY});
    }
  }
  // A voice replayed from the view stops when it closes.
  sound->StopVoice();
  shell->SetMenuItemEnabled(kMenuBackToTitle, true);
}

void CVomBase::AttachVoiceToNextText(std::string_view name) {
  backlog.pendingVoice = std::string(name);
}

bool CVomBase::BacklogOpen() {
  return backlog.open;
}

void CVomBase::BacklogPage(int step) {
  if (!backlog.open) return;
  const size_t pages = backlog.PageCount();
  if (step < 0) {
    if (backlog.page == 0) return;
    --backlog.page;
  } else {
    // Paging past the last page closes the view. With 3 pages on page 2, step +1 gives 3 >= 3, so
    // the view closes. Paging back on page 0 does nothing.
    if (backlog.page + 1 >= pages) {
      CloseBacklog();
      return;
    }
    ++backlog.page;
  }
  backlog.hoveredEntry = -1;
  ShowBacklogPage();
}

void CVomBase::BacklogJump(bool toFirst) {
  // With the view closed, a jump opens it on the first or the last page instead.
  if (!backlog.open) {
    OpenBacklog(toFirst);
    return;
  }
  const size_t pages = backlog.PageCount();
  if (pages == 0) return;
  backlog.page = toFirst ? 0 : pages - 1;
  backlog.hoveredEntry = -1;
  ShowBacklogPage();
}

void CVomBase::BacklogWheel(int wheel) {
  // A positive turn goes back one page, or opens the view on its last page. A negative turn goes
  // forward, or advances the text.
  if (wheel > 0) {
    if (backlog.open)
      BacklogPage(-1);
    else
      OpenBacklog(false);
    return;
  }
  if (wheel == 0) return;
  if (backlog.open) {
    BacklogPage(1);
    return;
  }
  // Turned towards the player with the backlog closed: the text goes on, as
  // a click would take it.
  if (flags.textMode == 0 || flags.textMode == 3) return;
  if (!IsTextWait(flags.waitState) && flags.waitState != kWaitTyping) return;
  if (IsSkipping(flags.skipState)) return;
  MessageContext ctx = MessagesNow();
  AdvanceWait(ctx);
}

void CVomBase::BacklogClick() {
  const int button = backlog.ButtonAt(mouseX, mouseY);
  if (button >= 0) {
    // The pressed picture (frame 2) is drawn and presented before the button acts. Afterwards the
    // frames and the hover are reset, and the hover is worked out again only if the view is still
    // open.
    backlog.window.buttons[static_cast<size_t>(button)].frame = 2;
    ShowBacklogPage();
    presenter.PresentPending();
    switch (static_cast<BacklogButton>(button)) {
      case BacklogButton::kPrevious:
        BacklogPage(-1);
        break;
      case BacklogButton::kNext:
        BacklogPage(1);
        break;
      case BacklogButton::kFirst:
        BacklogJump(true);
        break;
      case BacklogButton::kLast:
        BacklogJump(false);
        break;
      case BacklogButton::kClose:
        CloseBacklog();
        break;
    }
    backlog.hoveredButton = -1;
    for (BacklogButtonRecord& b : backlog.window.buttons) b.frame = 0;
    if (backlog.open) BacklogPointerMoved();
    return;
  }
  // A click that is not on a button replays the voice of the entry under the pointer. Entries
  // without a voice give -1 and are ignored.
  const int entry = backlog.VoicedEntryAt(mouseX, mouseY);
  if (entry < 0) return;
  std::string line = "voice ";
  line.append(backlog.Entry(static_cast<size_t>(entry)).voice);
  trace.Add("backlog", line);
  sound->PlayVoice(backlog.Entry(static_cast<size_t>(entry)).voice);
}

void CVomBase::BacklogPointerMoved() {
  if (!backlog.open) return;
  const int entry = backlog.VoicedEntryAt(mouseX, mouseY);
  const int button = backlog.ButtonAt(mouseX, mouseY);
  // The page is redrawn only when the hovered entry or button changes, and the hovered button
  // shows frame 1.
  if (entry == backlog.hoveredEntry && button == backlog.hoveredButton) return;
  backlog.hoveredEntry = entry;
  backlog.hoveredButton = button;
  for (int i = 0; i < kBacklogButtons; ++i)
    backlog.window.buttons[static_cast<size_t>(i)].frame = i == button ? 1 : 0;
  ShowBacklogPage();
}

void CVomBase::SkipAndBacklogKeys(uint32_t code) {
  switch (code) {
    case KEY_CTRL:
      HoldToSkip();
      break;
    case KEY_PAGEUP:
      // Page Up and Page Down act as one wheel notch of 120 in either direction.
      BacklogWheel(120);
      break;
    case KEY_PAGEDOWN:
      BacklogWheel(-120);
      break;
    case KEY_HOME:
      BacklogJump(true);
      break;
    case KEY_END:
      BacklogJump(false);
      break;
    default:
      break;
  }
}

void CVomBase::RegisterBacklogCommands(script::Interpreter& interpreter) {
  interpreter.SetHandler(script::FindWord(script::kCommandNames, "wbl"), Wbl, this);
}

}  // namespace shiori

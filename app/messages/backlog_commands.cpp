// The backlog: what is recorded (texts, choices, their
// voices), `wbl` and `clrbacklog`, and the view the wheel, the page keys,
// the clicks and the pointer work: opening, paging, replaying a voice,
// closing back to the same wait.
#include <algorithm>
#include <cstring>

#include "app/messages/messages_service_impl.h"
#include "app/persistence/persistence_service.h"
#include "app/script/script_service.h"
#include "app/shell/shell_service.h"
#include "app/sound/sound_service.h"
#include "app/trace.h"
#include "common/engine_flags.h"
#include "common/menu_ids.h"
#include "common/skip_state.h"
#include "common/wait_state.h"
#include "gfx/blit.h"
#include "gfx/presenter.h"
#include "input/key_codes.h"
#include "input/key_manager.h"
#include "platform/messages.h"
#include "scene/backlog.h"
#include "scene/compose.h"
#include "scene/message_draw.h"
#include "scene/message_text.h"
#include "scene/sprite_commands.h"
#include "script/command_table.h"
#include "script/interpreter.h"
#include "res/sjis_name.h"

namespace shiori {
namespace {

// The wParam that wbl 0 posts to the window as a mouse wheel message.
constexpr uintptr_t kWheelUpOneNotch = 0x10000;

// The name after the text's first voice escape ("" when it has none).
std::string_view VoiceEscapeName(std::string_view text) {
  // Shift-JIS lead bytes skip their trail byte, so a trail byte is never taken for '\\' or '@'.
  // The loop stops one byte early because an escape needs its letter. A voice escape is '\\' or
  // '@' followed by c or C, and its name is the run of IsEscapeNameByte bytes after it.
  for (size_t i = 0; i + 1 < text.size();) {
    if (IsSjisLeadByte(static_cast<uint8_t>(text[i]))) {
      i += 2;
      continue;
    }
    if ((text[i] == '\\' || text[i] == '@') && (text[i + 1] | 0x20) == 'c') {
      size_t end = i + 2;
      while (end < text.size() && IsEscapeNameByte(text[end])) ++end;
      return text.substr(i + 2, end - i - 2);
    }
    // Any other escape skips its letter too, so an escaped '\\' followed by c does not count as a
    // voice escape.
    i += (text[i] == '\\' || text[i] == '@') ? 2 : 1;
  }
  return {};
}

// `wbl`: one property of the backlog window, the property in slot 0.
void Wbl(script::Interpreter& in, void* user) {
  MessagesServiceImpl& service = *static_cast<MessagesServiceImpl*>(user);
  const script::ArgumentSlots& a = in.engine.args;
  BacklogWindow& bw = service.History().window;
  MessageWindow& w = bw.layout;
  const int property = IntArg(a, 0);
  // 0 posts a wheel message instead of setting anything. 1, 2, 4, 5 and 6 reuse wnd's handling on
  // the backlog layout with arguments from slot 1, and 5 also reads an opacity. 9 sets one backlog
  // button, and 10 stores a mode value.
  switch (property) {
    case 0:
      service.PostToWindow(platform::kWmMouseWheel, kWheelUpOneNotch);
      break;
    case 1:
    case 2:
    case 4:
    case 6:
      service.ApplyWindowProperty(w, property, a, 1);
      break;
    case 5:
      service.ApplyWindowProperty(w, property, a, 1);
      // The opacity sits in slot 6, after the five fill arguments, and is clamped to 0..100.
      bw.fillOpacity = std::clamp(IntArg(a, 6), 0, 100);
      break;
    case 9: {
      const int index = IntArg(a, 2);
      // A button index outside 0..kBacklogButtons-1 is ignored.
      if (index < 0 || index >= kBacklogButtons) break;
      BacklogButtonRecord& b = bw.buttons[static_cast<size_t>(index)];
      service.LoadWindowPicture(b.image, a.String(1));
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

// A text size set through textSize_ overrides the saved font size.
Backlog::Metrics MessagesServiceImpl::BacklogMetrics() const {
  Backlog::Metrics metrics;
  metrics.fontSize = textSize_ > 0 ? textSize_ : needs_.persistence.Settings().fontSize;
  metrics.charSpacing = state_.charSpacing;
  return metrics;
}

void MessagesServiceImpl::RecordBacklogText(std::string_view text) {
  // A text's own voice escape goes with it (the voice plays only once the
  // text types, after this record).
  const std::string_view escaped = VoiceEscapeName(text);
  if (!escaped.empty()) {
    const script::ScriptNode* cv = Script()->VisibleVariable("cv");
    if (cv != nullptr && cv->tag == script::kTagString)
      backlog_.pendingVoice = std::string(script::NodeString(*cv)) + std::string(escaped);
  }
  backlog_.Record(text, needs_.flags.textMode, BacklogMetrics());
}

// An open backlog is closed first, so the windows it hid come back and the saved wait returns
// before its entries are cleared.
void MessagesServiceImpl::ClearBacklogAndPendingText() {
  if (backlog_.open) CloseBacklog();
  backlog_.Clear();
  state_.pendingText.clear();
}

void MessagesServiceImpl::DrawBacklog() {
  MessageContext ctx = Context();
  DrawBacklogPage(ctx, backlog_, BacklogMetrics());
}

void MessagesServiceImpl::ShowBacklogPage() {
  DrawBacklog();
  needs_.presenter.ShowRegion(0, 0, 0, 0, kScreenWidth, kScreenHeight);
}

// Opens only when the backlog is closed and not empty, the current window is shown, and the engine
// waits on text or a choice; otherwise it returns false. It saves the wait, switches to
// kWaitBacklog, hides each shown window and records which, then starts on the first or last page.
bool MessagesServiceImpl::OpenBacklog(bool onFirstPage) {
  if (backlog_.open || backlog_.Empty()) return false;
  const MessageWindow* current = state_.Current();
  if (current == nullptr || current->visibility != kWindowShown) return false;
  if (!IsTextOrChoiceWait(needs_.flags.waitState)) return false;
  needs_.trace.Add("backlog", "open");
  backlog_.open = true;
  backlog_.keptWait = needs_.flags.waitState;
  needs_.flags.waitState = kWaitBacklog;
  backlog_.hiddenWindows.assign(state_.windows.size(), false);
  for (size_t i = 0; i < state_.windows.size(); ++i) {
    MessageWindow& w = state_.windows[i];
    if (w.visibility != kWindowShown) continue;
    w.visibility = kWindowHidden;
    backlog_.hiddenWindows[i] = true;
  }
  for (BacklogButtonRecord& b : backlog_.window.buttons) b.frame = 0;
  backlog_.hoveredButton = -1;
  backlog_.hoveredEntry = -1;
  // Example: with 3 pages and onFirstPage false, the view opens on page 2.
  backlog_.page = onFirstPage ? 0 : backlog_.PageCount() - 1;
  ShowBacklogPage();
  // Return to title is disabled while the backlog is open; CloseBacklog enables it again.
  needs_.shell().SetMenuItemEnabled(kMenuBackToTitle, false);
  return true;
}

void MessagesServiceImpl::CloseBacklog() {
  if (!backlog_.open) return;
  needs_.trace.Add("backlog", "close");
  // Only windows that OpenBacklog hid are shown again, and the loop stops at the shorter of the
  // two lists. The saved wait is restored before the redraw below, which checks whether a window
  // is shown.
  for (size_t i = 0; i < backlog_.hiddenWindows.size() && i < state_.windows.size(); ++i)
    if (backlog_.hiddenWindows[i]) state_.windows[i].visibility = kWindowShown;
  backlog_.hiddenWindows.clear();
  needs_.flags.waitState = backlog_.keptWait;
  backlog_.open = false;
  backlog_.page = 0;
  backlog_.hoveredEntry = -1;
  backlog_.hoveredButton = -1;
  // The scene again with the window and its text as they were.
  SceneContext scene = needs_.sceneNow();
  // The recomposed scene is copied over the whole display before the text is redrawn, which covers
  // the backlog page completely.
  Recompose(scene);
  CBuffer* display = needs_.presenter.Display();
  if (display && scene.screens.scene)
    BlitCopy(*display, 0, 0, kScreenWidth, kScreenHeight, *scene.screens.scene, 0, 0);
  if (WindowShownNow()) RedrawWindowText();
  // (The wait icon comes back at the next tick.)
  needs_.presenter.ShowRegion(0, 0, 0, 0, kScreenWidth, kScreenHeight);
  // Back on the first choice, as when the choices were first shown.
  if (needs_.flags.waitState == kWaitChoice && state_.choiceCount > 0) {
    // The pointer goes to the same spot on the first choice that GlideToCurrentChoice uses: 4 in
    // from the left and 5 up from the bottom.
    if (const MessageWindow* w = state_.Current()) {
      const ChoiceSlot& s = state_.choices[0];
      needs_.pointerX = w->x + s.x + 4;
      needs_.pointerY = w->y + s.y + s.height - 5;
      if (CKeyManager* keys = needs_.keys()) keys->WarpCursor({needs_.pointerX, needs_.pointerY});
    }
  }
  needs_.sound().StopVoice();
  needs_.shell().SetMenuItemEnabled(kMenuBackToTitle, true);
}

void MessagesServiceImpl::AttachVoiceToNextText(std::string_view name) {
  backlog_.pendingVoice = std::string(name);
}

// Stepping back from the first page does nothing; stepping forward from the last page closes the
// backlog. Example: with 3 pages, step 1 on page 2 closes it.
void MessagesServiceImpl::BacklogPage(int step) {
  if (!backlog_.open) return;
  const size_t pages = backlog_.PageCount();
  if (step < 0) {
    if (backlog_.page == 0) return;
    --backlog_.page;
  } else {
    if (backlog_.page + 1 >= pages) {
      CloseBacklog();
      return;
    }
    ++backlog_.page;
  }
  backlog_.hoveredEntry = -1;
  ShowBacklogPage();
}

// With the backlog closed, this opens it on the first or last page instead.
void MessagesServiceImpl::BacklogJump(bool toFirst) {
  if (!backlog_.open) {
    OpenBacklog(toFirst);
    return;
  }
  const size_t pages = backlog_.PageCount();
  if (pages == 0) return;
  backlog_.page = toFirst ? 0 : pages - 1;
  backlog_.hoveredEntry = -1;
  ShowBacklogPage();
}

// A positive turn pages back, or opens the backlog on its last page. A negative turn pages
// forward, closing past the end, or, with the backlog closed, advances the wait the way a click
// does.
void MessagesServiceImpl::Wheel(int wheel) {
  if (wheel > 0) {
    if (backlog_.open)
      BacklogPage(-1);
    else
      OpenBacklog(false);
    return;
  }
  if (wheel == 0) return;
  // With the backlog closed, nothing advances in text modes 0 and 3, outside text and typing
  // waits, or while skipping.
  if (backlog_.open) {
    BacklogPage(1);
    return;
  }
  // Turned towards the player with the backlog closed: the text goes on, as
  // a click would take it.
  if (needs_.flags.textMode == 0 || needs_.flags.textMode == 3) return;
  if (!IsTextWait(needs_.flags.waitState) && needs_.flags.waitState != kWaitTyping) return;
  if (IsSkipping(needs_.flags.skipState)) return;
  MessageContext ctx = Context();
  AdvanceWait(ctx);
}

// A click on a button first shows the pressed frame (2) and presents it, then acts. Afterwards
// every frame is reset and, if the backlog is still open, the hover is worked out again for the
// new page. A click off the buttons replays the voice of the entry under the pointer, if it has
// one.
void MessagesServiceImpl::BacklogClick() {
  const int button = backlog_.ButtonAt(needs_.pointerX, needs_.pointerY);
  if (button >= 0) {
    backlog_.window.buttons[static_cast<size_t>(button)].frame = 2;
    ShowBacklogPage();
    needs_.presenter.PresentPending();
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
    backlog_.hoveredButton = -1;
    for (BacklogButtonRecord& b : backlog_.window.buttons) b.frame = 0;
    if (backlog_.open) BacklogPointerMoved();
    return;
  }
  const int entry = backlog_.VoicedEntryAt(needs_.pointerX, needs_.pointerY);
  if (entry < 0) return;
  std::string line = "voice ";
  line.append(backlog_.Entry(static_cast<size_t>(entry)).voice);
  needs_.trace.Add("backlog", line);
  needs_.sound().PlayVoice(backlog_.Entry(static_cast<size_t>(entry)).voice);
}

// Redraws only when the hovered entry or button has changed; the hovered button gets frame 1 and
// the others 0.
void MessagesServiceImpl::BacklogPointerMoved() {
  if (!backlog_.open) return;
  const int entry = backlog_.VoicedEntryAt(needs_.pointerX, needs_.pointerY);
  const int button = backlog_.ButtonAt(needs_.pointerX, needs_.pointerY);
  if (entry == backlog_.hoveredEntry && button == backlog_.hoveredButton) return;
  backlog_.hoveredEntry = entry;
  backlog_.hoveredButton = button;
  for (int i = 0; i < kBacklogButtons; ++i)
    backlog_.window.buttons[static_cast<size_t>(i)].frame = i == button ? 1 : 0;
  ShowBacklogPage();
}

// Page Up and Page Down act as one wheel step each way (±120). Home and End jump to the first or
// last page, opening the backlog when it is closed.
void MessagesServiceImpl::SkipAndBacklogKeys(uint32_t code) {
  switch (code) {
    case KEY_CTRL:
      HoldToSkip();
      break;
    case KEY_PAGEUP:
      Wheel(120);
      break;
    case KEY_PAGEDOWN:
      Wheel(-120);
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

void MessagesServiceImpl::RegisterBacklogCommands(script::Interpreter& interpreter) {
  interpreter.SetHandler(script::FindWord(script::kCommandNames, "wbl"), Wbl, this);
}

}  // namespace shiori

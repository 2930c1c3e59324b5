// The messages' part of a saved game: the text, the choices, the windows
// with their pictures and the read colouring, gathered into the file's
// record and put back from one, and the load's way back to the text.
#include <algorithm>

#include "app/messages/messages_service_impl.h"
#include "app/persistence/persistence_service.h"
#include "common/engine_flags.h"
#include "common/wait_state.h"
#include "save/packed_colour.h"
#include "save/save_image.h"
#include "scene/message_text.h"

namespace shiori {
namespace {

using save::PackColour;
using save::UnitByte;

// Window unit 0 keeps four small attributes: visibility, column, line and
// whether a fill was set; unit 5 whether the cancel command hid the window.
int32_t PackAttributes(const MessageWindow& w) {
  return static_cast<int32_t>((static_cast<uint32_t>(w.visibility & 0xFF) << 24) |
                              (static_cast<uint32_t>(w.column & 0xFF) << 16) |
                              (static_cast<uint32_t>(w.line & 0xFF) << 8) | (w.hasFill ? 1u : 0u));
}

// The frames of an icon strip (square frames stacked downwards).
int32_t LastIconFrame(const GraphicRecord& icon) {
  if (icon.width <= 0) return 0;
  return std::max(1, icon.height / icon.width) - 1;
}

}  // namespace

void MessagesServiceImpl::CollectInto(save::SaveImage& image) const {
  // The speaker of the last text in the backlog: the current speaker is
  // gone once a closing bracket ended the speech.
  image.speaker = std::string(backlog_.LastSpeaker());
  image.cursorOffset = static_cast<int32_t>(std::min<size_t>(state_.cursor, 0x7FFFFFFF));
  image.pendingText = state_.pendingText;
  image.assembledText = state_.workText;
  image.currentWindow = state_.currentWindow;
  // An open backlog keeps the real wait aside.
  const uint32_t wait = needs_.flags.waitState;
  image.waitState = static_cast<int32_t>(wait == kWaitBacklog ? backlog_.keptWait : wait);

  for (int i = 0; i < std::clamp(state_.choiceCount, 0, kChoiceSlots); ++i) {
    const ChoiceSlot& c = state_.choices[static_cast<size_t>(i)];
    image.choices.push_back({c.x, c.y, c.width, c.height, c.text});
  }

  const int opacity = needs_.persistence.Settings().windowOpacity;
  for (const MessageWindow& w : state_.windows) {
    save::SavedWindow s;
    s.fixed = {PackAttributes(w),
               w.x,
               w.y,
               w.width,
               w.height,
               w.hiddenByCancel ? 1 : 0,
               w.fillX,
               w.fillY,
               w.fillWidth,
               w.fillHeight,
               PackColour(w.fillRed, w.fillGreen, w.fillBlue),
               opacity,
               w.homeX,
               w.homeY,
               w.cellHeight,
               w.cellWidth,
               w.linesPerPage,
               w.charsPerLine};
    if (w.frame.Shown())
      s.frame = save::SavedFrame{std::string(w.frame.Name()), w.frameX, w.frameY};
    if (w.pageIcon.Shown())
      s.pageIcon = save::SavedIcon{std::string(w.pageIcon.Name()), w.pageIconX, w.pageIconY,
                                   LastIconFrame(w.pageIcon),
                                   (w.pageIconX == -1 || w.pageIconY == -1) ? -1 : 0};
    if (w.clickIcon.Shown())
      s.clickIcon = save::SavedIcon{std::string(w.clickIcon.Name()), w.clickIconX, w.clickIconY,
                                    LastIconFrame(w.clickIcon), 0};
    s.hasButtons = !w.buttons.empty();
    for (const SystemButton& b : w.buttons)
      s.buttons.push_back({std::string(b.image.Name()), b.word, b.x, b.y,
                           b.hasHover ? std::string(b.hover.Name()) : std::string(),
                           b.hasHover ? b.hoverX : 0, b.hasHover ? b.hoverY : 0});
    image.windows.push_back(std::move(s));
  }

  image.screen[3] = readTextColouring_;
}

void MessagesServiceImpl::ResetWindows() {
  MessageContext ctx = Context();
  shiori::ResetWindows(ctx);
}

void MessagesServiceImpl::ApplyFrom(const save::SaveImage& image) {
  // The choices.
  state_.choiceCount = static_cast<int>(image.choices.size());
  for (size_t i = 0; i < image.choices.size(); ++i) {
    const save::SavedChoice& c = image.choices[i];
    state_.choices[i] = {c.x, c.y, c.width, c.height, c.text};
  }
  state_.highlightedChoice = -1;

  // The windows.
  state_.windows.resize(image.windows.size());
  for (size_t i = 0; i < image.windows.size(); ++i) {
    const save::SavedWindow& s = image.windows[i];
    MessageWindow& w = state_.windows[i];
    const auto& f = s.fixed;
    w.visibility = UnitByte(f[0], 24);
    w.hasFill = (f[0] & 1) != 0;
    w.x = static_cast<int16_t>(f[1]);
    w.y = static_cast<int16_t>(f[2]);
    w.hiddenByCancel = f[5] != 0;
    w.fillX = static_cast<int16_t>(f[6]);
    w.fillY = static_cast<int16_t>(f[7]);
    w.fillWidth = static_cast<int16_t>(f[8]);
    w.fillHeight = static_cast<int16_t>(f[9]);
    w.fillRed = UnitByte(f[10], 24);
    w.fillGreen = UnitByte(f[10], 16);
    w.fillBlue = UnitByte(f[10], 8);
    w.homeX = static_cast<int16_t>(f[12]);
    w.homeY = static_cast<int16_t>(f[13]);
    w.cellHeight = static_cast<uint8_t>(f[14]);
    w.cellWidth = static_cast<uint8_t>(f[15]);
    w.linesPerPage = static_cast<uint8_t>(f[16]);
    w.charsPerLine = static_cast<uint8_t>(f[17]);
    LoadWindowPicture(w.frame, s.frame ? s.frame->name : std::string());
    w.frameX = s.frame ? s.frame->x : 0;
    w.frameY = s.frame ? s.frame->y : 0;
    LoadWindowPicture(w.pageIcon, s.pageIcon ? s.pageIcon->name : std::string());
    w.pageIconX = s.pageIcon ? (s.pageIcon->followText ? -1 : s.pageIcon->x) : 0;
    w.pageIconY = s.pageIcon ? (s.pageIcon->followText ? -1 : s.pageIcon->y) : 0;
    LoadWindowPicture(w.clickIcon, s.clickIcon ? s.clickIcon->name : std::string());
    w.clickIconX = s.clickIcon ? s.clickIcon->x : 0;
    w.clickIconY = s.clickIcon ? s.clickIcon->y : 0;
    // The frame may have grown the window: the saved size is the one shown.
    w.width = static_cast<int16_t>(f[3]);
    w.height = static_cast<int16_t>(f[4]);
    w.buttons.clear();
    for (const save::SavedWindowButton& sb : s.buttons) {
      SystemButton b;
      LoadWindowPicture(b.image, sb.picture);
      if (!b.image.Shown()) continue;
      b.word = sb.word;
      b.x = sb.x;
      b.y = sb.y;
      if (!sb.hover.empty()) {
        LoadWindowPicture(b.hover, sb.hover);
        b.hasHover = b.hover.Shown();
        b.hoverX = sb.hoverX;
        b.hoverY = sb.hoverY;
      }
      w.buttons.push_back(std::move(b));
    }
    w.drawn = false;
    w.Home();
    w.column = UnitByte(f[0], 16);
    w.line = UnitByte(f[0], 8);
  }
  // A window number the file names must be one of its windows.
  state_.currentWindow =
      image.currentWindow >= 0 && image.currentWindow < static_cast<int32_t>(state_.windows.size())
          ? image.currentWindow
          : -1;

  readTextColouring_ = image.screen[3];
}

void MessagesServiceImpl::ApplyTextFrom(const save::SaveImage& image) {
  ClearBacklogAndPendingText();
  state_.speakerName = image.speaker;
  state_.pendingText = image.pendingText;
  state_.workText = image.assembledText;
  state_.cursor = std::min<size_t>(static_cast<size_t>(std::max(image.cursorOffset, 0)),
                                   state_.workText.size());
  state_.typedFrom = state_.cursor;
}

void MessagesServiceImpl::NoteRestoredTextRead() {
  state_.textRead = ShowAsRead();
}

void MessagesServiceImpl::ShowRestoredText() {
  RedrawWindowText();
  StartAutoTimer(state_.displayedCount);
}

void MessagesServiceImpl::ShowWindowAfterLoad() {
  MessageWindow* w = state_.Current();
  if (!w) return;
  const bool textPending = !state_.pendingText.empty() || state_.cursor > state_.typedFrom;
  if (!textPending && needs_.flags.waitState != kWaitChoice) return;
  // Redrawing the text also draws the choices of a choice wait.
  w->visibility = kWindowShown;
  RedrawWindowText();
}

}  // namespace shiori

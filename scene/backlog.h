// The backlog: every text shown since the play began (or since it was last
// cleared), laid out in pages of the backlog window as it is recorded, with
// the voice that went with it; and the view the player leafs through.
// Drawing a page and hit-testing it are here too; the engine ties it to the
// wheel, the keys and the clicks (app/backlog_commands.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "scene/message_context.h"
#include "scene/message_window.h"

namespace shiori {

// One recorded text. The rectangle is relative to the backlog window.
struct BacklogEntry {
  int left = 0, top = 0, right = 0, bottom = 0;
  int mode = 0;       // textMode when recorded
  std::string voice;  // the voice played with it (Shift-JIS, empty: none)
  std::string text;   // as typed, with its escapes (Shift-JIS)
  bool endsPage = false;
};

// The five buttons: previous, next, first and last page, close.
enum class BacklogButton { kPrevious = 0, kNext, kFirst, kLast, kClose };
inline constexpr int kBacklogButtons = 5;

struct BacklogButtonRecord {
  GraphicRecord image;  // three frames stacked: normal, hover, pressed
  int x = 0, y = 0;     // relative to the backlog window
  int frame = 0;
  int FrameHeight() const { return image.height / 3; }
};

// `wbl`'s record.
struct BacklogWindow {
  MessageWindow layout;  // position, size, text layout, fill, frame
  int fillOpacity = 100;
  std::array<BacklogButtonRecord, kBacklogButtons> buttons;
  int modeValue = 0;  // property 10, kept and not read
};

// Text colours of a page (COLORREF).
inline constexpr uint32_t kBacklogPlainColour = 0xFFFF00;
inline constexpr uint32_t kBacklogVoiceColour = 0x80FF80;
inline constexpr uint32_t kBacklogHoveredVoiceColour = 0x00FFFF;

// The backlog keeps this many entries at most: past it the oldest page goes.
// A player paging back through thousands of texts never meets the edge.
inline constexpr size_t kBacklogEntriesMax = 4000;

class Backlog {
 public:
  BacklogWindow window;

  // The sizes that lay text out: the character and line advances.
  struct Metrics {
    int fontSize = 20;
    int charSpacing = 0;
  };

  // Appends a text recorded in `textMode`, taking the pending voice.
  void Record(std::string_view sjisText, int textMode, const Metrics& metrics);
  // Empties the backlog and the pending voice (the view must be closed).
  void Clear();
  bool Empty() const { return entries_.empty(); }
  size_t Size() const { return entries_.size(); }
  const BacklogEntry& Entry(size_t i) const { return entries_[i]; }
  // The speaker named at the start of the newest text (empty when it names
  // none or there is no text).
  std::string_view LastSpeaker() const;

  // The voice named by the text's voice escape or `cvon`, for the next entry.
  std::string pendingVoice;

  // Lines a page of the backlog window holds; the advance of one line.
  int LinesPerPage(const Metrics& metrics) const;
  int LineAdvance(const Metrics& metrics) const;
  // Lines the text itself takes in the backlog window; speakerLine tells
  // whether it opens with a speaker's name (drawn on a line of its own).
  int MeasureLines(std::string_view sjisText, const Metrics& metrics, bool& speakerLine) const;

  // ---- The view.
  bool open = false;
  uint32_t keptWait = 0;
  // Windows the opening hid (shown again at closing).
  std::vector<bool> hiddenWindows;
  size_t PageCount() const;
  size_t page = 0;  // the page on view, from 0 (oldest)
  // First and one-past-last entry of a page.
  std::pair<size_t, size_t> PageEntries(size_t pageIndex) const;
  // The voiced entry of the page on view at the point (screen coordinates),
  // -1 when none.
  int VoicedEntryAt(int x, int y) const;
  // The button at the point: strictly inside its width, within the first
  // third of its picture. -1 when none.
  int ButtonAt(int x, int y) const;
  int hoveredEntry = -1;
  int hoveredButton = -1;

 private:
  std::deque<BacklogEntry> entries_;
  int linesUsed_ = 0;
  void DropOldestPage();
};

// The backlog window with its fill, frame and buttons over the scene, and the
// page on view, into the display screen.
void DrawBacklogPage(MessageContext& ctx, Backlog& backlog, const Backlog::Metrics& metrics);

}  // namespace shiori

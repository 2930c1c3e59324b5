/*
 * Records each shown text as a backlog entry and places it on a page of the backlog window at
 * recording time, then serves page lookups, hit tests and drawing for the view. Record measures
 * the text with MeasureLines, adds its lines to linesUsed_, and either stacks the entry under the
 * page's earlier entries or starts a new page, flagging the previous entry's endsPage. PageCount
 * and PageEntries derive pages only from those endsPage flags, the newest entries forming a last
 * page until one ends it. VoicedEntryAt and DrawBacklogPage read the page on view through
 * PageEntries and shift the stored window-relative rectangles by the window position.
 */
#include "scene/backlog.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "gfx/blit.h"
#include "scene/draw_graphic.h"
#include "scene/message_draw.h"

namespace shiori {
namespace {

// 【 and 】 around a speaker's name.
constexpr char kOpenName[] = "\x81\x79";
constexpr char kCloseName[] = "\x81\x7A";

// The page mark is a backslash or @ followed by f in either case; OR-ing 0x20 folds 'F' to 'f', so
// "...\F" and "...@f" both match.
bool EndsWithPageMark(std::string_view text) {
  if (text.size() < 2) return false;
  const char e = static_cast<char>(text[text.size() - 1] | 0x20);
  const char intro = text[text.size() - 2];
  return e == 'f' && (intro == '\\' || intro == '@');
}

// A leading "[name]": the name, and where the text goes on.
std::string_view SpeakerOf(std::string_view text, size_t& bodyStart) {
  bodyStart = 0;
  // bodyStart 0 means no speaker; callers test body > 0, so "[]text" (name empty, bodyStart 2)
  // still counts as a speaker line.
  if (text.empty() || text[0] != '[') return {};
  const size_t close = text.find(']');
  // With no closing bracket, everything after '[' is the name and there is no body, e.g. "[Aya"
  // gives "Aya" and bodyStart 4.
  if (close == std::string_view::npos) {
    bodyStart = text.size();
    return text.substr(1);
  }
  // "[Aya]Hello": close is 4, so the name is "Aya" and the body starts at 5.
  bodyStart = close + 1;
  return text.substr(1, close - 1);
}

// A cursor on the backlog window's grid that never wraps to the page top.
MessageWindow GridAt(const MessageWindow& w, int top) {
  MessageWindow cursor = w;
  cursor.textX = w.homeX;
  cursor.textY = top;
  cursor.column = 0;
  cursor.line = 0;
  cursor.linesPerPage = INT_MAX;
  return cursor;
}

}  // namespace

int Backlog::LineAdvance(const Metrics& metrics) const {
  // A cellHeight of 4 with fontSize 20 gives a 24-pixel line.
  return window.layout.cellHeight + metrics.fontSize;
}

int Backlog::LinesPerPage(const Metrics& metrics) const {
  const int advance = LineAdvance(metrics);
  // Guards the division below against a zero or negative advance.
  if (advance <= 0) return 1;
  // The homeY margin is taken at top and bottom: height 600, homeY 20, advance 24 gives 560 / 24 =
  // 23 lines.
  return std::max(1, (window.layout.height - 2 * window.layout.homeY) / advance);
}

int Backlog::MeasureLines(std::string_view text, const Metrics& metrics, bool& speakerLine) const {
  size_t body = 0;
  SpeakerOf(text, body);
  speakerLine = body > 0;
  MessageWindow cursor = GridAt(window.layout, 0);
  // A null drawer makes LayOutText only move the cursor, so the count comes from where the cursor
  // ends.
  LayOutText(text.substr(body), cursor, window.layout.cellWidth + metrics.charSpacing,
             LineAdvance(metrics), nullptr);
  // A break at the very end starts no line of its own; an empty text still
  // takes its line.
  const int lines = cursor.line + (cursor.column > 0 ? 1 : 0);
  return std::max(lines, 1);
}

void Backlog::Record(std::string_view text, int textMode, const Metrics& metrics) {
  bool speakerLine = false;
  // Outside text mode 2 an entry takes two lines more than its text: the
  // line of its speaker's name (empty without one) and the empty line that
  // parts it from the next entry. In text mode 2 only a speaker's name adds
  // its line.
  const int textLines = MeasureLines(text, metrics, speakerLine);
  // Three text lines give 5 lines outside mode 2, 4 in mode 2 with a speaker, 3 without.
  const int lines = textLines + (textMode != 2 ? 2 : speakerLine ? 1 : 0);
  const int advance = LineAdvance(metrics);
  // Outside text mode 2 the entry's rectangle leaves out the first of them.
  const int gap = textMode != 2 ? advance : 0;
  const MessageWindow& w = window.layout;

  BacklogEntry entry;
  entry.mode = textMode;
  entry.text = std::string(text);
  entry.voice = std::move(pendingVoice);
  pendingVoice.clear();
  entry.left = w.homeX;
  // A negative charsPerLine is treated as 0, giving a zero-width rectangle.
  entry.right = entry.left + (w.cellWidth + metrics.charSpacing) * std::max(w.charsPerLine, 0);

  linesUsed_ += lines;
  const bool modeChanged = !entries_.empty() && entries_.back().mode != textMode;
  // The last line of a page stays free: with 23 lines per page, 20 used plus an entry of 5 makes
  // 25 > 22, so the entry opens a page and linesUsed_ becomes 5.
  if (modeChanged || linesUsed_ > LinesPerPage(metrics) - 1) {
    // The entry starts a new page at its top.
    linesUsed_ = lines;
    entry.top = w.homeY;
    entry.bottom = entry.top + lines * advance - gap;
    // Flagging the previous entry is what closes its page; PageEntries and PageCount rely on
    // nothing else.
    if (!entries_.empty()) entries_.back().endsPage = true;
  } else {
    // It goes on the page, at the foot of the lines used.
    entry.bottom = w.homeY + linesUsed_ * advance;
    // homeY 20, 10 lines used, advance 24: bottom 260; with 5 lines and gap 24 the top is 260 -
    // 120 + 24 = 164.
    entry.top = entry.bottom - lines * advance + gap;
  }
  // In text mode 2 the window's page end ends the backlog page too; other
  // modes fill the backlog page across the window's pages.
  entry.endsPage = textMode == 2 && EndsWithPageMark(text);
  // Resetting the count makes the next entry count its lines from homeY again.
  if (entry.endsPage) linesUsed_ = 0;
  entries_.push_back(std::move(entry));
  // Trimming by whole pages keeps every remaining page's layout as recorded.
  if (entries_.size() > kBacklogEntriesMax) DropOldestPage();
}

void Backlog::DropOldestPage() {
  size_t n = 0;
  while (n < entries_.size() && !entries_[n].endsPage) ++n;
  // Drops the first page through its closing entry; when no entry ends a page, only the oldest
  // entry goes.
  n = n < entries_.size() ? n + 1 : 1;
  entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(n));
  // Keeps the view on the same entries; at page 0 it stays 0 and now shows what followed.
  if (open && page > 0) --page;
}

std::string_view Backlog::LastSpeaker() const {
  if (entries_.empty()) return {};
  size_t body = 0;
  // The view points into the newest entry's stored text and stays valid only while that entry is
  // not removed or cleared.
  return SpeakerOf(entries_.back().text, body);
}

void Backlog::Clear() {
  entries_.clear();
  linesUsed_ = 0;
  pendingVoice.clear();
}

size_t Backlog::PageCount() const {
  if (entries_.empty()) return 0;
  size_t pages = 0;
  for (const BacklogEntry& e : entries_)
    if (e.endsPage) ++pages;
  // Flags F,T,F,F give 1 + 1 = 2 pages; F,T gives 1, as the closed last page adds none.
  return entries_.back().endsPage ? pages : pages + 1;
}

std::pair<size_t, size_t> Backlog::PageEntries(size_t pageIndex) const {
  size_t first = 0, current = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    // The final entry always closes a page, whether flagged or not.
    if (!entries_[i].endsPage && i + 1 < entries_.size()) continue;
    if (current == pageIndex) return {first, i + 1};
    ++current;
    first = i + 1;
  }
  // A page index past the end yields an empty range at the end.
  return {entries_.size(), entries_.size()};
}

int Backlog::VoicedEntryAt(int x, int y) const {
  if (!open) return -1;
  const auto [first, last] = PageEntries(page);
  const MessageWindow& w = window.layout;
  for (size_t i = first; i < last; ++i) {
    const BacklogEntry& e = entries_[i];
    if (e.voice.empty()) continue;
    // Returns the absolute entry index, which DrawBacklogPage compares with hoveredEntry.
    if (x >= w.x + e.left && x < w.x + e.right && y >= w.y + e.top && y < w.y + e.bottom)
      return static_cast<int>(i);
  }
  return -1;
}

int Backlog::ButtonAt(int x, int y) const {
  const MessageWindow& w = window.layout;
  for (int i = 0; i < kBacklogButtons; ++i) {
    const BacklogButtonRecord& b = window.buttons[static_cast<size_t>(i)];
    if (!b.image.Shown()) continue;
    const int left = w.x + b.x, top = w.y + b.y;
    // Left and right edges are excluded; the height is one frame, the top third of the stacked
    // picture.
    if (x > left && x < left + b.image.width && y >= top && y < top + b.FrameHeight()) return i;
  }
  return -1;
}

void DrawBacklogPage(MessageContext& ctx, Backlog& backlog, const Backlog::Metrics& metrics) {
  CBuffer& display = ctx.Display();
  if (ctx.scene.screens.scene)
    BlitCopy(display, 0, 0, display.Width(), display.Height(), *ctx.scene.screens.scene, 0, 0);
  MessageWindow& w = backlog.window.layout;
  if (w.hasFill && w.fillWidth > 0 && w.fillHeight > 0) {
    CBuffer& scratch = ctx.m.work;
    // The scratch screen is made on demand at display size; if creation fails the fill is skipped.
    if (scratch.pixels != nullptr || Create(scratch, BufferStorage::kHeap, display.Width(),
                                            display.Height(), display.mmxSwitch) == kBufferOk) {
      const int x = w.x + w.fillX, y = w.y + w.fillY;
      // Packed red in the low byte, the same order as the COLORREF text colours.
      const uint32_t colour = w.fillRed | w.fillGreen << 8 | w.fillBlue << 16;
      FillColour(scratch, x, y, w.fillWidth, w.fillHeight, colour);
      // Percent to 0-255: 70 becomes 70 * 255 / 100 = 178.
      const int opacity = std::clamp(backlog.window.fillOpacity, 0, 100) * 255 / 100;
      BlitAlphaConst(display, x, y, w.fillWidth, w.fillHeight, scratch, x, y, opacity);
    }
  }
  if (w.HasFrame())
    DrawGraphic(ctx.scene, w.frame, w.x + w.frameX, w.y + w.frameY, &display, 0, 0, 255, false);
  for (BacklogButtonRecord& b : backlog.window.buttons) {
    if (!b.image.Shown()) continue;
    // The three stacked frames are cells 0 to 2, so the frame is clamped into that range.
    DrawGraphic(ctx.scene, b.image, w.x + b.x, w.y + b.y, &display, std::clamp(b.frame, 0, 2), 2,
                255, false);
  }

  const uint32_t textColour = ctx.m.textColour;
  // The message state's read flag and colour are borrowed while the page is drawn and both are put
  // back at the end.
  const bool textRead = std::exchange(ctx.m.textRead, false);
  const int charAdvance = w.cellWidth + metrics.charSpacing;
  const int lineAdvance = backlog.LineAdvance(metrics);
  const auto [first, last] = backlog.PageEntries(backlog.page);
  for (size_t i = first; i < last; ++i) {
    const BacklogEntry& e = backlog.Entry(i);
    ctx.m.textColour = e.voice.empty()                               ? kBacklogPlainColour
                       : static_cast<int>(i) == backlog.hoveredEntry ? kBacklogHoveredVoiceColour
                                                                     : kBacklogVoiceColour;
    // Each entry is laid out from its stored top, not from where the previous entry ended.
    MessageWindow cursor = GridAt(w, e.top);
    auto draw = [&](uint32_t code) { DrawCharacterAtCursor(ctx, cursor, code); };
    size_t body = 0;
    const std::string_view name = SpeakerOf(e.text, body);
    // A speaker's name gets its own line in 【】 before the body.
    if (body > 0) {
      std::string line = kOpenName;
      line.append(name).append(kCloseName);
      LayOutText(line, cursor, charAdvance, lineAdvance, draw);
      AdvanceLine(cursor, lineAdvance);
    }
    LayOutText(std::string_view(e.text).substr(body), cursor, charAdvance, lineAdvance, draw);
  }
  ctx.m.textColour = textColour;
  ctx.m.textRead = textRead;
}

}  // namespace shiori

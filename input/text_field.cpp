#include "input/text_field.h"

#include <algorithm>

#include "gfx/anti_font.h"
#include "gfx/blit.h"
#include "gfx/buffer.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"
#include "res/sjis_name.h"
#include "save/system_settings.h"

namespace shiori {
namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
// The text starts this far inside the box; the caret is this wide.
constexpr int kPadding = 2;
constexpr int kCaretWidth = 2;

// Bytes of the character at `at`: two for a lead byte with its trail, else
// one (a lead byte cut off at the end stands alone).
size_t CharLength(std::string_view text, size_t at) {
  return IsSjisLeadByte(static_cast<uint8_t>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// The start of the character before `at` (a character start). Shift-JIS
// cannot be read backwards, so the walk starts at the beginning.
size_t PreviousChar(std::string_view text, size_t at) {
  size_t start = 0;
  for (size_t i = 0; i < at; i += CharLength(text, i)) start = i;
  return start;
}

// The longest run of whole characters from the start that fits in `limit`
// bytes (0: no limit).
size_t WholeCharsWithin(std::string_view text, size_t limit) {
  if (limit == 0 || text.size() <= limit) return text.size();
  size_t end = 0;
  while (end < text.size() && end + CharLength(text, end) <= limit) end += CharLength(text, end);
  return end;
}

// UTF-8 to Shift-JIS one character at a time, so that a character without a
// Shift-JIS form is left out instead of becoming '?'. Control characters and
// bytes that are not UTF-8 are left out too.
std::string TypedToSjis(const char* utf8) {
  std::string out;
  if (utf8 == nullptr) return out;
  const std::string_view text(utf8);
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t got = 1;
    while (got < length && i + got < text.size() &&
           (static_cast<uint8_t>(text[i + got]) & 0xC0) == 0x80)
      ++got;
    if (got < length || (lead >= 0x80 && length == 1)) {
      i += got;  // a broken sequence: its bytes are dropped
      continue;
    }
    const std::string_view character = text.substr(i, length);
    i += length;
    // C0 controls, DEL and C1 controls (U+0080..U+009F are C2 80..C2 9F).
    if (lead < 0x20 || lead == 0x7F) continue;
    if (lead == 0xC2 && static_cast<uint8_t>(character[1]) < 0xA0) continue;
    std::string sjis;
    size_t bad = 0;
    if (platform::Utf8ToSjisStrict(character, sjis, bad) && !sjis.empty()) out += sjis;
  }
  return out;
}

// The width of `text` as the renderer advances: a full cell for a two-byte
// character, half a cell and one for a one-byte character.
int TextWidth(std::string_view text, int cellWidth) {
  int width = 0;
  for (size_t i = 0; i < text.size(); i += CharLength(text, i))
    width += CharLength(text, i) == 2 ? cellWidth : cellWidth / 2 + 1;
  return width;
}

// Draws `text` from x onwards, a character at a time: a lone '@' is then
// never read as the start of the renderer's two-byte special codes. The
// glyph source has no bold weights, so every character is drawn twice, one
// pixel apart. Returns the x after the text.
int DrawText(CAntiFont& font, std::string_view text, int x, int y, CBuffer& target) {
  const int cellWidth = font.cellWidth();
  for (size_t i = 0; i < text.size();) {
    const size_t length = CharLength(text, i);
    const int advance = length == 2 ? cellWidth : cellWidth / 2 + 1;
    if (x + advance + 1 >= 0 && x < target.Width()) {
      font.DrawString(text.substr(i, length), 1, x, y, kBlack, target);
      font.DrawString(text.substr(i, length), 1, x + 1, y, kBlack, target);
    }
    x += advance;
    i += length;
  }
  return x;
}

}  // namespace

void CTextField::Show(bool show) {
  text_.clear();
  composition_.clear();
  caret_ = 0;
  scroll_ = 0;
  visible_ = show;
  focused_ = show;
  dirty_ = true;
}

void CTextField::SetFocus(bool focus) {
  if (!visible_ || focused_ == focus) return;
  focused_ = focus;
  dirty_ = true;
}

void CTextField::SetLimit(size_t bytes) {
  limit_ = bytes;
  const size_t keep = WholeCharsWithin(text_, limit_);
  if (keep == text_.size()) return;
  text_.resize(keep);
  caret_ = std::min(caret_, text_.size());
  dirty_ = true;
}

void CTextField::SetText(std::string_view sjis) {
  text_ = std::string(sjis.substr(0, WholeCharsWithin(sjis, limit_)));
  caret_ = text_.size();
  dirty_ = true;
}

bool CTextField::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!HasFocus()) return false;
  switch (message) {
    case platform::kWmKeyDown: {
      const auto key = static_cast<uint32_t>(wParam);
      if (key != platform::kVkBack && key != platform::kVkDelete && key != platform::kVkLeft &&
          key != platform::kVkRight && key != platform::kVkHome && key != platform::kVkEnd)
        return false;
      // While the player composes, the input method edits its own text.
      if (!composition_.empty()) return true;
      const std::string before = text_;
      const size_t caret = caret_;
      if (key == platform::kVkBack && caret_ > 0) {
        const size_t start = PreviousChar(text_, caret_);
        text_.erase(start, caret_ - start);
        caret_ = start;
      } else if (key == platform::kVkDelete && caret_ < text_.size()) {
        text_.erase(caret_, CharLength(text_, caret_));
      } else if (key == platform::kVkLeft && caret_ > 0) {
        caret_ = PreviousChar(text_, caret_);
      } else if (key == platform::kVkRight && caret_ < text_.size()) {
        caret_ += CharLength(text_, caret_);
      } else if (key == platform::kVkHome) {
        caret_ = 0;
      } else if (key == platform::kVkEnd) {
        caret_ = text_.size();
      }
      dirty_ = dirty_ || caret_ != caret || text_ != before;
      return true;
    }
    case platform::kWmTextInput: {
      const std::string typed = TypedToSjis(reinterpret_cast<const char*>(lParam));
      if (!typed.empty()) {
        text_.insert(caret_, typed);
        text_.resize(WholeCharsWithin(text_, limit_));
        caret_ = std::min(caret_ + typed.size(), text_.size());
        dirty_ = true;
      }
      if (!composition_.empty()) {
        composition_.clear();
        dirty_ = true;
      }
      return true;
    }
    case platform::kWmTextEditing: {
      std::string composing = TypedToSjis(reinterpret_cast<const char*>(lParam));
      if (composing != composition_) {
        composition_ = std::move(composing);
        dirty_ = true;
      }
      return true;
    }
    default:
      return false;
  }
}

void CTextField::Draw(CBuffer& screen, CAntiFont& font, bool caretOn) {
  dirty_ = false;
  const int width = area_.Width(), height = area_.Height();
  if (!visible_ || width <= 0 || height <= 0) return;

  const FontDescription saved = font.font();
  FontDescription own = saved;
  own.faceName = kDefaultFontName;
  own.height = std::clamp(height - 4, 1, kMaxFontSize);
  own.weight = 700;
  font.SetFont(own);
  const int size = font.size();
  const int cellWidth = font.cellWidth();

  // Scrolled so that the caret (after the composition) shows, and no further
  // than needed to show the end of the text.
  const std::string_view before(text_.data(), caret_);
  const std::string_view after(text_.data() + caret_, text_.size() - caret_);
  const int caretX = TextWidth(before, cellWidth) + TextWidth(composition_, cellWidth);
  const int total = caretX + TextWidth(after, cellWidth);
  const int shown = width - 2 * kPadding - kCaretWidth;
  scroll_ = std::min(scroll_, std::max(0, total - shown));
  if (caretX - scroll_ > shown) scroll_ = caretX - shown;
  if (caretX < scroll_) scroll_ = caretX;

  // Drawn into a box of the field's size, then copied: nothing spills over
  // the field. The renderer leaves out a glyph that reaches its target's
  // right edge, so the box reaches a glyph further than the field.
  CBuffer box;
  const int boxWidth = width + GlyphWidth(cellWidth) + 2;
  if (Create(box, BufferStorage::kHeap, boxWidth, height, screen.mmxSwitch) == kBufferOk) {
    FillColour(box, 0, 0, boxWidth, height, kWhite);
    const int y = (height - size) / 2;
    int x = kPadding - scroll_;
    x = DrawText(font, before, x, y, box);
    const int composedFrom = x;
    x = DrawText(font, composition_, x, y, box);
    if (!composition_.empty()) FillColour(box, composedFrom, y + size, x - composedFrom, 1, kBlack);
    const int caretAt = x;
    DrawText(font, after, x, y, box);
    if (caretOn && HasFocus()) FillColour(box, caretAt, y, kCaretWidth, size, kBlack);
    BlitCopy(screen, area_.left, area_.top, width, height, box, 0, 0);
    Release(box);
  }

  if (saved.height != 0) {
    // The renderer keeps its height at four times the size.
    FontDescription back = saved;
    back.height /= 4;
    font.SetFont(back);
  }
}

}  // namespace shiori

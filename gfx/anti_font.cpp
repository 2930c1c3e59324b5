/*
 * Renders Shift-JIS text smoothly. SetFont picks a face and derives the cell width, the ascents
 * and the raise used for one face. GetGlyph looks a code up by a key of face number, size and
 * code; on a miss it renders the character at four times the size into the 256 x 256 canvas in
 * three passes, reduces it 4:1 into coverage and an alpha-only buffer, and caches it. DrawString
 * and DrawCharOnScreen split text with NextTextCode and tint each cached glyph into the target,
 * while DrawPlainString draws 1x monochrome glyphs from a separate map. No glyph is returned until
 * Initialise has succeeded and SetFont has run.
 */
#include "gfx/anti_font.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gfx/blit.h"
#include "gfx/heart_symbols.h"
#include "gfx/stretch.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "res/sjis_name.h"

namespace shiori {
namespace {

// 設定するフォントのポイント数が文字描画バッファのサイズ以上のポイント数です。
// ポイント数を小さくしてください。
constexpr char kMsgSizeTooLarge[] =
    "\x90\xDD\x92\xE8\x82\xB7\x82\xE9\x83t\x83H\x83\x93\x83g\x82\xCC\x83|\x83"
    "C\x83\x93\x83g\x90\x94\x82\xAA\x95\xB6\x8E\x9A\x95`\x89\xE6\x83o\x83"
    "b\x83t\x83@\x82\xCC\x83T\x83"
    "C\x83Y\x88\xC8\x8F\xE3\x82\xCC\x83|\x83"
    "C\x83\x93\x83g\x90\x94\x82\xC5\x82\xB7\x81"
    "B\n\x83|\x83"
    "C\x83\x93\x83g\x90\x94\x82\xF0\x8F\xAC\x82\xB3\x82\xAD\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3"
    "\x82\xA2\x81"
    "B";
// CAntiFontクラス
constexpr char kCaptionAntiFont[] = "CAntiFont\x83N\x83\x89\x83X";
// メイリオ: its glyphs are raised by half the descent, and some letters more.
constexpr char kFaceMeiryo[] =
    "\x83\x81\x83"
    "C\x83\x8A\x83I";

// The two characters whose ink advances give the cell width: ― and あ.
constexpr uint32_t kCodeBar = 0x815C;
constexpr uint32_t kCodeHiraganaA = 0x82A0;
// ■, whose outline size the message windows keep.
constexpr uint32_t kCodeBlackSquare = 0x81A1;
// Grey of the two rim passes, white of the glyph pass.
constexpr uint8_t kRimGrey = 128;
constexpr uint8_t kInkWhite = 255;

// The Shift-JIS lead-byte ranges; NextTextCode also pairs a 0x40 byte with the byte after it.
bool IsTwoByteLead(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFE);
}
// A code above 0xFF with high byte 0x40 came from a 0x40 byte and the byte after it, e.g. 0x4031.
// RenderGlyph draws these as hearts instead of looking them up in the face.
bool IsSpecialCode(uint32_t code) {
  return code > 0xFF && (code >> 8) == 0x40;
}

// The extra raise of some full-width letters under "メイリオ", canvas pixels.
int MeiryoExtraRaise(uint32_t code) {
  // The value returned here is added to raiseBase_ in RenderGlyph; unlisted codes get no extra
  // raise.
  switch (code) {
    case 0x8270:
    case 0x8290:
    case 0x8291:
    case 0x8299:
      return 4;
    case 0x8287:
      return 8;
    case 0x828A:
      return 9;
    default:
      return 0;
  }
}

// The face name as the cache compares it: ASCII letters folded outside
// two-byte characters.
std::string FoldedFace(std::string_view face) {
  std::string out(face);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<uint8_t>(out[i]);
    // A lead byte followed by another byte skips that trail byte unchanged, so trail bytes that
    // look like ASCII letters are never folded. A lead byte at the very end is folded like any
    // other byte.
    if (IsSjisLeadByte(b) && i + 1 < out.size()) {
      ++i;
      continue;
    }
    out[i] = static_cast<char>(FoldAsciiLetter(b));
  }
  return out;
}

// Every field except height is compared. SetFont checks the size against requestedSize_ instead,
// because font_.height holds the canvas size.
bool SameDescription(const FontDescription& a, const FontDescription& b) {
  return a.width == b.width && a.escapement == b.escapement && a.orientation == b.orientation &&
         a.weight == b.weight && a.italic == b.italic && a.underline == b.underline &&
         a.strikeOut == b.strikeOut && a.charSet == b.charSet && a.outPrecision == b.outPrecision &&
         a.clipPrecision == b.clipPrecision && a.quality == b.quality &&
         a.pitchAndFamily == b.pitchAndFamily && SjisNamesEqualIgnoringCase(a.faceName, b.faceName);
}

}  // namespace

void ReduceGlyphCanvas(const CBuffer& canvas, int cellWidth, int size, uint8_t* out) {
  const int width = GlyphWidth(cellWidth);
  auto red = [&](int x, int y) -> int {
    if (x < 0 || y < 0 || x >= canvas.Width() || y >= canvas.Height()) return 0;
    // Only the red byte of each B, G, R, A pixel is read; the passes write the same grey into all
    // three colour bytes.
    return canvas.Row(y)[x * 4 + 2];
  };
  for (int r = 0; r < size; ++r) {
    for (int i = 1; i <= width; ++i) {
      const int left = 4 * (i - 1);
      const int top = 4 * r;
      int value = 0;
      // For example, cellWidth 17 gives width 24. Columns 1 to 14 take the full block; column 15
      // averages 3 block columns; from column 18 on no column qualifies and the byte is 0.
      if (i + 3 <= cellWidth) {
        int sum = 0;
        for (int dy = 0; dy < 4; ++dy)
          for (int j = 0; j < 4; ++j) sum += red(left + j, top + dy);
        // 16 samples of at most 255 shifted right by 4 stay within 0..255.
        value = sum >> 4;
      } else {
        int sum = 0, columns = 0;
        for (int j = 0; j < 4; ++j) {
          if (i - 1 + j >= cellWidth) continue;
          ++columns;
          for (int dy = 0; dy < 4; ++dy) sum += red(left + j, top + dy);
        }
        // The mean of the samples read, so a partial block still gives 0..255.
        value = columns > 0 ? sum / (4 * columns) : 0;
      }
      out[static_cast<size_t>(r) * width + (i - 1)] = static_cast<uint8_t>(value);
    }
  }
}

int NextTextCode(std::string_view text, size_t at, uint32_t& code) {
  // At or past the end, 0 is returned and `code` is not written. A lead byte (or 0x40) that is the
  // last byte is taken alone as a one-byte code.
  if (at >= text.size()) return 0;
  const auto b = static_cast<uint8_t>(text[at]);
  if ((IsTwoByteLead(b) || b == 0x40) && at + 1 < text.size()) {
    // The lead byte is the high byte: bytes 0x82 0xA0 give 0x82A0.
    code = static_cast<uint32_t>(b) << 8 | static_cast<uint8_t>(text[at + 1]);
    return 2;
  }
  code = b;
  return 1;
}

CAntiFont::CAntiFont(platform::IGlyphSource& glyphs, platform::IMessageBox& box,
                     platform::IWindow* owner)
    : glyphs_(glyphs), box_(box), owner_(owner) {}

CAntiFont::~CAntiFont() {
  FlushCache();
  Release(canvas_);
}

int CAntiFont::Initialise(const int32_t* mmxSwitch) {
  // When the canvas already exists, 1 is returned and mmxSwitch_ keeps its old value.
  if (Initialised()) return 1;
  mmxSwitch_ = mmxSwitch;
  // The switch pointer is kept for the glyph buffers that RenderGlyph makes later.
  return Create(canvas_, BufferStorage::kDibSection, kGlyphCanvasSize, kGlyphCanvasSize, nullptr) ==
                 kBufferOk
             ? 1
             : 0;
}

void CAntiFont::SetFont(const FontDescription& requested) {
  int size = std::abs(requested.height);
  // A size too large for the canvas is kept as asked, so that asking for it
  // again (the message text does before every character) is the same font
  // and the message shows once per request.
  if (haveFont_ && size == requestedSize_ && SameDescription(requested, font_)) return;
  // The size is recorded before clamping, so repeating an oversize request returns early above and
  // does not show the message again.
  requestedSize_ = size;
  // For example, a height of -80 shows the message once, and glyphs then render at 64 (256 canvas
  // pixels).
  if (size > kMaxFontSize) {
    box_.Show(owner_, kMsgSizeTooLarge, kCaptionAntiFont, platform::kMbOk);
    size = kMaxFontSize;
  }
  font_ = requested;
  // The canvas-scale height does not upset the equality test, because SameDescription ignores
  // height.
  font_.height = -(size * 4);
  haveFont_ = true;
  ++fontsMade_;
  face_ = glyphs_.FindFace(platform::SjisToUtf8(font_.faceName));
  size_ = size;
  // Faces are told apart in the cache by a number per folded name.
  const auto known = faceNumbers_.emplace(FoldedFace(font_.faceName), faceNumbers_.size());
  faceNumber_ = known.first->second;

  const int bar = glyphs_.InkAdvance(face_, size, platform::SjisCodeToUnicode(kCodeBar));
  const int hiragana = glyphs_.InkAdvance(face_, size, platform::SjisCodeToUnicode(kCodeHiraganaA));
  cellWidth_ = std::max(bar, hiragana);
  // For example, size 16 with advances 14 and 15 gives cellWidth 17 and a glyph width of 24.
  if (cellWidth_ < size) cellWidth_ = size + 1;

  // The canvas-scale ascent places the monochrome glyphs vertically in DrawMonoPass.
  const platform::FaceMetrics canvasMetrics = glyphs_.Metrics(face_, size * 4);
  canvasAscent_ = canvasMetrics.ascent;
  raised_ = SjisNamesEqualIgnoringCase(font_.faceName, kFaceMeiryo);
  // Half of the canvas descent, capped at the canvas size first; for example, a descent of 20
  // gives 10.
  raiseBase_ = std::min(canvasMetrics.descent, size * 4) / 2;
  // The 1x ascent is the baseline that DrawPlainString uses.
  plainAscent_ = glyphs_.Metrics(face_, size).ascent;
}

void CAntiFont::SetScreenFont(std::string_view faceName, ScreenText& screen, int size) {
  FontDescription font;
  font.height = size;
  font.weight = 400;
  font.charSet = 128;
  font.faceName = std::string(faceName);
  screen.font = font;
  const platform::FaceId face = glyphs_.FindFace(platform::SjisToUtf8(font.faceName));
  // The metrics are read at the absolute size capped at 256 pixels, while SetFont below receives
  // the size as given and does its own clamping and message.
  const int pixels = std::min(std::abs(size), kMaxFontSize * 4);
  screen.ascent = glyphs_.Metrics(face, pixels).ascent;
  screen.glyphOutlineBytesTimes10 =
      glyphs_.InkBoxBytes(face, pixels, platform::SjisCodeToUnicode(kCodeBlackSquare)) * 10;
  SetFont(font);
}

// Glyph row 0 lands at y + canvasAscent_ - mono.top and column 0 at x + mono.left; pixels that
// fall off the canvas are skipped.
void CAntiFont::DrawMonoPass(const platform::MonoGlyph& mono, int x, int y, uint8_t value) {
  const int baseX = x + mono.left;
  const int baseY = y + canvasAscent_ - mono.top;
  for (int gy = 0; gy < mono.rows; ++gy) {
    const int cy = baseY + gy;
    if (cy < 0 || cy >= kGlyphCanvasSize) continue;
    uint8_t* row = canvas_.Row(cy);
    for (int gx = 0; gx < mono.width; ++gx) {
      const int cx = baseX + gx;
      if (cx < 0 || cx >= kGlyphCanvasSize || !mono.Set(gx, gy)) continue;
      // Each later pass overwrites the pixels it sets, so the white pass wins wherever it overlaps
      // the grey rims.
      std::memset(row + cx * 4, value, 3);
      row[cx * 4 + 3] = 255;
    }
  }
}

void CAntiFont::RenderGlyph(uint32_t code, Glyph& glyph) {
  // The passes write only the pixels they set, so the whole canvas must be cleared first.
  std::memset(canvas_.pixels, 0, static_cast<size_t>(canvas_.pitch) * canvas_.Height());
  const int span = size_ * 4;
  if (IsSpecialCode(code)) {
    const bool twoHearts = (code & 0xFF) == '1';
    MaskPlane heart{const_cast<uint8_t*>(HeartSymbol(twoHearts)), kHeartSymbolSize,
                    kHeartSymbolSize, kHeartSymbolSize};
    // Two half-strength copies shifted two canvas pixels left and up, then the full copy. This
    // gives the heart the same left and top rim as the text passes.
    StretchMaskGrey(canvas_, -2, 0, span, span, heart, 0, 0, kHeartSymbolSize, kHeartSymbolSize,
                    0.5f);
    StretchMaskGrey(canvas_, 0, -2, span, span, heart, 0, 0, kHeartSymbolSize, kHeartSymbolSize,
                    0.5f);
    StretchMaskGrey(canvas_, 0, 0, span, span, heart, 0, 0, kHeartSymbolSize, kHeartSymbolSize,
                    1.0f);
  } else {
    // For example, raiseBase_ 10 and code 0x828A give a raise of 19 canvas pixels.
    const int raise = raised_ ? raiseBase_ + MeiryoExtraRaise(code) : 0;
    platform::MonoGlyph mono;
    const char32_t ch = platform::SjisCodeToUnicode(code);
    // A code with no Unicode mapping, or one the face fails to render, leaves the canvas blank:
    // the coverage is all zero and the glyph gets no ink box.
    if (ch != 0 && glyphs_.RenderMono(face_, span, ch, mono)) {
      DrawMonoPass(mono, 0, 2 - raise, kRimGrey);
      DrawMonoPass(mono, 2, -raise, kRimGrey);
      DrawMonoPass(mono, 2, 2 - raise, kInkWhite);
    }
  }
  const int width = GlyphWidth(cellWidth_);
  glyph.coverage.assign(static_cast<size_t>(width) * size_, 0);
  ReduceGlyphCanvas(canvas_, cellWidth_, size_, glyph.coverage.data());
  // The result of Create is not checked here; a null pixel buffer returns below with the coverage
  // filled but no ink box.
  Create(glyph.pixels, BufferStorage::kHeap, width, size_, mmxSwitch_);
  if (glyph.pixels.pixels == nullptr) return;
  // top starts at size_ and right and bottom at -1, so an all-zero glyph keeps right below 0 and
  // gets no box.
  int right = -1, top = size_, bottom = -1;
  for (int y = 0; y < size_; ++y) {
    uint8_t* row = glyph.pixels.Row(y);
    for (int x = 0; x < width; ++x) {
      const uint8_t c = glyph.coverage[static_cast<size_t>(y) * width + x];
      // Only alpha is written, because BlitTint reads nothing else from the source.
      row[x * 4 + 3] = c;
      if (c == 0) continue;
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right >= 0) {
    // Whole rows: the vector blends go 4 or 8 pixels at a time over the
    // glyph's width (a multiple of 8); a narrower box would leave them
    // per-pixel tails that cost more than the blank columns.
    glyph.inkLeft = 0;
    glyph.inkTop = top;
    glyph.inkWidth = width;
    glyph.inkHeight = bottom - top + 1;
  }
}

void CAntiFont::BlendGlyph(const Glyph& glyph, CBuffer& target, int x, int y, uint32_t colour) {
  // A zero width marks a blank glyph, or one whose pixel buffer could not be made.
  if (glyph.inkWidth == 0) return;
  BlitTint(target, x + glyph.inkLeft, y + glyph.inkTop, glyph.inkWidth, glyph.inkHeight,
           glyph.pixels, glyph.inkLeft, glyph.inkTop, colour);
}

void CAntiFont::FlushCache() {
  // Each pixel buffer is released before the vector drops its owners.
  for (auto& glyph : cache_) Release(glyph->pixels);
  cache_.clear();
  cacheIndex_.clear();
  cachedBytes_ = 0;
}

const CAntiFont::Glyph* CAntiFont::GetGlyph(uint32_t code) {
  if (!Initialised() || !haveFont_) return nullptr;
  const uint64_t key = CacheKey(code);
  // A hit is returned before the size check, so cached glyphs never cause a flush.
  if (auto it = cacheIndex_.find(key); it != cacheIndex_.end()) return it->second;
  // The check runs before adding, so the cache can exceed the limit by one glyph's coverage.
  if (cachedBytes_ >= kGlyphCacheFlushBytes) FlushCache();
  auto glyph = std::make_unique<Glyph>();
  glyph->code = code;
  glyph->size = size_;
  glyph->faceName = font_.faceName;
  RenderGlyph(code, *glyph);
  // Only the coverage bytes are counted, not the pixel buffer.
  cachedBytes_ += glyph->coverage.size();
  Glyph* added = glyph.get();
  cache_.push_back(std::move(glyph));
  // The map points into Glyphs owned by unique_ptrs, so vector growth does not move them.
  cacheIndex_.emplace(key, added);
  return added;
}

uint64_t CAntiFont::CacheKey(uint32_t code) const {
  // The face number sits from bit 40, the size in bits 32 to 39 and the code below. For example,
  // face 1, size 16 and code 0x82A0 give 0x110000082A0.
  return static_cast<uint64_t>(faceNumber_) << 40 | static_cast<uint64_t>(size_) << 32 | code;
}

int CAntiFont::Advance(uint32_t code) const {
  // With cellWidth 17, two-byte and heart codes advance 17 and one-byte codes advance 9.
  return code > 0xFF ? cellWidth_ : cellWidth_ / 2 + 1;
}

void CAntiFont::DrawString(std::string_view text, int count, int x, int y, uint32_t colour,
                           CBuffer& target) {
  size_t at = 0;
  for (int n = 0; n < count; ++n) {
    uint32_t code = 0;
    const int taken = NextTextCode(text, at, code);
    if (taken == 0) break;
    at += static_cast<size_t>(taken);
    const Glyph* glyph = GetGlyph(code);
    // A null glyph means there is no canvas or no font, and the rest of the string is dropped.
    if (glyph == nullptr) return;
    const int width = glyph->pixels.Width();
    // The comparison is strict: a glyph reaching the right or bottom edge is skipped whole, but x
    // still advances.
    if (x + width < target.Width() && y + size_ < target.Height())
      BlendGlyph(*glyph, target, x, y, colour);
    x += Advance(code);
  }
}

void CAntiFont::DrawCharOnScreen(uint32_t code, CBuffer& screen, const ScreenText& text, int x,
                                 int y) {
  const Glyph* glyph = GetGlyph(code);
  if (glyph == nullptr) return;
  const int width = glyph->pixels.Width();
  if (x + width < screen.Width() && y + size_ < screen.Height())
    BlendGlyph(*glyph, screen, x, y, text.colour);
}

void CAntiFont::DrawPlainString(std::string_view text, int count, int x, int y, uint32_t colour,
                                CBuffer& target) {
  if (!haveFont_ || target.bitDepth != 32) return;
  // The plain glyphs are cheap to make again: a bounded map is enough.
  if (plainCache_.size() > 4096) plainCache_.clear();
  const uint32_t pixel = PixelOfColorref(colour, 0);
  size_t at = 0;
  for (int n = 0; n < count; ++n) {
    uint32_t code = 0;
    const int taken = NextTextCode(text, at, code);
    if (taken == 0) break;
    at += static_cast<size_t>(taken);
    // This is the same key as the smooth cache, so entries from different faces and sizes stay
    // apart.
    const uint64_t key = CacheKey(code);
    auto it = plainCache_.find(key);
    if (it == plainCache_.end()) {
      platform::MonoGlyph mono;
      // Heart codes are not rendered here; their entry keeps a default MonoGlyph, so they are not
      // tried again.
      const char32_t ch = IsSpecialCode(code) ? 0 : platform::SjisCodeToUnicode(code);
      if (ch != 0) glyphs_.RenderMono(face_, size_, ch, mono);
      it = plainCache_.emplace(key, std::move(mono)).first;
    }
    const platform::MonoGlyph& mono = it->second;
    for (int gy = 0; gy < mono.rows; ++gy) {
      const int ty = y + plainAscent_ - mono.top + gy;
      if (ty < 0 || ty >= target.Height()) continue;
      uint8_t* row = target.Row(ty);
      for (int gx = 0; gx < mono.width; ++gx) {
        const int tx = x + mono.left + gx;
        if (tx < 0 || tx >= target.Width() || !mono.Set(gx, gy)) continue;
        // Only B, G and R of the colour are copied; the target's alpha byte is left unchanged.
        std::memcpy(row + tx * 4, &pixel, 3);
      }
    }
    x += Advance(code);
  }
}

void CAntiFont::EnumerateFonts() {
  fontNames_.clear();
  fontFiles_.clear();
  for (const platform::FontListEntry& entry : glyphs_.JapaneseFaces()) {
    // The list is capped at 4095 names.
    if (fontNames_.size() >= 4095) break;
    std::string sjis;
    size_t bad = 0;
    // A name the settings could not store is not offered.
    if (!platform::Utf8ToSjisStrict(entry.family, sjis, bad) || sjis.empty() || sjis.size() > 255)
      continue;
    fontNames_.push_back(std::move(sjis));
    // The names and files are parallel lists, so an index into one also fits the other.
    fontFiles_.push_back(entry.file);
  }
}

int CAntiFont::FindFont(std::string_view name) const {
  for (size_t i = 0; i < fontNames_.size(); ++i)
    if (SjisNamesEqualIgnoringCase(fontNames_[i], name)) return static_cast<int>(i);
  return -1;
}

int CAntiFont::FontName(int index, std::string& out) const {
  // Out of range, 0 is returned and `out` is left unchanged.
  if (index < 0 || index >= FontCount()) return 0;
  out = fontNames_[static_cast<size_t>(index)];
  return 1;
}

std::string CAntiFont::FontFile(int index) const {
  return index >= 0 && index < FontCount() ? fontFiles_[static_cast<size_t>(index)] : std::string();
}

}  // namespace shiori

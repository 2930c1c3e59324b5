// CAntiFont: smooth Shift-JIS text. Each character is rendered at four times
// its size into a private canvas (in three passes, so every glyph gets a half-
// coverage rim on its left and top), reduced 4:1 to 8-bit coverage, cached
// per character, size and face, and blended in the text colour into a
// screen. One renderer per engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gfx/buffer.h"
#include "platform/glyph_source.h"

namespace shiori {

namespace platform {
class IMessageBox;
class IWindow;
}  // namespace platform

// The fields of a font description, as a settings or screen font gives them.
// The face is the requested name (Shift-JIS): it is the font's identity in the
// cache and in the settings, whatever installed font answers it.
struct FontDescription {
  int32_t height = 0;  // the character size (a negative value counts by its size)
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = 0;
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = 0;
  std::string faceName;
};

// The largest size the 256 x 256 canvas holds at four times.
inline constexpr int kMaxFontSize = 64;
inline constexpr int kGlyphCanvasSize = 256;
// The cache is emptied before a glyph is added once it holds this many bytes.
inline constexpr size_t kGlyphCacheFlushBytes = 1048577;

// Glyph bitmaps are cellWidth wide rounded up to a multiple of 8.
inline int GlyphWidth(int cellWidth) {
  return (cellWidth + 7) & ~7;
}

// The 4:1 reduction of the canvas (its red bytes) into `size` rows of
// GlyphWidth(cellWidth) coverage bytes. Output column i (from 1) reads the
// 4 x 4 block from canvas column 4(i-1): all 16 samples >> 4 while
// i + 3 <= cellWidth, else the mean of the block columns j with
// i - 1 + j < cellWidth (0 when there are none). Canvas pixels outside the
// canvas read as 0.
void ReduceGlyphCanvas(const CBuffer& canvas, int cellWidth, int size, uint8_t* out);

// A character code of a text: a two-byte Shift-JIS character (lead bytes
// 0x81-0x9F and 0xE0-0xFE), the special code 0x40 + byte (the hearts), or a
// one-byte character. Returns the bytes it takes (0 at the end).
int NextTextCode(std::string_view text, size_t at, uint32_t& code);

// A virtual screen's text state: what a device context keeps for it.
struct ScreenText {
  uint32_t colour = 0;  // COLORREF
  FontDescription font;
  int ascent = 0;
  // Ten times the outline buffer size of 0x81A1 at this font (the message
  // windows use it).
  int glyphOutlineBytesTimes10 = 0;
};

class CAntiFont {
 public:
  struct Glyph {
    uint32_t code = 0;
    int size = 0;
    std::string faceName;
    std::vector<uint8_t> coverage;  // GlyphWidth(cellWidth) x size
    CBuffer pixels;                 // the same, as alpha over black, for the blend
    // The rows of non-zero coverage, full width (empty for a blank glyph):
    // blending coverage 0 changes nothing, so only these are drawn.
    int inkLeft = 0, inkTop = 0, inkWidth = 0, inkHeight = 0;
  };

  CAntiFont(platform::IGlyphSource& glyphs, platform::IMessageBox& box,
            platform::IWindow* owner = nullptr);
  ~CAntiFont();
  CAntiFont(const CAntiFont&) = delete;
  CAntiFont& operator=(const CAntiFont&) = delete;

  // Makes the canvas and an empty cache; nothing when already done. 1 on
  // success, 0 when the canvas cannot be made.
  int Initialise(const int32_t* mmxSwitch = nullptr);
  bool Initialised() const { return canvas_.pixels != nullptr; }

  // Selects the font (see the equality test: the same description twice
  // changes nothing). Sizes above 64 show a message and render at 64.
  void SetFont(const FontDescription& font);
  // The screen font of a virtual screen: size `size`, weight 400, the
  // Shift-JIS character set and the face; then SetFont with it.
  void SetScreenFont(std::string_view faceName, ScreenText& screen, int size);

  // Draws `count` characters of `text` (a two-byte character counts as one)
  // at (x, y) in `colour` (COLORREF). A glyph is drawn only when
  // x + width < the target's width and y + size < its height; every
  // character advances x: a full cell for two-byte and special codes,
  // cellWidth / 2 + 1 for one-byte characters.
  void DrawString(std::string_view text, int count, int x, int y, uint32_t colour, CBuffer& target);
  // One two-byte character in the screen's text colour, with the same test.
  void DrawCharOnScreen(uint32_t code, CBuffer& screen, const ScreenText& text, int x, int y);

  // Plain aliased text at 1x through the same font (the setting for smooth
  // text off): glyph pixels take the colour, nothing else changes. Advances
  // as DrawString.
  void DrawPlainString(std::string_view text, int count, int x, int y, uint32_t colour,
                       CBuffer& target);

  // The cached glyph of `code` at the current size and face (rendered and
  // added when missing); null before Initialise.
  const Glyph* GetGlyph(uint32_t code);

  // The font list of the configuration screen (Shift-JIS names).
  void EnumerateFonts();
  int FindFont(std::string_view name) const;
  int FontName(int index, std::string& out) const;
  int FontCount() const { return static_cast<int>(fontNames_.size()); }
  // The file that answers a listed face ("" when unknown).
  std::string FontFile(int index) const;

  int size() const { return size_; }
  int cellWidth() const { return cellWidth_; }
  const FontDescription& font() const { return font_; }
  // How often a font was made (the equality test keeps this still).
  int fontsMade() const { return fontsMade_; }
  size_t cachedBytes() const { return cachedBytes_; }
  size_t cachedGlyphs() const { return cache_.size(); }

 private:
  void RenderGlyph(uint32_t code, Glyph& glyph);
  void DrawMonoPass(const platform::MonoGlyph& mono, int x, int y, uint8_t value);
  // Two-byte and special codes advance a full cell.
  int Advance(uint32_t code) const;
  // Code, size and face of the current font in one number.
  uint64_t CacheKey(uint32_t code) const;
  void FlushCache();
  // Blends the glyph's ink box with its top-left corner at (x, y).
  static void BlendGlyph(const Glyph& glyph, CBuffer& target, int x, int y, uint32_t colour);

  platform::IGlyphSource& glyphs_;
  platform::IMessageBox& box_;
  platform::IWindow* owner_;
  CBuffer canvas_;
  const int32_t* mmxSwitch_ = nullptr;

  bool haveFont_ = false;
  FontDescription font_;  // height = -(size x 4)
  platform::FaceId face_ = platform::kNoFace;
  int size_ = 0;
  int requestedSize_ = 0;  // as asked, before the canvas's limit
  int cellWidth_ = 0;
  int canvasAscent_ = 0;
  int raiseBase_ = 0;  // half the canvas font's descent, for "メイリオ"
  bool raised_ = false;
  int plainAscent_ = 0;
  int fontsMade_ = 0;

  std::vector<std::unique_ptr<Glyph>> cache_;
  std::unordered_map<uint64_t, Glyph*> cacheIndex_;
  size_t cachedBytes_ = 0;
  std::unordered_map<uint64_t, platform::MonoGlyph> plainCache_;
  std::unordered_map<std::string, size_t> faceNumbers_;
  size_t faceNumber_ = 0;

  std::vector<std::string> fontNames_;
  std::vector<std::string> fontFiles_;
};

}  // namespace shiori

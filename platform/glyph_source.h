// Glyphs of the fonts installed on the machine: find a face by its name,
// measure it, and render one character at a pixel size as a 1-bit bitmap.
// One implementation (FreeType + fontconfig) serves both backends, so headless
// frames show the same text as the window. Names here are UTF-8 and
// characters Unicode: the engine converts from Shift-JIS before it asks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace shiori::platform {

// A character as 1-bit pixels (most significant bit first), rows top first,
// placed against the pen position on the baseline.
struct MonoGlyph {
  int left = 0;  // from the pen to the first column
  int top = 0;   // from the baseline up to the first row
  int width = 0;
  int rows = 0;
  int pitch = 0;  // bytes per row
  std::vector<uint8_t> bits;

  bool Set(int x, int y) const {
    return (bits[static_cast<size_t>(y) * pitch + (x >> 3)] & (0x80 >> (x & 7))) != 0;
  }
};

// Vertical metrics at one pixel size, whole pixels.
struct FaceMetrics {
  int ascent = 0;
  int descent = 0;
};

// One face of the font list, with the file that answers it.
struct FontListEntry {
  std::string family;  // UTF-8, the Japanese name where the font has one
  std::string file;
};

using FaceId = int;
inline constexpr FaceId kNoFace = -1;

class IGlyphSource {
 public:
  virtual ~IGlyphSource() = default;

  // The face that answers `family` for Japanese text (Windows face names
  // resolve through the engine's substitution rules). A name that resolves to
  // no Japanese font gives the default face; kNoFace only when the machine
  // has no Japanese font at all. The same name gives the same id.
  virtual FaceId FindFace(std::string_view family) = 0;
  // The font file behind a face ("" for kNoFace).
  virtual std::string FaceFile(FaceId face) const = 0;

  // Metrics at an em size of `pixels`.
  virtual FaceMetrics Metrics(FaceId face, int pixels) = 0;
  // The advance of `ch` without its left bearing, whole pixels; 0 when the
  // face cannot measure it.
  virtual int InkAdvance(FaceId face, int pixels, char32_t ch) = 0;
  // The bytes of the ink box of `ch` as one-byte-per-pixel grey rows padded
  // to four bytes (the size of a Windows GRAY4 outline); 0 when unknown.
  virtual int InkBoxBytes(FaceId face, int pixels, char32_t ch) = 0;
  // `ch` at `pixels` in monochrome; false (and an empty glyph) when the face
  // has no such character.
  virtual bool RenderMono(FaceId face, int pixels, char32_t ch, MonoGlyph& out) = 0;

  // Scalable Japanese faces that are fixed-pitch (measured: a half-width
  // advance is half a full-width one) or that answer "メイリオ", without
  // vertical-writing variants; sorted by name, each family once.
  virtual std::vector<FontListEntry> JapaneseFaces() = 0;
};

// FreeType and fontconfig; the engine's face-name rules are loaded into a
// private fontconfig configuration on top of the system's and the user's.
std::unique_ptr<IGlyphSource> CreateSystemGlyphSource();

}  // namespace shiori::platform

// The layout of the engine's picture files. Every picture starts like a BMP
// file (a 54-byte file and info header); the low byte of the bit-count field
// selects the body:
//
//   1, 3   animations: frames of one size stacked into one tall picture
//   2      animation whose frames are rectangles grouped into parts that
//          animate on their own (eyes, mouth)
//   8, 24  plain BMP bodies (indexed, or blue-green-red), padded rows,
//          bottom-up when the height is positive
//   32     component run-length with an alpha byte per pixel
//   248    (-8 as a signed byte) pixel run-length of palette indices with alpha
//
// All integers are little-endian. Files are game data and never trusted:
// ParseImageHeader refuses a header that no picture can have, and every
// later read is checked against the file's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace shiori {

// Body types (the value stored in the records; 248 is kept as -8).
inline constexpr int kBodyStacked = 1;    // frame 0 raw, the rest run-length
inline constexpr int kBodyGrouped = 2;    // rectangles in groups
inline constexpr int kBodyStackedRl = 3;  // every frame run-length
inline constexpr int kBodyIndexed = 8;
inline constexpr int kBodyRgb = 24;
inline constexpr int kBodyRunLength = 32;
inline constexpr int kBodyIndexedAlpha = -8;

// Offsets of the common header.
inline constexpr size_t kOffBodyOffset = 10;
inline constexpr size_t kOffWidth = 18;
inline constexpr size_t kOffHeight = 22;
inline constexpr size_t kOffBodyType = 28;
inline constexpr size_t kHeaderBytes = 54;
inline constexpr size_t kPaletteOffset = 54;
inline constexpr size_t kPaletteBytes = 1024;

// Offsets of the animation header that follows the common one.
inline constexpr size_t kOffGroupCount = 56;
inline constexpr size_t kOffFrameCount = 58;
inline constexpr size_t kOffSequenceBytes = 62;
inline constexpr size_t kFrameTableOffset = 66;
// A type-2 frame record: x, y, w, h (int32 each) and the group id byte.
inline constexpr size_t kGroupedFrameHead = 17;

// The largest number of pixels a file may declare, counting every frame of an
// animation: 64 screens of 1280 x 720, the most the original program's file
// work area could hold decoded at four bytes a pixel. Record sizes are 16-bit,
// so a side may not exceed 32767 either.
inline constexpr uint64_t kMaxImagePixels = uint64_t{1280} * 720 * 64;
inline constexpr int kMaxImageSide = 32767;

inline uint16_t ReadU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t ReadU32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);  // little-endian host, as every target of the engine
  return v;
}
inline int32_t ReadI32(const uint8_t* p) {
  return static_cast<int32_t>(ReadU32(p));
}

// What the header states, after the checks that make it a possible picture.
struct ImageHeader {
  int bodyType = 0;       // kBody* (248 read as -8)
  int width = 0;          // 1 .. kMaxImageSide
  int height = 0;         // 1 .. kMaxImageSide (one frame's height for 1 and 3)
  bool bottomUp = false;  // types 8 and 24: positive height in the file
  uint32_t bodyOffset = 0;
  // Animations only.
  int groupCount = 0;
  int frameCount = 0;
  // The sequence block, cut to the bytes the file really holds.
  std::span<const uint8_t> sequences;
};

// The header of `file`, or nothing when the file cannot be a picture: shorter
// than its header (or palette, or frame table), an unknown body type, a side
// of zero or above kMaxImageSide, an animation without frames, or more than
// `maxPixels` pixels in all.
std::optional<ImageHeader> ParseImageHeader(std::span<const uint8_t> file,
                                            uint64_t maxPixels = kMaxImagePixels);

// The file offset of animation frame `k` as the frame table states it (not
// checked against the file; the frame readers do that).
inline uint32_t FrameOffset(std::span<const uint8_t> file, int k) {
  return ReadU32(file.data() + kFrameTableOffset + 4 * static_cast<size_t>(k));
}

// The bytes of `file` from `offset` to its end; empty when the offset lies
// outside.
inline std::span<const uint8_t> BytesFrom(std::span<const uint8_t> file, uint64_t offset) {
  return offset < file.size() ? file.subspan(static_cast<size_t>(offset))
                              : std::span<const uint8_t>{};
}

}  // namespace shiori

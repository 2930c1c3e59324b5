// The AOS archive layout: a 273-byte header, a directory of 40-byte entries,
// then the member bytes. Integers are little-endian 32-bit.
//
//   header   0  4   unused by the reader
//            4  4   data base (added to every member offset)
//            8  4   directory size in bytes (count = size / 40)
//           12 261  unused by the reader
//   entry    0 32   name, Shift-JIS, NUL-terminated (31 bytes at most)
//           32  4   member offset from the data base
//           36  4   member size
#pragma once

#include <cstddef>
#include <cstdint>

namespace shiori {

inline constexpr size_t kArcHeaderSize = 273;
inline constexpr size_t kArcDataBaseOffset = 4;
inline constexpr size_t kArcDirectorySizeOffset = 8;
inline constexpr size_t kArcEntrySize = 40;
inline constexpr size_t kArcNameField = 32;
inline constexpr size_t kArcMaxNameLength = kArcNameField - 1;
inline constexpr size_t kArcEntryOffsetField = 32;
inline constexpr size_t kArcEntrySizeField = 36;

inline uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline void WriteLe32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace shiori

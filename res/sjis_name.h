// Comparing Shift-JIS names the way the game's files expect: ASCII letters
// match in either case, every other byte must be equal, and the trail byte of
// a double-byte character is never folded (0x83 0x41 and 0x83 0x61 are two
// different katakana, not "A" and "a").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shiori {

// Lead bytes of code page 932 double-byte characters.
inline bool IsSjisLeadByte(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

inline uint8_t FoldAsciiLetter(uint8_t b) {
  return (b >= 'A' && b <= 'Z') ? b + 32 : b;
}

inline bool SjisNamesEqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    uint8_t x = static_cast<uint8_t>(a[i]);
    uint8_t y = static_cast<uint8_t>(b[i]);
    if (IsSjisLeadByte(x) && i + 1 < a.size()) {
      // The pair must match exactly.
      if (x != y || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (FoldAsciiLetter(x) != FoldAsciiLetter(y)) return false;
  }
  return true;
}

// `name` with its ASCII letters made small (trail bytes kept): names equal
// ignoring case fold to the same text.
inline std::string FoldSjisName(std::string_view name) {
  std::string out(name);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<uint8_t>(out[i]);
    if (IsSjisLeadByte(b) && i + 1 < out.size()) {
      ++i;
    } else {
      out[i] = static_cast<char>(FoldAsciiLetter(b));
    }
  }
  return out;
}

// Whether a name holds a '/' or '\\' of its own (not a trail byte).
inline bool SjisNameHasSeparator(std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<uint8_t>(name[i]);
    if (IsSjisLeadByte(b) && i + 1 < name.size()) {
      ++i;
    } else if (b == '/' || b == '\\') {
      return true;
    }
  }
  return false;
}

// The longest prefix of `name` of at most `limit` bytes that does not end in
// the middle of a double-byte character.
inline size_t SjisCutLength(std::string_view name, size_t limit) {
  if (name.size() <= limit) return name.size();
  size_t i = 0;
  while (i < limit) {
    size_t step = IsSjisLeadByte(static_cast<uint8_t>(name[i])) ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

}  // namespace shiori

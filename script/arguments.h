// The argument list `(value, value, ...)` that every command numbered 128
// and above receives parsed into ten typed slots.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "script/script_node.h"
#include "script/script_reporter.h"

namespace shiori::script {

inline constexpr int kArgumentSlots = 10;
inline constexpr size_t kArgumentSlotBytes = 256;

// Type codes of the slots: the sign characters.
inline constexpr int32_t kArgNone = 0;
inline constexpr int32_t kArgFloat = '!';   // 33
inline constexpr int32_t kArgString = '$';  // 36
inline constexpr int32_t kArgInt = '%';     // 37

struct ArgumentSlots {
  // Each slot holds a 4-byte integer, a 4-byte float or a NUL-terminated
  // string of at most 255 bytes; the last byte of a slot is always 0.
  std::array<std::array<char, kArgumentSlotBytes>, kArgumentSlots> value{};
  std::array<int32_t, kArgumentSlots> type{};

  void Clear() {
    for (auto& slot : value) slot.fill(0);
    type.fill(kArgNone);
  }
  // A slot read as the command wants it, whatever its type code says.
  int32_t Int(int i) const {
    int32_t v;
    std::memcpy(&v, value[i].data(), 4);
    return v;
  }
  float Float(int i) const {
    float v;
    std::memcpy(&v, value[i].data(), 4);
    return v;
  }
  std::string_view String(int i) const { return value[i].data(); }
  // The number of slots filled before the first empty one.
  int Count() const {
    int n = 0;
    while (n < kArgumentSlots && type[n] != kArgNone) ++n;
    return n;
  }
};

// Fills `slots` from the list at the cursor (clearing them first; nothing
// more when the cursor is not at '('). Items: `,`; `!name`, `$name`, `%name`
// (the root variable's bytes, typed by the sign as written); a quoted literal
// (`"` or `'` opens it, `"` closes it); a number literal (a float when it has
// a '.'); otherwise a named constant from `constants`. More than ten values:
// the first ten are kept, with one message. The cursor ends after `)`, or at
// the end of the line when the list is cut off by an error.
void ParseArguments(const char*& cursor, ArgumentSlots& slots, const ScriptList& variables,
                    const ScriptList& constants, ScriptReporter& reporter);

// Fills `constants` (emptied first) with the named constants, in order.
void InitialiseConstants(ScriptList& constants);

}  // namespace shiori::script

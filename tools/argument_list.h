// A command's argument list `(value, value, ...)` read as the engine's
// argument reader reads it, for the tools that check scripts: each value's
// slot type, how it is written, and its value when it is a literal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "script/script_node.h"
#include "script/script_reporter.h"

namespace shiori::tool {

struct ListedValue {
  char type;                        // 'i', 'f' or 's': the slot type the engine gives it
  std::string written;              // as the script writes it (Shift-JIS)
  std::optional<std::string> text;  // a string literal's text
  std::optional<int32_t> number;    // an integer literal's or constant's value
};

struct ArgumentList {
  bool present = false;  // a '(' right after the command's name
  bool closed = false;   // read up to its ')'
  // Where the engine stops before the end: at a name that is no constant
  // (`unknown` holds it, or the byte found), or at a string that is never
  // closed (`unclosedString`).
  bool stopped = false;
  std::string unknown;
  bool unclosedString = false;
  std::vector<ListedValue> values;

  // The text of value `slot` when it is a string literal.
  std::optional<std::string> Text(size_t slot) const {
    return slot < values.size() ? values[slot].text : std::nullopt;
  }
  // The value of `slot` when it is an integer literal or constant.
  std::optional<int32_t> Number(size_t slot) const {
    return slot < values.size() ? values[slot].number : std::nullopt;
  }
};

// Past the closing '"' of a string literal whose body starts at `body`, as
// the engine's string reader goes (a backslash or a lead byte takes the next
// byte with it); null when the line ends first.
const char* StringLiteralEnd(const char* body);

// `cursor`: right after the command's name.
ArgumentList ReadArgumentList(const char* cursor, const script::ScriptList& constants,
                              script::ScriptReporter& reporter);

}  // namespace shiori::tool

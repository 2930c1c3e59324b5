// The command table: the 256 command numbers with their names, what the
// interpreter does around each command (the end of the frame's run of
// lines, the scene made pending, a transition started) and the values each
// command takes. The interpreter dispatches through it and the script lint
// checks argument lists against it: one table for both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace shiori::script {

inline constexpr int kCommandSlots = 256;
// The interpreter reads at most this many name characters of a command.
inline constexpr size_t kCommandNameBytes = 32;

enum CommandFlag : uint8_t {
  kEndsRun = 1,           // the frame's run of lines ends after the command
  kSetsScenePending = 2,  // the scene is composed again before it is shown
  kStartsTransition = 4,  // clears the pending scene and the faded flag
};

// The values a command numbered 128 and above takes, one letter a slot:
//   i  an integer (the command reads the slot's bytes as one, whatever they
//      hold), f  a float, n  an integer or a float (the command converts),
//   s  a string, a  any value (the command looks at the slot's type).
// Letters after '|' may be left out; a '*' repeats the letter before it up
// to the last slot. An empty text: no values. Null: not checked — the
// command reads its own text (numbers below 128) or has no effect.
struct CommandInfo {
  const char* name;
  const char* arguments;
  uint8_t flags;
};

// Slots without a command of their own are named "dummy"; slot 255 has the
// empty name that ends every search.
const CommandInfo& CommandAt(int number);

// The number of the command named `name` (the first slot of that name,
// as FindWord would give: "dummy" is 17), or -1.
int CommandNumber(std::string_view name);

// The names alone, indexed by command number, with a null after the empty
// name of slot 255: the word table FindWord searches (macros may not take
// these names).
extern const char* const* const kCommandNames;

}  // namespace shiori::script

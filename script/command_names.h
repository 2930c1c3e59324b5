// The names of the 256 slots of the command table, indexed by command
// number. Macros may not take these names; the interpreter finds commands
// by them (FindWord stops at the empty name of slot 255).
#pragma once

namespace shiori::script {

inline constexpr int kCommandSlots = 256;
extern const char* const kCommandNames[kCommandSlots + 1];

}  // namespace shiori::script

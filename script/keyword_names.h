// The 23 control keywords written after '^', in the interpreter's order
// (their index is the keyword's number), ended by an empty word. Scripts
// spell no keyword longer than kKeywordMaxChars.
#pragma once

#include <cstddef>

namespace shiori::script {

inline constexpr const char* kKeywordNames[] = {
    "jp",   "go", "jsb",  "gsb", "ret",  "if",  "elif", "else", "endi", "sw",    "case", "df",
    "ends", "wh", "cont", "brk", "endw", "for", "endf", "do",   "untl", "macro", "endm", ""};
inline constexpr size_t kKeywordMaxChars = 7;

// The keywords by number.
enum KeywordIndex {
  kJp = 0,
  kGo,
  kJsb,
  kGsb,
  kRet,
  kIf,
  kElif,
  kElse,
  kEndi,
  kSw,
  kCase,
  kDf,
  kEnds,
  kWh,
  kCont,
  kBrk,
  kEndw,
  kFor,
  kEndf,
  kDo,
  kUntl,
  kMacro,
  kEndm,
};

}  // namespace shiori::script

// Names for the cases of parameterised test suites: ctest lists each case by
// its description ("code line loses its blanks" becomes
// CodeLineLosesItsBlanks), so a failing case names itself.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace shiori::testkit {

// Letters and digits of `what` in CamelCase; anything else separates words.
// gtest accepts only [A-Za-z0-9_] in a case name, so other text is dropped.
inline std::string CaseName(std::string_view what) {
  std::string name;
  bool wordStart = true;
  for (char ch : what) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) == 0 || c >= 0x80) {
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(c)) : ch;
    wordStart = false;
  }
  return name.empty() ? "Unnamed" : name;
}

// A name generator for INSTANTIATE_TEST_SUITE_P over cases with a `what`.
struct NameByWhat {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return CaseName(info.param.what);
  }
};

}  // namespace shiori::testkit

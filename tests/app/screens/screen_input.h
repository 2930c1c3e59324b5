// Scripted input for the system screens' tests.
#pragma once

#include <string>
#include <string_view>

namespace shiori::screen_input {

// Input written from the moment a screen is shown: its frames moved past
// the screen's fade-in.
inline std::string AfterFadeIn(std::string_view input) {
  constexpr int kFadeInFrames = 200;
  std::string out;
  size_t at = 0;
  while (at < input.size()) {
    size_t end = input.find('\n', at);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = input.substr(at, end - at);
    if (line.starts_with("at ")) {
      const size_t space = line.find(' ', 3);
      const int frame = std::stoi(std::string(line.substr(3, space - 3)));
      out += "at " + std::to_string(frame + kFadeInFrames) + std::string(line.substr(space));
    } else {
      out += line;
    }
    out += '\n';
    at = end + 1;
  }
  return out;
}

}  // namespace shiori::screen_input

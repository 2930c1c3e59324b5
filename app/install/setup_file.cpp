/*
 * Scans ini-style text line by line for one key inside one section and returns that key's value.
 * Section headers set a flag that decides whether key lines are looked at. The first matching key
 * in a matching section is returned at once, so later duplicates, even in a repeated section, are
 * never seen.
 */
#include "app/install/setup_file.h"

#include "platform/ascii.h"

namespace shiori {
std::optional<std::string> ReadIniValue(std::string_view text, std::string_view section,
                                        std::string_view key, size_t maxLength) {
  bool inSection = false;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view line = platform::TrimSpaces(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      // A header with no ']' turns the flag off, so its keys are skipped until a well-formed
      // matching header appears.
      inSection = close != std::string_view::npos &&
                  platform::EqualIgnoringAsciiCase(platform::TrimSpaces(line.substr(1, close - 1)),
                                                   section);
      continue;
    }
    if (!inSection) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos ||
        !platform::EqualIgnoringAsciiCase(platform::TrimSpaces(line.substr(0, eq)), key))
      continue;
    std::string_view value = platform::TrimSpaces(line.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, maxLength));
  }
  return std::nullopt;
}

}  // namespace shiori

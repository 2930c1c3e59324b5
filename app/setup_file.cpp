/*
 * Looks up one key in INI-style text and returns the first match. Section and key names are
 * compared ignoring ASCII case, and blanks are trimmed. Blank lines and lines starting with ';'
 * are skipped. The value loses one pair of surrounding quotes and is cut to maxLength bytes.
 */
#include "app/setup_file.h"

namespace shiori {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // Trailing '\r' is also trimmed, so CRLF text matches; a leading '\r' is not.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Folds only ASCII A–Z, so other bytes, including Shift-JIS lead bytes, must match exactly.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadIniValue(std::string_view text, std::string_view section,
                                        std::string_view key, size_t maxLength) {
  bool inSection = false;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view line = Trim(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      // A header without ']', such as "[Setup", ends the current section without starting one.
      inSection =
          close != std::string_view::npos && SameName(Trim(line.substr(1, close - 1)), section);
      continue;
    }
    if (!inSection) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || !SameName(Trim(line.substr(0, eq)), key)) continue;
    std::string_view value = Trim(line.substr(eq + 1));
    // ` Key = "abc" ` yields abc. A lone `"` is kept, since at least two characters are needed.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // The first matching key wins and later duplicates are never read. An empty value returns ""
    // rather than nullopt.
    return std::string(value.substr(0, maxLength));
  }
  return std::nullopt;
}

}  // namespace shiori

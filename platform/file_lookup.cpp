#include "platform/file_lookup.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace shiori::platform {
namespace fs = std::filesystem;

namespace {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> FindCaseInsensitive(const std::string& root, std::string_view relative) {
  fs::path current = root.empty() ? fs::path(".") : fs::path(root);
  std::error_code ec;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view part = relative.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    const fs::path exact = current / std::string(part);
    if (fs::exists(exact, ec)) {
      current = exact;
      continue;
    }
    std::vector<std::string> matches;
    for (fs::directory_iterator it(current, ec), endIt; !ec && it != endIt; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (EqualIgnoringAsciiCase(name, part)) matches.push_back(name);
    }
    if (matches.empty()) return std::nullopt;
    std::sort(matches.begin(), matches.end());
    current /= matches.front();
  }
  return current.string();
}

}  // namespace shiori::platform

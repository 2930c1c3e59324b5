/*
 * Resolves a relative path under a root one part at a time, listing each folder and keeping
 * entries whose names match the part ignoring ASCII case. FindCaseInsensitive splits and checks
 * the path, then Resolve tries every match for each part depth-first, backing up to the next
 * candidate when a deeper part finds nothing.
 */
#include "platform/file_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "platform/ascii.h"

namespace shiori::platform {
namespace {

// The entries of `dir` called `part` in any letter case: the exact name
// first, then the others in byte order (a stable choice).
std::vector<std::string> MatchPart(const std::string& dir, const std::string& part) {
  std::vector<std::string> matches;
  bool exact = false;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string_view name = e->d_name;
      if (name == part) {
        exact = true;
      } else if (EqualIgnoringAsciiCase(name, part)) {
        matches.emplace_back(name);
      }
    }
    ::closedir(d);
  }
  std::sort(matches.begin(), matches.end());
  // The exact name is never in `matches`, which holds only names that differ from `part`, so it is
  // added once, in front, and tried first.
  if (exact) matches.insert(matches.begin(), part);
  return matches;
}

bool Accepts(const std::string& path, FileKind kind) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return kind == FileKind::kAny || S_ISREG(st.st_mode);
}

std::optional<std::string> Resolve(const std::string& path, const std::vector<std::string>& parts,
                                   size_t index, FileKind kind) {
  if (index == parts.size()) return Accepts(path, kind) ? std::optional(path) : std::nullopt;
  for (const std::string& match : MatchPart(path, parts[index])) {
    if (auto found = Resolve(path + "/" + match, parts, index + 1, kind)) return found;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FindCaseInsensitive(const std::string& root, std::string_view relative,
                                               FileKind kind) {
  if (relative.empty() || relative[0] == '/' || relative[0] == '\\') return std::nullopt;
  std::vector<std::string> parts;
  size_t start = 0;
  // The `<=` gives one more pass after a trailing separator: "a/" yields "a" and then an empty
  // part that is skipped.
  while (start <= relative.size()) {
    size_t end = relative.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view part = relative.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    parts.emplace_back(part);
  }
  if (parts.empty()) return std::nullopt;
  std::string base = root.empty() ? "." : root;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return Resolve(base, parts, 0, kind);
}

}  // namespace shiori::platform

#include "res/loose_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/text_encoding.h"

namespace shiori {
namespace {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// The entries of `dir` called `component` in any letter case: the exact
// name first, then the others in byte order (a stable choice).
std::vector<std::string> MatchComponent(const std::string& dir, const std::string& component) {
  std::vector<std::string> matches;
  bool exact = false;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string_view name = e->d_name;
      if (name == component) {
        exact = true;
      } else if (EqualIgnoringAsciiCase(name, component)) {
        matches.emplace_back(name);
      }
    }
    ::closedir(d);
  }
  std::sort(matches.begin(), matches.end());
  if (exact) matches.insert(matches.begin(), component);
  return matches;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Walks the components from `index` on; on a case-sensitive file system
// `Grp` and `grp` may both exist, so every folder that matches is tried.
std::optional<std::string> Resolve(const std::string& path, const std::vector<std::string>& parts,
                                   size_t index) {
  if (index == parts.size()) return IsRegularFile(path) ? std::optional(path) : std::nullopt;
  for (const std::string& match : MatchComponent(path, parts[index])) {
    if (auto found = Resolve(path + "/" + match, parts, index + 1)) return found;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FindLooseFile(const std::string& root, std::string_view sjisPath) {
  // Convert first: 0x5C inside a double-byte character is not a separator.
  std::string utf8 = platform::SjisToUtf8(sjisPath);
  if (utf8.empty() || utf8[0] == '/' || utf8[0] == '\\') return std::nullopt;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= utf8.size()) {
    size_t end = utf8.find_first_of("/\\", start);
    if (end == std::string::npos) end = utf8.size();
    std::string component = utf8.substr(start, end - start);
    start = end + 1;
    if (component.empty() || component == ".") continue;
    if (component == "..") return std::nullopt;
    parts.push_back(std::move(component));
  }
  if (parts.empty()) return std::nullopt;
  return Resolve(root.empty() ? "." : root, parts, 0);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t cap) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > cap) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  // A file that shrank while being read gives what it still holds.
  bytes.resize(done);
  return bytes;
}

}  // namespace shiori

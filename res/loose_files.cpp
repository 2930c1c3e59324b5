#include "res/loose_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_lookup.h"
#include "platform/text_encoding.h"

namespace shiori {
std::optional<std::string> FindLooseFile(const std::string& root, std::string_view sjisPath) {
  // Convert first: 0x5C inside a double-byte character is not a separator.
  return platform::FindCaseInsensitive(root, platform::SjisToUtf8(sjisPath),
                                       platform::FileKind::kRegularFile);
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

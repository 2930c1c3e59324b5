/*
 * Opens files read-only on POSIX descriptors. OpenReadableFile hands out a DiskFile that owns its
 * descriptor and tracks its own position. ReadWholeFile loads a capped regular file into one
 * buffer, and FileSystemBlockSize asks statvfs. Both openers refuse anything but a regular file
 * and close the descriptor on each failed path.
 */
#include "platform/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace shiori::platform {
namespace {

class DiskFile : public IReadableFile {
 public:
  DiskFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~DiskFile() override { ::close(fd_); }
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;

  int64_t Read(void* buffer, size_t size) override {
    for (;;) {
      // A read interrupted by a signal is retried; only other errors give -1.
      ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) {
        position_ += static_cast<uint64_t>(n);
        return n;
      }
      if (errno != EINTR) return -1;
    }
  }
  bool SetPosition(uint64_t position) override {
    // lseek takes a signed off_t, so positions above INT64_MAX are refused rather than cast to a
    // negative offset.
    if (position > static_cast<uint64_t>(INT64_MAX)) return false;
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) return false;
    position_ = position;
    return true;
  }
  uint64_t Position() const override { return position_; }
  // Asked again each time: a file that shrinks after opening must not let a
  // member that no longer fits be read.
  uint64_t Size() const override {
    struct stat st {};
    // When fstat fails, the size seen at open is given instead.
    if (::fstat(fd_, &st) != 0) return size_;
    return static_cast<uint64_t>(st.st_size);
  }

 private:
  int fd_;
  uint64_t size_;
  uint64_t position_ = 0;
};

}  // namespace

std::unique_ptr<IReadableFile> OpenReadableFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<DiskFile>(fd, static_cast<uint64_t>(st.st_size));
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
    // A read of 0 means the file ended early because it shrank, so the loop stops and the buffer
    // is cut to the bytes read; other errors also keep what was read.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(done);
  return bytes;
}

int FileSystemBlockSize(const std::string& path) {
  struct statvfs vfs {};
  if (::statvfs(path.c_str(), &vfs) != 0) return 0;
  unsigned long block = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  // A size above 16 MiB (1 << 24) counts as unknown, which also keeps the cast to int in range.
  if (block == 0 || block > (1u << 24)) return 0;
  return static_cast<int>(block);
}

}  // namespace shiori::platform

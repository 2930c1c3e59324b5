#include "platform/posix_file_service.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <thread>

namespace shiori::platform {

namespace fs = std::filesystem;

namespace {

// A descriptor closed on every way out.
// Fills `buffer` from `fd` as far as the file goes: the bytes read, or -1.
ssize_t ReadUpTo(int fd, std::vector<uint8_t>& buffer) {
  size_t got = 0;
  while (got < buffer.size()) {
    const ssize_t n = read(fd, buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

// A flock held through its open descriptor. Closing the last descriptor of
// the open file drops the lock; `unlockFirst` drops it explicitly before, so
// that a copy of the descriptor inherited by a child does not keep it.
class DescriptorLock : public IFileLock {
 public:
  DescriptorLock(int fd, bool unlockFirst) : fd_(fd), unlockFirst_(unlockFirst) {}
  ~DescriptorLock() override {
    if (unlockFirst_) flock(fd_, LOCK_UN);
    close(fd_);
  }
  DescriptorLock(const DescriptorLock&) = delete;
  DescriptorLock& operator=(const DescriptorLock&) = delete;

 private:
  int fd_;
  bool unlockFirst_;
};

std::string TemporaryPrefix(const std::string& path) {
  return fs::path(path).filename().string() + ".tmp-";
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A short write is followed by another try, which reports why (ENOSPC,
    // EFBIG, EIO); a write of nothing would loop forever.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void RemoveStaleTemporaries(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  const std::string prefix = TemporaryPrefix(path);
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().starts_with(prefix)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

// Makes the rename itself durable: the folder's entry is on disk too.
void SyncFolder(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  Fd dir{open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) fsync(dir.fd);
}

}  // namespace

FileReadStatus PosixFileService::ReadSmallFile(const std::string& path, size_t limit,
                                               std::vector<uint8_t>& out) {
  Fd file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return errno == ENOENT ? FileReadStatus::kMissing : FileReadStatus::kFailed;
  struct stat info;
  if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return FileReadStatus::kFailed;
  if (static_cast<uint64_t>(info.st_size) > limit) return FileReadStatus::kTooLarge;
  // Read up to one byte past the limit: a file that grew since fstat is
  // still caught.
  std::vector<uint8_t> bytes(limit + 1);
  const ssize_t got = ReadUpTo(file.fd, bytes);
  if (got < 0) return FileReadStatus::kFailed;
  if (static_cast<size_t>(got) > limit) return FileReadStatus::kTooLarge;
  bytes.resize(static_cast<size_t>(got));
  out = std::move(bytes);
  return FileReadStatus::kOk;
}

FileReadStatus PosixFileService::ReadFileHead(const std::string& path, size_t bytes,
                                              std::vector<uint8_t>& out) {
  Fd file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return errno == ENOENT ? FileReadStatus::kMissing : FileReadStatus::kFailed;
  struct stat info;
  if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return FileReadStatus::kFailed;
  std::vector<uint8_t> head(bytes);
  const ssize_t got = ReadUpTo(file.fd, head);
  if (got < 0) return FileReadStatus::kFailed;
  head.resize(static_cast<size_t>(got));
  out = std::move(head);
  return FileReadStatus::kOk;
}

std::optional<int64_t> PosixFileService::LastWriteTime(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

bool PosixFileService::ReplaceFile(const std::string& path, std::span<const uint8_t> bytes) {
  RemoveStaleTemporaries(path);
  // Shared by every service object: two of them in one process must not
  // pick the same temporary name.
  static std::atomic<unsigned> serial{0};
  const std::string temporary = (fs::path(path).parent_path() / TemporaryPrefix(path)).string() +
                                std::to_string(getpid()) + "-" + std::to_string(serial++);
  // The mode 0666 lets the user's umask decide, as for any file they create.
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  // close can report a write-back error of its own.
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolder(path);
  return true;
}

std::string PosixFileService::KeepAside(const std::string& path) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    std::string aside = n == 1 ? path + ".bad" : path + "." + std::to_string(n) + ".bad";
    if (fs::exists(aside, ec) || ec) continue;
    fs::rename(path, aside, ec);
    return ec ? std::string() : aside;
  }
  return {};
}

std::unique_ptr<IFileLock> PosixFileService::LockFolder(const std::string& folder,
                                                        std::chrono::milliseconds timeout) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Polled rather than a blocking wait, so that a stuck holder costs the
  // player one message instead of a frozen game.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
      return std::make_unique<DescriptorLock>(fd, /*unlockFirst=*/false);
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  close(fd);
  return nullptr;
}

std::unique_ptr<IFileLock> PosixFileService::TryLockFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<DescriptorLock>(fd, /*unlockFirst=*/true);
}

}  // namespace shiori::platform

// An advisory lock over the save folder, held while one of the persistent
// files is read or replaced, so that a second process never reads or writes
// them in the middle of our work.
//
// The folder itself is locked rather than each file: files are replaced by
// renaming a new file over them, and a lock on the old file would not cover
// the new one.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace shiori::save {

class FolderLock {
 public:
  // Takes the exclusive lock (flock) on `folder`, waiting at most `timeout`
  // for another holder to let go. Nothing when the folder cannot be opened
  // or the lock is still held elsewhere at the end of the wait.
  static std::optional<FolderLock> Acquire(const std::string& folder,
                                           std::chrono::milliseconds timeout);

  FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace shiori::save

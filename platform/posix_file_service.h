// The file service over POSIX descriptors: flock for the locks, fsync and
// rename for the crash-safe replacement.
#pragma once

#include "platform/file_service.h"

namespace shiori::platform {

class PosixFileService : public IFileService {
 public:
  FileReadStatus ReadSmallFile(const std::string& path, size_t limit,
                               std::vector<uint8_t>& out) override;
  FileReadStatus ReadFileHead(const std::string& path, size_t bytes,
                              std::vector<uint8_t>& out) override;
  std::optional<int64_t> LastWriteTime(const std::string& path) override;
  bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes) override;
  std::string KeepAside(const std::string& path) override;
  std::unique_ptr<IFileLock> LockFolder(const std::string& folder,
                                        std::chrono::milliseconds timeout) override;
  std::unique_ptr<IFileLock> TryLockFile(const std::string& path) override;
};

}  // namespace shiori::platform

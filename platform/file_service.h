// The file operations the engine's persistent files rest on: whole reads of
// small files, crash-safe replacement, and advisory locks. One implementation
// serves both backends (platform/posix_file_service.h); tests may hand the
// engine another.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace shiori::platform {

enum class FileReadStatus { kOk, kMissing, kTooLarge, kFailed };

// A lock held for as long as this object lives.
class IFileLock {
 public:
  virtual ~IFileLock() = default;
};

class IFileService {
 public:
  virtual ~IFileService() = default;

  // Reads the whole file into `out`. A file above `limit` bytes is not read
  // (kTooLarge): no reader of ours needs more, and a huge file must not make
  // us allocate without bound.
  virtual FileReadStatus ReadSmallFile(const std::string& path, size_t limit,
                                       std::vector<uint8_t>& out) = 0;

  // The first `bytes` bytes of a file (all of a shorter one), for readers
  // that need only a header.
  virtual FileReadStatus ReadFileHead(const std::string& path, size_t bytes,
                                      std::vector<uint8_t>& out) = 0;
  // When the file was last written, in nanoseconds since 1970 (UTC), as
  // finely as the file system keeps it (two saves within one second must
  // still tell which came last); none when there is no such file.
  virtual std::optional<int64_t> LastWriteTime(const std::string& path) = 0;

  // Replaces `path` with `bytes`: they go to a new file in the same folder,
  // which is flushed to disk and then renamed over `path`. Whatever happens
  // (crash, power cut, full disk), `path` holds either its old bytes or the
  // new ones, never a mixture or a cut file. False when the new bytes could
  // not be written; `path` is then untouched. Temporary files left by an
  // earlier process that died mid-write are removed first.
  virtual bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes) = 0;

  // Moves a file the engine refuses out of the way, to `path`.bad (or
  // `path`.2.bad, ... when that exists), so that the next save does not
  // destroy what the player had. The new path, or empty when it stayed.
  virtual std::string KeepAside(const std::string& path) = 0;

  // The exclusive lock over a whole folder, waiting at most `timeout` for
  // another holder to let go. Null when the folder cannot be opened or the
  // lock is still held elsewhere at the end of the wait.
  //
  // The folder is locked rather than each file: files are replaced by
  // renaming a new file over them, and a lock on the old file would not
  // cover the new one.
  virtual std::unique_ptr<IFileLock> LockFolder(const std::string& folder,
                                                std::chrono::milliseconds timeout) = 0;

  // The exclusive lock on the file `path` (created when missing), without
  // waiting. Null when another holder has it or the file cannot be made.
  // The system drops it when the process ends, however it ends.
  virtual std::unique_ptr<IFileLock> TryLockFile(const std::string& path) = 0;
};

}  // namespace shiori::platform

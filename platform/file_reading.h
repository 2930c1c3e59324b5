// Plain reads of the file system, for game data that is only ever read:
// archives opened for reading at any position, loose files read whole.
// Shared by both backends, like the file lookup beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shiori::platform {

// A file open for reading. Positions past 4 GiB are plain 64-bit numbers.
class IReadableFile {
 public:
  virtual ~IReadableFile() = default;
  // Reads up to `size` bytes at the current position and advances past them.
  // Returns the count read (0 at the end of the file), or -1 on an error.
  virtual int64_t Read(void* buffer, size_t size) = 0;
  // Moves to an absolute position; false when the file cannot go there.
  virtual bool SetPosition(uint64_t position) = 0;
  virtual uint64_t Position() const = 0;
  virtual uint64_t Size() const = 0;
};

// Opens a regular file for reading; null when it cannot be opened (missing,
// not a regular file, no permission).
std::unique_ptr<IReadableFile> OpenReadableFile(const std::string& path);

// The whole regular file; nothing when it cannot be opened or read, or is
// larger than `cap` bytes. A file that shrinks while being read gives what
// it still holds.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t cap);

// The file system's block size for `path` (the sector size on a disc mount),
// or 0 when it cannot be asked.
int FileSystemBlockSize(const std::string& path);

}  // namespace shiori::platform

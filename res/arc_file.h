// The open file behind a CArc. Reading goes through this small interface so
// that an archive can live on disk, on a disc mount, or (in tests and fuzzing)
// in memory, and so that positions past 4 GiB are plain 64-bit numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace shiori {

class IArcFile {
 public:
  virtual ~IArcFile() = default;
  // Reads up to `size` bytes at the current position and advances past them.
  // Returns the count read (0 at the end of the file), or -1 on an error.
  virtual int64_t Read(void* buffer, size_t size) = 0;
  // Moves to an absolute position; false when the file cannot go there.
  virtual bool SetPosition(uint64_t position) = 0;
  virtual uint64_t Position() const = 0;
  virtual uint64_t Size() const = 0;
};

// Opens a file of the file system for reading; null when it cannot be opened
// (missing, not a regular file, no permission).
std::unique_ptr<IArcFile> OpenDiskFile(const std::string& path);

// The file system's block size for `path` (the sector size on a disc mount),
// or 0 when it cannot be asked.
int BlockSizeOf(const std::string& path);

// A file held in memory.
class MemoryArcFile : public IArcFile {
 public:
  explicit MemoryArcFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  int64_t Read(void* buffer, size_t size) override;
  bool SetPosition(uint64_t position) override;
  uint64_t Position() const override { return position_; }
  uint64_t Size() const override { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
  uint64_t position_ = 0;
};

}  // namespace shiori

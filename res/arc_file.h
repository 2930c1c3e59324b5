// The open file behind a CArc. Reading goes through this small interface so
// that an archive can live on disk, on a disc mount, or (in tests and fuzzing)
// in memory, and so that positions past 4 GiB are plain 64-bit numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_reading.h"

namespace shiori {

using IArcFile = platform::IReadableFile;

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

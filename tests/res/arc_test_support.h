// Archive fixtures for the tests: archives built in memory and files that
// record how they are read or pretend to be huge.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "res/arc.h"
#include "res/arc_file.h"
#include "res/arc_writer.h"

namespace shiori::res_testing {

inline std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

// Read requests seen by a file, shared with the test after the file is handed over.
struct ReadLog {
  std::vector<size_t> requests;
  int opens = 0;
};

// A file in memory that records every read request.
class LoggedFile : public MemoryArcFile {
 public:
  LoggedFile(std::vector<uint8_t> bytes, ReadLog* log)
      : MemoryArcFile(std::move(bytes)), log_(log) {}
  int64_t Read(void* buffer, size_t size) override {
    log_->requests.push_back(size);
    return MemoryArcFile::Read(buffer, size);
  }

 private:
  ReadLog* log_;
};

// Makes `arc` open `bytes` (whatever path it is given), logging reads.
inline void ServeFromMemory(CArc& arc, std::vector<uint8_t> bytes, ReadLog* log) {
  arc.SetFileOpener([bytes, log](const std::string&) -> std::unique_ptr<IArcFile> {
    ++log->opens;
    return std::make_unique<LoggedFile>(bytes, log);
  });
}

// A file of any declared size that holds a few regions of real bytes and
// zeros elsewhere: archives above 4 GiB without writing them to disk.
class SparseFile : public IArcFile {
 public:
  explicit SparseFile(uint64_t size) : size_(size) {}
  void Put(uint64_t at, std::vector<uint8_t> bytes) { regions_[at] = std::move(bytes); }

  int64_t Read(void* buffer, size_t size) override {
    if (position_ >= size_) return 0;
    size_t n = static_cast<size_t>(std::min<uint64_t>(size, size_ - position_));
    auto* out = static_cast<uint8_t*>(buffer);
    std::memset(out, 0, n);
    for (const auto& [at, bytes] : regions_) {
      uint64_t from = std::max(at, position_);
      uint64_t to = std::min(at + bytes.size(), position_ + n);
      if (from < to) std::memcpy(out + (from - position_), bytes.data() + (from - at), to - from);
    }
    position_ += n;
    return static_cast<int64_t>(n);
  }
  bool SetPosition(uint64_t position) override {
    position_ = position;
    return true;
  }
  uint64_t Position() const override { return position_; }
  uint64_t Size() const override { return size_; }

 private:
  uint64_t size_;
  uint64_t position_ = 0;
  std::map<uint64_t, std::vector<uint8_t>> regions_;
};

}  // namespace shiori::res_testing

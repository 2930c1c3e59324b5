// RIFF WAV sources: 16-bit PCM, mono or stereo, read straight from the data
// chunk, and 8-bit PCM widened to 16 bits as it is read. The file is game
// data and is not trusted: every chunk is checked against the bytes really
// there before anything is read from it.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/sound_source.h"

namespace shiori::audio {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Random access to the bytes of a WAV file, wherever they are.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Exactly `size` bytes at `at`, or false.
  virtual bool ReadAt(uint64_t at, void* out, size_t size) = 0;
};

class MemoryBytes : public ByteSource {
 public:
  explicit MemoryBytes(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  uint64_t Size() const override { return bytes_.size(); }
  bool ReadAt(uint64_t at, void* out, size_t size) override {
    if (at > bytes_.size() || size > bytes_.size() - at) return false;
    if (size > 0) std::memcpy(out, bytes_.data() + at, size);
    return true;
  }

 private:
  std::vector<uint8_t> bytes_;
};

// A file read where it is needed: music files run to many megabytes.
class FileBytes : public ByteSource {
 public:
  ~FileBytes() override {
    if (file_) std::fclose(file_);
  }
  bool Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_ || fseeko(file_, 0, SEEK_END) != 0) return false;
    off_t end = ftello(file_);
    if (end < 0) return false;
    size_ = static_cast<uint64_t>(end);
    position_ = size_;
    return true;
  }
  uint64_t Size() const override { return size_; }
  bool ReadAt(uint64_t at, void* out, size_t size) override {
    if (at > size_ || size > size_ - at) return false;
    // Reads are sequential while playing; seeking only when they are not
    // keeps the C library's buffer.
    if (at != position_) {
      if (fseeko(file_, static_cast<off_t>(at), SEEK_SET) != 0) return false;
      position_ = at;
    }
    size_t got = std::fread(out, 1, size, file_);
    position_ += got;
    if (got != size) {
      // Force a fresh seek next time; the file may have been cut short.
      position_ = UINT64_MAX;
      return false;
    }
    return true;
  }

 private:
  FILE* file_ = nullptr;
  uint64_t size_ = 0;
  uint64_t position_ = 0;
};

uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

struct Chunk {
  uint64_t body = 0;  // offset of the first byte after the chunk header
  uint64_t size = 0;  // as stored, or what the file really holds when less
  bool clamped = false;
};

class WavSource : public ISoundSource {
 public:
  explicit WavSource(std::unique_ptr<ByteSource> bytes) : bytes_(std::move(bytes)) {}

  bool Open() {
    const uint64_t fileSize = bytes_->Size();
    uint8_t head[12];
    if (!bytes_->ReadAt(0, head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
      return false;
    }
    // The RIFF size is not relied upon: writers that stream leave it 0 or
    // stale. Chunks are looked for up to the end of the file.
    const uint64_t riffEnd = fileSize;
    Chunk fmt;
    Chunk data;
    bool haveFmt = false;
    bool haveData = false;
    // Chunks may come in any order; the first of each kind counts.
    for (uint64_t at = 12; at + 8 <= riffEnd && !(haveFmt && haveData);) {
      uint8_t header[8];
      if (!bytes_->ReadAt(at, header, sizeof header)) return false;
      Chunk c;
      c.body = at + 8;
      c.size = Le32(header + 4);
      if (c.size > riffEnd - c.body) {
        c.size = riffEnd - c.body;
        c.clamped = true;
      }
      if (!haveFmt && std::memcmp(header, "fmt ", 4) == 0) {
        fmt = c;
        haveFmt = true;
      } else if (!haveData && std::memcmp(header, "data", 4) == 0) {
        data = c;
        haveData = true;
      }
      if (c.clamped) break;
      // A chunk of odd size is followed by a pad byte.
      at = c.body + c.size + (c.size & 1);
    }
    if (!haveFmt || !haveData || !ReadFormat(fmt)) return false;
    dataStart_ = data.body;
    // A data chunk that claims more than the file holds plays what is there;
    // a partial frame at the end is not played.
    frames_ = data.size / FileBlock();
    return true;
  }

  PcmFormat Format() const override { return format_; }

  size_t Read(uint8_t* out, size_t bytes) override {
    const uint64_t block = static_cast<uint64_t>(format_.BlockBytes());
    const uint64_t frames = std::min<uint64_t>(bytes / block, frames_ - position_);
    const size_t n = static_cast<size_t>(frames * block);
    if (n == 0) return 0;
    const size_t fileBytes = static_cast<size_t>(frames * FileBlock());
    uint8_t* into = out;
    if (sampleBytes_ == 1) {
      narrow_.resize(fileBytes);
      into = narrow_.data();
    }
    // A file that shrank under us ends the data here.
    if (!bytes_->ReadAt(dataStart_ + position_ * FileBlock(), into, fileBytes)) {
      frames_ = position_;
      return 0;
    }
    // 8-bit samples are unsigned around 128; 16-bit ones are signed.
    if (sampleBytes_ == 1) {
      for (size_t i = 0; i < fileBytes; ++i) {
        const uint16_t wide = static_cast<uint16_t>((narrow_[i] ^ 0x80) << 8);
        out[2 * i] = static_cast<uint8_t>(wide);
        out[2 * i + 1] = static_cast<uint8_t>(wide >> 8);
      }
    }
    position_ += frames;
    return n;
  }

  bool SeekFrame(int64_t frame) override {
    if (frame < 0 || static_cast<uint64_t>(frame) > frames_) return false;
    position_ = static_cast<uint64_t>(frame);
    return true;
  }

  int64_t PositionFrames() const override { return static_cast<int64_t>(position_); }

 private:
  bool ReadFormat(const Chunk& fmt) {
    uint8_t f[18];
    if (fmt.size < 16 || !bytes_->ReadAt(fmt.body, f, 16)) return false;
    const uint16_t tag = Le16(f);
    const uint16_t channels = Le16(f + 2);
    const uint32_t rate = Le32(f + 4);
    const uint16_t bits = Le16(f + 14);
    // Other tags (WAVE_FORMAT_EXTENSIBLE and the like) carry their extra
    // size and bytes, which must be there; their samples are taken as they
    // are when they are 16-bit.
    if (tag != kFormatPcm) {
      if (fmt.size < 18 || !bytes_->ReadAt(fmt.body + 16, f + 16, 2)) return false;
      if (Le16(f + 16) > fmt.size - 18) return false;
    }
    // 8-bit data is only taken as PCM when the tag says so.
    const bool pcmTag = tag == kFormatPcm || tag == kFormatExtensible;
    if (bits == 8 && pcmTag) {
      sampleBytes_ = 1;
    } else if (bits != 16) {
      return false;
    }
    if (channels < 1 || channels > 2 || rate < kMinRate || rate > kMaxRate) {
      return false;
    }
    format_.channels = channels;
    format_.rate = static_cast<int>(rate);
    return true;
  }

  // Bytes of one frame in the file.
  uint64_t FileBlock() const {
    return static_cast<uint64_t>(format_.channels) * static_cast<uint64_t>(sampleBytes_);
  }

  std::unique_ptr<ByteSource> bytes_;
  PcmFormat format_;  // what Read hands out: always 16-bit
  int sampleBytes_ = 2;
  std::vector<uint8_t> narrow_;  // 8-bit data before widening
  uint64_t dataStart_ = 0;
  uint64_t frames_ = 0;
  uint64_t position_ = 0;
};

std::unique_ptr<ISoundSource> OpenWav(std::unique_ptr<ByteSource> bytes) {
  auto source = std::make_unique<WavSource>(std::move(bytes));
  if (!source->Open()) return nullptr;
  return source;
}

}  // namespace

// A WAV file the reader refuses fails the request without a message of its
// own, as any source that cannot be opened does.
std::unique_ptr<ISoundSource> OpenWavFile(const std::string& fsPath, const SourceReport&) {
  auto file = std::make_unique<FileBytes>();
  if (!file->Open(fsPath)) return nullptr;
  return OpenWav(std::move(file));
}

std::unique_ptr<ISoundSource> OpenWavBytes(std::vector<uint8_t> bytes, const SourceReport&) {
  return OpenWav(std::make_unique<MemoryBytes>(std::move(bytes)));
}

}  // namespace shiori::audio

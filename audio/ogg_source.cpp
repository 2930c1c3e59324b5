// Ogg Vorbis sources: libvorbisfile decoding a loose file or an archive
// member. A member is read through callbacks that position the archive's
// shared file before every read, so any number of channels can stream from
// one archive.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "audio/sound_source.h"
#include "audio/source_messages.h"
#include "res/arc.h"

namespace shiori::audio {

std::mutex& SoundArchiveLock() {
  static std::mutex lock;
  return lock;
}

namespace {


// One archive member as libvorbisfile sees it: a file of `size` bytes.
// The archive's file is looked up again at every read (through the entry's
// index) rather than kept, so a member read after the archive was reopened
// uses the file that is open now.
struct MemberStream {
  CArc* archive = nullptr;
  int index = -1;
  uint64_t start = 0;  // file offset of the member's first byte
  uint64_t size = 0;
  uint64_t pos = 0;  // offset inside the member
};

size_t ReadMember(void* buffer, size_t itemSize, size_t count, void* source) {
  auto* m = static_cast<MemberStream*>(source);
  if (itemSize == 0 || m->pos >= m->size) return 0;
  // Never past the member's end, even when the archive goes on after it.
  size_t items = static_cast<size_t>(std::min<uint64_t>(count, (m->size - m->pos) / itemSize));
  size_t want = items * itemSize;
  size_t got = 0;
  bool failed = false;
  {
    std::lock_guard<std::mutex> hold(SoundArchiveLock());
    IArcFile* file = m->archive->SeekEntry(m->index);
    if (!file || !file->SetPosition(m->start + m->pos)) {
      failed = true;
    } else {
      auto* out = static_cast<uint8_t*>(buffer);
      while (got < want) {
        int64_t n = file->Read(out + got, want - got);
        if (n <= 0) {
          failed = n < 0;
          break;
        }
        got += static_cast<size_t>(n);
      }
    }
  }
  got -= got % itemSize;
  m->pos += got;
  // libvorbisfile tells a failed read from the end by errno.
  if (failed && got == 0) errno = EIO;
  return got / itemSize;
}

int SeekMember(void* source, ogg_int64_t offset, int origin) {
  auto* m = static_cast<MemberStream*>(source);
  int64_t base;
  switch (origin) {
    case SEEK_SET:
      base = 0;
      break;
    case SEEK_CUR:
      base = static_cast<int64_t>(m->pos);
      break;
    case SEEK_END:
      base = static_cast<int64_t>(m->size);
      break;
    default:
      return -1;
  }
  // Positions outside the member would read the archive's other members.
  if (offset < -base || offset > static_cast<int64_t>(m->size) - base) return -1;
  m->pos = static_cast<uint64_t>(base + offset);
  return 0;
}

// The archive's file belongs to the archive: closing the stream closes nothing.
int CloseMember(void*) {
  return 0;
}

long TellMember(void* source) {
  return static_cast<long>(static_cast<MemberStream*>(source)->pos);
}

size_t ReadLoose(void* buffer, size_t itemSize, size_t count, void* source) {
  return std::fread(buffer, itemSize, count, static_cast<FILE*>(source));
}

int SeekLoose(void* source, ogg_int64_t offset, int origin) {
  return fseeko(static_cast<FILE*>(source), static_cast<off_t>(offset), origin);
}

long TellLoose(void* source) {
  return static_cast<long>(ftello(static_cast<FILE*>(source)));
}

class OggSource : public ISoundSource {
 public:
  explicit OggSource(const SourceReport& report) : report_(report) {}
  OggSource(const OggSource&) = delete;
  OggSource& operator=(const OggSource&) = delete;

  ~OggSource() override {
    if (decoderOpen_ && ov_clear(&vf_) != 0) Report(kMsgPcmCloseFailed);
    // The decoder was given no close function: the file is ours to close.
    if (file_) std::fclose(file_);
  }

  bool OpenLoose(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    ov_callbacks callbacks{ReadLoose, SeekLoose, nullptr, TellLoose};
    if (ov_open_callbacks(file_, &vf_, nullptr, 0, callbacks) < 0) {
      Report(kMsgPcmOpenFailed);
      return false;
    }
    decoderOpen_ = true;
    // A file that cannot seek still plays; only looping and rewinding fail.
    if (ov_seekable(&vf_) == 0) Report(kMsgNotSeekable);
    return TakeInfo();
  }

  bool OpenMember(CArc& archive, std::string_view name) {
    {
      std::lock_guard<std::mutex> hold(SoundArchiveLock());
      int index = archive.Find(name);
      if (index < 0 || !archive.SeekEntry(index)) return false;
      member_.archive = &archive;
      member_.index = index;
      member_.start = archive.DataBase() + archive.Entry(index).offset;
      member_.size = archive.Entry(index).size;
    }
    ov_callbacks callbacks{ReadMember, SeekMember, CloseMember, TellMember};
    if (ov_open_callbacks(&member_, &vf_, nullptr, 0, callbacks) < 0) {
      Report(kMsgPcmOpenFailed);
      return false;
    }
    decoderOpen_ = true;
    // A member must seek (the channel loops it); one that cannot is closed
    // and so has no information either.
    if (ov_seekable(&vf_) == 0) {
      ov_clear(&vf_);
      decoderOpen_ = false;
      Report(kMsgPcmInfoFailed);
      return false;
    }
    return TakeInfo();
  }

  PcmFormat Format() const override { return format_; }

  size_t Read(uint8_t* out, size_t bytes) override {
    const size_t block = static_cast<size_t>(format_.BlockBytes());
    bytes -= bytes % block;
    size_t got = 0;
    // ov_read never returns more than it is asked for, and (for a link of
    // the stream's own format) only whole frames: decoding straight into the
    // caller's buffer leaves nothing to carry over to the next call.
    while (got < bytes && !ended_) {
      int link = 0;
      int ask = static_cast<int>(std::min<size_t>(bytes - got, 1 << 20));
      long n = ov_read(&vf_, reinterpret_cast<char*>(out + got), ask, 0, 2, 1, &link);
      // 0 is the end; a negative result is damage, which ends the data too.
      if (n <= 0) {
        ended_ = true;
        break;
      }
      // A chained stream may go on in another format; what follows is not
      // playable as this stream, so it ends here.
      const vorbis_info* info = ov_info(&vf_, link);
      if (!info || info->channels != format_.channels || info->rate != format_.rate ||
          static_cast<size_t>(n) % block != 0) {
        ended_ = true;
        break;
      }
      got += static_cast<size_t>(n);
      position_ += n / static_cast<long>(block);
    }
    return got;
  }

  bool SeekFrame(int64_t frame) override {
    if (frame < 0 || ov_pcm_seek(&vf_, frame) != 0) {
      Report(kMsgOggSeekFailed);
      return false;
    }
    position_ = frame;
    ended_ = false;
    return true;
  }

  int64_t PositionFrames() const override { return position_; }

 private:
  bool TakeInfo() {
    const vorbis_info* info = ov_info(&vf_, -1);
    if (!info) {
      Report(kMsgPcmInfoFailed);
      return false;
    }
    if (info->channels < 1 || info->channels > 2 || info->rate < kMinRate ||
        info->rate > kMaxRate) {
      Report(kMsgPcmOpenFailed);
      return false;
    }
    format_.channels = info->channels;
    format_.rate = static_cast<int>(info->rate);
    return true;
  }

  void Report(const char* text) const {
    if (report_) report_(text, kCaptionError);
  }

  SourceReport report_;
  OggVorbis_File vf_{};
  bool decoderOpen_ = false;
  FILE* file_ = nullptr;
  MemberStream member_;
  PcmFormat format_;
  int64_t position_ = 0;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<ISoundSource> OpenOggFile(const std::string& fsPath, const SourceReport& report) {
  // On the heap before opening: the decoder keeps pointers into the source.
  auto source = std::make_unique<OggSource>(report);
  if (!source->OpenLoose(fsPath)) return nullptr;
  return source;
}

std::unique_ptr<ISoundSource> OpenOggMember(CArc& archive, std::string_view name,
                                            const SourceReport& report) {
  auto source = std::make_unique<OggSource>(report);
  if (!source->OpenMember(archive, name)) return nullptr;
  return source;
}

}  // namespace shiori::audio

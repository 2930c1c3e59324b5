// Where a sound channel's PCM comes from: an Ogg Vorbis stream (a loose file
// or an archive member) or a RIFF WAV file. A source opens, hands out bytes
// of 16-bit signed little-endian interleaved PCM on request, rewinds and
// closes; timing and looping belong to the channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace shiori {
class CArc;
}

namespace shiori::audio {

// Sample rates a source may declare. Streams outside these are not music or
// voice the mixer can play, and a rate of 0 would divide by zero further on.
inline constexpr int kMinRate = 8000;
inline constexpr int kMaxRate = 192000;

struct PcmFormat {
  int rate = 44100;
  int channels = 2;  // 16-bit samples, interleaved
  int BlockBytes() const { return channels * 2; }
  int BytesPerSecond() const { return rate * BlockBytes(); }
  bool operator==(const PcmFormat&) const = default;
};

class ISoundSource {
 public:
  virtual ~ISoundSource() = default;
  virtual PcmFormat Format() const = 0;
  // Up to `bytes` bytes (a whole number of frames is asked for); fewer only at
  // the end of the data. A decoding error ends the data like its end does.
  virtual size_t Read(uint8_t* out, size_t bytes) = 0;
  // Moves to sample frame `frame` from the start; false when it cannot.
  virtual bool SeekFrame(int64_t frame) = 0;
  // Frames handed out since the start (or since the last seek, from its frame).
  virtual int64_t PositionFrames() const = 0;
};

// How an opening source reports what the player is shown: the message text
// (Shift-JIS) and its caption.
using SourceReport = std::function<void(std::string_view text, std::string_view caption)>;

// A loose Ogg Vorbis file (`fsPath` is a file-system path); null when it
// cannot be opened (with the report for a file that is not Ogg Vorbis).
std::unique_ptr<ISoundSource> OpenOggFile(const std::string& fsPath, const SourceReport& report);
// Taken around every read of an archive's shared file by a sound source, and
// around the lookup that opens a member: channels on their own threads then
// never interleave positioning and reading. Whoever closes or reopens an
// archive that channels may be reading takes it too.
std::mutex& SoundArchiveLock();

// The Ogg Vorbis member `name` of `archive`. Every read positions the
// archive's shared file itself, under the lock every sound reader of an
// archive takes, so channels reading one archive do not disturb each other.
std::unique_ptr<ISoundSource> OpenOggMember(CArc& archive, std::string_view name,
                                            const SourceReport& report);
// A loose RIFF WAV file; null when it is not a WAV file the reader accepts.
std::unique_ptr<ISoundSource> OpenWavFile(const std::string& fsPath, const SourceReport& report);
// The same from bytes in memory (fuzzing, tests).
std::unique_ptr<ISoundSource> OpenWavBytes(std::vector<uint8_t> bytes, const SourceReport& report);

// `source` delivered in `target`'s rate and channel count (unchanged when it
// already matches). Positions and seeks are in target frames.
std::unique_ptr<ISoundSource> ConvertTo(std::unique_ptr<ISoundSource> source, PcmFormat target);

}  // namespace shiori::audio

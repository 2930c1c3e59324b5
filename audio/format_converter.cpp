// Format conversion with libswresample: a sound whose rate or channel count
// differs from its channel's plays through a converter rather than being
// refused. The converter keeps what it produced beyond a request, so every
// Read but the last returns exactly what was asked for.
extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <climits>
#include <cstring>

#include "audio/sound_source.h"

namespace shiori::audio {
namespace {

// Frames of the inner source converted at a time.
constexpr size_t kChunkFrames = 4096;

class ConvertedSource : public ISoundSource {
 public:
  ConvertedSource(std::unique_ptr<ISoundSource> inner, PcmFormat target)
      : inner_(std::move(inner)), in_(inner_->Format()), out_(target) {}
  ConvertedSource(const ConvertedSource&) = delete;
  ConvertedSource& operator=(const ConvertedSource&) = delete;
  ~ConvertedSource() override { swr_free(&swr_); }

  bool Start() {
    swr_free(&swr_);
    AVChannelLayout inLayout;
    AVChannelLayout outLayout;
    av_channel_layout_default(&inLayout, in_.channels);
    av_channel_layout_default(&outLayout, out_.channels);
    if (swr_alloc_set_opts2(&swr_, &outLayout, AV_SAMPLE_FMT_S16, out_.rate, &inLayout,
                            AV_SAMPLE_FMT_S16, in_.rate, 0, nullptr) < 0) {
      return false;
    }
    // Mono is copied to both sides at its own level, and stereo is mixed to
    // mono at half of each side: the library's defaults would lower a mono
    // voice by 3 dB.
    if (in_.channels != out_.channels) {
      static const double kMonoToStereo[] = {1.0, 1.0};
      static const double kStereoToMono[] = {0.5, 0.5};
      bool toStereo = out_.channels == 2;
      if (swr_set_matrix(swr_, toStereo ? kMonoToStereo : kStereoToMono, toStereo ? 1 : 2) < 0) {
        return false;
      }
    }
    if (swr_init(swr_) < 0) return false;
    pending_.clear();
    pendingAt_ = 0;
    innerEnded_ = false;
    flushed_ = false;
    return true;
  }

  PcmFormat Format() const override { return out_; }

  size_t Read(uint8_t* out, size_t bytes) override {
    const size_t block = static_cast<size_t>(out_.BlockBytes());
    bytes -= bytes % block;
    size_t got = 0;
    while (got < bytes) {
      if (pendingAt_ < pending_.size()) {
        size_t n = std::min(bytes - got, pending_.size() - pendingAt_);
        std::memcpy(out + got, pending_.data() + pendingAt_, n);
        pendingAt_ += n;
        got += n;
      } else if (!Refill()) {
        break;
      }
    }
    position_ += static_cast<int64_t>(got / block);
    return got;
  }

  bool SeekFrame(int64_t frame) override {
    if (frame < 0 || frame > INT64_MAX / in_.rate) return false;
    if (!inner_->SeekFrame(frame * in_.rate / out_.rate)) return false;
    // What the resampler holds belongs to the old position.
    if (!Start()) {
      flushed_ = true;
      return false;
    }
    position_ = frame;
    return true;
  }

  int64_t PositionFrames() const override { return position_; }

 private:
  // Converts the next chunk (or, at the inner source's end, what the
  // resampler still holds) into `pending_`; false when nothing is left.
  bool Refill() {
    pending_.clear();
    pendingAt_ = 0;
    if (flushed_) return false;
    int frames = 0;
    if (!innerEnded_) {
      const size_t inBlock = static_cast<size_t>(in_.BlockBytes());
      input_.resize(kChunkFrames * inBlock);
      frames = static_cast<int>(inner_->Read(input_.data(), input_.size()) / inBlock);
      if (frames == 0) innerEnded_ = true;
    }
    int room = swr_get_out_samples(swr_, frames);
    if (room < 0) {
      flushed_ = true;
      return false;
    }
    pending_.resize(static_cast<size_t>(room) * static_cast<size_t>(out_.BlockBytes()));
    uint8_t* outPlanes[] = {pending_.data()};
    const uint8_t* inPlanes[] = {input_.data()};
    // No input asks the resampler to give out what it holds.
    int made = swr_convert(swr_, outPlanes, room, frames > 0 ? inPlanes : nullptr, frames);
    if (made < 0 || (innerEnded_ && made == 0)) {
      pending_.clear();
      flushed_ = true;
      return false;
    }
    pending_.resize(static_cast<size_t>(made) * static_cast<size_t>(out_.BlockBytes()));
    return true;
  }

  std::unique_ptr<ISoundSource> inner_;
  PcmFormat in_;
  PcmFormat out_;
  SwrContext* swr_ = nullptr;
  std::vector<uint8_t> input_;
  std::vector<uint8_t> pending_;  // converted, not yet handed out
  size_t pendingAt_ = 0;
  bool innerEnded_ = false;
  bool flushed_ = false;
  int64_t position_ = 0;
};

bool Playable(PcmFormat f) {
  return f.channels >= 1 && f.channels <= 2 && f.rate > 0;
}

}  // namespace

std::unique_ptr<ISoundSource> ConvertTo(std::unique_ptr<ISoundSource> source, PcmFormat target) {
  if (!source || source->Format() == target) return source;
  if (!Playable(source->Format()) || !Playable(target)) return nullptr;
  auto converted = std::make_unique<ConvertedSource>(std::move(source), target);
  if (!converted->Start()) return nullptr;
  return converted;
}

}  // namespace shiori::audio

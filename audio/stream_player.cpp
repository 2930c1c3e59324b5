#include "audio/stream_player.h"

#include <algorithm>
#include <cstring>

#include "audio/attenuation.h"
#include "audio/player_messages.h"

namespace shiori::audio {

PcmFormat ChannelFormat(int channel) {
  if (channel == kMusicChannel) return {44100, 2};
  if (channel == kVoiceChannel) return {44100, 1};
  return {22050, 2};
}

SoundChannel::SoundChannel(int i, PcmFormat f)
    : index(i), format(f), buffer(BufferFrames() * static_cast<size_t>(f.channels), 0) {}

namespace {

// The extension of `name` (from its last dot), lower-cased ASCII; empty
// when there is none.
std::string ExtensionOf(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(name.substr(dot));
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

// The file part of a path: what follows the last separator.
std::string_view FilePart(std::string_view name) {
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

StreamPlayer::StreamPlayer(IStreamHost& host) : host_(host) {
  for (int i = 0; i < kChannelCount; ++i)
    channels_[static_cast<size_t>(i)] = std::make_unique<SoundChannel>(i, ChannelFormat(i));
}

StreamPlayer::~StreamPlayer() {
  Shutdown();
}

void StreamPlayer::Start() {
  if (started_) return;
  for (auto& ch : channels_) {
    SetChannelVolume(LevelOfAttenuation(VolumeSetting(ch->index)), ch->index);
    SoundChannel* c = ch.get();
    ch->worker = std::thread([this, c] { WorkerLoop(*c); });
  }
  started_ = true;
}

void StreamPlayer::Shutdown() {
  if (!started_) return;
  for (auto& ch : channels_) StopChannel(ch->index);
  for (auto& ch : channels_) {
    ch->Raise(kQuit);
    ch->worker.join();
  }
  started_ = false;
}

int StreamPlayer::VolumeSetting(int channel) {
  return host_.AttenuationSetting(channel);
}

void StreamPlayer::SetChannelVolume(int level, int channel) {
  SoundChannel& ch = *channels_[static_cast<size_t>(channel)];
  ch.volume = level;
  ch.gain.store(GainOfLevel(level), std::memory_order_relaxed);
}

bool StreamPlayer::Busy(int channel) const {
  SoundChannel& ch = *channels_[static_cast<size_t>(channel)];
  std::lock_guard guard(ch.lock);
  return !ch.name.empty();
}

std::string StreamPlayer::Name(int channel) const {
  SoundChannel& ch = *channels_[static_cast<size_t>(channel)];
  std::lock_guard guard(ch.lock);
  return ch.name;
}

bool StreamPlayer::EndNotified(int channel) const {
  return channels_[static_cast<size_t>(channel)]->endNotified.load() != 0;
}
void StreamPlayer::MarkEndNotified(int channel) {
  channels_[static_cast<size_t>(channel)]->endNotified.store(1);
}
void StreamPlayer::ClearEndNotified(int channel) {
  channels_[static_cast<size_t>(channel)]->endNotified.store(0);
}

void StreamPlayer::CloseSource(SoundChannel& ch) {
  ch.source.reset();
  ch.name.clear();
}

int StreamPlayer::Play(const PlayRequest& request) {
  if (!started_ || request.channel < 0 || request.channel >= kChannelCount) return 0;
  SoundChannel& ch = *channels_[static_cast<size_t>(request.channel)];
  const std::string_view asked = FilePart(request.name);
  {
    std::lock_guard guard(ch.lock);
    if (!ch.name.empty()) {
      // The same sound asked for again goes on playing.
      if (FilePart(ch.name) == asked) return 0;
    }
  }
  // Another sound: the one playing stops first, so that its worker is not
  // refilling from a source being replaced.
  if (Busy(request.channel)) StopChannel(request.channel);
  ch.endNotified.store(0);

  const std::string ext = ExtensionOf(request.name);
  // A source keeps this for its whole life and may report from the worker
  // (a failed seek when looping): the messages wait for the main thread.
  const SourceReport report = [this](std::string_view t, std::string_view c) {
    std::lock_guard guard(reportsLock_);
    reports_.emplace_back(t, c);
  };
  std::unique_ptr<ISoundSource> source;
  if (ext.empty()) {
    host_.Report(text::kNoExtension, text::kCaptionDebug);
    return 0;
  } else if (ext == ".ogg") {
    source = request.archive ? OpenOggMember(*request.archive, request.name, report)
                             : OpenOggFile(request.fsPath, report);
  } else if (ext == ".wav") {
    // WAV data is read from loose files only.
    if (!request.archive) source = OpenWavFile(request.fsPath, report);
  } else {
    host_.Report(std::string(text::kBadExtensionBefore) + request.name + text::kBadExtensionAfter,
                 text::kCaptionDebug);
    return 0;
  }
  DeliverReports();
  if (!source) return 0;
  // A source in another rate or channel count than its channel's is
  // converted rather than played at the wrong speed or pitch.
  source = ConvertTo(std::move(source), ch.format);
  if (!source) return 0;

  {
    std::lock_guard guard(ch.lock);
    std::fill(ch.buffer.begin(), ch.buffer.end(), int16_t{0});
    ch.source = std::move(source);
    ch.name = request.archive ? request.name : std::string(asked);
    ch.loop = request.loop;
    ch.endHalf = -1;
    ch.lastHalf = 1;
    ch.primeGeneration = ++ch.generation;
  }
  SetChannelVolume(LevelOfAttenuation(VolumeSetting(request.channel)), request.channel);
  fades_[static_cast<size_t>(request.channel)].active = false;
  // The worker fills the first half and starts the buffer playing.
  ch.Raise(kPrime);
  return 1;
}

int StreamPlayer::StopChannel(int channel) {
  if (!started_ || channel < 0 || channel >= kChannelCount) return 1;
  SoundChannel& ch = *channels_[static_cast<size_t>(channel)];
  bool wasPlaying;
  {
    std::lock_guard guard(ch.lock);
    wasPlaying = !ch.name.empty();
    ++ch.generation;  // a prime still on its way is dropped
  }
  if (wasPlaying) {
    // Silence first, so that stopping mid-wave does not click.
    const int restore = ch.volume;
    SetChannelVolume(kSilentLevel, channel);
    host_.Sleep(25);
    {
      std::lock_guard mixing(mixLock_);
      ch.playing = false;
    }
    {
      std::unique_lock state(ch.stateMutex);
      ch.stopped = false;
    }
    ch.Raise(kStopped);
    {
      std::unique_lock state(ch.stateMutex);
      ch.stateChanged.wait(state, [&] { return ch.stopped; });
      ch.stopped = false;
    }
    SetChannelVolume(restore, channel);
  }
  {
    std::lock_guard guard(ch.lock);
    std::fill(ch.buffer.begin(), ch.buffer.end(), int16_t{0});
    ch.endHalf = -1;
    ch.lastHalf = 0;
    CloseSource(ch);
  }
  DeliverReports();
  const bool endWasNotified = ch.endNotified.exchange(0) == 1;
  if (wasPlaying) host_.ChannelStopped(channel, endWasNotified);
  return 1;
}

void StreamPlayer::StartFade(int channel, uint32_t ms, int amount) {
  Fade& f = fades_[static_cast<size_t>(channel)];
  f.active = true;
  f.start = host_.Now();
  f.time = ms;
  f.amount = amount;
}

void StreamPlayer::DeliverReports() {
  std::vector<std::pair<std::string, std::string>> reports;
  {
    std::lock_guard guard(reportsLock_);
    reports.swap(reports_);
  }
  for (const auto& [text, caption] : reports) host_.Report(text, caption);
}

void StreamPlayer::Tick() {
  if (!started_) return;
  DeliverReports();
  if (host_.FadeOption()) {
    for (int c = 0; c < kChannelCount; ++c) {
      Fade& f = fades_[static_cast<size_t>(c)];
      if (!f.active) continue;
      const uint32_t elapsed = host_.Now() - f.start;
      if (elapsed < f.time) {
        const int a = std::min(
            100, VolumeSetting(c) + static_cast<int>(int64_t{f.amount} * elapsed / f.time));
        SetChannelVolume(LevelOfAttenuation(a), c);
      } else {
        f.active = false;
        host_.FadeFinished(c);
      }
    }
  }
  if (host_.DuckingOption()) {
    if (Busy(kVoiceChannel)) {
      for (int c : {kMusicChannel, kAmbienceChannel}) {
        const int setting = VolumeSetting(c);
        SetChannelVolume(LevelOfAttenuation(100 - (100 - setting) / 2), c);
      }
    } else {
      for (int c : {kMusicChannel, kAmbienceChannel}) {
        const int level = LevelOfAttenuation(VolumeSetting(c));
        if (!fades_[static_cast<size_t>(c)].active && Volume(c) != level)
          SetChannelVolume(level, c);
      }
    }
  }
}

// ---- The worker.

void StreamPlayer::WorkerLoop(SoundChannel& ch) {
  for (;;) {
    ch.wake.acquire();
    uint32_t events;
    {
      std::lock_guard state(ch.stateMutex);
      events = ch.pending.exchange(0, std::memory_order_acq_rel);
      ch.busy = events != 0;
    }
    if (events == 0) continue;
    if (events & kQuit) {
      std::lock_guard state(ch.stateMutex);
      ch.busy = false;
      ch.stateChanged.notify_all();
      return;
    }
    if (events & kStopped) {
      // Refills asked for before the stop are of no use any more.
      std::lock_guard state(ch.stateMutex);
      ch.stopped = true;
    } else {
      if (events & kPrime) {
        std::lock_guard guard(ch.lock);
        if (ch.primeGeneration == ch.generation && ch.source) {
          RefillHalf(ch, 1);
          {
            std::lock_guard mixing(mixLock_);
            ch.cursor = 0;
            ch.playing = true;
          }
          // Playback starts at offset 0, which counts as passing it.
          ch.pending.fetch_or(kPassedStart);
          ch.wake.release();
        }
      }
      // Both halves pending means the worker fell behind: the half after
      // the one last refilled comes first.
      const uint32_t refills = events & (kPassedStart | kPassedMiddle);
      int order[2] = {0, 1};
      if (refills == (kPassedStart | kPassedMiddle)) {
        std::lock_guard guard(ch.lock);
        if (ch.lastHalf == 0) std::swap(order[0], order[1]);
      }
      for (int h : order) {
        if (!(refills & (h == 0 ? kPassedStart : kPassedMiddle))) continue;
        std::lock_guard guard(ch.lock);
        if (!ch.name.empty()) RefillHalf(ch, h);
      }
    }
    {
      std::lock_guard state(ch.stateMutex);
      ch.busy = false;
    }
    ch.stateChanged.notify_all();
  }
}

// Reads `bytes` for the refill. A looping sound starts again from its loop
// start (or its beginning) when its data ends; looping music never plays
// past its loop end.
size_t StreamPlayer::ReadWithLoops(SoundChannel& ch, uint8_t* out, size_t bytes) {
  const size_t block = static_cast<size_t>(ch.format.BlockBytes());
  const bool hasLoopEnd = ch.loop.loops && ch.loop.loopEnd != -1;
  size_t filled = 0;
  bool rewound = false;  // and no data since
  while (filled < bytes && ch.source) {
    int64_t position = ch.source->PositionFrames();
    if (!hasLoopEnd || position < ch.loop.loopEnd) {
      size_t want = bytes - filled;
      if (hasLoopEnd && position + static_cast<int64_t>(want / block) > ch.loop.loopEnd)
        want = static_cast<size_t>(ch.loop.loopEnd - position) * block;
      const size_t got = ch.source->Read(out + filled, want);
      filled += got;
      if (got > 0) rewound = false;
      if (got == want) continue;
      position = ch.source->PositionFrames();
    }
    // The end of the data (or the loop end).
    if (!ch.loop.loops || rewound) break;
    const bool toLoopStart = hasLoopEnd && ch.loop.loopStart >= 0 && ch.loop.loopEnd >= position;
    if (!ch.source->SeekFrame(toLoopStart ? ch.loop.loopStart : 0)) break;
    rewound = true;
  }
  return filled;
}

void StreamPlayer::RefillHalf(SoundChannel& ch, int notifiedHalf) {
  const int fill = 1 - notifiedHalf;
  uint8_t* half = ch.Half(fill);
  const size_t bytes = ch.HalfBytes();
  if (ch.endHalf == notifiedHalf) {
    // The half with the end of the data has just started: silence after it.
    std::memset(half, 0, bytes);
    return;
  }
  if (ch.endHalf != -1) {
    // The end half has played: the end is reported once.
    if (ch.endNotified.exchange(1) == 0) {
      ch.gain.store(0, std::memory_order_relaxed);
      host_.PostEnded(ch.index);
    }
    return;
  }
  ch.lastHalf = notifiedHalf;
  const size_t filled = ReadWithLoops(ch, half, bytes);
  if (filled < bytes) {
    std::memset(half + filled, 0, bytes - filled);
    if (!ch.loop.loops) ch.endHalf = fill;
  }
}

void StreamPlayer::Settle() {
  for (auto& c : channels_) {
    SoundChannel& ch = *c;
    std::unique_lock state(ch.stateMutex);
    ch.stateChanged.wait(state, [&] { return !ch.busy && ch.pending.load() == 0; });
  }
}

}  // namespace shiori::audio

// The stream player: nineteen fixed channels (music, ambience, voice and
// sixteen effect slots), each a two-second looping buffer refilled by its own
// worker thread, mixed into the audio device's 44,100 Hz stereo output.
//
// The main thread starts, stops and fades channels; the workers decode; the
// device's thread only mixes what is in the buffers. The end of a sound
// reaches the main thread as a posted message, never as a direct call.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/sound_channel.h"
#include "platform/audio_device.h"

namespace shiori {
class CArc;
}

namespace shiori::audio {

inline constexpr int kChannelCount = 19;
inline constexpr int kMusicChannel = 0;
inline constexpr int kAmbienceChannel = 1;
inline constexpr int kVoiceChannel = 2;
inline constexpr int kFirstEffectChannel = 3;
inline constexpr int kEffectSlots = 16;

// The channel's buffer format: music 44,100 Hz stereo, the voice 44,100 Hz
// mono, ambience and effects 22,050 Hz stereo.
PcmFormat ChannelFormat(int channel);

// What the player needs from the engine.
class IStreamHost {
 public:
  virtual ~IStreamHost() = default;
  // A message box; always called on the main thread.
  virtual void Report(std::string_view text, std::string_view caption) = 0;
  // The end of channel's data was played; posted to the main thread. Called
  // on a worker thread.
  virtual void PostEnded(int channel) = 0;
  virtual uint32_t Now() = 0;
  virtual void Sleep(uint32_t ms) = 0;
  // The channel's attenuation from the settings (0 full to 100 silent).
  virtual int AttenuationSetting(int channel) = 0;
  virtual bool FadeOption() = 0;
  virtual bool DuckingOption() = 0;
  // A fade reached its end: the sound commands forget the channel's sound
  // and stop it.
  virtual void FadeFinished(int channel) = 0;
  // Channel was stopped (main thread); `endWasNotified` when its end had been
  // reported first.
  virtual void ChannelStopped(int /*channel*/, bool /*endWasNotified*/) {}
};

// A sound to start: a loose file by path, or an archive member by name.
struct PlayRequest {
  int channel = 0;
  std::string name;    // the name as asked for, with its extension (Shift-JIS)
  std::string fsPath;  // a loose file; empty for an archive member
  CArc* archive = nullptr;
  LoopRule loop;
};

class StreamPlayer final : public platform::IAudioMix {
 public:
  explicit StreamPlayer(IStreamHost& host);
  ~StreamPlayer() override;
  StreamPlayer(const StreamPlayer&) = delete;
  StreamPlayer& operator=(const StreamPlayer&) = delete;

  // Starts the workers; the device is opened by the caller.
  void Start();
  // Stops every channel and ends the workers.
  void Shutdown();
  bool Started() const { return started_; }

  // 1 when the sound starts; 0 when the same sound already plays on the
  // channel (it goes on) or the source cannot be opened.
  int Play(const PlayRequest& request);
  int StopChannel(int channel);
  void SetChannelVolume(int level, int channel);
  // The 33 ms tick: what the sources reported on the workers, fades, and the
  // ducking of music and ambience under a voice.
  void Tick();
  // Fades channel out over `ms`, adding `amount` to its attenuation.
  void StartFade(int channel, uint32_t ms, int amount);
  bool Fading(int channel) const { return fades_[static_cast<size_t>(channel)].active; }

  bool Busy(int channel) const;
  std::string Name(int channel) const;
  int Volume(int channel) const { return channels_[static_cast<size_t>(channel)]->volume; }
  bool EndNotified(int channel) const;
  void MarkEndNotified(int channel);
  void ClearEndNotified(int channel);

  // platform::IAudioMix
  void Mix(int16_t* out, size_t frames) override;
  void Settle() override;

 private:
  struct Fade {
    bool active = false;
    uint32_t start = 0;
    uint32_t time = 0;
    int amount = 0;
  };

  void WorkerLoop(SoundChannel& ch);
  void RefillHalf(SoundChannel& ch, int notifiedHalf);
  size_t ReadWithLoops(SoundChannel& ch, uint8_t* out, size_t bytes);
  void CloseSource(SoundChannel& ch);
  // Shows the sources' messages held for the main thread.
  void DeliverReports();
  void MixChannel(SoundChannel& ch, int32_t* acc, size_t frames);
  int VolumeSetting(int channel);

  IStreamHost& host_;
  std::array<std::unique_ptr<SoundChannel>, kChannelCount> channels_;
  std::array<Fade, kChannelCount> fades_{};
  // Held by the mixer while it mixes, and briefly by whoever starts or stops
  // a channel's playback, so that the play position is never torn.
  std::mutex mixLock_;
  std::vector<int32_t> accumulator_;
  std::mutex reportsLock_;
  std::vector<std::pair<std::string, std::string>> reports_;
  bool started_ = false;
};

}  // namespace shiori::audio

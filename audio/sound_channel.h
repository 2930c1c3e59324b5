// One of the player's channels: a looping buffer of two seconds in the
// channel's own format, played by the mixer and refilled one half at a time
// by the channel's worker thread while the other half plays.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "audio/sound_source.h"

namespace shiori::audio {

// What wakes a channel's worker. The mixer raises the first two as the play
// position passes the buffer's start and its middle.
enum ChannelEvent : uint32_t {
  kPassedStart = 1,   // the first half started playing: refill the second
  kPassedMiddle = 2,  // the second half started playing: refill the first
  kStopped = 4,       // playback stopped
  kQuit = 8,          // the worker ends
  kPrime = 16,        // a new sound: fill the first half and start playing
};

// How the refill treats the end of the data.
struct LoopRule {
  bool loops = false;
  // Music may loop between two sample positions instead of over the whole
  // stream; -1 means no loop points.
  int64_t loopStart = -1;
  int64_t loopEnd = -1;
};

struct SoundChannel {
  SoundChannel(int index, PcmFormat format);
  SoundChannel(const SoundChannel&) = delete;
  SoundChannel& operator=(const SoundChannel&) = delete;

  size_t BufferFrames() const { return static_cast<size_t>(format.rate) * 2; }
  size_t HalfBytes() const { return static_cast<size_t>(format.BytesPerSecond()); }
  uint8_t* Half(int half) {
    return reinterpret_cast<uint8_t*>(buffer.data()) + static_cast<size_t>(half) * HalfBytes();
  }
  void Raise(uint32_t events) {
    pending.fetch_or(events, std::memory_order_acq_rel);
    wake.release();
  }

  const int index;
  const PcmFormat format;
  std::vector<int16_t> buffer;  // two seconds, interleaved

  // The mixer's side, changed only under the player's mix lock.
  bool playing = false;
  uint64_t cursor = 0;  // play position in channel frames, 16.16
  std::atomic<int32_t> gain{0};

  // The refill's side, under `lock` (the source is also opened and closed
  // under it from the main thread).
  std::mutex lock;
  std::unique_ptr<ISoundSource> source;
  std::string name;  // what plays; empty when idle
  int lastHalf = 0;
  int endHalf = -1;  // the half that holds the end of the data, -1 while it flows
  std::atomic<int> endNotified{0};
  LoopRule loop;
  // A prime is carried out only for the sound it was asked for.
  uint64_t generation = 0;
  uint64_t primeGeneration = 0;

  // The last level applied, in hundredths of a decibel (main thread).
  int volume = 0;

  // The worker.
  std::thread worker;
  std::atomic<uint32_t> pending{0};
  std::counting_semaphore<> wake{0};
  std::mutex stateMutex;  // guards busy and stopped
  std::condition_variable stateChanged;
  bool busy = false;
  bool stopped = false;
};

}  // namespace shiori::audio

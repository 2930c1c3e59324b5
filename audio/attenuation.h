// Sound levels. The settings hold an attenuation from 0 (full volume) to
// 100 (silent); a channel's level is in hundredths of a decibel, from 0 down
// to -10000 (silent). The mixer multiplies by a gain in 1/32768ths.
#pragma once

#include <cmath>
#include <cstdint>

namespace shiori::audio {

inline constexpr int kSilentLevel = -10000;
inline constexpr int32_t kUnityGain = 32768;

// a = 50 gives -1250 (-12.5 dB), a = 99 gives -4900; only a full 100 is silent.
constexpr int LevelOfAttenuation(int a) {
  if (a * a == 10000) return kSilentLevel;
  return static_cast<int>(-(a * a) * 0.5);
}

inline int32_t GainOfLevel(int level) {
  if (level <= kSilentLevel) return 0;
  if (level >= 0) return kUnityGain;
  return static_cast<int32_t>(std::lround(kUnityGain * std::pow(10.0, level / 2000.0)));
}

}  // namespace shiori::audio

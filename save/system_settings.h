// The player's settings, kept in system.dat: display mode, sound, text,
// font, auto mode and the per-speaker voice settings. Many parts of the
// engine read them; the configuration screen edits them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/speaker_count.h"

namespace shiori {

// The longest font face name the settings hold, in bytes (without the NUL).
inline constexpr size_t kFontNameMax = 31;
// ＭＳ ゴシック
inline constexpr char kDefaultFontName[] =
    "\x82l\x82r \x83S\x83V\x83"
    "b\x83N";

// The default attenuation of every speaker, by the configuration's speaker
// groups (common/speaker_controls.h).
std::array<int32_t, kSpeakerCount> DefaultSpeakerAttenuation();

// Default-constructed, the record holds the defaults a first start writes.
struct SystemSettings {
  // 0 window, 1 full screen scaled, 2 full screen at offsets.
  int32_t displayMode = 0;
  int32_t musicOn = 1;
  int32_t voiceOn = 1;
  int32_t effectsOn = 1;  // ambience and sound effects
  int32_t noScreenEffects = 0;
  // 0 full volume to 100 silent.
  int32_t musicAttenuation = 63;
  int32_t voiceAttenuation = 0;
  int32_t effectsAttenuation = 45;
  int32_t textSpeed = 3;
  int32_t antiAliasedText = 1;
  int32_t skipReadOnly = 1;
  std::string fontName = kDefaultFontName;  // Shift-JIS, at most kFontNameMax bytes
  int32_t fontSize = 20;
  int32_t fadeOption = 1;
  int32_t duckingOption = 0;
  int32_t stopVoiceOnAdvance = 0;
  int32_t voiceFilter = 3;  // bit 0 speaker table A, bit 1 table B
  int32_t autoMode = 0;
  int32_t autoPerCharMs = 50;
  int32_t autoBaseSeconds = 1;
  int32_t autoMinSeconds = 0;
  int32_t autoNoWait = 0;  // written as 0 and never changed by the engine
  int32_t windowOpacity = 70;
  int32_t pointerGlide = 0;
  int32_t contentVariant = 1;
  std::array<int32_t, kSpeakerCount> speakerAttenuation = DefaultSpeakerAttenuation();
  std::array<int32_t, kSpeakerCount> speakerOn = AllOn();

  bool operator==(const SystemSettings&) const = default;

 private:
  static constexpr std::array<int32_t, kSpeakerCount> AllOn() {
    std::array<int32_t, kSpeakerCount> on{};
    on.fill(1);
    return on;
  }
};

}  // namespace shiori

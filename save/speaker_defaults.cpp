/*
 * Builds the default per-speaker attenuation table by asking DefaultAttenuationOfSpeaker for each
 * speaker index, 0 to kSpeakerCount - 1.
 */
#include "common/speaker_controls.h"
#include "save/system_settings.h"

namespace shiori {

std::array<int32_t, kSpeakerCount> DefaultSpeakerAttenuation() {
  std::array<int32_t, kSpeakerCount> attenuation{};
  for (int speaker = 0; speaker < kSpeakerCount; ++speaker)
    attenuation[static_cast<size_t>(speaker)] = DefaultAttenuationOfSpeaker(speaker);
  return attenuation;
}

}  // namespace shiori

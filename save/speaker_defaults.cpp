#include "save/system_settings.h"

namespace shiori {

std::array<int32_t, kSpeakerCount> DefaultSpeakerAttenuation() {
  // The speaker tables will give speakers whose first configuration number
  // is 36 or 38 the value 12, 40 → 21, 42 → 24 and 54 → 18; they belong to
  // the sound code, which replaces this body once it has them.
  std::array<int32_t, kSpeakerCount> attenuation{};
  attenuation.fill(15);
  return attenuation;
}

}  // namespace shiori

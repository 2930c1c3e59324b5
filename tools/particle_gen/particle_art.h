// The six particle pictures of the weather, drawn here from simple shapes:
// soft snowflakes, rain streaks slanting as the rain falls, and a petal
// turning over in 16 frames. Sizes and frame counts are those the weather
// expects (frames stacked vertically).
#pragma once

#include <string>
#include <vector>

#include "tools/image_encode.h"

namespace shiori::tool {

struct ParticleArt {
  std::string name;  // SNOW01, SNOW02, RAIN01, RAIN02, HANA01, HANA02
  Pixels pixels;
};

std::vector<ParticleArt> DrawParticleArt();

}  // namespace shiori::tool

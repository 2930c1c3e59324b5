// The weather's six particle pictures, compiled into the program (drawn and
// encoded at build time by tools/particle_gen): picture files of body type 32
// named SNOW01, SNOW02, RAIN01, RAIN02, HANA01 and HANA02.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace shiori {

// The file's bytes; empty for another name.
std::span<const uint8_t> ParticlePictureFile(std::string_view name);

}  // namespace shiori

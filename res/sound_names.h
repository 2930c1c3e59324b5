// The file names a sound request tries. A name without a dot gets ".ogg",
// ".wav" and ".cog" appended and may have 27 bytes; a name with a dot is
// used as it is for every attempt and may have 31. Either way the result
// fits the 32-byte name field of an archive directory.
#pragma once

#include <string>
#include <string_view>

namespace shiori {

inline constexpr size_t kMaxSoundStem = 27;
inline constexpr size_t kMaxSoundNameWithDot = 31;

struct SoundNames {
  std::string ogg;
  std::string wav;
  std::string cog;
  bool cut = false;  // the name was too long and has been shortened
};

// Never cuts a double-byte character in half.
SoundNames MakeSoundNames(std::string_view name);

}  // namespace shiori

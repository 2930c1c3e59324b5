/*
 * Turns a requested sound name into the .ogg, .wav and lip-sync names to try, cut to the length
 * its form allows.
 */
#include "res/sound_names.h"

#include "res/sjis_name.h"

namespace shiori {

SoundNames MakeSoundNames(std::string_view name) {
  SoundNames names;
  bool hasDot = name.find('.') != std::string_view::npos;
  size_t limit = hasDot ? kMaxSoundNameWithDot : kMaxSoundStem;
  names.cut = name.size() > limit;
  // With a limit of 27, a 28-byte name whose 27th byte leads a double-byte character keeps 26
  // bytes.
  std::string kept(name.substr(0, SjisCutLength(name, limit)));
  if (hasDot) {
    names.ogg = names.wav = names.cog = kept;
  } else {
    names.ogg = kept + ".ogg";
    names.wav = kept + ".wav";
    names.cog = kept + ".cog";
  }
  return names;
}

}  // namespace shiori

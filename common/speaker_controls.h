// Which controls of the configuration's sound page belong to a speaker: the
// page has ten volume sliders (items 36, 38, ..., 54), each with its on/off
// switch beside it (the next item), and every speaker of the voice tables
// belongs to one pair. Speakers 0 to 31 are the rows of table B (aa, ab, ba,
// vaa, da ... dx, dz, ea, eb, ma), 32 to 85 those of table A (ga ... gf,
// ha ... hz, ia ... iu, dy); see audio/speaker_tables.cpp.
#pragma once

namespace shiori {

inline constexpr int kFirstSpeakerSlider = 36;
inline constexpr int kLastSpeakerSlider = 54;
inline constexpr int kNoSpeakerControl = 0;

// The slider item of `speaker` (its switch is the item after it), or
// kNoSpeakerControl for an index no voice table row has.
constexpr int SpeakerSliderItem(int speaker) {
  if (speaker < 0) return kNoSpeakerControl;
  if (speaker <= 1) return 42;   // aa, ab
  if (speaker == 2) return 44;   // ba
  if (speaker == 3) return 46;   // vaa
  if (speaker <= 27) return 54;  // da ... dx: the other voices
  if (speaker == 28) return 52;  // dz
  if (speaker <= 30) return 48;  // ea, eb
  if (speaker == 31) return 50;  // ma
  if (speaker <= 37) return 36;  // ga ... gf
  if (speaker <= 63) return 38;  // ha ... hz
  if (speaker <= 84) return 40;  // ia ... iu
  if (speaker == 85) return 54;  // dy
  return kNoSpeakerControl;
}

constexpr int SpeakerSwitchItem(int speaker) {
  const int slider = SpeakerSliderItem(speaker);
  return slider == kNoSpeakerControl ? kNoSpeakerControl : slider + 1;
}

// The attenuation a speaker starts with: some groups are quieter (or
// louder) than the common 15.
constexpr int DefaultAttenuationOfSpeaker(int speaker) {
  switch (SpeakerSliderItem(speaker)) {
    case 36:
    case 38:
      return 12;
    case 40:
      return 21;
    case 42:
      return 24;
    case 54:
      return 18;
    default:
      return 15;
  }
}

}  // namespace shiori

// Writes the demo game's synthesised sounds. Every output depends only on
// the arguments, so a build may keep it until the program changes.
// Usage:
//   shiori-sound-gen music OUT.ogg
//   shiori-sound-gen ambience OUT.ogg
//   shiori-sound-gen effect NAME OUT.ogg        (chime, door, step, whoosh)
//   shiori-sound-gen voice SPEAKER SEED OUT.ogg OUT.cog   (speaker 0, 1 or 2)
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sound_gen/lip_sync.h"
#include "tools/sound_gen/ogg_writer.h"
#include "tools/sound_gen/pieces.h"
#include "tools/sound_gen/voice.h"

namespace {

using namespace shiori::soundgen;

// Prints the accepted forms and returns 2, the exit code for bad arguments.
int Usage() {
  std::fprintf(stderr,
               "usage: shiori-sound-gen music OUT.ogg\n"
               "       shiori-sound-gen ambience OUT.ogg\n"
               "       shiori-sound-gen effect chime|door|step|whoosh OUT.ogg\n"
               "       shiori-sound-gen voice 0|1|2 SEED OUT.ogg OUT.cog\n");
  return 2;
}

// The stream serial: a hash of the arguments that chose the sound.
int Serial(const std::vector<std::string_view>& words) {
  // A 32-bit multiply-xor hash over the bytes of each word, starting from a fixed offset value.
  uint32_t h = 2166136261u;
  for (std::string_view w : words) {
    for (char c : w) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    // A separator byte after each word, so ("ab", "c") and ("a", "bc") hash differently.
    h = (h ^ 0xFFu) * 16777619u;
  }
  // Top bit cleared so the serial fits a non-negative int.
  return static_cast<int>(h & 0x7FFFFFFF);
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // An empty byte vector counts as failure too, since EncodeVorbis returns one when the encoder
  // refuses the format.
  if (file && !bytes.empty()) return true;
  std::fprintf(stderr, "shiori-sound-gen: cannot write %s\n", path.c_str());
  return false;
}

bool WriteOgg(const std::string& path, const Sound& sound, int serial) {
  return Write(path, EncodeOgg(sound, serial));
}

template <class T>
bool ParseNumber(std::string_view text, T& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Succeeds only when the whole text is a number: "12x" and an empty string fail, as does a value
  // out of range for T.
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string_view kind = args[0];
  // The words that choose the sound, without the output paths (two for voice, one otherwise), so
  // the serial does not depend on where files are written.
  const std::vector<std::string_view> chosen(args.begin(), args.end() - (kind == "voice" ? 2 : 1));
  if (kind == "music" && args.size() == 2)
    return WriteOgg(std::string(args[1]), Music(), Serial(chosen)) ? 0 : 1;
  if (kind == "ambience" && args.size() == 2)
    return WriteOgg(std::string(args[1]), Ambience(), Serial(chosen)) ? 0 : 1;
  if (kind == "effect" && args.size() == 3) {
    const std::optional<Sound> effect = Effect(args[1]);
    if (!effect) {
      // argv[2] is args[1], the requested name.
      std::fprintf(stderr, "shiori-sound-gen: no effect named %s\n", argv[2]);
      return 2;
    }
    return WriteOgg(std::string(args[2]), *effect, Serial(chosen)) ? 0 : 1;
  }
  if (kind == "voice" && args.size() == 5) {
    int speaker = 0;
    uint64_t seed = 0;
    // The speaker must be in 0 .. kSpeakers-1, since Voice indexes its style table by it.
    if (!ParseNumber(args[1], speaker) || speaker < 0 || speaker >= kSpeakers ||
        !ParseNumber(args[2], seed))
      return Usage();
    const Sound voice = Voice(speaker, seed);
    // Duration in whole milliseconds, truncated: 66150 frames give 1500.
    const uint32_t ms = static_cast<uint32_t>(voice.Frames() * 1000 / kRate);
    // The cog file is written only if the ogg succeeded; either failure exits with 1.
    return WriteOgg(std::string(args[3]), voice, Serial(chosen)) &&
                   Write(std::string(args[4]), CogFile(MouthRests(voice), ms))
               ? 0
               : 1;
  }
  return Usage();
}

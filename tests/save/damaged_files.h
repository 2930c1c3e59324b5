// Damaged persistent files, each with what is wrong with it: the readers
// must refuse every one (tests of the engine and of shiori-tool).
#pragma once

#include <string>
#include <vector>

#include "save/system_file.h"
#include "tests/save/save_test_support.h"

namespace shiori::save::testkit {

// Builds count copies of one byte, used for oversized and filler data.
inline Bytes Repeat(size_t count, uint8_t byte) {
  return Bytes(count, byte);
}

// Takes the first vector by value, so callers' vectors are unchanged. Returns a followed by b.
inline Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One damaged file: a label for test traces, the file name to write it under, and its bytes.
struct DamagedFile {
  const char* what;
  const char* file;  // the name the engine gives it
  Bytes bytes;
};

// Starts from the system file built from default settings, which is one byte longer than the first
// case. Each case breaks one rule of one file kind.
inline std::vector<DamagedFile> DamagedFiles() {
  const Bytes system = *BuildSystemFile(SystemSettings{});
  Bytes unterminatedFont = system;
  // Fills the 32 bytes at offsets 44 to 75, tied by the case name to the font name, with 'x', so
  // no NUL ends that field.
  std::fill(unterminatedFont.begin() + 44, unterminatedFont.begin() + 76, 'x');
  // A shared leading record that several global.dat cases extend, each with a different fault.
  const Bytes abc = ImageBuilder().Raw({0x00, 0x01, 0x02, 0x9F, 0, 0, 0, 0}).Take();
  // The closing marker appended where a case needs a complete ending, so only its named fault
  // remains.
  const Bytes rf = {'R', 'F', 0, 0};
  const Bytes record = ImageBuilder().Text("A,B,").Unit(0).Unit(37).Unit(1).Take();
  return {
      {"system.dat of 1,291 bytes", "system.dat", Bytes(system.begin(), system.end() - 1)},
      {"system.dat of 1,293 bytes", "system.dat", Join(system, {0})},
      {"empty system.dat", "system.dat", {}},
      {"system.dat of 1 MiB", "system.dat", Repeat(1 << 20, 0)},
      {"font name without its NUL", "system.dat", unterminatedFont},
      {"empty global.dat", "global.dat", {}},
      {"global.dat without RF", "global.dat", ImageBuilder{abc}.Unit(37).Unit(5).Take()},
      {"name running past the file", "global.dat", {0x00, 0x01, 0x02}},
      {"name without its padding", "global.dat", {0x00, 0x01, 0x02, 0x9F}},
      {"unknown type", "global.dat", Join(ImageBuilder{abc}.Unit(7).Unit(5).Take(), rf)},
      {"type cut short", "global.dat", Join(abc, {37, 0})},
      {"integer cut short", "global.dat", ImageBuilder{abc}.Unit(37).Raw({5, 0}).Take()},
      {"string running past the file", "global.dat", ImageBuilder{abc}.Unit(36).Text("hi").Take()},
      {"global.dat over 64 KiB", "global.dat",
       Join(ImageBuilder().Raw({0x12, 0x9F, 0, 0}).Unit(36).Take(),
            Join(Repeat(65528, 'v'), rf))},  // the file is 65,540 bytes
      {"readal.dat without the zero unit", "readal.dat", record},
      {"key running past the file", "readal.dat", ImageBuilder().Text("A,B,C").Take()},
      {"record cut short", "readal.dat", ImageBuilder().Text("A,B,").Unit(0).Unit(37).Take()},
      {"record with an empty key", "readal.dat",
       ImageBuilder().Raw({0, 1, 0, 0}).Unit(37).Unit(1).Unit(0).Take()},
      {"record of another type", "readal.dat",
       ImageBuilder().Text("A,B,").Unit(0).Unit(33).Unit(1).Unit(0).Take()},
      {"readal.dat over 256 KiB", "readal.dat",
       Join(ImageBuilder().Text(std::string(262132, 'k')).Unit(0).Unit(37).Unit(1).Take(),
            Bytes(4, 0))},  // 262,148 bytes
  };
}

}  // namespace shiori::save::testkit

// Fuzzes the Ogg Vorbis source of archive members. The first input byte
// chooses the layout: even, the rest of the input is the member "a.ogg",
// placed between two other members so that a read past its bounds would
// find Ogg pages; odd, the rest is the whole archive, and every member is
// opened. Each stream that opens is read to its end (with a cap), rewound,
// sought half-way and read a little again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/sound_source.h"
#include "res/arc.h"
#include "res/arc_file.h"
#include "res/arc_writer.h"

namespace {

using namespace shiori;
using namespace shiori::audio;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Ten seconds of 44,100 Hz stereo is plenty to reach every code path.
constexpr size_t kReadCap = 10 * 44100 * 4;

size_t Drain(ISoundSource& source) {
  const size_t block = static_cast<size_t>(source.Format().BlockBytes());
  std::vector<uint8_t> buffer(4096 * block);
  size_t total = 0;
  while (total < kReadCap) {
    size_t n = source.Read(buffer.data(), buffer.size());
    Check(n <= buffer.size() && n % block == 0);
    total += n;
    if (n < buffer.size()) break;
  }
  return total;
}

void Exercise(CArc& arc, const std::string& name) {
  auto source = OpenOggMember(arc, name, [](std::string_view, std::string_view) {});
  if (!source) return;
  PcmFormat f = source->Format();
  Check((f.channels == 1 || f.channels == 2) && f.rate >= 8000 && f.rate <= 192000);
  size_t first = Drain(*source);
  if (source->SeekFrame(0)) {
    Check(source->PositionFrames() == 0);
    Drain(*source);
  }
  int64_t half = static_cast<int64_t>(first / static_cast<size_t>(f.BlockBytes()) / 2);
  if (source->SeekFrame(half)) {
    Check(source->PositionFrames() == half);
    std::vector<uint8_t> buffer(1024 * static_cast<size_t>(f.BlockBytes()));
    source->Read(buffer.data(), buffer.size());
  }
}

// The pages of an empty Ogg stream: what surrounds the member under test.
const std::vector<uint8_t> kNeighbour = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0,
                                         1,   2,   3,   4,   0, 0, 0, 0, 0, 0, 0, 0, 1, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool wholeArchive = data[0] & 1;
  std::vector<uint8_t> rest(data + 1, data + size);
  std::vector<uint8_t> image =
      wholeArchive
          ? rest
          : BuildArchive({{"before.ogg", kNeighbour}, {"a.ogg", rest}, {"after.ogg", kNeighbour}});
  CArc arc;
  arc.SetFileOpener([&image](const std::string&) -> std::unique_ptr<IArcFile> {
    return std::make_unique<MemoryArcFile>(image);
  });
  if (arc.Open("SE.AOS") != 1) return 0;
  if (!wholeArchive) {
    Exercise(arc, "a.ogg");
    return 0;
  }
  for (int i = 0; i < arc.Count() && i < 8; ++i) Exercise(arc, std::string(arc.Entry(i).name));
  return 0;
}

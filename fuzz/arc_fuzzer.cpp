// Fuzzes archive opening and every lookup on it: the input is the whole
// archive file. Each member is found by name, sized, read, positioned, and
// looked up as an image (which unpacks `.cmp` members), before and after a
// close and reopen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "res/arc.h"
#include "res/resource_lookup.h"
#include "res/sjis_name.h"

namespace {

using namespace shiori;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void ExerciseMembers(CArc& arc, ResourceLookup& lookup) {
  std::vector<uint8_t> buffer;
  int count = arc.Count();
  // Enough members to cover the search; a huge directory is not more interesting.
  for (int i = 0; i < count && i < 64; ++i) {
    ArcEntry e = arc.Entry(i);
    std::string name(e.name);
    int found = arc.Find(name);
    Check(found < count);
    Check(found < 0 || e.nameTerminated || arc.Entry(found).nameTerminated);
    int64_t size = arc.SizeOf(name);
    if (size >= 0 && size <= (1 << 20)) {
      buffer.resize(static_cast<size_t>(size));
      int64_t read = arc.ReadItem(name, buffer.data(), buffer.size());
      Check(read == -1 || read == size);
    }
    arc.Seek(name);
    // The same name with its ASCII letters in upper case is the same member
    // (trail bytes of double-byte characters are left alone).
    std::string upper = name;
    for (size_t k = 0; k < upper.size(); ++k) {
      uint8_t b = static_cast<uint8_t>(upper[k]);
      if (IsSjisLeadByte(b)) {
        ++k;
      } else if (b >= 'a' && b <= 'z') {
        upper[k] = static_cast<char>(b - 32);
      }
    }
    Check((arc.Find(upper) >= 0) == (found >= 0));
    std::string asImage = name.substr(0, name.rfind('.')) + ".bmp";
    lookup.LoadGraphicFile(asImage);
  }
  arc.Find("");
  arc.Find("does-not-exist.bmp");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  ResourceLookup lookup("/nonexistent-shiori-fuzz-game");
  lookup.maxResourceBytes = 1 << 20;  // keeps the fuzzer fast; the cap is tested elsewhere
  CArc& arc = lookup.archive(ArcKind::kGrp);
  arc.SetFileOpener([&bytes](const std::string&) -> std::unique_ptr<IArcFile> {
    return std::make_unique<MemoryArcFile>(bytes);
  });
  if (arc.Open("GRP.AOS") != 1) {
    Check(arc.Count() == 0 && arc.Find("a") == -1);
    return 0;
  }
  ExerciseMembers(arc, lookup);
  arc.Close();
  Check(arc.Find("a") == -1 && arc.Seek("a") == nullptr);
  Check(arc.Reopen() == 1);
  ExerciseMembers(arc, lookup);
  return 0;
}

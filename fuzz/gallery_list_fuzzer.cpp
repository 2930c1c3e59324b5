// Fuzzes the galleries' list reader: the input is a whole cglistNN.dat or
// hmlistNN.dat. A refused file must leave the list it was given untouched;
// an accepted one, written again, must read back to the same list.
#include <cstddef>
#include <cstdint>

#include "res/gallery_list.h"

namespace shiori::gallery_list_fuzzer {
namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace
}  // namespace shiori::gallery_list_fuzzer

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace shiori;
  using gallery_list_fuzzer::Check;
  GalleryList list;
  list.records.push_back({"untouched", 1, 2, 3, 4});
  list.groupCount = 5;
  const GalleryList before = list;
  std::string why;
  if (!ParseGalleryList({data, size}, list, &why)) {
    Check(list == before && !why.empty());
    return 0;
  }
  Check(list.records.size() * kGalleryRecordBytes + 8 <= size);
  const std::vector<uint8_t> again = BuildGalleryList(list);
  GalleryList back;
  Check(ParseGalleryList(again, back) && back == list);
  return 0;
}

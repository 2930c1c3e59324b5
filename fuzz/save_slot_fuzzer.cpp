// Fuzzes the saved-game reader: the input is a whole slot file. What it
// takes must be written back and read back to the same bytes; what it refuses must
// leave the record it was given untouched.
#include <cstddef>
#include <cstdint>

#include "save/save_image.h"

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace shiori::save;
  const SaveTableSizes sizes{8, 64, 32, 16, 16};
  SaveImage image;
  image.memo = "untouched";
  const SaveImage before = image;
  if (ParseSaveImage({data, size}, sizes, image) != ParseResult::kOk) {
    Check(image.memo == before.memo && image.variables.empty());
    return 0;
  }
  const std::vector<uint8_t> again = BuildSaveImage(image);
  SaveImage back;
  // (Compared as bytes: a float variable may hold a NaN.)
  Check(ParseSaveImage(again, sizes, back) == ParseResult::kOk && BuildSaveImage(back) == again);
  return 0;
}

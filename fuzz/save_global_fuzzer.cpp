// Fuzzes the global.dat reader: the input is the whole file. A list it
// takes must be written back within the size limit and read back the same.
#include <cstddef>
#include <cstdint>

#include "save/global_file.h"

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace shiori::save;
  GlobalList list{GlobalVariable::Int("untouched", 1)};
  const GlobalList before = list;
  if (!ParseGlobalFile({data, size}, list).empty()) {
    Check(list == before);
    return 0;
  }
  auto image = BuildGlobalFile(list);
  // The writer's form is never longer than what was read.
  Check(image.has_value() && image->size() <= size);
  GlobalList back;
  Check(ParseGlobalFile(*image, back).empty() && back == list);
  return 0;
}

// Fuzzes the system.dat reader: the input is the whole file. Whatever it
// takes must be written back as a file that reads back the same.
#include <cstddef>
#include <cstdint>

#include "save/system_file.h"

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace shiori;
  SystemSettings settings;
  settings.fontSize = -12345;
  const SystemSettings untouched = settings;
  if (!save::ParseSystemFile({data, size}, settings).empty()) {
    Check(settings == untouched);
    return 0;
  }
  Check(size == save::kSystemFileSize);
  auto image = save::BuildSystemFile(settings);
  Check(image.has_value() && image->size() == save::kSystemFileSize);
  SystemSettings back;
  Check(save::ParseSystemFile(*image, back).empty() && back == settings);
  return 0;
}

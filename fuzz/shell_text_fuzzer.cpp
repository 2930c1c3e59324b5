// The shell's text readers on arbitrary bytes: scripted input, the setup
// file and the mount table. None may crash, hang or read out of bounds, and
// a script that parses must hold events in frame order.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/install/setup_file.h"
#include "platform/headless/input_script.h"
#include "platform/optical_drives.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto script = shiori::platform::headless::ParseInputScript(text);
  if (script.error.empty()) {
    for (size_t i = 1; i < script.events.size(); ++i)
      if (script.events[i].frame < script.events[i - 1].frame) __builtin_trap();
  } else if (!script.events.empty()) {
    __builtin_trap();
  }
  (void)shiori::ReadIniValue(text, "Reg", "SubKey", 64);
  (void)shiori::platform::ParseOpticalMounts(text);
  return 0;
}

// Writing 32-bit pictures as PNG (screenshots and tools).
#pragma once

#include <cstdint>
#include <string>

namespace shiori::platform {

// `pixels` are B,G,R,A rows `pitch` bytes apart. With `keepAlpha` false the
// picture is written opaque (screens carry no meaningful alpha). Returns false
// and leaves no partial file when writing fails.
bool WritePng(const std::string& path, const uint8_t* pixels, int width, int height, int pitch,
              bool keepAlpha);

}  // namespace shiori::platform

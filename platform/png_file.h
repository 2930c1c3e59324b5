// Writing 32-bit pictures as PNG (screenshots and tools).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shiori::platform {

// `pixels` are B,G,R,A rows `pitch` bytes apart. With `keepAlpha` false the
// picture is written opaque (screens carry no meaningful alpha). Returns false
// and leaves no partial file when writing fails.
bool WritePng(const std::string& path, const uint8_t* pixels, int width, int height, int pitch,
              bool keepAlpha);

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // B,G,R,A, rows of width * 4 bytes
};

// Reads any PNG as 32-bit B,G,R,A (opaque when it has no alpha). Returns false
// on a missing or broken file, or one larger than `maxPixels`.
bool ReadPng(const std::string& path, PngImage& out, uint64_t maxPixels = 64ull << 20);

}  // namespace shiori::platform

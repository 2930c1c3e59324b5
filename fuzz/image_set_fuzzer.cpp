// The system screens' decoder of every body type, and the run-length
// decoder into a caller's buffer, on a whole picture file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "gfx/image_format.h"
#include "gfx/image_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace shiori;
  std::span<const uint8_t> file(data, size);
  static ImageSet set;  // kept between inputs: the buffer is reused by size
  constexpr uint64_t kPixels = 1 << 20;
  if (DecodeImageSet(set, file, kPixels) && set.picture.pixels) {
    // Run-length again, into the picture just made when it has the size.
    DecodeRunLength32(file, set.picture);
  }
  std::optional<ImageHeader> h = ParseImageHeader(file, kPixels);
  if (h && (h->bodyType == kBodyRunLength || h->bodyType == kBodyIndexedAlpha)) {
    CBuffer exact;
    if (Create(exact, BufferStorage::kHeap, h->width, h->height, nullptr) == kBufferOk) {
      if (DecodeRunLength32(file, exact) != 1) __builtin_trap();
      Release(exact);
    }
  }
  return 0;
}

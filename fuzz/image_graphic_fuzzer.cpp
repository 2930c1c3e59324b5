// The graphic loader's decoding of a whole picture file, every body type,
// through each way a script loads it; the same record is loaded again and
// again so that block reuse meets every earlier shape.
#include <cstddef>
#include <cstdint>
#include <span>

#include "gfx/animation_sequences.h"
#include "gfx/decode_graphic.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace shiori;
  std::span<const uint8_t> file(data, size);
  static GraphicRecord record;  // kept between inputs, as a sprite is
  GraphicLoadOptions options;
  options.maxPixels = 1 << 20;  // a picture of 4 MiB is plenty to find faults
  const GraphicLoadOptions variants[] = {
      options,
      {0, true, 5, true, options.maxPixels},
      {kMaskKind, false, 0, false, options.maxPixels},
  };
  for (const GraphicLoadOptions& o : variants) {
    if (!DecodeGraphic(record, file, o)) continue;
    const size_t pixels = static_cast<size_t>(record.width) * static_cast<size_t>(record.height);
    switch (record.bodyType) {
      case 1:
      case 3:
        Check(record.pixels.size() == pixels * record.frameCount * 4);
        break;
      case 24:
      case 32:
        Check(record.pixels.size() == pixels * 4);
        break;
      case 8:
        Check(record.pixels.size() == pixels);
        break;
      case -8:
        Check(record.pixels.size() == pixels && record.alphaPlane.size() == pixels);
        break;
      case 2:
        for (const FrameBlock& b : record.frameBlocks)
          Check(b.pixels.size() == static_cast<size_t>(b.w) * static_cast<size_t>(b.h) * 4);
        break;
      default:
        Check(false);
    }
    for (int k = 0; k < 4; ++k) {
      SequenceLength(record, k);
      GroupRect(record, k);
    }
  }
  return 0;
}

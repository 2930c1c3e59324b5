// Reading and checking the common and animation headers.
#include <cstdlib>

#include "gfx/image_format.h"

namespace shiori {
namespace {

bool KnownBodyType(int type) {
  switch (type) {
    case kBodyStacked:
    case kBodyGrouped:
    case kBodyStackedRl:
    case kBodyIndexed:
    case kBodyRgb:
    case kBodyRunLength:
    case kBodyIndexedAlpha:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<ImageHeader> ParseImageHeader(std::span<const uint8_t> file, uint64_t maxPixels) {
  if (file.size() < kHeaderBytes) return std::nullopt;
  const uint8_t* p = file.data();
  ImageHeader h;
  h.bodyType = static_cast<int8_t>(p[kOffBodyType]);  // 248 is -8
  if (!KnownBodyType(h.bodyType)) return std::nullopt;
  const int32_t width = ReadI32(p + kOffWidth);
  const int32_t height = ReadI32(p + kOffHeight);
  // The height's sign says the row order of BMP bodies; the run-length types
  // ignore it. INT32_MIN has no magnitude and is refused with the zero sides.
  if (width <= 0 || width > kMaxImageSide || height == 0 || height < -kMaxImageSide ||
      height > kMaxImageSide)
    return std::nullopt;
  h.width = width;
  h.height = std::abs(height);
  h.bottomUp = height > 0;
  h.bodyOffset = ReadU32(p + kOffBodyOffset);

  uint64_t pixels = static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height);
  if (h.bodyType == kBodyIndexed || h.bodyType == kBodyIndexedAlpha) {
    if (file.size() < kPaletteOffset + kPaletteBytes) return std::nullopt;
  }
  if (h.bodyType == kBodyStacked || h.bodyType == kBodyGrouped || h.bodyType == kBodyStackedRl) {
    if (file.size() < kFrameTableOffset) return std::nullopt;
    h.groupCount = ReadU16(p + kOffGroupCount);
    h.frameCount = ReadU16(p + kOffFrameCount);
    if (h.frameCount == 0) return std::nullopt;
    const uint64_t sequencesAt = kFrameTableOffset + uint64_t{4} * h.frameCount;
    if (file.size() < sequencesAt) return std::nullopt;
    // A sequence block longer than the file keeps only what the file holds.
    const uint64_t stated = ReadU32(p + kOffSequenceBytes);
    const uint64_t available = file.size() - sequencesAt;
    h.sequences = file.subspan(static_cast<size_t>(sequencesAt),
                               static_cast<size_t>(stated < available ? stated : available));
    if (h.bodyType != kBodyGrouped) pixels *= static_cast<uint64_t>(h.frameCount);
  }
  if (pixels > maxPixels) return std::nullopt;
  return h;
}

}  // namespace shiori

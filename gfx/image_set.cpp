/*
 * Decodes any picture file into an ImageSet of 32-bit pixels, or decodes a run-length body into a
 * buffer the caller already has. DecodeImageSet parses and checks the header before touching the
 * set, so a refused header leaves the set as it was. It then sizes the picture buffer, fills the
 * format fields and passes the body to the decoder for its type. DecodeRunLength32 shares the
 * run-length path but never allocates, and it refuses any buffer not already the picture's size.
 */
#include "gfx/image_set.h"

#include "gfx/decode_bitmap_body.h"
#include "gfx/decode_frames.h"
#include "gfx/decode_run_length.h"

namespace shiori {
namespace {

// The pitch test requires rows exactly width pixels apart, because the run-length decoders write
// count x 4 bytes with no gap between rows.
bool SizeIs(const CBuffer& b, int width, int height) {
  return b.pixels && b.bitDepth == 32 && b.Width() == width && b.Height() == height &&
         b.pitch == width * 4;
}

bool Recreate(CBuffer& b, int width, int height) {
  Release(b);
  return Create(b, BufferStorage::kHeap, width, height, &MmxSwitch) == kBufferOk;
}

// Types 32 and 248 into a buffer already of the picture's size.
void DecodeRunLengthBody(std::span<const uint8_t> file, const ImageHeader& h, CBuffer& out) {
  const size_t count = static_cast<size_t>(h.width) * static_cast<size_t>(h.height);
  std::span<const uint8_t> body = BytesFrom(file, h.bodyOffset);
  if (h.bodyType == kBodyRunLength)
    DecodeComponentRuns(body, out.pixels, count);
  else
    DecodePixelRunsToBgra(body, file.data() + kPaletteOffset, out.pixels, count);
}

}  // namespace

int DecodeImageSet(ImageSet& set, std::span<const uint8_t> file, uint64_t maxPixels) {
  std::optional<ImageHeader> parsed = ParseImageHeader(file, maxPixels);
  if (!parsed) return 0;
  const ImageHeader& h = *parsed;
  const int type = h.bodyType;
  const bool animation = type == kBodyStacked || type == kBodyGrouped || type == kBodyStackedRl;

  if (type == kBodyGrouped) {
    Release(set.picture);
  } else {
    // Types 1 and 3 stack every frame in one buffer: a 64 x 48 picture of 5 frames needs 240 rows.
    const int rows = animation ? h.height * h.frameCount : h.height;
    if (animation || !SizeIs(set.picture, h.width, rows)) {
      if (!Recreate(set.picture, h.width, rows)) return 0;
    }
  }
  // Indexed bodies are expanded through the palette into 32-bit pixels, so the set records them as
  // type 24.
  set.bodyType = type == kBodyIndexed ? kBodyRgb : type;
  set.frameCount = animation ? h.frameCount : 1;
  set.groupCount = animation ? h.groupCount : 0;
  set.sequences.assign(h.sequences.begin(), h.sequences.end());
  set.frames.clear();
  set.groupRects.clear();

  switch (type) {
    case kBodyStacked:
    case kBodyStackedRl:
      DecodeStackedFrames(file, h, set.picture.pixels);
      break;
    case kBodyGrouped: {
      std::vector<GroupRecord> groups;
      DecodeGroupedFrames(file, h, maxPixels, set.frames, groups);
      for (const GroupRecord& g : groups) set.groupRects.push_back({g.x, g.y, g.w, g.h});
      break;
    }
    case kBodyIndexed:
    case kBodyRgb:
      DecodeBitmapBody(file, h, file.data() + kPaletteOffset, set.picture);
      break;
    case kBodyRunLength:
    case kBodyIndexedAlpha:
      DecodeRunLengthBody(file, h, set.picture);
      break;
  }
  return 1;
}

int DecodeRunLength32(std::span<const uint8_t> file, CBuffer& buffer) {
  std::optional<ImageHeader> h = ParseImageHeader(file);
  if (!h || (h->bodyType != kBodyRunLength && h->bodyType != kBodyIndexedAlpha)) return 0;
  if (!SizeIs(buffer, h->width, h->height)) return 0;
  DecodeRunLengthBody(file, *h, buffer);
  return 1;
}

}  // namespace shiori

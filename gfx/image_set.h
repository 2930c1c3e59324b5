// ImageSet: a picture decoded for the system screens, the name window and
// the weather, always as 32-bit pixels (indexed pictures go through their
// palette). DecodeRunLength32 fills a buffer the caller already has.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gfx/animation_sequences.h"
#include "gfx/buffer.h"
#include "gfx/graphic_record.h"
#include "gfx/image_format.h"

namespace shiori {

struct ImageSet {
  ImageSet() = default;
  ImageSet(const ImageSet&) = delete;
  ImageSet& operator=(const ImageSet&) = delete;
  ~ImageSet() { Release(picture); }

  // The whole picture (types 1 and 3: every frame, stacked); empty for type 2.
  CBuffer picture;
  // 1, 2, 3; 24 for bodies 8 and 24; 32; -8 for 248.
  int bodyType = 0;
  int frameCount = 0;
  int groupCount = 0;
  // Type 2: the frames, then groupCount - 1 restore patches.
  std::vector<FrameBlock> frames;
  std::vector<PixelRect> groupRects;  // type 2
  std::vector<uint8_t> sequences;     // animations: the file's sequence block
};

// Frees the picture and forgets the frames, groups and sequences.
inline void ReleaseImageSet(ImageSet& set) {
  Release(set.picture);
  set.frames.clear();
  set.groupRects.clear();
  set.sequences.clear();
}

// Decodes any picture file into `set`: 1, or 0 (set unchanged) when the
// header is impossible. The picture buffer is kept when its size is the
// header's (not for animations), else created anew (heap storage, vector
// switch attached).
int DecodeImageSet(ImageSet& set, std::span<const uint8_t> file,
                   uint64_t maxPixels = kMaxImagePixels);

// Types 32 and 248 into `buffer`, which must be a 32-bit buffer of exactly
// the header's size: 1 when decoded; 0 and the buffer untouched for other
// types, an impossible header or a buffer of another size.
int DecodeRunLength32(std::span<const uint8_t> file, CBuffer& buffer);

}  // namespace shiori

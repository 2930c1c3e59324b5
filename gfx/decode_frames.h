// Frames of the three animation types, shared by the graphic loader and the
// image-set decoder. Frame data is found through the file's frame table;
// a frame whose data lies outside the file, or ends early, decodes as far as
// the file goes and is transparent black beyond.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gfx/graphic_record.h"
#include "gfx/image_format.h"

namespace shiori {

// Types 1 and 3: every frame into `out`, frameCount pictures of width x
// height B, G, R, A stacked top to bottom (frame k from row k x height).
// Type 1's frame 0 is raw blue, green, red (alpha 255); the rest are
// component runs.
void DecodeStackedFrames(std::span<const uint8_t> file, const ImageHeader& header, uint8_t* out);

// Type 2: the frame blocks (frameCount frames, then groupCount - 1 restore
// patches), the group records, and the holes: for every group g from 1 but
// 3, its rectangle cleared to transparent black in each frame that sequence
// 0 names. (Group 3's rectangle stays in the base frames: it is drawn over
// rather than replaced.)
//
// A frame whose rectangle has a side of zero, a negative one, or pixels
// beyond what `maxPixels` leaves after the frames before it is empty. Frames
// form groups in file order (a new group whenever the group id byte
// changes); groups past the header's count are decoded but get no record,
// and group records that no frame reaches stay empty.
void DecodeGroupedFrames(std::span<const uint8_t> file, const ImageHeader& header,
                         uint64_t maxPixels, std::vector<FrameBlock>& blocks,
                         std::vector<GroupRecord>& groups);

}  // namespace shiori

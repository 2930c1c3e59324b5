/*
 * Decodes animation frames in two ways. The stacked types write every frame into one contiguous
 * block, at a fixed stride per frame. The grouped type decodes each frame into its own FrameBlock
 * within a shared pixel budget, and updates a group's record with each frame it reaches. It then
 * cuts restore patches from frame 0 and clears group rectangles in the frames named by sequence 0.
 * The order matters: the patches must be copied before the holes are cleared, or they would hold
 * cleared pixels. Finally it stores each group's sequence length and loop flag.
 */
#include "gfx/decode_frames.h"

#include <algorithm>
#include <cstring>

#include "gfx/animation_sequences.h"
#include "gfx/blit.h"
#include "gfx/buffer.h"
#include "gfx/decode_run_length.h"

namespace shiori {
namespace {

// Raw blue, green, red pixels with alpha 255; what the file lacks stays 0.
void DecodeRawFrame(std::span<const uint8_t> data, uint8_t* out, size_t count) {
  // Only whole pixels count. For example, 10 bytes with a count of 4 give n = 3, and the stray
  // byte is ignored.
  const size_t n = std::min(count, data.size() / 3);
  const uint8_t* s = data.data();
  for (size_t i = 0; i < n; ++i, s += 3, out += 4) {
    out[0] = s[0];
    out[1] = s[1];
    out[2] = s[2];
    out[3] = 255;
  }
  // `out` now points just past the decoded pixels, so this clears only the count - n pixels the
  // data lacked.
  std::memset(out, 0, (count - n) * 4);
}

// A CBuffer over a block's pixels, for the blit primitives.
struct BlockView : CBuffer {
  // A block with a side of zero or less leaves the view's pixels null, so the blit primitives skip
  // it.
  explicit BlockView(FrameBlock& block) {
    if (block.w > 0 && block.h > 0) MakeView(*this, block.w, 32, block.h, block.pixels.data());
  }
};

}  // namespace

void DecodeStackedFrames(std::span<const uint8_t> file, const ImageHeader& header, uint8_t* out) {
  const size_t count = static_cast<size_t>(header.width) * static_cast<size_t>(header.height);
  for (int k = 0; k < header.frameCount; ++k) {
    std::span<const uint8_t> data = BytesFrom(file, FrameOffset(file, k));
    uint8_t* frame = out + static_cast<size_t>(k) * count * 4;
    // Only frame 0 of kBodyStacked is raw. Every later frame, and every frame of the other stacked
    // type, is component runs.
    if (k == 0 && header.bodyType == kBodyStacked)
      DecodeRawFrame(data, frame, count);
    else
      DecodeComponentRuns(data, frame, count);
  }
}

void DecodeGroupedFrames(std::span<const uint8_t> file, const ImageHeader& header,
                         uint64_t maxPixels, std::vector<FrameBlock>& blocks,
                         std::vector<GroupRecord>& groups) {
  const int frames = header.frameCount;
  const int groupCount = header.groupCount;
  blocks.clear();
  // Frame slots come first, then one patch slot per group from 1. std::max keeps a group count of
  // 0 from giving a negative size.
  blocks.resize(static_cast<size_t>(frames) + static_cast<size_t>(std::max(groupCount - 1, 0)));
  groups.assign(static_cast<size_t>(groupCount), GroupRecord{});

  // Each accepted frame takes its pixels from the budget, so the frames together stay within
  // maxPixels.
  uint64_t budget = maxPixels;
  int group = 0;
  int previousId = -1;
  for (int k = 0; k < frames; ++k) {
    FrameBlock& block = blocks[static_cast<size_t>(k)];
    const uint32_t offset = FrameOffset(file, k);
    std::span<const uint8_t> data = BytesFrom(file, offset);
    if (data.size() < kGroupedFrameHead) {
      // Takes the previous frame's id, or 0 before any, without moving to another group.
      block.group = static_cast<uint8_t>(previousId < 0 ? 0 : previousId);
      continue;  // no record at all: an empty frame in the current group
    }
    const uint8_t* p = data.data();
    block.x = ReadI32(p);
    block.y = ReadI32(p + 4);
    block.w = ReadI32(p + 8);
    block.h = ReadI32(p + 12);
    block.group = p[16];
    // A new group starts whenever the id byte differs from the last one read. For example, ids 5,
    // 5, 7, 5 give groups 0, 0, 1, 2.
    if (previousId >= 0 && block.group != previousId) ++group;
    previousId = block.group;

    // The product is taken in 64 bits. Each side is checked positive and within kMaxImageSide, so
    // the product cannot wrap.
    const bool sane = block.w > 0 && block.h > 0 && block.w <= kMaxImageSide &&
                      block.h <= kMaxImageSide &&
                      static_cast<uint64_t>(block.w) * static_cast<uint64_t>(block.h) <= budget;
    if (!sane) {
      block.w = block.h = 0;
    } else {
      const size_t count = static_cast<size_t>(block.w) * static_cast<size_t>(block.h);
      budget -= count;
      block.pixels.assign(count * 4, 0);
      DecodeComponentRuns(data.subspan(kGroupedFrameHead), block.pixels.data(), count);
    }
    // Each frame of a group overwrites its record, so the group's last frame sets the rectangle.
    if (group < groupCount) {
      GroupRecord& g = groups[static_cast<size_t>(group)];
      g.x = block.x;
      g.y = block.y;
      g.w = block.w;
      g.h = block.h;
    }
  }

  // Restore patches: what frame 0 shows under each group, cut before the
  // holes are punched.
  BlockView base(blocks[0]);
  // The patch for group g sits at index frames + g - 1. It is cut from frame 0 at the group's
  // rectangle, and BlitCopy clips whatever falls outside frame 0.
  for (int g = 1; g < groupCount; ++g) {
    const GroupRecord& rec = groups[static_cast<size_t>(g)];
    FrameBlock& patch = blocks[static_cast<size_t>(frames + g - 1)];
    patch.x = rec.x;
    patch.y = rec.y;
    patch.group = static_cast<uint8_t>(g);
    // A group whose rectangle is empty keeps a patch with only its position and group set.
    if (rec.w <= 0 || rec.h <= 0) continue;
    patch.w = rec.w;
    patch.h = rec.h;
    patch.pixels.assign(static_cast<size_t>(rec.w) * static_cast<size_t>(rec.h) * 4, 0);
    BlockView view(patch);
    BlitCopy(view, 0, 0, rec.w, rec.h, base, rec.x, rec.y);
  }

  if (std::optional<SequenceView> first = FindSequence(header.sequences, 0)) {
    for (int i = 0; i < first->Count(); ++i) {
      const int f = first->Frame(i);
      // Frame numbers the file does not have are skipped.
      if (f >= frames) continue;
      FrameBlock& target = blocks[static_cast<size_t>(f)];
      BlockView view(target);
      for (int g = 1; g < groupCount; ++g) {
        if (g == 3) continue;
        const GroupRecord& rec = groups[static_cast<size_t>(g)];
        // In the frame's own coordinates; far-off positions (file values
        // need not be near each other) cannot touch the frame at all.
        const int64_t x = int64_t{rec.x} - target.x, y = int64_t{rec.y} - target.y;
        // Offsets this far out cannot meet the frame. Skipping them also keeps the int casts below
        // from overflowing; FillColour clips the rest.
        if (x < -kMaxImageSide || x > kMaxImageSide || y < -kMaxImageSide || y > kMaxImageSide)
          continue;
        FillColour(view, static_cast<int>(x), static_cast<int>(y), rec.w, rec.h, 0);
      }
    }
  }

  for (int g = 0; g < groupCount; ++g) {
    GroupRecord& rec = groups[static_cast<size_t>(g)];
    if (std::optional<SequenceView> s = FindSequence(header.sequences, g)) {
      rec.sequenceLength = static_cast<uint16_t>(s->Count());
      // kPlayOnce gives loops 0. Any other mode, or a group with no sequence, loops.
      rec.loops = s->mode == kPlayOnce ? 0 : 1;
    } else {
      rec.sequenceLength = 0;
      rec.loops = 1;
    }
  }
}

}  // namespace shiori

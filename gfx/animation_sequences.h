// Sequences of animated pictures. The sequence block of a file is a run of
// sequences, each a 16-bit head whose high byte is the play mode (2: play
// once, anything else: loop), a 16-bit count n and n 16-bit frame numbers.
// Sequence k is found by skipping k sequences. The block comes from the
// file and may be cut short anywhere: every read here is bounded by it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "gfx/graphic_record.h"

namespace shiori {

inline constexpr int kPlayOnce = 2;

// A rectangle of a picture: x, y, width, height.
struct PixelRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

struct SequenceView {
  int mode = 0;
  // The frame numbers the block really holds (fewer than stated when the
  // block ends early): 2 bytes each.
  std::span<const uint8_t> frameBytes;
  int Count() const { return static_cast<int>(frameBytes.size() / 2); }
  int Frame(int i) const { return frameBytes[2 * i] | (frameBytes[2 * i + 1] << 8); }
};

// Sequence k of `block`, or nothing when the block ends before its head.
std::optional<SequenceView> FindSequence(std::span<const uint8_t> block, int k);

// The number of frames of sequence k of the record: 1 when the record has no
// sequence block (a still picture), 0 when the block ends before sequence k
// or k is negative.
int SequenceLength(const GraphicRecord& record, int k);

// The rectangle of group i of a type-2 record; nothing for other types and
// for an i that has no group record.
std::optional<PixelRect> GroupRect(const GraphicRecord& record, int i);

}  // namespace shiori

/*
 * Reads a picture's animation data. FindSequence walks the packed sequence block header by header,
 * and SequenceLength and GroupRect answer per-index queries on a decoded GraphicRecord, returning
 * a default or nothing for indices it lacks.
 */
#include "gfx/animation_sequences.h"

#include "gfx/image_format.h"

namespace shiori {

std::optional<SequenceView> FindSequence(std::span<const uint8_t> block, int k) {
  if (k < 0) return std::nullopt;
  size_t at = 0;
  for (int i = 0;; ++i) {
    // Fewer than four bytes left for a header means index k lies past the last record.
    if (block.size() - at < 4) return std::nullopt;
    const size_t stated = ReadU16(block.data() + at + 2);
    const size_t available = (block.size() - at - 4) / 2;
    if (i == k) {
      SequenceView view;
      view.mode = block[at + 1];
      // The wanted record is clamped to the entries present: with 10 bytes left and 5 stated, (10
      // - 4) / 2 gives 3 entries of 2 bytes.
      view.frameBytes = block.subspan(at + 4, 2 * (stated < available ? stated : available));
      return view;
    }
    // An earlier record that overruns the block leaves no place for the next header, so the walk
    // ends.
    if (stated > available) return std::nullopt;
    at += 4 + 2 * stated;
  }
}

int SequenceLength(const GraphicRecord& record, int k) {
  // With no sequence block, any index answers 1.
  if (record.sequences.empty()) return 1;
  std::optional<SequenceView> sequence = FindSequence(record.sequences, k);
  return sequence ? sequence->Count() : 0;
}

std::optional<PixelRect> GroupRect(const GraphicRecord& record, int i) {
  // Bounded by the group records, not the frame count: a picture may have
  // more frames than groups.
  if (record.bodyType != kBodyGrouped || i < 0 ||
      static_cast<size_t>(i) >= record.groupRecords.size())
    return std::nullopt;
  const GroupRecord& g = record.groupRecords[static_cast<size_t>(i)];
  return PixelRect{g.x, g.y, g.w, g.h};
}

}  // namespace shiori

// What the save and load screen shows of a slot without reading the whole
// game: the file's time, the memo and the player's comment from the header,
// and the thumbnail beside it. Every field is read within its bounds; a
// short or foreign file shows as a slot with empty texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "save/save_folder.h"

namespace shiori::save {

inline constexpr int kRegularSlots = 100;
inline constexpr int kNoRecentSlot = 255;

struct SlotSummary {
  bool exists = false;
  int64_t writeTime = 0;  // nanoseconds since 1970 (UTC)
  std::string memo;       // the header's memo, Shift-JIS
  std::string comment;    // the player's comment, at most 31 bytes
};

// The header's texts and the file's time; `exists` false when there is no
// slot file.
SlotSummary ReadSlotSummary(const SaveFolder& folder, int slot);

// Of the hundred regular slots, the one written last (the first of equal
// times, in slot order), or kNoRecentSlot when none exists.
int FindMostRecentSlot(const SaveFolder& folder);

// The slot's thumbnail: exactly width x height pixels of four bytes, else
// false (a missing file, or one of another size).
bool ReadThumbnail(const SaveFolder& folder, int slot, int width, int height,
                   std::vector<uint8_t>& pixels);

}  // namespace shiori::save

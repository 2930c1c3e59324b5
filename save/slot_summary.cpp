/*
 * Gives the save list what it shows for each slot without parsing whole images. A slot exists when
 * the file service reports a last write time, and its memo and comment come from the file's first
 * 112 bytes. It also finds the regular slot written last and reads a thumbnail only when its size
 * is exact.
 */
#include "save/slot_summary.h"

#include <algorithm>

#include "platform/file_service.h"
#include "save/save_image.h"

namespace shiori::save {
namespace {

// Header fields: the memo's 64 bytes at 16, the comment's 32 at 80.
constexpr size_t kMemoOffset = 16;
constexpr size_t kCommentOffset = 80;
// 16 + 64 + 32: the four leading units, then the memo field, then the comment field.
constexpr size_t kHeaderBytes = 112;

// The text of a fixed field: up to its terminator, never past the field or
// the bytes read.
std::string FieldText(const std::vector<uint8_t>& head, size_t offset, size_t bytes) {
  if (offset >= head.size()) return {};
  const auto first = head.begin() + static_cast<ptrdiff_t>(offset);
  // A short head clamps the range: with 90 bytes read, the comment comes from bytes 80 to 89.
  const auto last = head.begin() + static_cast<ptrdiff_t>(std::min(head.size(), offset + bytes));
  return std::string(first, std::find(first, last, uint8_t{0}));
}

}  // namespace

SlotSummary ReadSlotSummary(const SaveFolder& folder, int slot) {
  SlotSummary summary;
  const std::string path = folder.FilePath(SlotFileName(slot).c_str());
  const std::optional<int64_t> time = folder.files.LastWriteTime(path);
  if (!time) return summary;
  summary.exists = true;
  summary.writeTime = *time;
  std::vector<uint8_t> head;
  if (folder.files.ReadFileHead(path, kHeaderBytes, head) == platform::FileReadStatus::kOk) {
    summary.memo = FieldText(head, kMemoOffset, kMemoFieldBytes);
    // Only 31 of the comment field's 32 bytes are read, the longest comment that is kept.
    summary.comment = FieldText(head, kCommentOffset, kCommentMaxBytes);
  }
  return summary;
}

int FindMostRecentSlot(const SaveFolder& folder) {
  int recent = kNoRecentSlot;
  int64_t latest = 0;
  for (int slot = 0; slot < kRegularSlots; ++slot) {
    const std::optional<int64_t> time =
        folder.files.LastWriteTime(folder.FilePath(SlotFileName(slot).c_str()));
    // The first existing slot is taken whatever its time. A later slot must be strictly newer, so
    // a tie keeps the lower slot.
    if (time && (recent == kNoRecentSlot || *time > latest)) {
      recent = slot;
      latest = *time;
    }
  }
  return recent;
}

bool ReadThumbnail(const SaveFolder& folder, int slot, int width, int height,
                   std::vector<uint8_t>& pixels) {
  if (width <= 0 || height <= 0) return false;
  // Four bytes per pixel, so 560 by 315 gives 705600 bytes. This serves as both the read limit and
  // the exact size required.
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  std::vector<uint8_t> read;
  if (folder.files.ReadSmallFile(folder.FilePath(ThumbnailFileName(slot).c_str()), bytes, read) !=
          platform::FileReadStatus::kOk ||
      read.size() != bytes)
    return false;
  pixels = std::move(read);
  return true;
}

}  // namespace shiori::save

#include "save/save_slot.h"

#include <optional>

#include "save/atomic_file.h"
#include "save/folder_lock.h"
#include "save/save_image.h"

namespace shiori::save {

bool WriteSlotFiles(const SaveFolder& folder, int slot, std::span<const uint8_t> image,
                    std::span<const uint8_t> thumbnail) {
  std::optional<FolderLock> lock = FolderLock::Acquire(folder.path, folder.lockTimeout);
  if (!lock) return false;
  if (!ReplaceFile(folder.FilePath(SlotFileName(slot).c_str()), image)) return false;
  if (thumbnail.empty()) return true;
  return ReplaceFile(folder.FilePath(ThumbnailFileName(slot).c_str()), thumbnail);
}

SlotReadStatus ReadSlotFile(const SaveFolder& folder, int slot, std::vector<uint8_t>& out) {
  std::optional<FolderLock> lock = FolderLock::Acquire(folder.path, folder.lockTimeout);
  if (!lock) return SlotReadStatus::kFailed;
  switch (ReadSmallFile(folder.FilePath(SlotFileName(slot).c_str()), kSlotFileLimit, out)) {
    case ReadStatus::kOk:
      return SlotReadStatus::kOk;
    case ReadStatus::kMissing:
      return SlotReadStatus::kMissing;
    default:
      return SlotReadStatus::kFailed;
  }
}

}  // namespace shiori::save

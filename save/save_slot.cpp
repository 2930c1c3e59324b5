/*
 * Reads and writes a slot's files whole under the folder lock. Results from the file service are
 * mapped to slot results, and no message is shown.
 */
#include "save/save_slot.h"

#include <memory>

#include "platform/file_service.h"
#include "save/save_image.h"

namespace shiori::save {

bool WriteSlotFiles(const SaveFolder& folder, int slot, std::span<const uint8_t> image,
                    std::span<const uint8_t> thumbnail) {
  const std::unique_ptr<platform::IFileLock> lock =
      folder.files.LockFolder(folder.path, folder.lockTimeout);
  // Without the lock, neither file is touched.
  if (!lock) return false;
  if (!folder.files.ReplaceFile(folder.FilePath(SlotFileName(slot).c_str()), image)) return false;
  // An empty thumbnail means only the image is written, and that counts as success.
  if (thumbnail.empty()) return true;
  return folder.files.ReplaceFile(folder.FilePath(ThumbnailFileName(slot).c_str()), thumbnail);
}

SlotReadStatus ReadSlotFile(const SaveFolder& folder, int slot, std::vector<uint8_t>& out) {
  const std::unique_ptr<platform::IFileLock> lock =
      folder.files.LockFolder(folder.path, folder.lockTimeout);
  if (!lock) return SlotReadStatus::kFailed;
  // A file that is too large and one that fails to read both become kFailed.
  switch (folder.files.ReadSmallFile(folder.FilePath(SlotFileName(slot).c_str()), kSlotFileLimit,
                                     out)) {
    case platform::FileReadStatus::kOk:
      return SlotReadStatus::kOk;
    case platform::FileReadStatus::kMissing:
      return SlotReadStatus::kMissing;
    default:
      return SlotReadStatus::kFailed;
  }
}

}  // namespace shiori::save

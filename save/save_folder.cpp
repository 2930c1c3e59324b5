#include "save/save_folder.h"

#include "common/captions.h"
#include "platform/message_box.h"
#include "save/atomic_file.h"
#include "save/folder_lock.h"

namespace shiori::save {

namespace {

void Tell(const SaveFolder& folder, const char* message, const char* caption) {
  folder.messageBox.Show(folder.owner, message, caption,
                         platform::kMbOk | platform::kMbIconWarning);
}

}  // namespace

std::string SaveFolder::FilePath(const char* name) const {
  if (path.empty()) return name;
  return path.back() == '/' ? path + name : path + "/" + name;
}

LoadResult LoadPersistentFile(const SaveFolder& folder, const char* name, size_t limit,
                              std::span<const uint8_t> firstStart, const FileParser& parse,
                              const char* loadMessage) {
  std::optional<FolderLock> lock = FolderLock::Acquire(folder.path, folder.lockTimeout);
  if (!lock) {
    Tell(folder, loadMessage, kCaptionError);
    return LoadResult::kFailed;
  }
  const std::string path = folder.FilePath(name);
  std::vector<uint8_t> bytes;
  switch (ReadSmallFile(path, limit, bytes)) {
    case ReadStatus::kMissing:
      if (ReplaceFile(path, firstStart)) return LoadResult::kCreated;
      Tell(folder, loadMessage, kCaptionError);
      return LoadResult::kFailed;
    case ReadStatus::kFailed:
      // Unreadable is not damaged: the file stays where it is.
      Tell(folder, loadMessage, kCaptionError);
      return LoadResult::kFailed;
    case ReadStatus::kTooLarge:
      break;
    case ReadStatus::kOk:
      if (parse(bytes).empty()) return LoadResult::kLoaded;
      break;
  }
  KeepAside(path);
  Tell(folder, loadMessage, kCaptionError);
  return LoadResult::kFailed;
}

bool SavePersistentFile(const SaveFolder& folder, const char* name,
                        const std::optional<std::vector<uint8_t>>& image, const char* saveMessage) {
  bool saved = false;
  if (image) {
    if (std::optional<FolderLock> lock = FolderLock::Acquire(folder.path, folder.lockTimeout))
      saved = ReplaceFile(folder.FilePath(name), *image);
  }
  if (!saved) Tell(folder, saveMessage, kCaptionConfirm);
  return saved;
}

}  // namespace shiori::save

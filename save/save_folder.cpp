/*
 * Loads and saves whole persistent files in the save folder. Each operation takes the folder lock
 * first and reads or replaces one file whole. Every failure is reported through a warning box
 * owned by the main window.
 */
#include "save/save_folder.h"

#include "common/captions.h"
#include "platform/file_service.h"
#include "platform/message_box.h"

namespace shiori::save {

namespace {

void Tell(const SaveFolder& folder, const char* message, const char* caption) {
  folder.messageBox.Show(folder.owner, message, caption,
                         platform::kMbOk | platform::kMbIconWarning);
}

}  // namespace

// An empty folder path gives the bare name, while "save" and "save/" both give "save/readal.dat".
std::string SaveFolder::FilePath(const char* name) const {
  if (path.empty()) return name;
  return path.back() == '/' ? path + name : path + "/" + name;
}

LoadResult LoadPersistentFile(const SaveFolder& folder, const char* name, size_t limit,
                              std::span<const uint8_t> firstStart, const FileParser& parse,
                              const char* loadMessage) {
  // The lock lives until the function returns, so the read and any first-start write both happen
  // under it.
  const std::unique_ptr<platform::IFileLock> lock =
      folder.files.LockFolder(folder.path, folder.lockTimeout);
  if (!lock) {
    Tell(folder, loadMessage, kCaptionError);
    return LoadResult::kFailed;
  }
  const std::string path = folder.FilePath(name);
  std::vector<uint8_t> bytes;
  switch (folder.files.ReadSmallFile(path, limit, bytes)) {
    case platform::FileReadStatus::kMissing:
      if (folder.files.ReplaceFile(path, firstStart)) return LoadResult::kCreated;
      Tell(folder, loadMessage, kCaptionError);
      return LoadResult::kFailed;
    case platform::FileReadStatus::kFailed:
      // Unreadable is not damaged: the file stays where it is.
      Tell(folder, loadMessage, kCaptionError);
      return LoadResult::kFailed;
    case platform::FileReadStatus::kTooLarge:
      break;
    case platform::FileReadStatus::kOk:
      // An empty reason from the parser means it took the bytes; any reason falls through to the
      // keep-aside step below.
      if (parse(bytes).empty()) return LoadResult::kLoaded;
      break;
  }
  // Only a file that is too large or that the parser refused gets here.
  folder.files.KeepAside(path);
  Tell(folder, loadMessage, kCaptionError);
  return LoadResult::kFailed;
}

bool SavePersistentFile(const SaveFolder& folder, const char* name,
                        const std::optional<std::vector<uint8_t>>& image, const char* saveMessage) {
  bool saved = false;
  if (image) {
    if (const std::unique_ptr<platform::IFileLock> lock =
            folder.files.LockFolder(folder.path, folder.lockTimeout))
      saved = folder.files.ReplaceFile(folder.FilePath(name), *image);
  }
  // One message covers the three failures: no image, no lock, or a replace that failed.
  if (!saved) Tell(folder, saveMessage, kCaptionConfirm);
  return saved;
}

}  // namespace shiori::save

// The settings, the persistent globals and the read-already marks, each in
// its file in the save folder.
#include <cstdio>
#include <filesystem>

#include "app/path_holder.h"
#include "app/persistence/persistence_service_impl.h"
#include "app/persistence/save_messages.h"
#include "common/captions.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "save/global_file.h"
#include "save/read_marks_file.h"
#include "save/system_file.h"

namespace shiori {

namespace fs = std::filesystem;

// The service keeps needs, whose references must outlive it.
std::unique_ptr<PersistenceService> MakePersistenceService(PersistenceNeeds needs) {
  return std::make_unique<PersistenceServiceImpl>(std::move(needs));
}

std::string PersistenceServiceImpl::FolderPath() const {
  // An empty --save-dir means "save" beside the program; Folder() already ends with its separator,
  // as PathHolder keeps it.
  return needs_.saveDirOption.empty() ? needs_.exePath.Folder() + "save" : needs_.saveDirOption;
}

// Built anew on each call, so the owner window is asked for at every file operation.
save::SaveFolder PersistenceServiceImpl::Folder() const {
  return {FolderPath(), needs_.files, needs_.messageBox, needs_.owner()};
}

bool PersistenceServiceImpl::EnsureFolder(const char* sub) {
  fs::path folder = FolderPath();
  // A null sub means the save folder itself.
  if (sub) folder /= sub;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  // Success is judged by the folder existing afterwards, not by the return of create_directories,
  // which is also false when nothing needed making.
  if (!ec && fs::is_directory(folder, ec)) return true;
  // The message box takes Shift-JIS, so the path is converted first; snprintf cuts a longer text
  // to fit the buffer.
  const std::string shown = platform::Utf8ToSjis(folder.string());
  char text[4096 + 128];
  std::snprintf(text, sizeof text, kMsgFolderNotCreated, shown.c_str());
  needs_.messageBox.Show(needs_.owner(), text, kCaptionError,
                         platform::kMbOk | platform::kMbIconWarning);
  return false;
}

void PersistenceServiceImpl::LoadSettings(int& textSize) {
  save::LoadSystemSettings(Folder(), settings_, textSize);
}

void PersistenceServiceImpl::SaveSettings() {
  save::SaveSystemSettings(Folder(), settings_);
}

void PersistenceServiceImpl::LoadGlobals() {
  save::LoadGlobals(Folder(), globals_);
}

void PersistenceServiceImpl::SaveGlobals() {
  save::SaveGlobals(Folder(), globals_);
}

void PersistenceServiceImpl::LoadReadMarks() {
  save::LoadReadMarks(Folder(), readMarks_);
}

void PersistenceServiceImpl::SaveReadMarks() {
  // The script's position is asked for at save time; before the script runs, null is passed
  // instead.
  const std::optional<save::ReadPosition> here = needs_.scriptPosition();
  save::SaveReadMarks(Folder(), readMarks_, here ? &*here : nullptr);
}

}  // namespace shiori

// What the engine keeps between runs, and the files in the save folder that
// hold it: the player's settings, the script's persistent globals, the
// read-already marks, and the slot files of saved games. Every file
// operation shows its own message when it fails, so callers only learn
// whether it worked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "save/global_file.h"
#include "save/read_marks.h"
#include "save/save_slot.h"
#include "save/slot_summary.h"
#include "save/system_settings.h"

namespace shiori::platform {
class IFileService;
class IMessageBox;
class IWindow;
}  // namespace shiori::platform

namespace shiori {

class PathHolder;
class TraceLog;

class PersistenceService {
 public:
  virtual ~PersistenceService() = default;

  // The values themselves; the rest of the engine reads and changes them in
  // place, and they reach their files at the next save of each.
  virtual SystemSettings& Settings() = 0;
  virtual save::GlobalList& Globals() = 0;
  virtual save::ReadMarks& ReadMarks() = 0;
  // The player's comment of the loaded game (Shift-JIS), written again by
  // the next save.
  virtual const std::string& SaveComment() const = 0;
  virtual void SetSaveComment(std::string sjisComment) = 0;

  // The save folder: --save-dir, else `save` in the game folder.
  virtual std::string FolderPath() const = 0;
  // Makes the save folder, or the folder `sub` inside it, when missing;
  // false after its message.
  virtual bool EnsureFolder(const char* sub) = 0;

  // The settings file also gives the message text's size at start.
  virtual void LoadSettings(int& textSize) = 0;
  virtual void SaveSettings() = 0;
  virtual void LoadGlobals() = 0;
  virtual void SaveGlobals() = 0;
  virtual void LoadReadMarks() = 0;
  // Where the script stands counts as read too: it is recorded first.
  virtual void SaveReadMarks() = 0;

  // Writes a saved game's file image and thumbnail (none when empty) to
  // `slot`, then the globals and read marks it goes with. False after the
  // message when the slot could not be written.
  virtual bool WriteGame(int slot, std::span<const uint8_t> image,
                         std::span<const uint8_t> thumbnail) = 0;
  // The whole slot file; the file itself is never moved or changed.
  virtual save::SlotReadStatus ReadGame(int slot, std::vector<uint8_t>& out) = 0;
  // What the save and load screen lists: a slot's time and header texts,
  // the regular slot written last, a slot's 560 x 315 thumbnail.
  virtual save::SlotSummary ReadSlotSummary(int slot) = 0;
  virtual int MostRecentSlot() = 0;
  virtual bool ReadThumbnail(int slot, std::vector<uint8_t>& pixels) = 0;
};

// What the service needs from the rest of the engine. The owner window and
// the script's position change while the engine runs, so they are asked
// for each time.
struct PersistenceNeeds {
  platform::IFileService& files;
  platform::IMessageBox& messageBox;
  TraceLog& trace;
  // --save-dir; empty for the game folder's `save`.
  const std::string& saveDirOption;
  // The program's path, whose folder is the game folder.
  const PathHolder& exePath;
  std::function<platform::IWindow*()> owner;
  // Where the script stands; nothing before it runs.
  std::function<std::optional<save::ReadPosition>()> scriptPosition;
  // Fault points of the headless runs (docs/fault-points.md); none when unset.
  std::function<bool(const char* point)> shouldFail;
};

std::unique_ptr<PersistenceService> MakePersistenceService(PersistenceNeeds needs);

}  // namespace shiori

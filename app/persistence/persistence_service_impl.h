// The persistence service's state. Included only by app/persistence/ and
// its tests; the rest of the engine goes through persistence_service.h.
#pragma once

#include "app/persistence/persistence_service.h"
#include "save/save_folder.h"

namespace shiori {

class PersistenceServiceImpl final : public PersistenceService {
 public:
  explicit PersistenceServiceImpl(PersistenceNeeds needs) : needs_(std::move(needs)) {}

  SystemSettings& Settings() override { return settings_; }
  save::GlobalList& Globals() override { return globals_; }
  save::ReadMarks& ReadMarks() override { return readMarks_; }
  const std::string& SaveComment() const override { return saveComment_; }
  void SetSaveComment(std::string sjisComment) override { saveComment_ = std::move(sjisComment); }

  std::string FolderPath() const override;
  bool EnsureFolder(const char* sub) override;

  void LoadSettings(int& textSize) override;
  void SaveSettings() override;
  void LoadGlobals() override;
  void SaveGlobals() override;
  void LoadReadMarks() override;
  void SaveReadMarks() override;

  bool WriteGame(int slot, std::span<const uint8_t> image,
                 std::span<const uint8_t> thumbnail) override;
  save::SlotReadStatus ReadGame(int slot, std::vector<uint8_t>& out) override;
  save::SlotSummary ReadSlotSummary(int slot) override;
  int MostRecentSlot() override;
  bool ReadThumbnail(int slot, std::vector<uint8_t>& pixels) override;

 private:
  // The folder as the file readers and writers see it.
  save::SaveFolder Folder() const;

  PersistenceNeeds needs_;
  SystemSettings settings_;
  save::GlobalList globals_;
  save::ReadMarks readMarks_;
  std::string saveComment_;
};

}  // namespace shiori

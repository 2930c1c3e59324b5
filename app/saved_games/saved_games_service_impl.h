// The saved-games service's inside. Only app/saved_games/ and the service's
// tests include this header.
#pragma once

#include "app/saved_games/saved_games_service.h"
#include "app/script/script_service.h"

namespace shiori {

// Every IScreensHost call either does the saved-game work here or forwards to one of the services
// held in needs_.
class SavedGamesServiceImpl final : public SavedGamesService {
 public:
  // The needs are copied once at construction, and nothing changes them afterwards.
  explicit SavedGamesServiceImpl(const SavedGamesNeeds& needs) : needs_(needs) {}

  int WriteSaveFile(int slot, const uint8_t* thumbnail, int width, int height) override;
  int ReadSaveFile(int slot, int askFirst) override;
  save::SaveImage CollectSaveImage() override;
  void ApplySaveImage(const save::SaveImage& image) override;
  // IScreensHost
  int QuickSave() override;
  int QuickLoad() override;
  ISaveScreenHost::Slot ReadSlot(int slot) override;
  int MostRecentSlot() override;
  bool ReadThumbnail(int slot, std::vector<uint8_t>& pixels) override;
  std::string CurrentMemo() override;
  void SetSaveComment(std::string sjisComment) override;
  bool SaveAllowed() override;
  bool LoadAllowed() override;
  void AllowSaveAndLoad() override;
  bool GlobalExists(std::string_view sjisName) override;
  std::optional<int32_t> GlobalInt(std::string_view sjisName) override;
  void SetRegInt(int32_t value) override;
  std::string MusicVariable() override;
  // Both root-variable calls go straight to the script, and the script decides what a missing name
  // gives.
  std::optional<int32_t> RootInt(std::string_view sjisName) override {
    return needs_.script->RootInt(sjisName);
  }
  bool SetRootInt(std::string_view sjisName, int32_t value) override {
    return needs_.script->SetRootInt(sjisName, value);
  }

 private:
  // Held by value: the references and the owner function are copied, while the screens and the
  // script are looked up through the owner's pointers on each use.
  SavedGamesNeeds needs_;
};

}  // namespace shiori

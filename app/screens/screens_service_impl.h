// The screens service's inside: one object per system screen, made in this
// order, and whether a screen's loop runs. Only app/screens/ and the
// service's tests include this header.
#pragma once

#include "app/not_built_yet.h"
#include "app/screens/screens_service.h"
#include "modes/system_screens.h"

namespace shiori {

class ScreensServiceImpl final : public ScreensService {
 public:
  explicit ScreensServiceImpl(const ScreensNeeds& needs) : needs_(needs) {}

  void Launch(int which, int page) override;
  int OpenSaveScreen() override;
  int OpenLoadScreen() override;
  int RunConfirmDialog(int kind) override;
  int RunBrandLogo() override;
  void InitialiseSaveScreen() override;
  void PrepareSaveCaptions() override;
  void InitialiseMovieScreen() override;
  void StopMovieDevice() override;
  void DisplayModeChanged() override;
  bool ModeActive() const override { return modeActive_; }
  void SetModeActive(bool active) override { modeActive_ = active; }

 private:
  void Waiting(Seam seam) { NotBuiltYet(needs_.trace, needs_.notBuiltYetCount, seam); }

  ScreensNeeds needs_;
  // Each screen grows its loop in its own files; until then an object is
  // only its place.
  [[maybe_unused]] CBlandLogo logoMode_;
  [[maybe_unused]] CSaveMode saveMode_;
  [[maybe_unused]] CCGMode cgMode_;
  [[maybe_unused]] CBGMMode bgmMode_;
  [[maybe_unused]] CHMode sceneMode_;
  [[maybe_unused]] CMovieMode movieMode_;
  [[maybe_unused]] CEndMode endMode_;
  [[maybe_unused]] CMsgMode messageMode_;
  [[maybe_unused]] CConfigMode configMode_;
  [[maybe_unused]] CStigmaMode statusMode_;
  bool modeActive_ = false;
};

}  // namespace shiori

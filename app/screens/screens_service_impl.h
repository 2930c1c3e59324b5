// The screens service's inside: one object per system screen, made in this
// order, whether a screen's loop runs, and the run function every screen's
// launch goes through. Only app/screens/ and the service's tests include
// this header.
#pragma once

#include <functional>
#include <string>

#include "app/not_built_yet.h"
#include "app/screens/screens_service.h"
#include "modes/mode_host.h"
#include "modes/config_mode.h"
#include "modes/end_mode.h"
#include "modes/gallery_mode.h"
#include "modes/logo_mode.h"
#include "modes/music_mode.h"
#include "modes/status_mode.h"
#include "modes/msg_mode.h"
#include "modes/system_screens.h"

namespace shiori {

class ScreensServiceImpl final : public ScreensService,
                                 private IModeHost,
                                 private ISaveScreenHost,
                                 private IConfigScreenHost,
                                 private IEndingsHost,
                                 private IGalleryHost,
                                 private IMusicRoomHost,
                                 private IStatusHost {
 public:
  explicit ScreensServiceImpl(const ScreensNeeds& needs);

  void Launch(int which, int page) override;
  int OpenSaveScreen() override;
  int OpenLoadScreen() override;
  int RunConfirmDialog(int kind) override;
  bool ConfirmDialogShowing() const override { return confirmBusy_; }
  int RunBrandLogo() override;
  void InitialiseSaveScreen() override;
  void PrepareSaveCaptions() override;
  void InitialiseMovieScreen() override;
  void StopMovieDevice() override;
  void DisplayModeChanged() override;
  bool ModeActive() const override { return modeActive_; }
  void SetModeActive(bool active) override { modeActive_ = active; }

  CMsgMode& ConfirmMode() { return messageMode_; }
  CSaveMode& SaveMode() { return saveMode_; }
  CConfigMode& ConfigMode() { return configMode_; }
  CEndMode& EndMode() { return endMode_; }
  CBlandLogo& LogoMode() { return logoMode_; }
  CBGMMode& MusicRoom() { return bgmMode_; }
  CStigmaMode& StatusMode() { return statusMode_; }
  // `float` 10: the status screen on page 0, 1 or 2 (any other: 2); 1 when
  // it ended with a positive result.
  int RunStatusScreen(int page);
  CCGMode& CgGallery() { return cgMode_; }
  CHMode& SceneGallery() { return sceneMode_; }
  // `float` 9 and the window's button: the configuration screen; 1 when it
  // ended with a non-zero result.
  int RunConfigScreen();
  // What every screen is made with.
  const ModeParts& Parts() const { return parts_; }

  // A screen's run function (mode_launch.cpp): the mode registered as a
  // window hook, the screen backed up, `prepare` making the screen's buffers
  // (the name of one that could not be made, or null), its font, Run,
  // `finish` freeing them, the screen restored unless `restore` says no.
  struct RunSteps {
    std::function<const char*()> prepare;
    std::function<void()> finish;
    int fontHeight = 0;  // 0: the screen draws no text
    std::function<bool()> restore = [] { return true; };
    std::string faceName{};  // empty: the screens' face
  };
  int RunMode(IProgMode& mode, const RunSteps& steps);

 private:
  void Waiting(Seam seam) { NotBuiltYet(needs_.trace, needs_.notBuiltYetCount, seam); }

  // IModeHost
  bool Pump() override { return needs_.pump(); }
  uint32_t Now() override { return needs_.now(); }
  void SoundTick() override;
  void PlaySystemSound(std::string_view name) override;
  void StopSystemSound() override;
  bool SystemSoundPlaying() override;
  bool NoScreenEffects() override;
  std::vector<uint8_t> LoadPictureFile(std::string_view name) override;
  void ShowMessage(const char* sjisText) override;
  void Trace(std::string_view what, std::string_view detail) override;

  // The save and load screen (save_screen.cpp): its launch in either mode,
  // and its host.
  int RunSaveMode(int mode);
  int OpenFromMenu(int mode);
  Slot ReadSlot(int slot) override { return needs_.host.ReadSlot(slot); }
  int MostRecentSlot() override { return needs_.host.MostRecentSlot(); }
  bool ReadThumbnail(int slot, std::vector<uint8_t>& pixels) override {
    return needs_.host.ReadThumbnail(slot, pixels);
  }
  int WriteSaveFile(int slot, const uint8_t* thumbnail, int width, int height) override {
    return needs_.host.WriteSaveFile(slot, thumbnail, width, height);
  }
  int ReadSaveFile(int slot) override { return needs_.host.ReadSaveFile(slot, 0); }
  std::string CurrentMemo() override { return needs_.host.CurrentMemo(); }
  void SetSaveComment(std::string sjisComment) override {
    needs_.host.SetSaveComment(std::move(sjisComment));
  }
  void TextInput(bool on, const platform::Rect& area) override;
  CAntiFont& Font() override;
  const CBuffer* GameScreen() override { return needs_.backup.pixels ? &needs_.backup : nullptr; }

  // The configuration screen's host (config_screen.cpp).
  SystemSettings& Settings() override { return needs_.settings; }
  void SetDisplayMode(int mode) override { needs_.setDisplayMode(mode); }
  void SoundSwitched(IConfigScreenHost::SoundKind kind, bool on) override;
  void VolumesChanged() override;
  bool AskReset() override;

  // The endings list (endings_screen.cpp): its launch and its host.
  void RunEndingsList();
  std::optional<int32_t> GlobalInt(std::string_view sjisName) override {
    return needs_.host.GlobalInt(sjisName);
  }
  std::array<std::string, 5> EndingNames() override;

  // The galleries (gallery_screens.cpp): their launches and their host.
  void RunGallery(CGalleryMode& gallery);
  std::vector<uint8_t> ReadListFile(std::string_view name) override;
  bool GlobalExists(std::string_view sjisName) override { return needs_.host.GlobalExists(sjisName); }
  void SetRegInt(int32_t value) override { needs_.host.SetRegInt(value); }
  void MusicFadeStep(int percent) override;
  void StopMusic() override;

  // The music room (music_room_screen.cpp): its launch and its host.
  void RunMusicRoom();
  std::string CurrentMusicName() override { return needs_.host.MusicVariable(); }
  void PlayMusic(std::string_view sjisName, bool loop) override;
  int MusicLoopFlag() override;
  void SetMusicLoopFlag(int flag) override;
  bool MusicChannelIdle() override;
  void SetMusicAttenuation(int attenuation) override;
  void StopMusicChannel() override;
  int MusicAttenuationSetting() override { return needs_.settings.musicAttenuation; }
  bool MusicOn() override { return needs_.settings.musicOn != 0; }

  // The status screen's host (status_screen.cpp).
  std::optional<int32_t> RootInt(std::string_view name) override {
    return needs_.host.RootInt(name);
  }
  void SetRootInt(std::string_view name, int32_t value) override {
    needs_.host.SetRootInt(name, value);
  }

  ScreensNeeds needs_;
  ModeParts parts_;
  // Each screen grows its loop in its own files; until then an object is
  // only its place.
  CBlandLogo logoMode_;
  CSaveMode saveMode_;
  CCGMode cgMode_;
  CBGMMode bgmMode_;
  CHMode sceneMode_;
  [[maybe_unused]] CMovieMode movieMode_;
  CEndMode endMode_;
  CMsgMode messageMode_;
  CConfigMode configMode_;
  CStigmaMode statusMode_;
  bool modeActive_ = false;
  int modesRunning_ = 0;  // screens open now, one inside the other
  bool confirmBusy_ = false;
};

}  // namespace shiori

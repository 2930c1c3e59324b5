// The configuration screen's launch and the engine's side of it: the sound
// switched and its volumes applied, the reset's question, and the font and
// the windows' opacity taken when the screen closes.
#include "app/screens/screens_service_impl.h"
#include "app/sound/sound_service.h"
#include "app/window.h"
#include "common/captions.h"
#include "common/menu_ids.h"
#include "platform/message_box.h"

namespace shiori {
namespace {

// 初期化してもよろしいですか？
constexpr char kMsgConfirmReset[] =
    "\x8F\x89\x8A\xFA\x89\xBB\x82\xB5\x82\xC4\x82\xE0\x82\xE6\x82\xEB\x82\xB5\x82\xA2\x82\xC5"
    "\x82\xB7\x82\xA9\x81\x48";
constexpr int kConfigFontHeight = 24;

}  // namespace

int ScreensServiceImpl::RunConfigScreen() {
  modeActive_ = true;
  needs_.setMenuItem(kMenuBackToTitle, false);
  CConfigMode& screen = configMode_;
  RunSteps steps{[&] { return screen.Prepare(needs_.shouldFail("screen.buffers")); },
                 [&] { screen.Finish(); }, kConfigFontHeight};
  // The screen writes in the face the player chose.
  steps.faceName = needs_.settings.fontName;
  const int result = RunMode(screen, steps);
  // The font and the windows' opacity, shown only in the preview until now.
  SystemSettings& live = needs_.settings;
  const SystemSettings& chosen = screen.Working();
  if (result != -1 &&
      (chosen.fontName != live.fontName || chosen.windowOpacity != live.windowOpacity)) {
    live.fontName = chosen.fontName;
    live.windowOpacity = chosen.windowOpacity;
    needs_.textLookChanged();
  }
  modeActive_ = false;
  needs_.setMenuItem(kMenuBackToTitle, !needs_.backlogShown());
  return result != 0 ? 1 : 0;
}

void ScreensServiceImpl::SoundSwitched(IConfigScreenHost::SoundKind kind, bool on) {
  SoundService& sound = needs_.sound();
  switch (kind) {
    case IConfigScreenHost::kMusic:
      sound.SwitchMusic(on);
      break;
    case IConfigScreenHost::kVoice:
      sound.SwitchVoice(on);
      break;
    case IConfigScreenHost::kEffects:
      sound.SwitchEffects(on);
      break;
  }
}

void ScreensServiceImpl::VolumesChanged() {
  // The movie player's volume follows the music's once movies play.
  needs_.sound().ApplyVolumes();
}

bool ScreensServiceImpl::AskReset() {
  int answer = RunConfirmDialog(kConfirmReset);
  if (answer == -1)
    answer = needs_.box.Show(needs_.window ? needs_.window->Handle() : nullptr, kMsgConfirmReset,
                             kCaptionConfirm, platform::kMbOkCancel) == platform::kIdOk
                 ? 1
                 : 2;
  return answer == 1;
}

}  // namespace shiori

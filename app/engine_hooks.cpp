// The places where the engine core calls subsystems that are still to come.
// Each is called at its fixed point of the start-up, frame and teardown order
// and, until the subsystem's own work replaces the body, answers as if there
// were nothing to do and says so through NotBuiltYet.
#include "app/app_base.h"
#include "app/not_built_yet.h"
#include "app/vom_base.h"
#include "scene/message_text.h"

namespace shiori {

// ---- Settings files, fonts.
void CVomBase::PrepareSaveCaptions() {
  NotBuiltYet(*this, Seam::kSaveCaptions);
}

// ---- The script engine.
// (The script tables and steps are in script_host.cpp.)

// ---- What the interpreter hands on to the displays, screens and sound.
// A text line: the message window types it (and clears the save switches
// in text mode 0); until then the run of lines just ends after it.
// An empty line: a line break in text mode 2.
// ResetStep: message windows home, choice and auto timer idle, the backlog's
// pending voice, sprites, buttons and gauges, the four work surfaces.
void CVomBase::ResetSceneState() {
  // The script's reset step starts every scene over: no sprites, no gauges,
  // no effects (the windows, buttons and work surfaces join as they arrive).
  scene.sprites.Create(0);
  scene.gauges.Create(0);
  scene.effects.ClearEffects();
  MessageContext ctx = MessagesNow();
  ResetWindows(ctx);
  autoTimer = AutoTimer{};
  backlog.pendingVoice.clear();
}
// `float`: the save, load, gallery, music, endings, quick save and load,
// configuration and status screens. The quick save and load work; the
// screens arrive with their own work.
void CVomBase::LaunchSystemScreen(int which, int) {
  switch (which) {
    case 1:
      NotBuiltYet(*this, Seam::kSaveScreen);
      break;
    case 2:
      NotBuiltYet(*this, Seam::kLoadScreen);
      break;
    case 3:
      NotBuiltYet(*this, Seam::kCgGallery);
      break;
    case 4:
      NotBuiltYet(*this, Seam::kSceneGallery);
      break;
    case 5:
      NotBuiltYet(*this, Seam::kMusicRoom);
      break;
    case 6:
      NotBuiltYet(*this, Seam::kEndingsList);
      break;
    case 7:
      QuickSave();
      break;
    case 8:
      QuickLoad();
      break;
    case 9:
      NotBuiltYet(*this, Seam::kConfigScreen);
      break;
    case 10:
      NotBuiltYet(*this, Seam::kStatusScreen);
      break;
    default:
      break;
  }
}

// ---- Screens and the display.
void CVomBase::InitialiseSaveScreen() {
  NotBuiltYet(*this, Seam::kSaveScreenSetUp);
}
void CVomBase::InitialiseMovieScreen() {
  NotBuiltYet(*this, Seam::kMovieScreenSetUp);
}
// The save screen's comment box follows the display mode.
void CVomBase::DisplayModeChanged() {
  NotBuiltYet(*this, Seam::kSaveBoxFollowsDisplayMode);
}
void CVomBase::StopMovieDevice() {
  NotBuiltYet(*this, Seam::kMovieDevice);
}
int CVomBase::RunBrandLogo() {
  NotBuiltYet(*this, Seam::kBrandLogo);
  return -1;
}
// The in-game confirmation dialog: -1 means it could not be shown.
int CVomBase::RunConfirmDialog(int) {
  NotBuiltYet(*this, Seam::kConfirmDialog);
  return -1;
}

// ---- Per-frame work of input and the scene.
int CVomBase::OpenSaveScreen() {
  NotBuiltYet(*this, Seam::kSaveScreen);
  return 0;
}
int CVomBase::OpenLoadScreen() {
  NotBuiltYet(*this, Seam::kLoadScreen);
  return 0;
}
// (FrameTick and RunningEffectKind are in scene_hooks.cpp.)
// Effect kinds 1 and 2: the step that shows or refreshes a message window.
bool CVomBase::MessageWindowStep(int) {
  NotBuiltYet(*this, Seam::kMessageWindowStep);
  return false;
}

}  // namespace shiori

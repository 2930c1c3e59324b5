// The places where the engine core calls subsystems that are still to come.
// Each is called at its fixed point of the start-up, frame and teardown order
// and does nothing yet; the subsystem's own work replaces the body.
#include "app/app_base.h"
#include "app/vom_base.h"

namespace shiori {

// ---- Settings files, menu, fonts.
void CVomBase::LoadMenu() {}
void CVomBase::CollectFonts() {}
void CVomBase::PrepareSaveCaptions() {}

// ---- Archives, sound and the script engine.
void CVomBase::InitialiseSound() {}
void CVomBase::ShutdownSound() {}
void CVomBase::InitialiseScriptTables() {}
void CVomBase::FreeScriptAndSceneTables() {}
// The reset step hands over to the run step once it has run.
void CVomBase::ScriptResetStep() {
  currentStep = [](CVomBase& vom) { vom.ScriptRunStep(); };
}
void CVomBase::ScriptRunStep() {}


// ---- Screens and the display.
void CVomBase::InitialiseSaveScreen() {}
void CVomBase::InitialiseMovieScreen() {}
void CVomBase::EnterSavedDisplayMode() {}
void CVomBase::ApplyContentVariant() {}
void CVomBase::StopMovieDevice() {}
int CVomBase::RunBrandLogo() {
  return -1;
}
void CVomBase::LoadMessageCells() {}
void CVomBase::FreeMessageCells() {}
void CVomBase::SetMenuItemEnabled(int, bool) {}
// The in-game confirmation dialog: -1 means it could not be shown.
int CVomBase::RunConfirmDialog(int) {
  return -1;
}

// ---- Per-frame work of input and the scene.
void CVomBase::BacklogWheel(int) {}
void CVomBase::MessagePress() {}
void CVomBase::MessageRelease() {}
void CVomBase::CancelHandling() {}
void CVomBase::KeyHandling(uint32_t) {}
bool CVomBase::AnyMessageWindowShown() const {
  return false;
}
int CVomBase::OpenSaveScreen() {
  return 0;
}
int CVomBase::OpenLoadScreen() {
  return 0;
}
void CVomBase::GlideToCurrentChoice() {}
void CVomBase::ToggleAutoMode() {}
void CVomBase::UpdateWindowPointer() {}
void CVomBase::FrameTick() {}
int CVomBase::RunningEffectKind() const {
  return 0;
}
void CVomBase::TypingTick() {}
void CVomBase::OnSoundEnded(uintptr_t) {}

}  // namespace shiori

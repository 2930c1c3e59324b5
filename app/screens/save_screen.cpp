// The save and load screen's launch and the engine's side of it: the slots
// through the saved games, the comment field's input method through the
// window, the screen's text through the engine's renderer.
#include "app/screens/screens_service_impl.h"
#include "app/sound/sound_service.h"
#include "app/text_renderer.h"
#include "app/window.h"
#include "common/menu_ids.h"
#include "gfx/presenter.h"
#include "input/key_manager.h"

namespace shiori {
namespace {

// The presenter's screen that a loaded game's cross-fade starts from.
constexpr int kTransitionSourceScreen = 2;
// Choices wait with this wait state; the pointer goes back where it was.
constexpr int kChoiceWait = 32;

}  // namespace

int ScreensServiceImpl::RunSaveMode(int mode) {
  const bool saving = mode == CSaveMode::kSaving;
  if (saving ? !needs_.host.SaveAllowed() : !needs_.host.LoadAllowed()) return 0;
  modeActive_ = true;
  needs_.setMenuItem(kMenuBackToTitle, false);
  CSaveMode& screen = saveMode_;
  screen.mode = mode;
  screen.transitionSource = saving ? nullptr : needs_.presenter.Screen(kTransitionSourceScreen);
  const int result =
      RunMode(screen, {[&] { return screen.Prepare(needs_.shouldFail("screen.buffers")); },
                       [&] { screen.Finish(); }, 16, [&] { return !screen.Loaded(); }});
  if (screen.Loaded()) {
    needs_.sound().StopSystemSound();
    needs_.host.AllowSaveAndLoad();
  }
  modeActive_ = false;
  needs_.setMenuItem(kMenuBackToTitle, !needs_.backlogShown());
  if (saving) return 1;
  // A load screen that could not show (its pictures missing: -1) loaded
  // nothing, and says so.
  return screen.Loaded() || result > 0 ? 1 : 0;
}

int ScreensServiceImpl::OpenSaveScreen() {
  return RunSaveMode(CSaveMode::kSaving);
}

int ScreensServiceImpl::OpenLoadScreen() {
  return RunSaveMode(CSaveMode::kLoading);
}

int ScreensServiceImpl::OpenFromMenu(int mode) {
  // Opened from a window's button: afterwards, while a choice waits, the
  // pointer goes back onto that button.
  CKeyManager* keys = needs_.keyManager;
  const platform::Point from = keys ? keys->CachedPointerToVirtual() : platform::Point{};
  const int result = RunSaveMode(mode);
  const bool back = mode == CSaveMode::kLoading || result != 0;
  if (back && keys && needs_.waitState() == kChoiceWait) keys->WarpCursor(from);
  return result;
}

void ScreensServiceImpl::TextInput(bool on, const platform::Rect& area) {
  platform::IWindow* os = needs_.window ? needs_.window->Handle() : nullptr;
  if (!os) return;
  if (on) {
    const platform::Point topLeft = needs_.presenter.VirtualToClient({area.left, area.top});
    const platform::Point bottomRight =
        needs_.presenter.VirtualToClient({area.right, area.bottom});
    os->SetTextInputRect({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
  }
  os->EnableTextInput(on);
}

CAntiFont& ScreensServiceImpl::Font() {
  return needs_.textRenderer.Font();
}

void ScreensServiceImpl::InitialiseSaveScreen() {
  // The comment field is the screen's own and drawn by it: nothing to make
  // before the window exists.
}

void ScreensServiceImpl::PrepareSaveCaptions() {
  // Each opening reads its rows' labels and dates afresh.
}

void ScreensServiceImpl::DisplayModeChanged() {
  saveMode_.DisplayModeChanged();
}

}  // namespace shiori

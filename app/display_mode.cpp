#include "app/display_mode.h"

#include "app/app_base.h"
#include "app/vom_base.h"

namespace shiori {

int CurrentDisplayMode(const CAppBase& app) {
  return app.vom ? app.vom->presenter.displayMode : kModeWindow;
}

bool IsFullScreenMode(int mode) {
  return mode == kModeFullScaled || mode == kModeFullCentred;
}

void SetDisplayMode(CAppBase& app, int mode) {
  if (mode == CurrentDisplayMode(app)) return;
  // The full-screen modes (window style, geometry and the scaled presenter)
  // arrive with the display-mode work; the engine stays in window mode.
}

void AttachMenuBarForAlt(CAppBase& app) {
  if (!IsFullScreenMode(CurrentDisplayMode(app))) return;
  // The menu bar arrives with the display-mode work.
}

}  // namespace shiori

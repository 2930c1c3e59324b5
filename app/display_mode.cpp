#include "app/display_mode.h"

#include "app/app_base.h"
#include "app/vom_base.h"

namespace shiori {

int CurrentDisplayMode(const CAppBase& app) {
  return app.vom ? app.vom->presenter.displayMode : kModeWindow;
}

DisplayGeometry CurrentGeometry(const CAppBase& app) {
  DisplayGeometry g;
  if (!app.vom) return g;
  g.mode = app.vom->presenter.displayMode;
  g.offsetX = app.vom->presenter.offsetX;
  g.offsetY = app.vom->presenter.offsetY;
  return g;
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

/*
 * Shows a warning box captioned kCaptionVom. When the app's window still exists, it is raised and
 * focused first and owns the box; otherwise the box has no owner.
 */
#include "app/shell_error.h"

#include "app/app_base.h"
#include "app/window.h"
#include "common/captions.h"

namespace shiori {

void ShowShellError(CAppBase& app, const char* sjisText) {
  platform::IWindow* owner = app.window ? app.window->Handle() : nullptr;
  if (owner && owner->Exists()) {
    owner->SetForeground();
    owner->SetFocus();
  } else {
    owner = nullptr;
  }
  app.platform.messageBox->Show(owner, sjisText, kCaptionVom, platform::kMbIconWarning);
}

}  // namespace shiori

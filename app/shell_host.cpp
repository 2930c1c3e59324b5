// The engine core's side of the shell: the script's part of the menu's
// return to the title and of its content variant, and the documents the
// script opens on the desktop.
#include "app/app_base.h"
#include "app/script/script_service.h"
#include "app/vom_base.h"
#include "common/menu_ids.h"
#include "platform/text_encoding.h"

namespace shiori {

void CVomBase::ApplyContentVariant() {
  shell->SetMenuItemChecked(kMenuContentVariant, loop.contentVariant != 0);
  script->SetContentVariant(loop.contentVariant);
}

void CVomBase::ToggleContentVariant() {
  loop.contentVariant = loop.contentVariant ? 0 : 1;
  // Kept in the settings, so that the next start comes up the same way.
  persistence->Settings().contentVariant = loop.contentVariant;
  ApplyContentVariant();
}

void CVomBase::ReturnToTitle() {
  if (!script->Running()) return;
  // The script may have gone since the start: the game runs on.
  if (script->TitleScriptMissing()) {
    titleScriptFound = false;
    shell->SetMenuItemEnabled(kMenuBackToTitle, false);
    return;
  }
  trace.Add("menu", "title");
  loop.titleRequested = 1;
  screens->StopMovieDevice();
  script->RestartFromTitle();
}

void CVomBase::OpenDocument(std::string_view target) {
  if (!target.empty() && app.platform.desktop)
    app.platform.desktop->Open(platform::SjisToUtf8(target));
}

}  // namespace shiori

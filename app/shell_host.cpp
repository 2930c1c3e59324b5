// The engine core's side of the shell: the script's part of the menu's
// return to the title and of its content variant, and the documents the
// script opens on the desktop.
#include "app/app_base.h"
#include "app/script_host.h"
#include "app/vom_base.h"
#include "common/menu_ids.h"
#include "platform/text_encoding.h"
#include "script/interpreter.h"
#include "script/script_node.h"

namespace shiori {

void CVomBase::ApplyContentVariant() {
  shell->SetMenuItemChecked(kMenuContentVariant, contentVariant != 0);
  if (!script) return;
  // The script's Mode01 follows the flag where the game has one (a global,
  // or a variable of the running script); a game without it is left alone
  // rather than shown an error for a name it never used.
  script::Interpreter& in = script->interpreter;
  script::ScriptNode* node = script::FindNode(in.globalList, "Mode01");
  if (!node) node = script::FindNode(in.engine.root.variableList, "Mode01");
  if (node) script::SetNodeInt(*node, contentVariant);
}

void CVomBase::ToggleContentVariant() {
  contentVariant = contentVariant ? 0 : 1;
  // Kept in the settings, so that the next start comes up the same way.
  persistence->Settings().contentVariant = contentVariant;
  ApplyContentVariant();
}

void CVomBase::ReturnToTitle() {
  if (!script) return;
  // The script may have gone since the start: the game runs on.
  if (script->interpreter.TitleScriptMissing()) {
    titleScriptFound = false;
    shell->SetMenuItemEnabled(kMenuBackToTitle, false);
    return;
  }
  trace.Add("menu", "title");
  titleRequested = 1;
  screens->StopMovieDevice();
  // A fresh start: the script's variables go; the globals stay.
  script::FreeList(script->interpreter.engine.root.variableList);
  script->interpreter.ReturnToTitle();
}

void CVomBase::OpenDocument(std::string_view target) {
  if (!target.empty() && app.platform.desktop)
    app.platform.desktop->Open(platform::SjisToUtf8(target));
}

}  // namespace shiori

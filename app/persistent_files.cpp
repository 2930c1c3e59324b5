// The engine core's side of the persistent files: the player's settings, the
// persistent script globals and the read-already marks, all in the save folder.
#include "app/app_base.h"
#include "app/script_host.h"
#include "app/vom_base.h"
#include "app/window.h"
#include "save/global_file.h"
#include "save/read_marks_file.h"
#include "save/system_file.h"

namespace shiori {

std::string CVomBase::SaveFolderPath() const {
  return app.options.saveDir.empty() ? exePath.Folder() + "save" : app.options.saveDir;
}

save::SaveFolder CVomBase::PersistentFolder() {
  return {SaveFolderPath(), *app.platform.files, *app.platform.messageBox,
          window ? window->Handle() : nullptr};
}

void CVomBase::LoadSystemSettings() {
  save::LoadSystemSettings(PersistentFolder(), settings, currentTextSize);
}

void CVomBase::SaveSystemSettings() {
  save::SaveSystemSettings(PersistentFolder(), settings);
}

void CVomBase::LoadGlobals() {
  save::LoadGlobals(PersistentFolder(), globals);
}

void CVomBase::SaveGlobals() {
  save::SaveGlobals(PersistentFolder(), globals);
}

void CVomBase::LoadReadMarks() {
  save::LoadReadMarks(PersistentFolder(), readMarks);
}

void CVomBase::SaveReadMarks() {
  // Where the interpreter stands counts as read too: the marks are written
  // with the current position recorded first.
  if (!script) {
    save::SaveReadMarks(PersistentFolder(), readMarks, nullptr);
    return;
  }
  const script::ScriptContext& root = script->engine.root;
  const save::ReadPosition here{root.currentFile, root.currentSection, root.currentLocalLabel,
                                root.lineNumber};
  save::SaveReadMarks(PersistentFolder(), readMarks, &here);
}

}  // namespace shiori

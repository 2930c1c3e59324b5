// The engine state a saved game holds: gathered into the file's record, and
// put back from one. Only the record layer knows the file's layout; here
// each field meets its place in the engine.
#include "app/messages/messages_service.h"
#include "app/persistence/persistence_service.h"
#include "app/scene/scene_service.h"
#include "app/script/script_service.h"
#include "app/sound/sound_service.h"
#include "app/vom_base.h"
#include "save/save_image.h"

namespace shiori {

save::SaveImage CVomBase::CollectSaveImage() {
  save::SaveImage image;
  if (!script->Running()) return image;
  script->CollectInto(image);
  image.comment = persistence->SaveComment();
  sound->WriteTo(image);
  image.textMode = flags.textMode;
  scene->WriteTo(image);
  // The text, the choices, the windows and the read colouring.
  messages->CollectInto(image);
  return image;
}

void CVomBase::ApplySaveImage(const save::SaveImage& image) {
  // The script's part: macros ended, text mode, control stack, variables
  // and constants.
  script->ApplyFrom(image);

  // The state block.
  sound->ReadFrom(image);
  flags.textMode = image.textMode;

  // The choices and the windows.
  messages->ApplyFrom(image);

  // The sprites, the screen-wide state, the weather, the buttons and gauges.
  scene->ReadFrom(image);

  // The text: the header's name, pending and assembled text (the memo is
  // the script's).
  persistence->SetSaveComment(image.comment);
  messages->ApplyTextFrom(image);
}

}  // namespace shiori

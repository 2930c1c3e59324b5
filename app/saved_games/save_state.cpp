// The engine state a saved game holds: gathered into the file's record, and
// put back from one. Only the record layer knows the file's layout; here
// each field meets its place in the engine.
#include "app/messages/messages_service.h"
#include "app/persistence/persistence_service.h"
#include "app/saved_games/saved_games_service_impl.h"
#include "app/scene/scene_service.h"
#include "app/script/script_service.h"
#include "app/sound/sound_service.h"
#include "common/engine_flags.h"
#include "save/save_image.h"

namespace shiori {

save::SaveImage SavedGamesServiceImpl::CollectSaveImage() {
  save::SaveImage image;
  if (!needs_.script->Running()) return image;
  needs_.script->CollectInto(image);
  image.comment = needs_.persistence.SaveComment();
  needs_.sound.WriteTo(image);
  image.textMode = needs_.flags.textMode;
  needs_.scene.WriteTo(image);
  // The text, the choices, the windows and the read colouring.
  needs_.messages.CollectInto(image);
  return image;
}

void SavedGamesServiceImpl::ApplySaveImage(const save::SaveImage& image) {
  // The script's part: macros ended, text mode, control stack, variables
  // and constants.
  needs_.script->ApplyFrom(image);

  // The state block.
  needs_.sound.ReadFrom(image);
  needs_.flags.textMode = image.textMode;

  // The choices and the windows.
  needs_.messages.ApplyFrom(image);

  // The sprites, the screen-wide state, the weather, the buttons and gauges.
  needs_.scene.ReadFrom(image);

  // The text: the header's name, pending and assembled text (the memo is
  // the script's).
  needs_.persistence.SetSaveComment(image.comment);
  needs_.messages.ApplyTextFrom(image);
}

}  // namespace shiori

// The places where the engine core calls subsystems that are still to come.
// Each is called at its fixed point of the start-up, frame and teardown order
// and, until the subsystem's own work replaces the body, answers as if there
// were nothing to do and says so through NotBuiltYet.
#include "app/app_base.h"
#include "app/messages/messages_service.h"
#include "app/not_built_yet.h"
#include "app/vom_base.h"

namespace shiori {

// ---- What the interpreter hands on to the displays, screens and sound.
// A text line: the message window types it (and clears the save switches
// in text mode 0); until then the run of lines just ends after it.
// An empty line: a line break in text mode 2.
// ResetStep: message windows home, choice and auto timer idle, the backlog's
// pending voice, sprites, buttons and gauges, the four work surfaces.
void CVomBase::ResetSceneState() {
  // The script's reset step starts every scene over: no sprites, no gauges,
  // no effects (the windows, buttons and work surfaces join as they arrive).
  scene->ResetForScript();
  messages->ResetForNewScene();
}

// ---- Per-frame work of input and the scene.

}  // namespace shiori

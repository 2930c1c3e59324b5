// The message windows' side of the engine (IMessageHost): the clock, the
// script's variables and switches, the presenter, the pointer and the
// message pump, as the scene's message routines ask for them.
#include <algorithm>

#include "app/messages/messages_service_impl.h"
#include "app/persistence/persistence_service.h"
#include "app/script/script_service.h"
#include "app/sound/sound_service.h"
#include "gfx/presenter.h"
#include "input/key_codes.h"
#include "input/key_manager.h"
#include "platform/message_box.h"
#include "scene/compose.h"
#include "scene/message_text.h"
#include "scene/scene_messages.h"
#include "script/interpreter.h"
#include "script/script_node.h"

namespace shiori {

// While the script runs, the text goes to the script's own report under the debug caption;
// otherwise it appears in a message box with only an OK button, owned by the program's window,
// which is null before that window exists.
void MessagesServiceImpl::Debug(std::string_view text) {
  if (Script()->Running())
    Script()->Report(text, scene_text::kDebugCaption);
  else
    needs_.box.Show(needs_.owner(), text, scene_text::kDebugCaption, platform::kMbOk);
}

std::string MessagesServiceImpl::VariableText(std::string_view name, bool& found) {
  // found is cleared first, so a missing variable gives false and an empty string. A variable that
  // exists but holds no string gives found true and still an empty string.
  found = false;
  const script::ScriptNode* node = Script()->VisibleVariable(name);
  if (node == nullptr) return {};
  found = true;
  return node->tag == script::kTagString ? std::string(script::NodeString(*node)) : std::string();
}

bool MessagesServiceImpl::NextLineEmpty() {
  return Script()->NextLineEmpty();
}

void MessagesServiceImpl::SetSaveLoadAllowed(bool allowed) {
  Script()->SetSaveAllowed(allowed);
  Script()->SetLoadAllowed(allowed);
}

void MessagesServiceImpl::PlayVoice(std::string_view name) {
  needs_.sound().PlayVoice(name);
}

void MessagesServiceImpl::RecomposeScene() {
  SceneContext ctx = needs_.sceneNow();
  Recompose(ctx);
}

void MessagesServiceImpl::ShowRegion(int x, int y, int w, int h) {
  // The origin is pulled onto the screen without shortening the size. For example, x = -10 and w =
  // 50 become x = 0 and w = 50. A region lying wholly past the right or bottom edge ends with w or
  // h at zero or below, and nothing is shown.
  x = std::max(x, 0);
  y = std::max(y, 0);
  w = std::min(w, kScreenWidth - x);
  h = std::min(h, kScreenHeight - y);
  // Source and destination are the same point, so the region is copied in place onto the display.
  if (w > 0 && h > 0) needs_.presenter.ShowRegion(x, y, x, y, w, h);
}

void MessagesServiceImpl::ShowAll() {
  needs_.presenter.ShowRegion(0, 0, 0, 0, kScreenWidth, kScreenHeight);
}

bool MessagesServiceImpl::Pointer(int& x, int& y) {
  x = needs_.pointerX;
  y = needs_.pointerY;
  return needs_.appActive();
}

bool MessagesServiceImpl::PumpOne() {
  // The pump runs first and pending drawing is presented after it, so what the pump queued is
  // shown even on the pass that reports quitting.
  const bool running = needs_.pump();
  needs_.presenter.PresentPending();
  return running;
}

bool MessagesServiceImpl::AdvanceKeyHeld() {
  CKeyManager* keys = needs_.keys();
  // The key manager can be absent, and then the key counts as not held. Only an IsPressed result
  // of exactly 1 counts as held.
  return keys && keys->IsPressed(KEY_OK) == 1;
}

void MessagesServiceImpl::SetRegInt(int32_t value) {
  Script()->SetRegInt(value);
}

void MessagesServiceImpl::ReportAtLine(std::string_view text) {
  // Without a running script there is no current line to report at, so the plain debug path is
  // taken.
  if (!Script()->Running()) return Debug(text);
  Script()->ReportAtLine(text, scene_text::kDebugCaption);
}

void MessagesServiceImpl::WarpPointer(int x, int y) {
  // The shared pointer coordinates change even when no key manager exists, so the frame loop still
  // sees the new position.
  needs_.pointerX = x;
  needs_.pointerY = y;
  if (CKeyManager* keys = needs_.keys()) keys->WarpCursor({x, y});
}

bool MessagesServiceImpl::AutoModeOn() {
  return needs_.persistence.Settings().autoMode != 0;
}

}  // namespace shiori

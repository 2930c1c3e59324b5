// The input dispatch of the frame loop: the first held input decides what
// happens in a frame, and most actions wait for the key to go up.
#include <string>

#include "app/app_base.h"
#include "app/messages/messages_service.h"
#include "app/vom_base.h"
#include "common/skip_state.h"
#include "common/wait_state.h"
#include "input/key_codes.h"
#include "input/key_manager.h"
#include "platform/messages.h"

namespace shiori {

// Every key that reaches this point is written to the trace and then given to the message windows
// to act on.
void CVomBase::Handle(uint32_t code) {
  trace.Add("input", "key " + std::to_string(code));
  messages->Key(code);
}

// Runs whole frames while the key is held, so the game keeps moving under a held key; with
// withDispatch 1 each pass also dispatches other input in reduced form. It stops when the key goes
// up or the pump ends the run, and returns 1 either way.
int CVomBase::WaitKeyRelease(uint32_t code, int withDispatch) {
  while (keyManager->IsPressed(code) && Pump()) {
    if (withDispatch == 1) DispatchInput(true);
    FrameBody();
  }
  return 1;
}

// Keys are checked in a fixed order and the first one held decides the frame. Passing reduced
// skips the Shift and Ctrl rows, so the dispatch inside Ctrl's own wait cannot start a second Ctrl
// wait.
void CVomBase::DispatchInput(bool reduced) {
  if (!keyManager) return;
  CKeyManager& keys = *keyManager;
  if (keys.IsPressed(KEY_OK)) {
    // In text modes 0 and 3 a held OK does nothing, but it still returns early and blocks every
    // key below it.
    if (flags.textMode != 0 && flags.textMode != 3) {
      trace.Add("input", "ok-press");
      WaitKeyRelease(KEY_OK, 0);
      trace.Add("input", "ok-release");
      messages->Release();
    }
    return;
  }
  if (keys.IsPressed(KEY_CANCEL)) {
    WaitKeyRelease(KEY_CANCEL, 0);
    trace.Add("input", "cancel");
    messages->Cancel();
    return;
  }
  for (uint32_t code : {KEY_UP, KEY_DOWN}) {
    if (keys.IsPressed(code)) {
      WaitKeyRelease(code, 0);
      Handle(code);
      return;
    }
  }
  // Left, Right and Shift do nothing themselves but hold back the rows below.
  if (keys.IsPressed(KEY_LEFT) || keys.IsPressed(KEY_RIGHT)) return;
  if (!reduced) {
    if (keys.IsPressed(KEY_SHIFT)) return;
    // Ctrl acts at once on the press, not on release, and other keys are dispatched while it is
    // held. On release, a skip state of kSkipCtrlHeld goes back to kSkipAllowed.
    if (keys.IsPressed(KEY_CTRL)) {
      Handle(KEY_CTRL);
      WaitKeyRelease(KEY_CTRL, 1);
      if (flags.skipState == kSkipCtrlHeld) flags.skipState = kSkipAllowed;
      return;
    }
  }
  for (uint32_t code : {KEY_PAGEUP, KEY_PAGEDOWN, KEY_HOME, KEY_END}) {
    if (keys.IsPressed(code)) {
      WaitKeyRelease(code, 0);
      Handle(code);
      return;
    }
  }
  if (keys.IsPressed(KEY_Z)) {
    if (IsTextOrChoiceWait(flags.waitState) && messages->AnyWindowShown()) {
      WaitKeyRelease(KEY_Z, 0);
      trace.Add("input", "save-screen");
      // The glide back to the current choice runs only when the save screen returns non-zero.
      if (screens->OpenSaveScreen() != 0 && flags.waitState == kWaitChoice)
        messages->GlideToCurrentChoice();
    }
    return;
  }
  if (keys.IsPressed(KEY_X)) {
    if (IsTextOrChoiceWait(flags.waitState) && messages->AnyWindowShown()) {
      WaitKeyRelease(KEY_X, 0);
      trace.Add("input", "load-screen");
      screens->OpenLoadScreen();
      if (flags.waitState == kWaitChoice) messages->GlideToCurrentChoice();
    }
    return;
  }
  if (keys.IsPressed(KEY_C)) {
    if (IsTextOrChoiceWait(flags.waitState)) {
      WaitKeyRelease(KEY_C, 0);
      trace.Add("input", "backlog");
      // One wheel step away from the player opens the backlog.
      app.platform.window->PostMessage(platform::kWmMouseWheel, 0x10000, 0);
    }
    return;
  }
  if (keys.IsPressed(KEY_V)) {
    if (IsTextOrChoiceWait(flags.waitState)) {
      WaitKeyRelease(KEY_V, 0);
      // The key release is awaited in any case, but auto mode is left alone while skipping is not
      // allowed.
      if (flags.skipState != kSkipNotAllowed) {
        trace.Add("input", "auto");
        messages->ToggleAutoMode();
      }
    }
    return;
  }
}

}  // namespace shiori

// Auto mode, skipping and the read-already marks: the marks of the script's
// position, read text and its colour (`readal`), Ctrl and the skip button,
// and the run step's work on text waits.
#include <algorithm>
#include <cstdint>

#include "app/messages/messages_service_impl.h"
#include "app/persistence/persistence_service.h"
#include "app/script/script_service.h"
#include "app/sound/sound_service.h"
#include "app/trace.h"
#include "common/engine_flags.h"
#include "common/skip_state.h"
#include "common/wait_state.h"
#include "scene/message_draw.h"
#include "scene/message_text.h"
#include "scene/sprite_commands.h"
#include "script/command_table.h"
#include "script/interpreter.h"

namespace shiori {
namespace {

// Auto mode's pause between a voice's end and the next text.
constexpr uint32_t kAutoPauseAfterVoiceMs = 500;

void Readal(script::Interpreter& in, void* user) {
  static_cast<MessagesServiceImpl*>(user)->SetReadTextColouring(IntArg(in.engine.args, 0) != 0);
}

}  // namespace

// ---- The read-already marks.
void MessagesServiceImpl::MarkReadPosition() {
  if (const std::optional<save::ReadPosition> here = Script()->Position())
    needs_.persistence.ReadMarks().RecordReadPosition(*here);
}

bool MessagesServiceImpl::CurrentLineUnread() {
  const std::optional<save::ReadPosition> here = Script()->Position();
  if (!here) return true;
  const std::optional<int32_t> reached =
      needs_.persistence.ReadMarks().LineRead(save::ReadMarkKey(*here));
  return !reached || here->lineNumber >= *reached;
}

bool MessagesServiceImpl::StopSkippingHere() {
  return needs_.persistence.Settings().skipReadOnly != 0 && CurrentLineUnread();
}

bool MessagesServiceImpl::ShowAsRead() {
  return readTextColouring_ != 0 && !CurrentLineUnread();
}

// ---- Skipping.
void MessagesServiceImpl::HoldToSkip() {
  EngineFlags& flags = needs_.flags;
  if (flags.skipState == kSkipNotAllowed || flags.skipState == kSkipButton || backlog_.open) return;
  needs_.trace.Add("skip", "hold");
  flags.skipState = kSkipCtrlHeld;
}

void MessagesServiceImpl::ToggleSkip() {
  EngineFlags& flags = needs_.flags;
  if (flags.skipState == kSkipButton) {
    needs_.trace.Add("skip", "stop");
    flags.skipState = kSkipAllowed;
    return;
  }
  if (flags.skipState == kSkipNotAllowed || backlog_.open || flags.waitState == kWaitChoice ||
      flags.waitState == kWaitBacklog)
    return;
  if (IsTextWait(flags.waitState)) {
    // Not while the player has the windows out of the way.
    if (state_.hiddenByCancel) return;
    for (const MessageWindow& w : state_.windows)
      if (w.visibility == kWindowToShow) return;
  }
  needs_.trace.Add("skip", "start");
  flags.skipState = kSkipButton;
  if (IsTextWait(flags.waitState)) {
    MessageContext ctx = Context();
    AdvanceWait(ctx);
  }
}

void MessagesServiceImpl::StartSkipping() {
  ToggleSkip();
}

// ---- Auto mode.
uint32_t MessagesServiceImpl::AutoDelay(int characters) const {
  const SystemSettings& settings = needs_.persistence.Settings();
  const int64_t text = int64_t{settings.autoPerCharMs} * std::max(characters, 0) +
                       int64_t{settings.autoBaseSeconds} * 1000;
  const int64_t least = int64_t{settings.autoMinSeconds} * 1000;
  return static_cast<uint32_t>(std::clamp<int64_t>(std::max(text, least), 0, INT32_MAX));
}

void MessagesServiceImpl::StartAutoTimer(int characters) {
  autoTimer_.characters = characters;
  autoTimer_.deadline = needs_.now() + AutoDelay(characters);
  autoTimer_.set = true;
  autoTimer_.afterVoice = false;
}

void MessagesServiceImpl::ToggleAutoMode() {
  SystemSettings& settings = needs_.persistence.Settings();
  settings.autoMode = settings.autoMode != 0 ? 0 : 1;
  needs_.trace.Add("auto", settings.autoMode != 0 ? "on" : "off");
  // The automode button shows its second picture while auto mode is on.
  if (MessageWindow* w = state_.Current(); w && w->visibility == kWindowShown) {
    MessageContext ctx = Context();
    RedrawSystemButtons(ctx, *w);
  }
}

void MessagesServiceImpl::TextWaitStep() {
  const EngineFlags& flags = needs_.flags;
  const bool skipping = IsSkipping(flags.skipState);
  if (skipping) {
    const int kind = needs_.runningEffectKind();
    if (kind == 1 || kind == 2) {
      MessageContext ctx = Context();
      SkipWindowStep(ctx);
    }
    if (IsTextWait(flags.waitState)) {
      MessageContext ctx = Context();
      AdvanceWait(ctx);
    }
    return;
  }
  if (needs_.persistence.Settings().autoMode == 0 || !IsTextWait(flags.waitState)) return;
  const uint32_t now = needs_.now();
  if (!autoTimer_.set) {
    // A later wait of the same text (a \p or \f part after the first
    // advance): the text's time from this wait.
    autoTimer_.deadline = now + AutoDelay(autoTimer_.characters);
    autoTimer_.set = true;
  }
  // Nothing advances while a voice speaks. Once it ends the text goes on at
  // its own time, or a short pause after the voice when that is later: the
  // player hears the voice out without waiting for the whole time again.
  if (needs_.sound().VoicePlaying()) {
    autoTimer_.afterVoice = true;
    return;
  }
  if (autoTimer_.afterVoice) {
    autoTimer_.afterVoice = false;
    const uint32_t afterVoice = now + kAutoPauseAfterVoiceMs;
    if (static_cast<int32_t>(afterVoice - autoTimer_.deadline) > 0)
      autoTimer_.deadline = afterVoice;
  }
  if (static_cast<int32_t>(now - autoTimer_.deadline) < 0) return;
  autoTimer_.set = false;
  needs_.trace.Add("auto", "advance");
  MessageContext ctx = Context();
  AdvanceWait(ctx);
}

void MessagesServiceImpl::RegisterAutoSkipCommands(script::Interpreter& interpreter) {
  interpreter.SetHandler(script::FindWord(script::kCommandNames, "readal"), Readal, this);
}

}  // namespace shiori

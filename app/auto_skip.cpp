// Auto mode, skipping and the read-already marks in the engine: the marks
// of the script's position, read text and its colour (`readal`), Ctrl and
// the skip button, and the run step's work on text waits.
#include <algorithm>
#include <cstdint>

#include "app/app_base.h"
#include "app/script/script_service.h"
#include "app/sound/sound_service.h"
#include "app/vom_base.h"
#include "audio/sound_channel.h"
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
  static_cast<CVomBase*>(user)->readTextColouring = IntArg(in.engine.args, 0) != 0 ? 1 : 0;
}

}  // namespace

// ---- The read-already marks.
void CVomBase::MarkReadPosition() {
  if (const std::optional<save::ReadPosition> here = script->Position())
    persistence->ReadMarks().RecordReadPosition(*here);
}

void CVomBase::MarkLineRead() {
  MarkReadPosition();
}

bool CVomBase::LineUnread() {
  return CurrentLineUnread();
}

bool CVomBase::CurrentLineUnread() {
  const std::optional<save::ReadPosition> here = script->Position();
  if (!here) return true;
  const std::optional<int32_t> reached =
      persistence->ReadMarks().LineRead(save::ReadMarkKey(*here));
  return !reached || here->lineNumber >= *reached;
}

bool CVomBase::SkipStopsHere() {
  return persistence->Settings().skipReadOnly != 0 && CurrentLineUnread();
}

bool CVomBase::TextShownAsRead() {
  return readTextColouring != 0 && !CurrentLineUnread();
}

// ---- Skipping.
void CVomBase::HoldToSkip() {
  if (flags.skipState == kSkipNotAllowed || flags.skipState == kSkipButton || backlog.open) return;
  trace.Add("skip", "hold");
  flags.skipState = kSkipCtrlHeld;
}

void CVomBase::ToggleSkip() {
  if (flags.skipState == kSkipButton) {
    trace.Add("skip", "stop");
    flags.skipState = kSkipAllowed;
    return;
  }
  if (flags.skipState == kSkipNotAllowed || backlog.open || flags.waitState == kWaitChoice ||
      flags.waitState == kWaitBacklog)
    return;
  if (IsTextWait(flags.waitState)) {
    // Not while the player has the windows out of the way.
    if (messages.hiddenByCancel) return;
    for (const MessageWindow& w : messages.windows)
      if (w.visibility == kWindowToShow) return;
  }
  trace.Add("skip", "start");
  flags.skipState = kSkipButton;
  if (IsTextWait(flags.waitState)) {
    MessageContext ctx = MessagesNow();
    AdvanceWait(ctx);
  }
}

void CVomBase::StartSkipping() {
  ToggleSkip();
}

// ---- Auto mode.
uint32_t CVomBase::AutoDelay(int characters) const {
  const int64_t text = int64_t{persistence->Settings().autoPerCharMs} * std::max(characters, 0) +
                       int64_t{persistence->Settings().autoBaseSeconds} * 1000;
  const int64_t least = int64_t{persistence->Settings().autoMinSeconds} * 1000;
  return static_cast<uint32_t>(std::clamp<int64_t>(std::max(text, least), 0, INT32_MAX));
}

void CVomBase::StartAutoTimer(int characters) {
  autoTimer.characters = characters;
  autoTimer.deadline = app.Now() + AutoDelay(characters);
  autoTimer.set = true;
  autoTimer.afterVoice = false;
}

void CVomBase::ToggleAutoMode() {
  persistence->Settings().autoMode = persistence->Settings().autoMode != 0 ? 0 : 1;
  trace.Add("auto", persistence->Settings().autoMode != 0 ? "on" : "off");
  // The automode button shows its second picture while auto mode is on.
  if (MessageWindow* w = messages.Current(); w && w->visibility == kWindowShown) {
    MessageContext ctx = MessagesNow();
    RedrawSystemButtons(ctx, *w);
  }
}

// The run step's work on text waits, before it looks at the wait.
void CVomBase::TextWaitStep() {
  const bool skipping = IsSkipping(flags.skipState);
  if (skipping) {
    const int kind = scene->RunningEffectKind();
    if (kind == 1 || kind == 2) {
      MessageContext ctx = MessagesNow();
      SkipWindowStep(ctx);
    }
    if (IsTextWait(flags.waitState)) {
      MessageContext ctx = MessagesNow();
      AdvanceWait(ctx);
    }
    return;
  }
  if (persistence->Settings().autoMode == 0 || !IsTextWait(flags.waitState)) return;
  const uint32_t now = app.Now();
  if (!autoTimer.set) {
    // A later wait of the same text (a \p or \f part after the first
    // advance): the text's time from this wait.
    autoTimer.deadline = now + AutoDelay(autoTimer.characters);
    autoTimer.set = true;
  }
  // Nothing advances while a voice speaks. Once it ends the text goes on at
  // its own time, or a short pause after the voice when that is later: the
  // player hears the voice out without waiting for the whole time again.
  if (sound->VoicePlaying()) {
    autoTimer.afterVoice = true;
    return;
  }
  if (autoTimer.afterVoice) {
    autoTimer.afterVoice = false;
    const uint32_t afterVoice = now + kAutoPauseAfterVoiceMs;
    if (static_cast<int32_t>(afterVoice - autoTimer.deadline) > 0) autoTimer.deadline = afterVoice;
  }
  if (static_cast<int32_t>(now - autoTimer.deadline) < 0) return;
  autoTimer.set = false;
  trace.Add("auto", "advance");
  MessageContext ctx = MessagesNow();
  AdvanceWait(ctx);
}

void CVomBase::RegisterAutoSkipCommands(script::Interpreter& interpreter) {
  interpreter.SetHandler(script::FindWord(script::kCommandNames, "readal"), Readal, this);
}

}  // namespace shiori

// The actions of the message windows' system buttons, by their words.
#include <string_view>

#include "app/app_base.h"
#include "app/script/script_service.h"
#include "app/vom_base.h"
#include "common/skip_state.h"
#include "platform/messages.h"

namespace shiori {
namespace {

// One notch of the wheel away from the player opens the backlog.
constexpr uintptr_t kWheelUpOneNotch = 0x10000;

}  // namespace

void CVomBase::RunSystemButton(std::string_view word) {
  const bool saveAllowed = script->SaveAllowed();
  const bool loadAllowed = script->LoadAllowed();
  if (word == "savemenu") {
    if (saveAllowed) screens->Launch(1, 0);
  } else if (word == "loadmenu") {
    if (loadAllowed) screens->Launch(2, 0);
  } else if (word == "calllog") {
    app.platform.window->PostMessage(platform::kWmMouseWheel, kWheelUpOneNotch, 0);
  } else if (word == "startskip") {
    if (!IsSkipping(flags.skipState)) messages->StartSkipping();
  } else if (word == "quicksave") {
    if (saveAllowed) screens->Launch(7, 0);
  } else if (word == "quickload") {
    if (loadAllowed) screens->Launch(8, 0);
  } else if (word == "automode") {
    messages->ToggleAutoMode();
  } else if (word == "config") {
    screens->Launch(9, 0);
  } else if (word == "stigma") {
    screens->Launch(10, 0);
  }
}

}  // namespace shiori

#include "app/message_pump.h"

#include "app/app_base.h"
#include "app/window.h"

namespace shiori {

void PumpOnce(CAppBase& app, uint32_t& lastPumpEnd) {
  platform::IWindow& os = *app.platform.window;
  platform::Message message;
  if (os.PeekMessage(message) && app.window) {
    app.window->Deliver(message.id, message.wParam, message.lParam);
  }
  const uint32_t now = app.Now();
  if (os.IsActive()) {
    app.platform.clock->Sleep(now - lastPumpEnd <= 33 ? 1 : 0);
  } else {
    app.platform.clock->Sleep(30);
  }
  lastPumpEnd = now;
}

}  // namespace shiori

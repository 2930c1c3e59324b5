#include "app/message_pump.h"

#include "app/app_base.h"
#include "app/window.h"
#include "platform/messages.h"

namespace shiori {

void PumpOnce(CAppBase& app, uint32_t& lastPumpEnd) {
  platform::IWindow& os = *app.platform.window;
  platform::Message message;
  if (os.PeekMessage(message) && app.window) {
    // A text message's lParam points into the message, which lives until
    // the delivery is over.
    const bool text =
        message.id == platform::kWmTextInput || message.id == platform::kWmTextEditing;
    const intptr_t lParam =
        text ? reinterpret_cast<intptr_t>(message.text.c_str()) : message.lParam;
    app.window->Deliver(message.id, message.wParam, lParam);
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

// Where the script engine's messages go: a modal OK box owned by the main
// window, as every script mistake is shown to the script writer. A listener
// (the script checker of shiori-tool, tests) may hear of each message too.
#pragma once

#include <functional>
#include <string_view>

#include "platform/message_box.h"

namespace shiori::script {

class ScriptReporter {
 public:
  using Listener = std::function<void(std::string_view sjisText, std::string_view sjisCaption)>;

  explicit ScriptReporter(platform::IMessageBox& box, platform::IWindow* owner = nullptr)
      : box_(box), owner_(owner) {}

  void SetOwner(platform::IWindow* owner) { owner_ = owner; }
  void SetListener(Listener listener) { listener_ = std::move(listener); }

  // Shows the message; the script goes on afterwards in every case.
  void Show(std::string_view sjisText, std::string_view sjisCaption) {
    if (listener_) listener_(sjisText, sjisCaption);
    box_.Show(owner_, sjisText, sjisCaption, platform::kMbOk);
  }

 private:
  platform::IMessageBox& box_;
  platform::IWindow* owner_;
  Listener listener_;
};

}  // namespace shiori::script

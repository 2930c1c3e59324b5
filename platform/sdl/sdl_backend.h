// The real platform on SDL2: a window on the desktop, the system clock,
// native message boxes, the display's modes and the pointer. This header is
// free of SDL so that the program's start-up code can pick the backend
// without seeing SDL itself.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace shiori::platform::sdl {

class SdlVideo;
class SdlWindow;

class SdlBackend {
 public:
  SdlBackend();
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  Platform& platform() { return platform_; }
  SdlWindow& window() { return *window_; }

 private:
  std::unique_ptr<SdlVideo> video_;
  Platform platform_;
  SdlWindow* window_ = nullptr;
};

}  // namespace shiori::platform::sdl

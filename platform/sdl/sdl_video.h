// SDL's video subsystem, brought up on first use by whichever service needs
// it (the window, the display or the input devices) and shut down once by the
// backend. Free of SDL headers.
#pragma once

#include <cstdint>

namespace shiori::platform::sdl {

class SdlVideo {
 public:
  // Brings up the event subsystem, so messages can be posted before the window exists.
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // True once video is up; tries again on every call until it is.
  bool Acquire();
  bool Up() const { return up_; }
  // The SDL event type that carries posted messages.
  uint32_t PostedEventType() const { return postedType_; }

 private:
  bool eventsUp_ = false;
  bool up_ = false;
  uint32_t postedType_ = 0;
};

}  // namespace shiori::platform::sdl

// The smaller SDL2 services: the system clock, native message boxes, the
// display's modes and the pointer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input_devices.h"
#include "platform/message_box.h"

namespace shiori::platform::sdl {

class SdlVideo;
class SdlWindow;

// SDL's millisecond clock. The period calls do nothing: the timers of the
// systems SDL runs on here already sleep to the millisecond, so there is no
// resolution to ask for.
class SdlClock : public IClock {
 public:
  uint32_t MinTimerPeriod() const override { return 1; }
  uint32_t MaxTimerPeriod() const override { return 1000000; }
  void BeginPeriod(uint32_t) override {}
  void EndPeriod(uint32_t) override {}
  uint32_t TickCount() const override;
  uint32_t MultimediaTime() const override;
  void Sleep(uint32_t ms) override;
};

// One button of a box, in the order shown, left to right.
struct BoxButton {
  int answer = 0;
  const char* labelUtf8 = "";
  bool returnKey = false;  // pressing Enter chooses it
  bool escapeKey = false;  // pressing Escape (or closing the box) chooses it
};

std::vector<BoxButton> BoxButtons(uint32_t flags);

// The box is the system's own; without a usable display it is written to
// standard error as "[caption] text" and answered with its default button.
class SdlMessageBox : public IMessageBox {
 public:
  explicit SdlMessageBox(SdlWindow& window) : window_(window) {}
  int Show(IWindow* owner, std::string_view sjisText, std::string_view sjisCaption,
           uint32_t flags) override;

 private:
  SdlWindow& window_;
};

class SdlDisplay : public IDisplay {
 public:
  explicit SdlDisplay(SdlVideo& video) : video_(video) {}
  bool Open() override;
  void Close() override {}
  DisplayMode Desktop() const override;
  std::vector<DisplayMode> Modes() const override;

 private:
  SdlVideo& video_;
};

// Keys are SDL's keyboard state (kept while the window has the focus), looked
// up through the names of platform/key_table.h; buttons and the pointer are
// the system's own, right even while the pointer is outside the window.
class SdlInput : public IInputDevices {
 public:
  SdlInput(SdlVideo& video, const SdlWindow& window) : video_(video), window_(window) {}
  // SDL always has a keyboard and a mouse once its video is up.
  int Open() override;
  void Close() override {}
  // Call from the thread that takes the window's messages: it lets SDL read
  // new events (they stay queued for PeekMessage).
  bool IsKeyDown(uint8_t scanCode) override;
  bool IsButtonDown(int button) override;
  Point PointerPosition() const override;
  void WarpPointer(Point client) override;

 private:
  SdlVideo& video_;
  const SdlWindow& window_;
  // SDL's scancode for each of the engine's scan codes; 0 where there is none.
  int sdlScancodes_[256] = {};
  uint32_t lastPump_ = 0;
};

}  // namespace shiori::platform::sdl

// The display device of the presenter: the desktop's mode and the list of
// full-screen modes. Movie surfaces come with the movie player.
#pragma once

#include "platform/platform.h"

namespace shiori {

class CDisplayDevice {
 public:
  explicit CDisplayDevice(platform::Platform& platform) : platform_(platform) {}
  ~CDisplayDevice() { Release(); }

  // Opens the device for the window; 1 on success, 0 on failure.
  int Create(platform::IWindow* window);
  void Release();
  bool initialised = false;
  platform::DisplayMode desktop;

 private:
  platform::Platform& platform_;
  bool open_ = false;
};

}  // namespace shiori

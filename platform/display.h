// The display device: the desktop's mode and the list of full-screen modes.
#pragma once

#include <vector>

namespace shiori::platform {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;
  int refreshRate = 0;
};

class IDisplay {
 public:
  virtual ~IDisplay() = default;
  // Opens the device for the window; false when there is no usable display.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual DisplayMode Desktop() const = 0;
  virtual std::vector<DisplayMode> Modes() const = 0;
};

}  // namespace shiori::platform

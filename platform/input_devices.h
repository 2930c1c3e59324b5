// Keyboard and mouse devices, polled by the key manager.
#pragma once

#include "platform/geometry.h"

namespace shiori::platform {

class IInputDevices {
 public:
  virtual ~IInputDevices() = default;
  // Opens the keyboard and the mouse; false when either cannot be used.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // The pointer in client coordinates of the window.
  virtual Point PointerPosition() const = 0;
};

}  // namespace shiori::platform

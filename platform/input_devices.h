// Keyboard and mouse devices, polled by the key manager. Every query reads
// the devices' state afresh.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace shiori::platform {

inline constexpr int kInputOk = 0;
inline constexpr int kInputNoSystem = 1;
inline constexpr int kInputNoKeyboard = 2;
inline constexpr int kInputNoMouse = 3;

inline constexpr int kLeftButton = 0;
inline constexpr int kRightButton = 1;

class IInputDevices {
 public:
  virtual ~IInputDevices() = default;
  // Opens the keyboard and the mouse: kInputOk or what could not be opened.
  virtual int Open() = 0;
  virtual void Close() = 0;
  // Whether the key with this scan code (platform/key_table.h) is held now.
  virtual bool IsKeyDown(uint8_t scanCode) = 0;
  // Whether a mouse button (kLeftButton, kRightButton) is held now.
  virtual bool IsButtonDown(int button) = 0;
  // The pointer in client coordinates of the window.
  virtual Point PointerPosition() const = 0;
  // Moves the system pointer to a client position.
  virtual void WarpPointer(Point client) = 0;
};

}  // namespace shiori::platform

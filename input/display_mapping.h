// Pointer coordinates between the window's client area and the 1280 x 720
// virtual screen, for the three display modes.
#pragma once

#include "platform/geometry.h"

namespace shiori {

struct DisplayGeometry {
  int mode = 0;  // 0 window, 1 full screen scaled, 2 full screen at offsets
  // Mode 1: where the scaled picture sits in the client area.
  int shownLeft = 0;
  int shownTop = 0;
  int shownWidth = 1280;
  int shownHeight = 720;
  // Mode 2: the window's drawing offsets.
  int offsetX = 0;
  int offsetY = 0;
};

platform::Point ClientToVirtual(const DisplayGeometry& g, platform::Point client);
platform::Point VirtualToClient(const DisplayGeometry& g, platform::Point virt);

}  // namespace shiori

// Which display modes are full screen.
#pragma once

#include "gfx/presenter.h"

namespace shiori {

constexpr bool IsFullScreenMode(int mode) {
  return mode == kModeFullScaled || mode == kModeFullCentred;
}

}  // namespace shiori

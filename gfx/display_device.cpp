#include "gfx/display_device.h"

namespace shiori {

int CDisplayDevice::Create(platform::IWindow* window) {
  if (!window || !platform_.display->Open()) return 0;
  open_ = true;
  desktop = platform_.display->Desktop();
  return 1;
}

void CDisplayDevice::Release() {
  if (open_) platform_.display->Close();
  open_ = false;
  initialised = false;
}

}  // namespace shiori

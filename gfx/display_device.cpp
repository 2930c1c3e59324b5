/*
 * Builds the list of full-screen modes the player may choose and keeps it on the device between
 * Create and Release. Create opens the platform display, records the desktop mode and filters the
 * platform's mode list through UsableDisplayModes. GetMode and FindMode read that filtered list by
 * index or by size. Release closes the display only when Create had opened it.
 */
#include "gfx/display_device.h"

#include <algorithm>
#include <cstdint>

namespace shiori {

std::vector<platform::DisplayMode> UsableDisplayModes(const std::vector<platform::DisplayMode>& all,
                                                      const platform::DisplayMode& desktop) {
  std::vector<platform::DisplayMode> kept;
  for (const platform::DisplayMode& mode : all) {
    if (mode.bitsPerPixel != desktop.bitsPerPixel || mode.width < mode.height ||
        mode.width < 1280 || mode.height < 720)
      continue;
    // A size is kept only the first time it appears, so a size listed at several refresh rates
    // survives once, with whichever rate the platform listed first.
    const bool seen = std::any_of(kept.begin(), kept.end(), [&mode](const auto& k) {
      return k.width == mode.width && k.height == mode.height;
    });
    if (!seen) kept.push_back(mode);
  }
  // Width fills the high bits, so 1280 x 1024 sorts after every 1280 x 720 mode and before any
  // 1920-wide one, as long as heights stay below 65536; int64_t keeps the product from
  // overflowing.
  auto key = [](const platform::DisplayMode& m) { return int64_t{m.width} * 65536 + m.height; };
  std::stable_sort(kept.begin(), kept.end(),
                   [&key](const auto& a, const auto& b) { return key(a) < key(b); });
  return kept;
}

int CDisplayDevice::Create(platform::IWindow* window) {
  if (!window || !platform_.display->Open()) return 0;
  open_ = true;
  desktop = platform_.display->Desktop();
  modes_ = UsableDisplayModes(platform_.display->Modes(), desktop);
  return 1;
}

void CDisplayDevice::Release() {
  if (open_) platform_.display->Close();
  open_ = false;
  initialised = false;
  modes_.clear();
}

bool CDisplayDevice::GetMode(int index, int& width, int& height) const {
  if (index < 0 || index >= ModeCount()) return false;
  width = modes_[index].width;
  height = modes_[index].height;
  return true;
}

int CDisplayDevice::FindMode(int width, int height) const {
  for (int i = 0; i < ModeCount(); ++i)
    if (modes_[i].width == width && modes_[i].height == height) return i;
  return -1;
}

}  // namespace shiori

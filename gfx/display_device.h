// The display device of the presenter: the desktop's mode and the list of
// full-screen modes the player may choose. Movie surfaces come with the movie player.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace shiori {

// The modes worth offering: the desktop's colour depth, landscape, at least
// 1280 x 720, each size once (its first refresh rate), sorted by width, then height.
std::vector<platform::DisplayMode> UsableDisplayModes(const std::vector<platform::DisplayMode>& all,
                                                      const platform::DisplayMode& desktop);

class CDisplayDevice {
 public:
  explicit CDisplayDevice(platform::Platform& platform) : platform_(platform) {}
  ~CDisplayDevice() { Release(); }

  // Opens the device for the window and lists its modes; 1 on success, 0 on failure.
  int Create(platform::IWindow* window);
  void Release();

  int ModeCount() const { return static_cast<int>(modes_.size()); }
  // False when `index` is out of range.
  bool GetMode(int index, int& width, int& height) const;
  // The index of the mode of that size, or -1.
  int FindMode(int width, int height) const;

  bool initialised = false;
  platform::DisplayMode desktop;

 private:
  platform::Platform& platform_;
  bool open_ = false;
  std::vector<platform::DisplayMode> modes_;
};

}  // namespace shiori

// The player's settings, kept in system.dat. The engine reads the display
// mode from them at start; the other fields and the file arrive with the
// persistent files.
#pragma once

namespace shiori {

struct SystemSettings {
  // 0 window, 1 full screen scaled, 2 full screen at offsets.
  int displayMode = 0;
};

}  // namespace shiori

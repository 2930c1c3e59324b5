// Where the 1280 x 720 picture lands on a monitor in the scaled full-screen
// mode: as large as fits with its aspect kept, centred, bars around it.
#pragma once

namespace shiori {

struct ScaledFit {
  int offsetX = 0;
  int offsetY = 0;
  int shownWidth = 0;
  int shownHeight = 0;
};

// Fills the width unless that would overflow the height, then fills the
// height (integer arithmetic throughout).
ScaledFit FitToScreen(int screenWidth, int screenHeight);

}  // namespace shiori

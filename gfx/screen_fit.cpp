/*
 * Centres the 16:9 picture on a monitor at the largest size that fits.
 */
#include "gfx/screen_fit.h"

#include "gfx/presenter.h"

namespace shiori {

ScaledFit FitToScreen(int screenWidth, int screenHeight) {
  ScaledFit fit;
  fit.shownWidth = screenWidth;
  fit.shownHeight = screenWidth * kScreenHeight / kScreenWidth;
  // Example: at 1440 x 1080, the height is 810, so it keeps the full width and offsetY is 135.
  if (fit.shownHeight >= screenHeight) {
    fit.shownWidth = screenHeight * kScreenWidth / kScreenHeight;
    fit.shownHeight = screenHeight;
  }
  fit.offsetX = (screenWidth - fit.shownWidth) / 2;
  fit.offsetY = (screenHeight - fit.shownHeight) / 2;
  return fit;
}

}  // namespace shiori

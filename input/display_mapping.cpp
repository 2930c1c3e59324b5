/*
 * Maps pointer positions between the client area and the virtual screen by DisplayGeometry mode.
 * Mode 1 rescales through the shown rectangle, mode 2 shifts by the offsets, and any other mode
 * passes the point through.
 */
#include "input/display_mapping.h"

namespace shiori {

platform::Point ClientToVirtual(const DisplayGeometry& g, platform::Point p) {
  switch (g.mode) {
    case 1:
      if (g.shownWidth <= 0 || g.shownHeight <= 0) return p;
      // For example, shownLeft 160, shownWidth 960 and x 640 give 480 * 1280 / 960 = 640.
      return {(p.x - g.shownLeft) * 1280 / g.shownWidth, (p.y - g.shownTop) * 720 / g.shownHeight};
    case 2:
      return {p.x - g.offsetX, p.y - g.offsetY};
    default:
      return p;
  }
}

platform::Point VirtualToClient(const DisplayGeometry& g, platform::Point p) {
  switch (g.mode) {
    case 1:
      return {g.shownWidth * p.x / 1280 + g.shownLeft, g.shownHeight * p.y / 720 + g.shownTop};
    case 2:
      return {p.x + g.offsetX, p.y + g.offsetY};
    default:
      return p;
  }
}

}  // namespace shiori

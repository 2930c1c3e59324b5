// The items of a screen: where each lies on the 1280 x 720 screen and where
// its pictures lie in the screen's chip sheet, one per state. Item numbers
// are indexes in a screen's table; kNoItem stands for none.
#pragma once

#include <cstdint>
#include <span>

#include "platform/geometry.h"

namespace shiori {

inline constexpr int kNoItem = 255;

struct ChipPosition {
  int32_t x = 0, y = 0;
};

struct ButtonRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
  ChipPosition normal, hover, pressed, disabled;
  // Zero for plain buttons; toggles and slider knobs keep their state here.
  int32_t state0 = 0, state1 = 0;

  // Both edges count as inside.
  bool Contains(platform::Point p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  platform::Point Centre() const { return {x + width / 2, y + height / 2}; }
};

// The pictures of an item, by the state it shows.
enum ItemState : int { kItemNormal, kItemHover, kItemPressed, kItemDisabled };

inline const ChipPosition& ChipOf(const ButtonRect& item, int state) {
  switch (state) {
    case kItemHover:
      return item.hover;
    case kItemPressed:
      return item.pressed;
    case kItemDisabled:
      return item.disabled;
    default:
      return item.normal;
  }
}

// The screens' text colour (COLORREF).
inline constexpr uint32_t kScreenTextWhite = 0xFFFFFF;

// The first item of `items[first..last]` (table order) under `p`, or kNoItem.
inline int HitTest(std::span<const ButtonRect> items, platform::Point p, int first = 0,
                   int last = -1) {
  if (last < 0) last = static_cast<int>(items.size()) - 1;
  for (int i = first; i <= last && i < static_cast<int>(items.size()); ++i)
    if (items[i].Contains(p)) return i;
  return kNoItem;
}

}  // namespace shiori

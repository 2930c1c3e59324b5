// The program's menu bar, drawn by the engine itself: the popups "システム"
// and "ヘルプ" in a bar that sits in the window's strip above the game in
// window mode and over the top of the picture in full screen. Positions are
// in pixels of the window's surface: x from its left edge, y from the top
// of the bar.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "app/shell/menu_model.h"
#include "gfx/anti_font.h"
#include "gfx/buffer.h"
#include "platform/geometry.h"

namespace shiori {

inline constexpr int kMenuBarHeight = 20;
inline constexpr int kMenuFontSize = 12;
inline constexpr int kMenuItemHeight = 22;

struct MenuBarItem {
  uint32_t id;
  const char* label;  // Shift-JIS
};
struct MenuBarPopup {
  const char* title;  // Shift-JIS
  std::array<MenuBarItem, 2> items;
};
inline constexpr int kMenuPopupCount = 2;
inline constexpr int kMenuItemsPerPopup = 2;
const std::array<MenuBarPopup, kMenuPopupCount>& MenuBarPopups();

struct MenuBarLayout {
  std::array<platform::Rect, kMenuPopupCount> titles;
  std::array<platform::Rect, kMenuPopupCount> popups;
  platform::Rect ItemRect(int popup, int item) const;
  // Rows of surface the bar and the tallest popup take.
  int Height() const;
};

// Where the titles and popups go for a font whose full cell is `cellWidth`.
MenuBarLayout LayOutMenuBar(int cellWidth);
// The same for the menu font of `faceName` as the renderer measures it (an
// estimate while it has no canvas); the renderer's font is put back after.
MenuBarLayout LayOutMenuBar(CAntiFont& font, std::string_view faceName);
// The title or the item (of popup `popup`) under a surface point, or -1.
int MenuTitleAt(const MenuBarLayout& layout, platform::Point at);
int MenuItemAt(const MenuBarLayout& layout, int popup, platform::Point at);

// What the bar shows now: the title under the pointer or chosen by key, the
// open popup and its highlighted item (-1 for none).
struct MenuBarState {
  int hotTitle = -1;
  int openPopup = -1;
  int hotItem = -1;
  bool operator==(const MenuBarState&) const = default;
};

// Draws the bar across `overlay` and the open popup below it; the rest of
// the overlay becomes transparent. The renderer's font is put back after.
void DrawMenuBar(CBuffer& overlay, const MenuBarLayout& layout, const MenuBarState& state,
                 const MenuModel& model, CAntiFont& font, std::string_view faceName);

}  // namespace shiori

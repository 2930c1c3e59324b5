/*
 * Lays out, hit-tests and paints the engine-drawn menu bar into a 32-bit overlay buffer.
 * LayOutMenuBar turns the fixed popup table and a font cell width into title and popup rectangles.
 * MenuTitleAt and MenuItemAt map surface points back to indices through that layout. DrawMenuBar
 * clears the overlay and paints the bar, the highlighted title and any open popup from the layout,
 * a MenuBarState and the MenuModel's enabled flags. The font-taking layout and the drawing switch
 * the renderer to the menu font only inside a MenuFontScope, so the game's font is back when they
 * return.
 */
#include "app/shell/menu_bar.h"

#include <algorithm>
#include <cstring>

#include "common/menu_ids.h"

namespace shiori {
namespace {

using platform::Point;
using platform::Rect;

// システム, タイトルに戻る, ゲームの終了, ヘルプ, バージョン情報 ..., オフィシャルＨＰへ
constexpr char kSystem[] =
    "\x83V\x83X\x83"
    "e\x83\x80";
constexpr char kBackToTitle[] =
    "\x83^\x83"
    "C\x83g\x83\x8B\x82\xC9\x96\xDF\x82\xE9";
constexpr char kExitGame[] = "\x83Q\x81[\x83\x80\x82\xCC\x8FI\x97\xB9";
constexpr char kHelp[] = "\x83w\x83\x8B\x83v";
constexpr char kAbout[] = "\x83o\x81[\x83W\x83\x87\x83\x93\x8F\xEE\x95\xF1 ...";
constexpr char kHomePage[] =
    "\x83I\x83t\x83"
    "B\x83V\x83\x83\x83\x8B\x82g\x82o\x82\xD6";

// Title text sits 7 pixels in from each side of its slot; item text starts 28 pixels into its row,
// and 40 pixels are kept after the widest label.
constexpr int kTitlePadding = 7;
constexpr int kItemTextLeft = 28;
constexpr int kItemRightSpace = 40;
constexpr int kPopupMinWidth = 160;
// Border thickness on every side of a popup: its first row starts 3 pixels below the popup's top.
constexpr int kPopupBorder = 3;

// Colours as R, G, B.
struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kBarFill{240, 240, 240};
constexpr Rgb kHotFill{229, 243, 255};
constexpr Rgb kHotEdge{204, 232, 255};
constexpr Rgb kOpenFill{204, 232, 255};
constexpr Rgb kOpenEdge{153, 209, 255};
constexpr Rgb kPopupFill{242, 242, 242};
constexpr Rgb kPopupEdge{204, 204, 204};
constexpr Rgb kItemHot{145, 201, 247};
constexpr uint32_t kTextColour = 0x000000;
constexpr uint32_t kGreyText = 0x6D6D6D;

// Adds one full cell for each two-byte code NextTextCode steps over and half a cell plus one for
// any other; the loop stops when it reports 0 bytes. With cellWidth 13, two two-byte codes and one
// single byte give 13 + 13 + 7 = 33.
int TextWidth(std::string_view text, int cellWidth) {
  int width = 0;
  uint32_t code = 0;
  for (size_t at = 0; int used = NextTextCode(text, at, code); at += used)
    width += used == 2 ? cellWidth : cellWidth / 2 + 1;
  return width;
}

// Counts codes, not bytes, with the same stepping; DrawString is given this count.
int CharCount(std::string_view text) {
  int count = 0;
  uint32_t code = 0;
  for (size_t at = 0; int used = NextTextCode(text, at, code); at += used) ++count;
  return count;
}

// Opaque pixels: the text drawn later blends over them.
void Fill(CBuffer& target, const Rect& r, Rgb c) {
  // Clipped to the buffer, so only the part of a rectangle inside it is painted. Bytes are written
  // in B, G, R, A order.
  const int left = std::max(r.left, 0), right = std::min(r.right, target.Width());
  const int top = std::max(r.top, 0), bottom = std::min(r.bottom, target.Height());
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      uint8_t* p = target.Row(y) + x * 4;
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
      p[3] = 255;
    }
}

// A one-pixel edge: the whole rectangle takes the edge colour, then its inside is overwritten with
// the fill.
void Frame(CBuffer& target, const Rect& r, Rgb edge, Rgb fill) {
  Fill(target, r, edge);
  Fill(target, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, fill);
}

// The text renderer may leave its own alpha in the glyph pixels; whatever
// was filled stays opaque.
void MakeOpaque(CBuffer& target, const Rect& r) {
  const int left = std::max(r.left, 0), right = std::min(r.right, target.Width());
  const int top = std::max(r.top, 0), bottom = std::min(r.bottom, target.Height());
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) target.Row(y)[x * 4 + 3] = 255;
}

// Selects the menu font for its lifetime and puts the renderer's font back
// after: the game's text is drawn with whatever font was selected last.
class MenuFontScope {
 public:
  // hadFont_ is set only when the renderer had already made a font; without one the destructor
  // restores nothing.
  MenuFontScope(CAntiFont& font, std::string_view faceName) : font_(font) {
    hadFont_ = font.fontsMade() > 0;
    // The renderer keeps the size times four in the description.
    previous_ = font.font();
    previous_.height = font.size();
    ScreenText screen;
    font.SetScreenFont(faceName, screen, kMenuFontSize);
  }
  ~MenuFontScope() {
    if (hadFont_) font_.SetFont(previous_);
  }
  MenuFontScope(const MenuFontScope&) = delete;
  MenuFontScope& operator=(const MenuFontScope&) = delete;

 private:
  CAntiFont& font_;
  bool hadFont_ = false;
  FontDescription previous_;
};

void Text(CAntiFont& font, CBuffer& target, std::string_view text, int x, int y, uint32_t colour) {
  font.DrawString(text, CharCount(text), x, y, colour, target);
}

}  // namespace

// Built once on first call; the order of popups and items here is the index order the layout, the
// hit tests and the drawing all use.
const std::array<MenuBarPopup, kMenuPopupCount>& MenuBarPopups() {
  static const std::array<MenuBarPopup, kMenuPopupCount> popups{{
      {kSystem, {{{kMenuBackToTitle, kBackToTitle}, {kMenuExit, kExitGame}}}},
      {kHelp, {{{kMenuAbout, kAbout}, {kMenuHomePage, kHomePage}}}},
  }};
  return popups;
}

// No bounds check on either index. With the popup's top at 20, item 1 spans 20 + 3 + 22 = 45 up to
// 67.
Rect MenuBarLayout::ItemRect(int popup, int item) const {
  const Rect& p = popups[popup];
  const int top = p.top + kPopupBorder + item * kMenuItemHeight;
  return {p.left + kPopupBorder, top, p.right - kPopupBorder, top + kMenuItemHeight};
}

// With two rows per popup this is 20 + 2 * 3 + 2 * 22 = 70, since each popup reaches below the
// bar.
int MenuBarLayout::Height() const {
  int height = kMenuBarHeight;
  for (const Rect& p : popups) height = std::max(height, p.bottom);
  return height;
}

// Titles are packed left to right from x 0; each popup opens below the bar at its title's left
// edge. A title of four two-byte codes at cellWidth 13 is 52 + 14 = 66 wide, and a popup whose
// widest label is 80 pixels gets max(160, 28 + 80 + 40) = 160.
MenuBarLayout LayOutMenuBar(int cellWidth) {
  MenuBarLayout layout;
  int x = 0;
  for (int i = 0; i < kMenuPopupCount; ++i) {
    const MenuBarPopup& popup = MenuBarPopups()[i];
    const int width = TextWidth(popup.title, cellWidth) + 2 * kTitlePadding;
    layout.titles[i] = {x, 0, x + width, kMenuBarHeight};
    int widest = 0;
    for (const MenuBarItem& item : popup.items)
      widest = std::max(widest, TextWidth(item.label, cellWidth));
    const int popupWidth = std::max(kPopupMinWidth, kItemTextLeft + widest + kItemRightSpace);
    layout.popups[i] = {x, kMenuBarHeight, x + popupWidth,
                        kMenuBarHeight + 2 * kPopupBorder + kMenuItemsPerPopup * kMenuItemHeight};
    x += width;
  }
  return layout;
}

MenuBarLayout LayOutMenuBar(CAntiFont& font, std::string_view faceName) {
  // Without an initialised renderer the cell is guessed as the font size plus one, 13 pixels.
  if (!font.Initialised()) return LayOutMenuBar(kMenuFontSize + 1);
  // The scope must be alive while cellWidth is read, so that the menu font is the one measured.
  MenuFontScope scope(font, faceName);
  return LayOutMenuBar(font.cellWidth());
}

// Rectangles are half-open: a point on a title's right edge belongs to the next title.
int MenuTitleAt(const MenuBarLayout& layout, Point at) {
  for (int i = 0; i < kMenuPopupCount; ++i) {
    const Rect& r = layout.titles[i];
    if (at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom) return i;
  }
  return -1;
}

int MenuItemAt(const MenuBarLayout& layout, int popup, Point at) {
  if (popup < 0 || popup >= kMenuPopupCount) return -1;
  for (int i = 0; i < kMenuItemsPerPopup; ++i) {
    const Rect r = layout.ItemRect(popup, i);
    if (at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom) return i;
  }
  return -1;
}

void DrawMenuBar(CBuffer& overlay, const MenuBarLayout& layout, const MenuBarState& state,
                 const MenuModel& model, CAntiFont& font, std::string_view faceName) {
  // Every byte, alpha included, is zeroed first, so each pixel outside the bar and an open popup
  // ends up transparent.
  for (int y = 0; y < overlay.Height(); ++y)
    std::memset(overlay.Row(y), 0, static_cast<size_t>(overlay.Width()) * 4);
  const Rect bar{0, 0, overlay.Width(), kMenuBarHeight};
  Fill(overlay, bar, kBarFill);
  // Without a font the bar stays an empty filled strip with no titles.
  if (!font.Initialised()) return;

  MenuFontScope scope(font, faceName);
  // (20 - 12) / 2 = 4 pixels below the top of the bar.
  const int textTop = (kMenuBarHeight - kMenuFontSize) / 2;

  for (int i = 0; i < kMenuPopupCount; ++i) {
    const Rect& title = layout.titles[i];
    // The open popup's title is framed in the open colours even when it is also the hot title.
    if (i == state.openPopup)
      Frame(overlay, title, kOpenEdge, kOpenFill);
    else if (i == state.hotTitle)
      Frame(overlay, title, kHotEdge, kHotFill);
    Text(font, overlay, MenuBarPopups()[i].title, title.left + kTitlePadding, textTop, kTextColour);
  }
  // Run after the titles are drawn, so glyph pixels inside the bar end up opaque.
  MakeOpaque(overlay, bar);

  if (state.openPopup >= 0 && state.openPopup < kMenuPopupCount) {
    const Rect& popup = layout.popups[state.openPopup];
    Frame(overlay, popup, kPopupEdge, kPopupFill);
    for (int i = 0; i < kMenuItemsPerPopup; ++i) {
      const MenuBarItem& item = MenuBarPopups()[state.openPopup].items[i];
      const Rect row = layout.ItemRect(state.openPopup, i);
      // The highlight goes down before the label so the text blends over it; a disabled item is
      // still drawn, only in grey.
      if (i == state.hotItem) Fill(overlay, row, kItemHot);
      const uint32_t colour = model.Enabled(item.id) ? kTextColour : kGreyText;
      Text(font, overlay, item.label, row.left + kItemTextLeft,
           row.top + (kMenuItemHeight - kMenuFontSize) / 2, colour);
    }
    MakeOpaque(overlay, popup);
  }
}

}  // namespace shiori

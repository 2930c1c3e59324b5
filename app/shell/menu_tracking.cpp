// The menu bar on the screen and the menu's own loop. In window mode the bar
// sits in the window's strip; in full screen it comes over the top of the
// picture while the pointer is at the top edge. A click on a title or a
// released Alt key runs the menu loop: the game stands still (as it does
// while any menu is open) until an item is chosen or the menu is left, and
// the chosen item arrives as WM_COMMAND.
#include <array>

#include "app/app_base.h"
#include "app/shell/display_mode.h"
#include "app/shell/shell_service_impl.h"
#include "app/text_renderer.h"
#include "app/trace.h"
#include "app/window.h"
#include "platform/messages.h"
#include "platform/scan_codes.h"
#include "save/system_settings.h"

namespace shiori {
namespace {

using platform::Point;

// Indices into the array ReadKeys returns; the order here must match the order of its initialiser.
enum MenuKey { kKeyEscape, kKeyReturn, kKeyAlt, kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyCount };

// A snapshot of the keys the menu loop reacts to; Return also counts the keypad Enter and Alt
// either side. The loop compares two snapshots to find presses and releases.
std::array<bool, kKeyCount> ReadKeys(platform::IInputDevices& input) {
  return {input.IsKeyDown(scan::kEscape),
          input.IsKeyDown(scan::kReturn) || input.IsKeyDown(scan::kPadEnter),
          input.IsKeyDown(scan::kLeftAlt) || input.IsKeyDown(scan::kRightAlt),
          input.IsKeyDown(scan::kUp),
          input.IsKeyDown(scan::kDown),
          input.IsKeyDown(scan::kLeft),
          input.IsKeyDown(scan::kRight)};
}

bool Inside(const platform::Rect& r, Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

// Adds the strip's height so that in window mode the bar's rows are y 0 to 19; in full screen the
// strip is 0 and the point is unchanged.
Point ShellServiceImpl::MenuPointer() const {
  Point p = needs_.app.platform.input->PointerPosition();
  p.y += needs_.app.platform.window->MenuStrip();
  return p;
}

// The flag is set before RedrawMenuBar, which draws nothing while the bar is detached. Only window
// mode reserves a strip; in full screen the bar is just an overlay over the picture.
void ShellServiceImpl::AttachMenuBar(bool attach) {
  platform::IWindow& os = *needs_.app.platform.window;
  menuBar_.attached = attach;
  const bool windowMode = !IsFullScreenMode(needs_.presenter.displayMode);
  os.SetMenuStrip(attach && windowMode ? kMenuBarHeight : 0);
  if (!attach) {
    os.SetOverlay(nullptr, 0, 0, 0);
    return;
  }
  RedrawMenuBar();
}

// The layout is rebuilt on every redraw from the current font, and the buffer is made again only
// when the client width or the layout's height changes. If making it fails, the overlay is not
// updated.
void ShellServiceImpl::RedrawMenuBar() {
  if (!menuBar_.attached) return;
  platform::IWindow& os = *needs_.app.platform.window;
  CAntiFont& font = needs_.textRenderer.Font();
  menuBar_.layout = LayOutMenuBar(font, needs_.settings.fontName);
  const int width = os.ClientRect().Width();
  const int height = menuBar_.layout.Height();
  if (width <= 0) return;
  if (menuBar_.picture.Width() != width || menuBar_.picture.Height() != height) {
    Release(menuBar_.picture);
    if (Create(menuBar_.picture, BufferStorage::kHeap, width, height, &MmxSwitch) != kBufferOk)
      return;
  }
  DrawMenuBar(menuBar_.picture, menuBar_.layout, menuBar_.state, menu_, font,
              needs_.settings.fontName);
  // Without a popup only the bar's rows are shown.
  const int shown = menuBar_.state.openPopup >= 0 ? height : kMenuBarHeight;
  os.SetOverlay(menuBar_.picture.pixels, menuBar_.picture.pitch, width, shown);
}

// The button edge is recorded before the active-window check, so a press made while inactive is
// not taken later as a new press.
void ShellServiceImpl::UpdateMenuBar() {
  if (menuBar_.tracking || !needs_.window || needs_.app.state == APP_CLOSING ||
      needs_.app.state == APP_DESTROYED)
    return;
  platform::IWindow& os = *needs_.app.platform.window;
  const bool button = needs_.app.platform.input->IsButtonDown(platform::kLeftButton);
  const bool pressed = button && !menuBar_.buttonWasDown;
  menuBar_.buttonWasDown = button;
  if (!os.IsActive()) return;
  const Point p = MenuPointer();
  if (IsFullScreenMode(needs_.presenter.displayMode)) {
    // Up while the pointer is at the very top; kept while it is over the bar.
    const int reach = menuBar_.attached ? kMenuBarHeight : kMenuBarHeight / 2;
    const bool near = p.y >= 0 && p.y < reach && p.x >= 0 && p.x < os.ClientRect().Width();
    if (near != menuBar_.attached) AttachMenuBar(near);
  }
  // Only a fresh press on a title starts the menu; a held button does not.
  if (pressed && menuBar_.attached && p.y >= 0 && p.y < kMenuBarHeight &&
      MenuTitleAt(menuBar_.layout, p) >= 0)
    TrackMenu(p, false);
}

void ShellServiceImpl::TrackMenuByKeyboard() {
  if (!menuBar_.tracking) TrackMenu(MenuPointer(), true);
}

// The pending flag is chosen before the key filter, but any key other than Escape or Alt returns
// false before it is touched. While the loop runs each release is the menu's; afterwards exactly
// one release per flag set is taken.
bool ShellServiceImpl::ConsumeMenuKeyUp(uint32_t virtualKey) {
  // A key the menu acted on sends its release afterwards: it is the menu's.
  bool& pending =
      virtualKey == platform::kVkEscape ? menuBar_.escapeUpPending : menuBar_.altUpPending;
  if (virtualKey != platform::kVkEscape && virtualKey != platform::kVkMenu) return false;
  if (menuBar_.tracking) {
    pending = false;
    return true;
  }
  if (!pending) return false;
  pending = false;
  return true;
}

// tracking is set first so that a nested call, including one from the pump inside the loop,
// returns at once. A keyboard start marks title 0 with no popup open; a click opens the popup
// under the pointer with no item marked.
void ShellServiceImpl::TrackMenu(Point start, bool byKeyboard) {
  if (menuBar_.tracking || !needs_.window) return;
  menuBar_.tracking = true;
  platform::IWindow& os = *needs_.app.platform.window;
  platform::IInputDevices& input = *needs_.app.platform.input;
  if (!menuBar_.attached) AttachMenuBar(true);
  MenuBarState& st = menuBar_.state;
  const MenuBarLayout& layout = menuBar_.layout;
  st = {};
  if (byKeyboard) {
    st.hotTitle = 0;
  } else {
    st.openPopup = st.hotTitle = MenuTitleAt(layout, start);
  }
  RedrawMenuBar();
  needs_.trace.Add("menu", byKeyboard ? std::string("open by keyboard")
                                      : std::string("open ").append(std::to_string(st.openPopup)));

  // Baselines taken now so that a key or button already down when the loop starts, such as the
  // click that opened it, is not seen as a new press.
  std::array<bool, kKeyCount> keysBefore = ReadKeys(input);
  bool buttonBefore = input.IsButtonDown(platform::kLeftButton);
  Point pointerBefore = start;
  uint32_t chosen = 0;
  bool done = false;
  auto itemId = [&](int popup, int item) { return MenuBarPopups()[popup].items[item].id; };
  // A popup opened by the keyboard marks its first item; one opened by the pointer marks none.
  auto openPopup = [&](int popup) {
    st.openPopup = st.hotTitle = popup;
    st.hotItem = byKeyboard ? 0 : -1;
  };

  // The loop also ends when the pump reports quitting, the window is gone or loses focus, or the
  // program is closing, with nothing chosen.
  while (!done) {
    if (!needs_.host.PumpWhileMenuOpen() || !os.Exists() || !os.IsActive() ||
        needs_.app.state == APP_CLOSING)
      break;
    const MenuBarState before = st;
    const Point p = MenuPointer();
    const bool button = input.IsButtonDown(platform::kLeftButton);
    const std::array<bool, kKeyCount> keys = ReadKeys(input);
    auto pressed = [&](MenuKey k) { return keys[k] && !keysBefore[k]; };
    auto released = [&](MenuKey k) { return !keys[k] && keysBefore[k]; };
    const int title = MenuTitleAt(layout, p);

    // Pointer moves only. Hovering another title switches the open popup only when one is already
    // open. The marked item drops to -1 only once the pointer leaves the popup, so its border
    // keeps the last mark.
    if (p.x != pointerBefore.x || p.y != pointerBefore.y) {
      if (title >= 0) {
        st.hotTitle = title;
        if (st.openPopup >= 0 && st.openPopup != title) openPopup(title);
      }
      if (st.openPopup >= 0) {
        const int item = MenuItemAt(layout, st.openPopup, p);
        if (item >= 0 || !Inside(layout.popups[st.openPopup], p)) st.hotItem = item;
      }
    }
    // A click on the open title closes its popup and one on another title opens that one; a click
    // inside the open popup does nothing until the button is released.
    if (button && !buttonBefore) {
      if (title >= 0) {
        if (st.openPopup == title) {
          st.openPopup = -1;
          st.hotItem = -1;
        } else {
          openPopup(title);
        }
      } else if (st.openPopup < 0 || !Inside(layout.popups[st.openPopup], p)) {
        done = true;  // a click anywhere else leaves the menu
      }
    }
    // A release over a disabled item is ignored and the loop carries on.
    if (!button && buttonBefore && st.openPopup >= 0) {
      const int item = MenuItemAt(layout, st.openPopup, p);
      if (item >= 0 && menu_.Enabled(itemId(st.openPopup, item))) {
        chosen = itemId(st.openPopup, item);
        done = true;
      }
    }

    if (pressed(kKeyEscape)) menuBar_.escapeUpPending = true;
    // In a keyboard session Escape first closes an open popup and returns to the bar; otherwise it
    // leaves the menu.
    if (released(kKeyEscape)) {
      if (st.openPopup >= 0 && byKeyboard) {
        st.openPopup = -1;
        st.hotItem = -1;
      } else {
        done = true;
      }
    }
    if (pressed(kKeyAlt)) menuBar_.altUpPending = true;
    if (released(kKeyAlt)) done = true;
    const int count = kMenuPopupCount;
    if (pressed(kKeyLeft) || pressed(kKeyRight)) {
      // count - 1 steps back by one modulo the count: with two popups, Left from title 0 gives (0
      // + 1) % 2 = 1. Switching an open popup this way marks its first item even in a pointer
      // session.
      const int step = pressed(kKeyLeft) ? count - 1 : 1;
      const int next = ((st.hotTitle < 0 ? 0 : st.hotTitle) + step) % count;
      if (st.openPopup >= 0) {
        openPopup(next);
        st.hotItem = 0;
      } else {
        st.hotTitle = next;
      }
    }
    if (pressed(kKeyDown) || pressed(kKeyUp)) {
      if (st.openPopup < 0) {
        openPopup(st.hotTitle < 0 ? 0 : st.hotTitle);
        st.hotItem = 0;
      } else {
        // Up adds kMenuItemsPerPopup - 1, so with two items it goes from item 0 to 1, wrapping
        // like Left.
        const int step = pressed(kKeyUp) ? kMenuItemsPerPopup - 1 : 1;
        st.hotItem = st.hotItem < 0 ? 0 : (st.hotItem + step) % kMenuItemsPerPopup;
      }
    }
    if (pressed(kKeyReturn)) {
      if (st.openPopup < 0) {
        openPopup(st.hotTitle < 0 ? 0 : st.hotTitle);
        st.hotItem = 0;
      } else if (st.hotItem >= 0 && menu_.Enabled(itemId(st.openPopup, st.hotItem))) {
        chosen = itemId(st.openPopup, st.hotItem);
        done = true;
      }
    }
    // Only a changed state is redrawn, so an idle loop does not repaint the overlay on every pass.
    if (!(st == before)) RedrawMenuBar();
    keysBefore = keys;
    buttonBefore = button;
    pointerBefore = p;
  }

  // buttonWasDown takes the button's current state so that a button still held after the loop is
  // not a fresh press for UpdateMenuBar.
  st = {};
  menuBar_.tracking = false;
  menuBar_.buttonWasDown = input.IsButtonDown(platform::kLeftButton);
  if (os.Exists()) {
    RedrawMenuBar();
    // In full screen the bar stays only while the pointer is on it.
    if (IsFullScreenMode(needs_.presenter.displayMode)) UpdateMenuBar();
    // The click or key that ended the menu is not game input.
    os.PostMessage(platform::kWmExitMenuLoop, 0, 0);
    // The exit-menu-loop message is posted before the command, so it is handled first. chosen
    // stays 0 when the menu is left without a choice.
    if (chosen) os.PostMessage(platform::kWmCommand, chosen, 0);
  }
  needs_.trace.Add(
      "menu", chosen ? std::string("chose ").append(std::to_string(chosen)) : std::string("left"));
}

}  // namespace shiori

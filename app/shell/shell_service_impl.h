// The shell service's inside: the menu's items, the bar on the screen and
// the guards against re-entry of the exit question, the menu commands and
// the way out of full screen. Only app/shell/ and the service's tests
// include this header.
#pragma once

#include <string>

#include "app/shell/menu_bar.h"
#include "app/shell/menu_model.h"
#include "app/shell/shell_service.h"
#include "gfx/buffer.h"
#include "platform/display.h"
#include "platform/geometry.h"

namespace shiori {

class ShellServiceImpl final : public ShellService {
 public:
  explicit ShellServiceImpl(const ShellServiceNeeds& needs);
  ~ShellServiceImpl() override;
  ShellServiceImpl(const ShellServiceImpl&) = delete;
  ShellServiceImpl& operator=(const ShellServiceImpl&) = delete;

  // ShellService
  intptr_t OnMessage(uint32_t message, uintptr_t wParam) override;
  void SetHomePage(std::string sjisAddress) override { homePageAddress_ = std::move(sjisAddress); }
  void LoadMenu() override;
  void SetMenuItemEnabled(uint32_t id, bool enabled) override;
  void SetMenuItemChecked(uint32_t id, bool checked) override { menu_.Check(id, checked); }
  bool MenuItemEnabled(uint32_t id) const override { return menu_.Enabled(id); }
  void OnMenuCommand(uint32_t id) override;
  void UpdateMenuBar() override;
  void TrackMenuByKeyboard() override;
  bool ConsumeMenuKeyUp(uint32_t virtualKey) override;
  bool MenuBarAttached() const override { return menuBar_.attached; }
  bool MenuOpen() const override { return menuBar_.tracking; }
  int CurrentDisplayMode() const override;
  void SetDisplayMode(int mode) override;
  void EnterSavedDisplayMode() override;
  void RestoreDesktop() override;
  void RepaintWindow() override;

  // What the bar shows now (the tests).
  const MenuBarState& MenuBarNow() const { return menuBar_.state; }

 private:
  // The menu bar on the screen (menu_tracking.cpp).
  struct MenuBarView {
    bool attached = false;
    bool tracking = false;
    bool buttonWasDown = false;
    // A key the menu loop took whose release is still to come.
    bool escapeUpPending = false;
    bool altUpPending = false;
    MenuBarState state;
    MenuBarLayout layout;
    CBuffer picture;
  };

  // Puts the bar on (the window's strip in window mode, over the picture in
  // full screen) or takes it off.
  void AttachMenuBar(bool attach);
  void RedrawMenuBar();
  // The menu loop, opened by a click at `start` (surface coordinates) or by
  // the keyboard; a chosen item is posted as WM_COMMAND.
  void TrackMenu(platform::Point start, bool byKeyboard);
  // The pointer over the window's surface (the strip's top is 0).
  platform::Point MenuPointer() const;

  // Menu commands (menu_commands.cpp) and exit confirmation.
  void ShowAboutBox();
  void ReturnToTitleFromMenu();
  void OpenHomePage();
  intptr_t ConfirmExit();

  // Display modes (display_mode.cpp). The window manager's maximise is the
  // scaled full screen; Alt+Enter and F11 toggle it, Escape leaves it.
  void MaximiseRequest();
  void ToggleFullScreen();
  void LeaveFullScreen();
  // The screen the window covers in a mode: the changed resolution in mode
  // 2, the desktop's otherwise.
  platform::DisplayMode ScreenFor(int mode) const;
  // The display mode full-screen mode 2 asks for: 1280 x 720 when the
  // display offers it, else the smallest usable mode, else the desktop's own.
  platform::DisplayMode CentredModeResolution() const;
  // Places the window for the current mode and sets the mouse area: in
  // window mode a 1280 x 720 client area with its menu bar, centred on the
  // desktop.
  void PlaceWindowForMode();
  // Applies the style change (bits cleared, then set) and places the window
  // for the current mode; 0 when the style was already so.
  int ChangeStyle(uint32_t clearBits, uint32_t setBits);
  void TraceMode(const platform::DisplayMode& screen);

  ShellServiceNeeds needs_;
  MenuModel menu_;
  // From the setup file's [Shiori] HomePage; empty when none.
  std::string homePageAddress_;
  MenuBarView menuBar_;
  bool confirmingExit_ = false;
  bool runningMenuCommand_ = false;
  bool leavingFullScreen_ = false;
};

}  // namespace shiori

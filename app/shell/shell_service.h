// The shell service: the window's place and style in the three display
// modes, the program's menu bar with its own loop, the menu's commands and
// the exit confirmation. The engine core owns it; the rest of the engine
// reaches the window's modes and the menu only through this interface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace shiori {

class CAppBase;
class CWindow;
class Presenter;
class ScreensService;
class TextRenderer;
class TraceLog;
struct SystemSettings;

// What the shell asks of the engine core: the frames of its modal loop and
// the work behind two menu items.
class IShellHost {
 public:
  virtual ~IShellHost() = default;
  // One pass of the engine's message pump; 0 once the program is quitting.
  virtual int PumpWhileMenuOpen() = 0;
  // The confirmed return to the title: the script starts over from it.
  virtual void ReturnToTitle() = 0;
  virtual void ToggleContentVariant() = 0;
};

class ShellService {
 public:
  virtual ~ShellService() = default;

  // The window's messages the shell answers: close, the keys of full screen
  // and of the menu, the menu's commands and the window manager's maximise.
  // Returns the message's result.
  virtual intptr_t OnMessage(uint32_t message, uintptr_t wParam) = 0;

  // ---- The menu.
  // The home page item's address (Shift-JIS; empty: the item is greyed).
  virtual void SetHomePage(std::string sjisAddress) = 0;
  // The items' state at start-up.
  virtual void LoadMenu() = 0;
  // A game without a title script keeps "back to the title" greyed.
  virtual void SetMenuItemEnabled(uint32_t id, bool enabled) = 0;
  virtual void SetMenuItemChecked(uint32_t id, bool checked) = 0;
  virtual bool MenuItemEnabled(uint32_t id) const = 0;
  // Runs a menu item as if chosen.
  virtual void OnMenuCommand(uint32_t id) = 0;
  // Every pump pass: the bar follows the pointer in full screen, and a click
  // on a title runs the menu.
  virtual void UpdateMenuBar() = 0;
  // Alt released: the menu loop for the keyboard.
  virtual void TrackMenuByKeyboard() = 0;
  // True when the release of Escape or Alt belongs to the menu loop.
  virtual bool ConsumeMenuKeyUp(uint32_t virtualKey) = 0;
  // The bar is on the screen; the menu loop runs.
  virtual bool MenuBarAttached() const = 0;
  virtual bool MenuOpen() const = 0;

  // ---- The display modes.
  virtual int CurrentDisplayMode() const = 0;
  // Changes the display mode; nothing happens when it is already current.
  // Between the two full-screen modes the window mode comes in between.
  virtual void SetDisplayMode(int mode) = 0;
  // At start-up: the window centred with its menu bar, then the saved
  // full-screen mode if any.
  virtual void EnterSavedDisplayMode() = 0;
  // Whatever ended the run, the desktop gets its own resolution back.
  virtual void RestoreDesktop() = 0;
  // Shows the whole virtual screen again, with black around it in full
  // screen.
  virtual void RepaintWindow() = 0;
};

// What the shell is built on. The flags, settings and values are the
// engine's live ones: a change shows at the next use.
struct ShellServiceNeeds {
  // The platform's devices, the window and key manager objects, the dialog
  // flag and the application's state.
  CAppBase& app;
  IShellHost& host;
  // The game's own confirmation screen (the shell asks with a message box
  // when it cannot be shown), and the save screen, whose comment box follows
  // a display-mode switch.
  ScreensService& screens;
  // The text renderer the menu is drawn with.
  TextRenderer& textRenderer;
  Presenter& presenter;
  // The menu font's name is read; the display mode is kept in them.
  SystemSettings& settings;
  TraceLog& trace;
  // The engine's window (null before start-up has made it).
  CWindow* const& window;
  const bool& titleScriptFound;
  // The game's name (Shift-JIS) for the about box, and the desktop's size
  // found at start-up.
  const std::string& gameTitle;
  const int& desktopWidth;
  const int& desktopHeight;
};

std::unique_ptr<ShellService> MakeShellService(const ShellServiceNeeds& needs);

}  // namespace shiori

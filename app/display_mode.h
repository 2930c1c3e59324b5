// Switching between the window and the two full-screen modes: the window's
// style and place, the mouse area, the menu bar, the presenter.
#pragma once

#include <cstdint>

#include "platform/display.h"

namespace shiori {

class CAppBase;
class CVomBase;

// Style bits of the window mode, and the one bit full screen keeps.
inline constexpr uint32_t kWindowModeStyleBits = 0x80CB0000;
inline constexpr uint32_t kFullScreenStyleBits = 0x80000000;

// Changes the display mode; nothing happens when it is already current.
// Between the two full-screen modes the window mode comes in between.
void SetDisplayMode(CAppBase& app, int mode);
int CurrentDisplayMode(const CAppBase& app);
bool IsFullScreenMode(int mode);
// Applies the style change (bits cleared, then set) and places the window
// for the current mode; 0 when the style was already so.
int ChangeStyle(CAppBase& app, uint32_t clearBits, uint32_t setBits);
// Places the window for the current mode and sets the mouse area: in window
// mode a 1280 x 720 client area with its menu bar, centred on the desktop.
void PlaceWindowForMode(CAppBase& app);
// The display mode full-screen mode 2 asks for: 1280 x 720 when the display
// offers it, else the smallest usable mode, else the desktop's own.
platform::DisplayMode CentredModeResolution(const CAppBase& app);
// Shows the whole virtual screen again, with black around it in full screen.
void RepaintWindow(CVomBase& vom);
// Alt released: the menu bar comes up for the keyboard.
void AttachMenuBarForAlt(CAppBase& app);

}  // namespace shiori

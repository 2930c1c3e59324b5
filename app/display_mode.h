// Switching between the window and the two full-screen modes, the menu bar
// and the program's menu commands.
#pragma once

namespace shiori {

class CAppBase;


// Changes the display mode; nothing happens when it is already current.
void SetDisplayMode(CAppBase& app, int mode);
int CurrentDisplayMode(const CAppBase& app);
bool IsFullScreenMode(int mode);
// Attaches the detached menu bar in full screen (Alt released).
void AttachMenuBarForAlt(CAppBase& app);

}  // namespace shiori

// The main loop around the frame body.
#pragma once

#include <string>

namespace shiori {

class CAppBase;
class CVomBase;

// Runs the brand logo, then frames until the program quits, then the engine
// teardown.
void MainLoop(CVomBase& vom);
// The confirmed end of the program: the window goes, WM_DESTROY ends the loop.
void CloseWithoutConfirmation(CAppBase& app);
// Writes the display screen as PNG; false (with a message on stderr) on failure.
bool WriteScreenshot(CVomBase& vom, const std::string& path);

}  // namespace shiori

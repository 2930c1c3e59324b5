// The shell's error box: the window (when there is one) comes to the front
// and owns a warning box captioned "VOM".
#pragma once

namespace shiori {

class CAppBase;

void ShowShellError(CAppBase& app, const char* sjisText);

}  // namespace shiori

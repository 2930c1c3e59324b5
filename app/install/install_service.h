// The install service: where the game is installed and whether this machine
// can show it. It reads the setup file beside the game (or on a disc) and the
// registered paths, finds the voice archive, and measures the desktop at
// start-up. The engine core owns it; the rest of the engine reads these
// values only through this interface.
#pragma once

#include <memory>
#include <string>

namespace shiori {

class CAppBase;
class CWindow;
class PathHolder;

// What the display checks found at start-up.
struct StartupValues {
  // The program's folder, without its trailing separator.
  std::string exeFolder;
  int screenWidth = 0;
  int screenHeight = 0;
  int outerWidth = 0;
  int outerHeight = 0;
  int menuHeight = 0;
  std::string title;  // Shift-JIS
};

class InstallService {
 public:
  virtual ~InstallService() = default;

  // ---- The start-up steps, in the order the engine runs them.
  // The system check: this platform is always of the NT family.
  virtual void CheckOs() = 0;
  // The setup file and the registered paths; a missing file or key shows its
  // message and the game runs from its own folder. 1 (start-up goes on).
  virtual int ReadSetup() = 0;
  // Where the voices are read from: beside the installed game, or on a disc.
  virtual void LocateVoiceArchive() = 0;
  // Measures the desktop and the window; false after its message when the
  // desktop has too few colours to play on.
  virtual bool CheckDisplay() = 0;

  // ---- What the steps found.
  // The program's path, whose folder is the game folder.
  virtual const PathHolder& ExePath() const = 0;
  // The installed program's path (the registered folder and name when there
  // are any).
  virtual const PathHolder& InstallPath() const = 0;
  // The registered program name (Shift-JIS).
  virtual const std::string& RegisteredExe() const = 0;
  virtual const std::string& SetupFilePath() const = 0;
  // Empty when the voices stay on a disc that is not in a drive.
  virtual const std::string& VoiceArchivePath() const = 0;
  // 1: the game was installed whole; 0: the voices stay on the disc.
  virtual int InstallType() const = 0;
  virtual bool OsNt() const = 0;
  // The menu's home page address from the setup file (Shift-JIS; empty when
  // it has none).
  virtual const std::string& HomePage() const = 0;
  // The setup file's [Shiori] WordWrap=1: lines of single-byte text break at
  // spaces (a translated game's choice; off, the original's layout).
  virtual bool WordWrap() const = 0;
  // Filled by CheckDisplay; the values live as long as the service.
  virtual const StartupValues& Startup() const = 0;
};

// What the install service is built on.
struct InstallNeeds {
  // The command line (game folder, program name, title), the platform's
  // disc drives, user store, display and message box, and the display device.
  CAppBase& app;
  // The engine's window, which owns the display check's message (null before
  // start-up has made it).
  CWindow* const& window;
};

std::unique_ptr<InstallService> MakeInstallService(const InstallNeeds& needs);

}  // namespace shiori

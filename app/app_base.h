// CAppBase: the application object. It lives for the whole process, holds the
// shell's global objects and the clock choice, and is the first window hook.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/win_hook.h"

namespace shiori {

class CWindow;
class CDisplayDevice;
class CKeyManager;
class CVomBase;
class CDrawRect;
struct LipSyncBuffer;

enum AppState : int {
  APP_NONE = 0,
  APP_ACTIVE = 1,
  APP_INACTIVE = 2,
  APP_CLOSING = 3,
  APP_DESTROYED = 4,
};

// What the command line chose for this run.
struct RunOptions {
  std::string gameDir;
  std::string saveDir;
  // Frame-loop iterations before an orderly close; 0 runs until the player quits.
  uint64_t frameLimit = 0;
  std::string screenshotPath;
  // Pictures of the screen taken after the frame of that number (from 1),
  // for checking chosen moments of one scripted run.
  std::vector<std::pair<uint64_t, std::string>> screenshotsAt;
  bool trace = false;
  // Headless introspection: the per-line script trace with the frame loop's
  // trace lines and counters, and the script variables at exit.
  std::string traceFile;
  std::string dumpVarsFile;
  // The program's file name; the registered paths name it.
  std::string exeName = "shiori";
  // The window title (Shift-JIS): the game's name.
  std::string title = "Shiori";
};

class CAppBase : public platform::IWinHook {
 public:
  CAppBase(platform::Platform& platform, RunOptions options);
  ~CAppBase() override;
  CAppBase(const CAppBase&) = delete;
  CAppBase& operator=(const CAppBase&) = delete;

  intptr_t OnMessage(platform::IWindow* window, uint32_t message, uintptr_t wParam,
                     intptr_t lParam) override;

  // The program's clock: the coarse tick when the timer cannot do better
  // than 10 ms, else the fine multimedia time.
  uint32_t Now() const;

  platform::Platform& platform;
  RunOptions options;

  CWindow* window = nullptr;
  CDisplayDevice* displayDevice = nullptr;
  CKeyManager* keyManager = nullptr;
  CVomBase* vom = nullptr;
  LipSyncBuffer* lipSync = nullptr;
  CDrawRect* drawRect = nullptr;
  // The scaled full-screen presenter exists only in that display mode.
  void* scaledPresenter = nullptr;

  int coarseTimer = 0;
  uint32_t timerMinPeriod = 0;
  uint32_t timerMaxPeriod = 0;
  int state = APP_NONE;
  // The processor check's answer, 0 until it has run.
  int processorLevel = 0;
  // Both 1 when the processor has the vector extensions the pixel code uses.
  int processorFlags[2] = {0, 0};
  // The single-instance lock is taken (released in the final teardown).
  bool instanceLockHeld = false;

  int appActive = 0;
  int minimisedFromFullScreen = 0;
  int modeToRestore = 0;
  int dialogOpen = 0;
  // End of the last run of the application object's own pump (menu loop).
  uint32_t lastPumpTime = 0;
  // The first background erase of the process is left to the default handler.
  bool backgroundErased = false;

 private:
  void OnActivate(uintptr_t wParam);
  void OnActivateApp(uintptr_t wParam);
};

}  // namespace shiori

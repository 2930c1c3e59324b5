#include "app/startup.h"

#include <cstdlib>  // defines __GLIBC__ where it is the C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/app_base.h"
#include "app/frame_loop.h"
#include "app/shell_error.h"
#include "app/shell_messages.h"
#include "app/single_instance.h"
#include "app/vom_base.h"
#include "app/window.h"
#include "audio/lip_sync.h"
#include "gfx/display_device.h"
#include "gfx/draw_rect.h"
#include "input/key_manager.h"
#include "platform/cpu.h"
#include "platform/messages.h"

namespace shiori {

using namespace platform;

namespace {

// The processor check is made once per application object.
int ProcessorLevel(CAppBase& app) {
  if (app.platform.ShouldFail("startup.cpuid")) return 0;
  if (app.processorLevel == 0) {
    app.platform.clock->Sleep(10);
    app.processorLevel = ProbeProcessor();
  }
  return app.processorLevel;
}

WindowCreateRecord StartupWindowRecord(const CAppBase& app) {
  WindowCreateRecord record;
  record.height = 720;
  record.width = 1280;
  record.x = 0;
  record.y = 0;
  record.style = kStartupStyle;
  record.title = app.options.title;
  record.className = "VOM";
  record.exStyle = kWsExTopmost;
  return record;
}

// `point` names the step for fault injection in tests.
template <typename T, typename... Args>
T* Construct(CAppBase& app, const char* point, Args&&... args) {
  if (app.platform.ShouldFail(point)) return nullptr;
  return new T(std::forward<Args>(args)...);
}

}  // namespace

int Startup(CAppBase& app) {
#if defined(__GLIBC__)
  // Big blocks (a picture file read whole, a decoded sheet) are mappings of
  // their own and go back to the system when freed. Left to itself the C
  // library raises that threshold after the first such block, and keeps the
  // later ones of every screen launch in its heap.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  // 1. One copy at a time; a second one ends silently.
  if (!AcquireSingleInstance(app)) return 0;

  // 2. The clock: the fine timer when it can do better than 10 ms.
  app.timerMinPeriod = app.platform.clock->MinTimerPeriod();
  app.timerMaxPeriod = app.platform.clock->MaxTimerPeriod();
  if (app.timerMinPeriod < 10) {
    app.platform.clock->BeginPeriod(app.timerMinPeriod);
    app.coarseTimer = 0;
  } else {
    app.coarseTimer = 1;
  }

  // 3. The processor; an answer out of range is reported and start-up goes on.
  const int level = ProcessorLevel(app);
  if (level < 1 || level > 4) ShowShellError(app, kMsgCpuidFailed);
  const int vector = (level == 3 || level == 4) ? 1 : 0;
  app.processorFlags[0] = app.processorFlags[1] = vector;
  MmxSwitch = app.processorFlags[1];

  // 4-5. The private heap and the component library have no counterpart
  // here: buffers come from the aligned C heap.

  // 6. The window object.
  app.window = Construct<CWindow>(app, "startup.window-object", *app.platform.window);
  if (!app.window) {
    ShowShellError(app, kMsgWindowClassFailed);
    return 0;
  }

  // 7. The application object hooks first; then the window itself.
  app.window->Hooks().Add(&app);
  if (app.window->Create(StartupWindowRecord(app)) != 0) {
    ShowShellError(app, kMsgWindowCreateFailed);
    return 0;
  }

  // 8. Centred on the desktop by the backend; below the topmost windows.
  {
    const Rect r = app.platform.window->WindowRect();
    app.platform.window->SetPos(r.left, r.top, r.Width(), r.Height(), false);
  }

  // 9-10. The display device.
  app.displayDevice = Construct<CDisplayDevice>(app, "startup.display-device", app.platform);
  if (!app.displayDevice) {
    ShowShellError(app, kMsgDisplayDeviceCreateFailed);
    return 0;
  }
  if (!app.displayDevice->Create(app.window->Handle())) {
    ShowShellError(app, kMsgDisplayDeviceInitFailed);
    return 0;
  }
  app.displayDevice->initialised = true;

  // 11. Keyboard and mouse.
  app.keyManager = Construct<CKeyManager>(app, "startup.key-manager", app.platform,
                                          [&app] { return app.Now(); });
  if (!app.keyManager) {
    ShowShellError(app, kMsgKeyManagerCreateFailed);
    return 0;
  }
  if (!app.keyManager->Init(app.window->Handle())) {
    ShowShellError(app, kMsgKeyManagerInitFailed);
    return 0;
  }
  app.keyManager->SetMouseArea(1280, 720);

  // 12. The lip-sync buffer.
  app.lipSync = Construct<LipSyncBuffer>(app, "startup.lip-sync");
  if (!app.lipSync) {
    ShowShellError(app, kMsgLipSyncCreateFailed);
    return 0;
  }

  // 13. The changed-rectangle accumulator.
  app.drawRect = Construct<CDrawRect>(app, "startup.draw-rect");
  if (!app.drawRect) {
    ShowShellError(app, kMsgDrawRectCreateFailed);
    return 0;
  }

  // 14-15. The engine core and its initialisation (which reports itself).
  app.vom = Construct<CVomBase>(app, "startup.vom", app);
  if (!app.vom) {
    ShowShellError(app, kMsgVomCreateFailed);
    return 0;
  }
  if (!app.vom->Initialise(app.keyManager, app.window)) return 0;
  Presenter& presenter = app.vom->Display();
  app.keyManager->clientToVirtual = [&presenter](Point p) { return presenter.ClientToVirtual(p); };
  app.keyManager->virtualToClient = [&presenter](Point p) { return presenter.VirtualToClient(p); };

  // 16. The hook order is the application, the engine, the key manager.
  app.window->Hooks().Add(app.vom);
  app.window->Hooks().Add(app.keyManager);
  app.window->Show(kSwShow);
  app.window->SetForeground();
  app.window->SetFocus();
  app.platform.window->EnableTextInput(false);
  app.state = APP_ACTIVE;
  return 1;
}

void FinalTeardown(CAppBase& app) {
  delete app.window;
  app.window = nullptr;
  app.scaledPresenter = nullptr;
  if (app.displayDevice) app.displayDevice->Release();
  delete app.displayDevice;
  app.displayDevice = nullptr;
  if (app.keyManager) app.keyManager->Release();
  delete app.keyManager;
  app.keyManager = nullptr;
  ReleaseSingleInstance(app);
  delete app.vom;
  app.vom = nullptr;
  if (app.lipSync) app.lipSync->Free();
  delete app.lipSync;
  app.lipSync = nullptr;
  delete app.drawRect;
  app.drawRect = nullptr;
  if (app.coarseTimer == 0 && app.timerMinPeriod != 0) {
    app.platform.clock->EndPeriod(app.timerMinPeriod);
    app.timerMinPeriod = 0;
  }
}

int EntryPoint(CAppBase& app) {
  if (Startup(app)) MainLoop(*app.vom);
  FinalTeardown(app);
  return 0;
}

}  // namespace shiori

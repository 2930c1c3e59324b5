// The message pump, the frame body and the main loop.
#include "app/frame_loop.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "app/message_pump.h"
#include "app/vom_base.h"
#include "app/window.h"
#include "common/menu_ids.h"
#include "common/wait_state.h"
#include "input/key_manager.h"
#include "platform/png_file.h"
#include "platform/shutdown_signals.h"
#include "scene/effect_queue.h"

namespace shiori {

int CVomBase::Pump() {
  // A picture due after the frame just ended is taken before the next pass,
  // in whatever loop pumps: the main loop, a screen's, a wait for a key.
  const auto& shots = app.options.screenshotsAt;
  loop.screenshotsTaken.resize(shots.size(), false);
  for (size_t i = 0; i < shots.size(); ++i) {
    if (!loop.screenshotsTaken[i] && shots[i].first <= loop.pumpPasses) {
      WriteScreenshot(*this, shots[i].second);
      loop.screenshotsTaken[i] = true;
    }
  }
  PumpOnce(app, loop.lastPumpEnd);
  // The frame limit counts every pass, so a run ends even inside a modal
  // loop (a key held down in scripted input, a message box left open).
  ++loop.pumpPasses;
  auto closing = [&] { return app.state == APP_CLOSING || app.state == APP_DESTROYED; };
  if (app.options.frameLimit && loop.pumpPasses > app.options.frameLimit && !closing())
    CloseWithoutConfirmation(app);
  // The system asks the program to end (a logout, a shutdown, Ctrl+C): the
  // confirmed exit's way out, without the question, from any loop that pumps.
  if (const int signal = platform::ShutdownSignal(); signal != 0 && !closing()) {
    trace.Add("signal", std::to_string(signal));
    CloseWithoutConfirmation(app);
  }
  if (loop.quitRequested == 1) return 0;
  shell->UpdateMenuBar();
  return loop.quitRequested == 1 ? 0 : 1;
}

void CVomBase::FrameBody() {
  ++counters.frameBodies;
  loop.inFrame = 1;
  if (keyManager) {
    keyManager->StepGlide();
    keyManager->UpdatePointer();
    const platform::Point virt = keyManager->CachedPointerToVirtual();
    loop.mouseX = virt.x;
    loop.mouseY = virt.y;
    if (int wheel = keyManager->PendingWheel()) {
      trace.Add("frame", "wheel " + std::to_string(wheel));
      messages->Wheel(wheel);
      keyManager->ClearWheel();
    }
  }
  messages->PointerMoved();
  loop.inFrame = 0;

  // The script advances on every second frame (every frame while text types).
  if (flags.stepToggle == 0) {
    flags.stepToggle = 1;
    return;
  }
  flags.stepToggle = 0;

  do {
    flags.runAgain = 0;
    loop.inFrame = 1;
    script->Step();
    ++counters.scriptSteps;
    loop.inFrame = 0;
    if (loop.titleRequested == 1 || app.state == APP_CLOSING || app.state == APP_DESTROYED) {
      loop.titleRequested = 0;
      flags.runAgain = 0;
    }
  } while (flags.runAgain == 1);

  const uint32_t now = app.Now();
  if (now - loop.lastTick >= 33) {
    loop.lastTick = now;
    ++counters.frameTicks;
    scene->Tick();
  }

  if (scene->RunningEffectKind() == kEffectTextTyping && TypingMayRun(flags.waitState)) {
    flags.stepToggle = 1;
    ++counters.typingTicks;
    messages->TypingTick();
  }

  presenter.PresentPending();
}

void CloseWithoutConfirmation(CAppBase& app) {
  app.state = APP_CLOSING;
  if (app.window) app.window->Destroy();
}

void MainLoop(CVomBase& vom) {
  CAppBase& app = vom.App();
  vom.messages->LoadCells();
  vom.screens->SetModeActive(true);
  vom.shell->SetMenuItemEnabled(kMenuBackToTitle, false);
  vom.screens->RunBrandLogo();
  if (vom.FrameLoop().quitRequested != 1) {
    vom.screens->SetModeActive(false);
    vom.shell->SetMenuItemEnabled(kMenuBackToTitle, true);
  }

  while (vom.Pump()) {
    vom.DispatchInput();
    vom.FrameBody();
  }

  if (!app.options.screenshotPath.empty()) WriteScreenshot(vom, app.options.screenshotPath);
  if (app.options.trace) {
    for (const std::string& line : vom.Trace().Lines())
      std::fprintf(stderr, "trace: %s\n", line.c_str());
    std::fprintf(stderr, "trace: frames=%llu script-steps=%llu ticks=%llu typing=%llu\n",
                 static_cast<unsigned long long>(vom.FrameCounts().frameBodies),
                 static_cast<unsigned long long>(vom.FrameCounts().scriptSteps),
                 static_cast<unsigned long long>(vom.FrameCounts().frameTicks),
                 static_cast<unsigned long long>(vom.FrameCounts().typingTicks));
  }
  vom.Teardown();
}

bool WriteScreenshot(CVomBase& vom, const std::string& path) {
  CBuffer* display = vom.Display().Display();
  if (!display) return false;
  platform::ScopedLock lock(vom.Display().screenLock);
  const bool ok = platform::WritePng(path, display->pixels, display->Width(), display->Height(),
                                     display->pitch, false);
  if (!ok) std::fprintf(stderr, "shiori: cannot write the screenshot %s\n", path.c_str());
  return ok;
}

}  // namespace shiori

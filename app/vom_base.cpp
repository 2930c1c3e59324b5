/*
 * The engine core's constructor builds every service in a fixed order, handing each one references
 * to the core's own parts and to the services already made. Services built later are reached
 * through lambdas, which look up the member only when called, so none of those lambdas may run
 * before its target exists. OnMessage is the core's window hook: it acts on a few messages itself,
 * passes the menu and key messages to the shell, and answers 0 to the rest.
 */
#include "app/vom_base.h"

#include "app/app_base.h"
#include "app/frame_loop.h"
#include "app/not_built_yet.h"
#include "app/scene/scene_service.h"
#include "app/script/script_service.h"
#include "app/script_hooks.h"
#include "app/shell/shell_service.h"
#include "app/shell_error.h"
#include "app/sound/sound_service.h"
#include "app/window.h"
#include "common/captions.h"
#include "common/menu_ids.h"
#include "input/key_codes.h"
#include "input/key_manager.h"
#include "platform/messages.h"

namespace shiori {

using namespace platform;

// Tracing is switched on or off here, before any service is handed the log.
CVomBase::CVomBase(CAppBase& a) : app(a), presenter(a.platform, *a.drawRect) {
  trace.Enable(a.options.trace);
  // The window pointer is still null here; it is set later, in Initialise.
  install = MakeInstallService({a, window});
  textRenderer = std::make_unique<TextRenderer>(a.platform, window);
  // The callbacks read the window and the script when they are called. Until the script service
  // exists, the position callback yields std::nullopt, and until the window exists the handle is
  // null.
  persistence = MakePersistenceService(
      {*a.platform.files, *a.platform.messageBox, trace, a.options.saveDir, install->ExePath(),
       [this] { return window ? window->Handle() : nullptr; },
       [this] { return script ? script->Position() : std::nullopt; },
       [&a](const char* point) { return a.platform.ShouldFail(point); }});
  // The scene, sound, shell and font lambdas point at services made further down, so the messages
  // service must not call them during its own construction.
  messages =
      MakeMessagesService({resources,
                           *a.platform.messageBox,
                           trace,
                           presenter,
                           *persistence,
                           flags,
                           loop.mouseX,
                           loop.mouseY,
                           [&a] { return a.Now(); },
                           [&a] { return a.appActive != 0; },
                           [this] { return window ? window->Handle() : nullptr; },
                           [&a](uint32_t message, uintptr_t wParam) {
                             // The message is posted with an lParam of 0; the wheel message from
                             // the system buttons goes through this same route.
                             a.platform.window->PostMessage(message, wParam, 0);
                           },
                           [this] { return keyManager; },
                           script,
                           [this] { return scene->Context(); },
                           [this]() -> CAntiFont& { return textRenderer->Font(); },
                           [this] { return Pump() != 0; },
                           [this]() -> SoundService& { return *sound; },
                           [this]() -> ShellService& { return *shell; },
                           [this] { return scene->RunningEffectKind(); },
                           [this](std::string_view word) { RunSystemButton(word); },
                           [this](Seam seam) { NotBuiltYet(trace, counters.notBuiltYet, seam); }});
  // This needs messages->Overlays(), which is why the messages service is made first. The cancel
  // check is false while keyManager is still null, before Initialise has set it.
  scene = MakeSceneService(
      {presenter, resources, *a.platform.messageBox, flags, *persistence, sound,
       messages->Overlays(), [&a] { return a.Now(); },
       [this] { return window ? window->Handle() : nullptr; }, [this] { return Pump() != 0; },
       [this] { return keyManager && keyManager->IsPressed(KEY_CANCEL) == 1; },
       [&a](const char* text) { ShowShellError(a, text); },
       [&a](const char* point) { return a.platform.ShouldFail(point); }, script, loop.lastTick});
  // Sound reads the settings, the scene's sprites and the messages' voice lines, so it must come
  // after all three.
  sound = MakeSoundService({resources, persistence->Settings(), a.platform.audio.get(),
                            *a.platform.messageBox, *a.platform.clock, [&a] { return a.Now(); },
                            a.lipSync, flags.skipState, flags.waitState, scene->Sprites(),
                            messages->VoiceLines()});
  // This takes references to the scene, sound, messages and persistence objects, which must all
  // exist by now.
  savedGames = MakeSavedGamesService(
      {*a.platform.messageBox, trace, [this] { return window ? window->Handle() : nullptr; },
       presenter, flags, *persistence, *scene, *sound, *messages, screens, script});
  // Screens is built after saved games because it takes *savedGames. Menu items and display modes
  // go to the shell through lambdas, since the shell is made next.
  screens = MakeScreensService(
      {*savedGames, trace, counters.notBuiltYet, presenter, blendTables, keyManager, window,
       workBuffer, loop.inFrame, resources, persistence->Settings(), *textRenderer,
       *a.platform.messageBox, [this] { return Pump() != 0; }, [&a] { return a.Now(); },
       [this]() -> SoundService& { return *sound; },
       [this](uint32_t id, bool enabled) { shell->SetMenuItemEnabled(id, enabled); },
       [this] { return messages->BacklogOpen(); }, [this] { return flags.waitState; },
       [this](int mode) { shell->SetDisplayMode(mode); },
       [this] {
         // Every font change is reported, but the text is redrawn only when a window is shown at
         // that moment.
         messages->FontChanged();
         if (messages->WindowShownNow()) messages->RedrawWindowText();
       },
       [&a](const char* point) { return a.platform.ShouldFail(point); }});
  // The title and screen size come from the install service's start-up record.
  shell = MakeShellService({a, *this, *screens, *textRenderer, presenter, persistence->Settings(),
                            trace, window, titleScriptFound, install->Startup().title,
                            install->Startup().screenWidth, install->Startup().screenHeight});
  // The hooks are made before the script service, which keeps a reference to them.
  scriptHooks_ = MakeCoreScriptHooks(*this);
  // The script comes last, and every earlier service reaches it only through checks or lambdas;
  // for example, the persistence position callback above returns std::nullopt until this line has
  // run.
  script = MakeScriptService({resources, *a.platform.messageBox, *a.platform.window,
                              [this] { return window ? window->Handle() : nullptr; },
                              [&a] { return a.Now(); }, flags, trace, a.options.traceFile,
                              a.options.dumpVarsFile, *persistence, *sound, *shell,
                              titleScriptFound, *scriptHooks_});
}

// The work buffer is released in the body, so it is gone before the member services are destroyed
// in reverse declaration order.
CVomBase::~CVomBase() {
  Release(workBuffer);
}

intptr_t CVomBase::OnMessage(IWindow*, uint32_t message, uintptr_t wParam, intptr_t) {
  switch (message) {
    case kWmDestroy:
      // The frame loop reads this flag and stops.
      loop.quitRequested = 1;
      return 0;
    case kWmActivate: {
      // The low word of wParam holds the activation kind.
      const uint32_t how = LowWord(wParam);
      if (how == kWaActive || how == kWaClickActive) {
        // The click that activated the window is not game input.
        while (keyManager && (keyManager->IsPressed(KEY_OK) || keyManager->IsPressed(KEY_CANCEL)) &&
               Pump()) {
        }
      }
      // The wait ends once neither key is held, or when Pump returns 0 because the program is
      // quitting.
      return 0;
    }
    case kWmPaint:
      // While a system screen mode is active the presenter does not repaint.
      if (!screens->ModeActive()) presenter.Repaint();
      return 0;
    case kWmClose:
    case kWmKeyUp:
    case kWmKeyDown:
    case kWmSysKeyDown:
    case kWmCommand:
    case kWmSysCommand:
      // The shell's answer is returned unchanged. When the hook dispatch comes back 0,
      // CWindow::Deliver goes on to its default handling, so a kWmClose the shell leaves at 0 ends
      // in Destroy.
      return shell->OnMessage(message, wParam);
    case kWmSoundEnded:
      // The integer carried in wParam is handed to the sound service.
      sound->OnSoundEnded(static_cast<int>(wParam));
      return 0;
    default:
      return 0;
  }
}

}  // namespace shiori

// Engine initialisation and teardown of CVomBase, in their fixed order.
#include <chrono>
#include <thread>

#include "app/app_base.h"
#include "app/shell_error.h"
#include "app/shell_messages.h"
#include "app/sound/sound_service.h"
#include "app/vom_base.h"
#include "app/window.h"
#include "input/key_manager.h"
#include "platform/messages.h"

namespace shiori {

int CVomBase::Initialise(CKeyManager* keys, CWindow* win) {
  keyManager = keys;
  window = win;
  install->CheckOs();
  if (!install->ReadSetup()) return 0;
  // The menu's home page item opens the setup file's address (none: greyed).
  shell->SetHomePage(install->HomePage());
  messages->SetWordWrap(install->WordWrap());
  install->LocateVoiceArchive();
  persistence->EnsureFolder(nullptr);
  screens->InitialiseSaveScreen();

  // The start-up checks: a desktop the game can be shown on, then what the
  // last runs kept, the menu, the fonts and the save screen's captions.
  if (!install->CheckDisplay()) return 0;
  int textSize = messages->TextSize();
  persistence->LoadSettings(textSize);
  messages->SetTextSize(textSize);
  persistence->LoadGlobals();
  persistence->LoadReadMarks();
  // A client area 1280 pixels wide with its frame does not fit a desktop of
  // that width: such a screen starts in the scaled full screen.
  if (persistence->Settings().displayMode == 0 && install->Startup().screenWidth == 1280)
    persistence->Settings().displayMode = 1;
  shell->LoadMenu();
  textRenderer->CollectFonts();
  screens->PrepareSaveCaptions();
  flags.stepToggle = 0;

  // Engine core: the window stays hidden until start-up shows it.
  if (window) window->Show(platform::kSwHide);
  OpenArchives();
  sound->Initialise(window);
  presenter.CreateScreens();
  if (!scene->Initialise()) {
    Teardown();
    return 0;
  }
  textRenderer->Initialise();
  shell->EnterSavedDisplayMode();
  script->Initialise();

  screens->InitialiseMovieScreen();

  if (app.platform.ShouldFail("engine.work-buffer") ||
      Create(workBuffer, BufferStorage::kDibSection, kScreenWidth, kScreenHeight, &MmxSwitch) !=
          kBufferOk) {
    ShowShellError(app, kMsgWorkBufferFailed);
    Teardown();
    return 0;
  }

  keyManager->glideEnabled = persistence->Settings().pointerGlide;
  loop.contentVariant = persistence->Settings().contentVariant;
  ApplyContentVariant();

  changedRects.clear();
  // The globals are read again once everything else is in place.
  persistence->LoadGlobals();
  loop.quitRequested = 0;
  return 1;
}

void CVomBase::OpenArchives() {
  resources.SetGameDir(app.options.gameDir);
  resources.OpenArchives(install->VoiceArchivePath(), install->InstallType() == 0);
}

void CVomBase::Teardown() {
  // Tests of a second shutdown signal need a teardown that takes a while.
  if (app.platform.ShouldFail("teardown.slow"))
    std::this_thread::sleep_for(std::chrono::seconds(3));
  // Whatever ended the run, the desktop gets its own resolution back.
  shell->RestoreDesktop();
  screens->StopMovieDevice();
  sound->Shutdown();
  persistence->SaveReadMarks();
  persistence->SaveSettings();
  script->Shutdown();
  changedRects.clear();
  changedRects.shrink_to_fit();
  messages->FreeCells();
  Release(workBuffer);
  textRenderer->Release();
  presenter.ReleaseScreens();
}

}  // namespace shiori

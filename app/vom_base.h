// CVomBase: the engine core. One instance per run; it owns the system
// screens, the archives, the screens and tables, and the state the frame
// loop hands between the subsystems. It is the second window hook.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/install/install_service.h"
#include "app/messages/messages_service.h"
#include "app/persistence/persistence_service.h"
#include "app/saved_games/saved_games_service.h"
#include "app/scene/scene_service.h"
#include "app/screens/screens_service.h"
#include "app/script/script_service.h"
#include "app/shell/shell_service.h"
#include "app/text_renderer.h"
#include "app/trace.h"
#include "common/engine_flags.h"
#include "gfx/anti_font.h"
#include "gfx/blend_tables.h"
#include "gfx/buffer.h"
#include "gfx/presenter.h"
#include "platform/geometry.h"
#include "platform/win_hook.h"
#include "res/resource_lookup.h"

namespace shiori {

class CAppBase;
class CKeyManager;
class CWindow;
class SoundService;

class CVomBase : public platform::IWinHook, private IShellHost {
 public:
  explicit CVomBase(CAppBase& app);
  ~CVomBase() override;
  CVomBase(const CVomBase&) = delete;
  CVomBase& operator=(const CVomBase&) = delete;

  intptr_t OnMessage(platform::IWindow* window, uint32_t message, uintptr_t wParam,
                     intptr_t lParam) override;

  // Engine initialisation; 1 on success, 0 after its message (the teardown
  // has then run for what was made).
  int Initialise(CKeyManager* keyManager, CWindow* window);
  // The paced message pump of every loop: 0 once the program is quitting.
  int Pump();
  // Passes of the message pump so far: the frames of scripted input, of
  // --frames and of --screenshot-at, modal loops included.
  uint64_t pumpPasses = 0;
  // One frame of engine work.
  void FrameBody();
  // Releases what Initialise made.
  void Teardown();
  // Turns the first held input into its action (once per frame). The reduced
  // form leaves out Shift and Ctrl; it runs while Ctrl is held.
  void DispatchInput(bool reduced = false);
  // Keeps the frames coming until `code` is released; with `withDispatch`
  // the reduced dispatch runs in every frame of the wait. Always 1.
  int WaitKeyRelease(uint32_t code, int withDispatch);

  CAppBase& app;

  // Owned objects, in order of construction.
  // Saved games (app/saved_games/): the slot files, the quick save and load,
  // and the record gathered from the services and put back into them. The
  // screens' host: made with the screens, after the services whose parts of
  // the record it gathers, and gone after the screens.
  std::unique_ptr<SavedGamesService> savedGames;
  // The system screens and the movie device (app/screens/).
  std::unique_ptr<ScreensService> screens;
  // The five archives (GRP, SCR, CV, BGM, SE) and the lookup of every named
  // resource in them and in the loose folders.
  ResourceLookup resources;
  std::vector<platform::Rect> changedRects;
  BlendTables blendTables;

  // Frame-loop state.
  CWindow* window = nullptr;
  CKeyManager* keyManager = nullptr;
  int quitRequested = 0;
  int titleRequested = 0;
  // Whether the game has a TITLE script for "タイトルに戻る" to go to.
  bool titleScriptFound = true;
  int mouseX = 0;
  int mouseY = 0;
  int inFrame = 0;
  // Where the game is installed and what the desktop is (app/install/).
  std::unique_ptr<InstallService> install;
  // The settings, the persistent globals, the read marks and the slot files
  // (app/persistence/). Before the services that read the settings, so that
  // it goes after them.
  std::unique_ptr<PersistenceService> persistence;
  uint32_t lastTick = 0;
  int contentVariant = 0;
  uint32_t lastPumpEnd = 0;

  // The flags the frame loop, the interpreter, the scene and the message
  // windows share; each is handed this one record.
  EngineFlags flags;

  // ---- The script (app/script/): the script engine, the interpreter and
  // its host. The interpreter shares the engine flags with the frame loop.
  std::unique_ptr<ScriptService> script;
  // Work of the displays, screens and sound that the interpreter hands on
  // (app/script_hooks.cpp); each subsystem fills its hook in.
  void ResetSceneState();
  void OpenDocument(std::string_view sjisTarget);
  // ---- end of the script engine block.

  // ---- The messages (app/messages/): the message windows and their text,
  // the choices, auto mode, skipping, read text and the backlog. Before the
  // scene and sound, which ask it for the windows and the read marks, so
  // that it goes after them.
  std::unique_ptr<MessagesService> messages;

  // ---- The scene (app/scene/): sprites, gauges, scene buttons, effects,
  // transitions, the raster wave and the weather. Before sound, which moves
  // the sprites' mouths.
  std::unique_ptr<SceneService> scene;

  // ---- Sound (app/sound/): music, ambience, effects, voices and the lip
  // sync of the voice playing now.
  std::unique_ptr<SoundService> sound;

  // ---- The shell (app/shell/): the window's display modes, the menu bar
  // and the menu's commands.
  std::unique_ptr<ShellService> shell;

  Presenter presenter;
  CBuffer workBuffer;
  // The text renderer (app/text_renderer.h).
  std::unique_ptr<TextRenderer> textRenderer;

  // What the engine did, when tracing is on.
  TraceLog trace;
  // How often each part of the frame ran (trace output and tests).
  struct Counters {
    uint64_t frameBodies = 0;
    uint64_t scriptSteps = 0;
    uint64_t frameTicks = 0;
    uint64_t typingTicks = 0;
    // Calls that reached a subsystem not built yet (app/not_built_yet.h).
    uint64_t notBuiltYet = 0;
  } counters;

  // ---- Work that belongs to subsystems still to come. Each is called from
  // its place in the start-up, frame and teardown order and does nothing yet.
  // Archives, sound, scripts.
  void OpenArchives();
  // Screens and display.
  void ApplyContentVariant();
  // Per-frame work of the scene and input.
  // The actions of the input dispatch.
  // A system button of a message window: its word's action.
  void RunSystemButton(std::string_view word);

 private:
  // What the interpreter hands on to the parts without a service yet.
  std::unique_ptr<IScriptHooks> scriptHooks_;
  // Key handling of the dispatch, traced.
  void Handle(uint32_t code);
  // IShellHost: the menu loop's frames, the return to the title and the
  // content variant of the menu.
  int PumpWhileMenuOpen() override { return Pump(); }
  void ReturnToTitle() override;
  void ToggleContentVariant() override;
};

}  // namespace shiori

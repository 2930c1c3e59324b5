// CVomBase: the engine core, the composition root. One instance per run; it
// builds the services and tears them down in order, runs the frame loop with
// the flags it shares, and is the second window hook (docs/engine-core.md).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame_loop_state.h"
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

 private:
  // The core's own parts come first, so that they outlive every service
  // holding a reference to them.
  CAppBase& app;
  // The five archives and the lookup of every resource in them and loose.
  ResourceLookup resources;
  std::vector<platform::Rect> changedRects;
  const BlendTables& blendTables = SharedBlendTables();
  Presenter presenter;
  CBuffer workBuffer;
  TraceLog trace;
  FrameCounters counters;
  // The flags the frame loop, the script, the scene and the windows share.
  EngineFlags flags;
  FrameLoopState loop;
  CWindow* window = nullptr;
  CKeyManager* keyManager = nullptr;
  // Whether the game has a TITLE script for "タイトルに戻る" to go to.
  bool titleScriptFound = true;

 public:
  // The services, declared (and so destroyed, in reverse) in the order their
  // references to each other need. Saved games (app/saved_games/): the slot files, the quick save
  // and load, and the record gathered from the services and put back into them; the screens' host,
  // so gone after them.
  std::unique_ptr<SavedGamesService> savedGames;
  // The system screens and the movie device (app/screens/).
  std::unique_ptr<ScreensService> screens;
  // Where the game is installed and what the desktop is (app/install/).
  std::unique_ptr<InstallService> install;
  // The settings, the persistent globals, the read marks and the slot files
  // (app/persistence/), after the services that read the settings.
  std::unique_ptr<PersistenceService> persistence;
  // The script engine, the interpreter and its host (app/script/).
  std::unique_ptr<ScriptService> script;
  // The message windows, the choices, auto mode, skipping, read text and the
  // backlog (app/messages/), before the scene and sound that ask it.
  std::unique_ptr<MessagesService> messages;
  // Sprites, gauges, scene buttons, effects, transitions, the raster wave
  // and the weather (app/scene/), before sound, which moves the mouths.
  std::unique_ptr<SceneService> scene;
  // Music, ambience, effects, voices and lip sync (app/sound/).
  std::unique_ptr<SoundService> sound;
  // The window's display modes, the menu bar and its commands (app/shell/).
  std::unique_ptr<ShellService> shell;
  // The text renderer and its font list (app/text_renderer.h).
  std::unique_ptr<TextRenderer> textRenderer;

  // What the main loop, the command-line outputs and the tests read.
  CAppBase& App() { return app; }
  EngineFlags& Flags() { return flags; }
  Presenter& Display() { return presenter; }
  TraceLog& Trace() { return trace; }
  FrameCounters& FrameCounts() { return counters; }
  FrameLoopState& FrameLoop() { return loop; }
  ResourceLookup& Resources() { return resources; }

 private:
  friend class CoreScriptHooks;
  // The archives opened at start-up.
  void OpenArchives();
  // The script's `reset` of the scene and the windows.
  void ResetSceneState();
  // A file or address the script opens on the desktop.
  void OpenDocument(std::string_view sjisTarget);
  // The content variant (the menu's and the script's switch) applied.
  void ApplyContentVariant();
  // A system button of a message window: its word's action.
  void RunSystemButton(std::string_view word);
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

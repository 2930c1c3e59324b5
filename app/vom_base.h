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
#include "app/persistence/persistence_service.h"
#include "app/scene/scene_service.h"
#include "app/screens/screens_service.h"
#include "app/script/script_service.h"
#include "app/shell/shell_service.h"
#include "app/sound/voice_lines.h"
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
#include "save/save_image.h"
#include "scene/backlog.h"
#include "scene/message_context.h"
#include "scene/message_window.h"

namespace shiori {

class CAppBase;
class CKeyManager;
class CWindow;
class SoundService;

class CVomBase : public platform::IWinHook,
                 private IVoiceLines,
                 private IShellHost,
                 private IScreensHost,
                 private ISceneOverlays {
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
  // The message text's size now (the settings' size until a script changes it).
  int currentTextSize = 20;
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
  void ShowTextLine(std::string_view sjisLine);
  void ShowChoiceBlock(std::string_view sjisBlock);
  void SelectMessageWindow(std::string_view sjisLine);
  void TextLineBreak();
  void ResetSceneState();
  void ClearBacklogAndPendingText();
  void OpenDocument(std::string_view sjisTarget);
  void MessageFontChanged();
  // ---- end of the script engine block.

  // ---- The scene (app/scene/): sprites, gauges, scene buttons, effects,
  // transitions, the raster wave and the weather. Before sound, which moves
  // the sprites' mouths.
  std::unique_ptr<SceneService> scene;

  // ---- The message windows (scene/message_*, app/message_windows.cpp): their
  // state, the display screen's text state, the name plate pictures (loaded
  // before the first frame, kept to teardown), and the commands wnd, wbl,
  // wndon, wndoff and cls.
  MessageState messages;
  ScreenText displayText;
  GraphicRecord namePlate;
  GraphicRecord nameCell;
  GraphicRecord messageCell;
  std::unique_ptr<IMessageHost> messageHost;
  MessageContext MessagesNow();
  void RegisterMessageCommands(script::Interpreter& interpreter);
  // The message font from the settings and `fnt`, into the renderer.
  void ApplyMessageFont();
  bool MessageWindowShownNow();
  void RedrawMessageWindowText();
  bool MessageWaitIconStep(int& x, int& y, int& w, int& h);
  // ---- end of the message windows block.

  // ---- Sound (app/sound/): music, ambience, effects, voices and the lip
  // sync of the voice playing now.
  std::unique_ptr<SoundService> sound;

  // ---- The shell (app/shell/): the window's display modes, the menu bar
  // and the menu's commands.
  std::unique_ptr<ShellService> shell;

  // ---- Auto mode, skipping and read text (app/auto_skip.cpp).
  // Read text is drawn in its own colour (`readal`; on at start and at the
  // title).
  int readTextColouring = 1;
  struct AutoTimer {
    bool set = false;         // a deadline is pending
    uint32_t deadline = 0;    // engine clock
    int characters = 0;       // of the last text
    bool afterVoice = false;  // a voice held the wait: a short pause after it
  } autoTimer;
  void MarkReadPosition();
  bool SkipStopsHere();
  bool TextShownAsRead();
  // Whether the current line is shown for the first time.
  bool CurrentLineUnread();
  void HoldToSkip();
  void ToggleSkip();
  uint32_t AutoDelay(int characters) const;
  void StartAutoTimer(int characters);
  void TextWaitStep();
  void RegisterAutoSkipCommands(script::Interpreter& interpreter);

  // ---- The backlog (scene/backlog.*, app/backlog_commands.cpp).
  Backlog backlog;
  Backlog::Metrics BacklogMetrics() const;
  void RecordBacklogText(std::string_view sjisText);
  bool OpenBacklog(bool onFirstPage);
  void CloseBacklog();
  // One page back (-1) or on (1, closing after the newest); to the first or
  // the newest page (opening the backlog there when it is closed).
  void BacklogPage(int step);
  void BacklogJump(bool toFirst);
  void BacklogClick();
  void BacklogPointerMoved();
  void DrawBacklog();
  void ShowBacklogPage();
  void RegisterBacklogCommands(script::Interpreter& interpreter);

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
  void LoadMessageCells();
  void FreeMessageCells();
  // Per-frame work of the scene and input.
  void BacklogWheel(int wheel);
  // The actions of the input dispatch.
  void MessagePress();
  void MessageRelease();
  void CancelHandling();
  void KeyHandling(uint32_t code);
  void SkipAndBacklogKeys(uint32_t code);
  void StartSkipping();
  // A system button of a message window: its word's action.
  void RunSystemButton(std::string_view word);
  bool AnyMessageWindowShown() const;
  void GlideToCurrentChoice();
  void ToggleAutoMode();
  void UpdateWindowPointer();
  void TypingTick();
  bool MessageWindowStep(int effectKind);
  // Saved games (app/save_load.cpp, app/save_state.cpp): the slot files
  // written and read (1 done, 0 not), the quick slot, and the engine state
  // gathered into and put back from the file's record.
  int WriteSaveFile(int slot, const uint8_t* thumbnail, int width, int height);
  int ReadSaveFile(int slot, int askFirst);
  int QuickSave() override;
  int QuickLoad() override;
  save::SaveImage CollectSaveImage();
  void ApplySaveImage(const save::SaveImage& image);
  // The end of the load's fade: the current window shown again with the
  // restored text, and the choices when the wait is one.
  void ShowWindowAfterLoad() override;

 private:
  // What the interpreter hands on to the parts without a service yet.
  std::unique_ptr<IScriptHooks> scriptHooks_;
  // Key handling of the dispatch, traced.
  void Handle(uint32_t code);
  // IVoiceLines: the read marks and the backlog, for the voices of `cvon`.
  void MarkLineRead() override;
  bool LineUnread() override;
  void AttachVoiceToNextText(std::string_view sjisName) override;
  bool BacklogOpen() override;
  // IShellHost: the menu loop's frames, the return to the title and the
  // content variant of the menu.
  int PumpWhileMenuOpen() override { return Pump(); }
  void ReturnToTitle() override;
  void ToggleContentVariant() override;
  // ISceneOverlays: the message windows and the backlog over the scene.
  bool WindowShown() override { return MessageWindowShownNow(); }
  void RedrawMessageText() override { RedrawMessageWindowText(); }
  bool WindowStep(int kind) override { return MessageWindowStep(kind); }
  bool WaitCursorStep(int& x, int& y, int& w, int& h) override {
    return MessageWaitIconStep(x, y, w, h);
  }
  void HideWindows(bool fromScene) override;
  bool BacklogShown() override { return backlog.open; }
  void RedrawBacklog() override { DrawBacklog(); }
  void DrawSceneButtonCaption(const SceneButton& button, CBuffer& sceneScreen) override;
};

}  // namespace shiori

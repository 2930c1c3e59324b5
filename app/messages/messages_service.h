// The messages service: the message windows and their text, the choices,
// auto mode, skipping and the read-already colouring, and the backlog. The
// engine core owns it; the interpreter, the frame loop, the input dispatch,
// the scene and the saved games reach the windows only through this
// interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "app/not_built_yet.h"
#include "scene/scene_context.h"

namespace shiori {

class CAntiFont;
class CKeyManager;
class ISceneOverlays;
class IVoiceLines;
class PersistenceService;
class Presenter;
class ResourceLookup;
class ScriptService;
class ShellService;
class SoundService;
class TraceLog;
struct EngineFlags;
namespace platform {
class IMessageBox;
class IWindow;
}  // namespace platform
namespace save {
struct SaveImage;
}  // namespace save
namespace script {
class Interpreter;
}  // namespace script

class MessagesService {
 public:
  virtual ~MessagesService() = default;

  // ---- Start-up and teardown.
  // Binds wnd, wndon, wndoff, cls, readal and wbl.
  virtual void RegisterCommands(script::Interpreter& interpreter) = 0;
  // The name plate pictures, loaded before the first frame and kept to the
  // teardown (a game without them shows no plate).
  virtual void LoadCells() = 0;
  virtual void FreeCells() = 0;
  // The text's size: the settings file gives it at start, `fnt` changes it.
  virtual int TextSize() const = 0;
  virtual void SetTextSize(int size) = 0;
  // Word wrapping of single-byte text in every window (the setup file's).
  virtual void SetWordWrap(bool on) = 0;

  // ---- What the interpreter hands on.
  virtual void ShowTextLine(std::string_view sjisLine) = 0;
  virtual void ShowChoiceBlock(std::string_view sjisBlock) = 0;
  // A line naming the window the next text goes to.
  virtual void SelectWindow(std::string_view sjisLine) = 0;
  // An empty line: a line break in text mode 2.
  virtual void TextLineBreak() = 0;
  virtual void ClearBacklogAndPendingText() = 0;
  virtual void FontChanged() = 0;
  // The reset step: windows home, the auto timer idle, no voice waiting
  // for the backlog.
  virtual void ResetForNewScene() = 0;
  // Back at the title, read text is coloured again.
  virtual void ReturnedToTitle() = 0;
  // The run step's work on text waits (skipping, auto mode), before it
  // looks at the wait.
  virtual void TextWaitStep() = 0;

  // ---- The frame loop and the input dispatch.
  virtual void TypingTick() = 0;
  // The wheel's notches: the backlog's pages, or the text on.
  virtual void Wheel(int wheel) = 0;
  virtual void PointerMoved() = 0;
  // The advance key's release, the cancel key, and the other keys of the
  // dispatch (arrows, Ctrl, the backlog's page keys).
  virtual void Release() = 0;
  virtual void Cancel() = 0;
  virtual void Key(uint32_t code) = 0;
  // The cursor glides back onto the highlighted choice.
  virtual void GlideToCurrentChoice() = 0;
  virtual bool AnyWindowShown() const = 0;
  virtual void ToggleAutoMode() = 0;
  virtual void StartSkipping() = 0;

  // ---- The scene's and the transitions' calls.
  virtual bool WindowShownNow() = 0;
  virtual void RedrawWindowText() = 0;
  virtual bool WaitIconStep(int& x, int& y, int& w, int& h) = 0;
  virtual bool BacklogOpen() = 0;
  virtual void DrawBacklog() = 0;
  // Every window hidden; with `fromScene` the scene first goes back where
  // the shown ones were, so that they do not fade out with it.
  virtual void HideWindows(bool fromScene) = 0;
  // Effect kinds 1 and 2: the step that shows or refreshes a window.
  virtual bool WindowStep(int effectKind) = 0;

  // ---- Saved games.
  virtual void CollectInto(save::SaveImage& image) const = 0;
  // Before a load: the windows of the running game go.
  virtual void ResetWindows() = 0;
  // The choices, the windows and the read colouring from the record; the
  // text follows later, once the scene is back (ApplyTextFrom).
  virtual void ApplyFrom(const save::SaveImage& image) = 0;
  virtual void ApplyTextFrom(const save::SaveImage& image) = 0;
  // After the script's position is back: whether the restored text counts
  // as read; then, over the restored scene, the text and its auto timer.
  virtual void NoteRestoredTextRead() = 0;
  virtual void ShowRestoredText() = 0;
  // The end of the load's fade: the current window shown again with the
  // restored text, and the choices when the wait is one.
  virtual void ShowWindowAfterLoad() = 0;

  // The read marks and the backlog as the sound service's voices see them;
  // the windows and the backlog as the scene sees them over itself.
  virtual IVoiceLines& VoiceLines() = 0;
  virtual ISceneOverlays& Overlays() = 0;
};

// What the messages service is built on. The services made after it, the
// key manager, the window and the script come and go while the engine
// runs, so they are asked for each time.
struct MessagesNeeds {
  ResourceLookup& resources;
  platform::IMessageBox& box;
  TraceLog& trace;
  Presenter& presenter;
  PersistenceService& persistence;
  EngineFlags& flags;
  // The pointer in virtual-screen coordinates, kept by the frame loop; the
  // service moves it when it puts the cursor on a choice.
  int& pointerX;
  int& pointerY;
  // The engine clock in milliseconds; whether the program is the active
  // window.
  std::function<uint32_t()> now;
  std::function<bool()> appActive;
  // The owner of message boxes (null before the window exists).
  std::function<platform::IWindow*()> owner;
  // Posts a message to the program's window.
  std::function<void(uint32_t message, uintptr_t wParam)> post;
  std::function<CKeyManager*()> keys;
  // Null until the script engine exists.
  const std::unique_ptr<ScriptService>& script;
  std::function<SceneContext()> sceneNow;
  std::function<CAntiFont&()> font;
  // One pass of the message pump; false once the program is quitting.
  std::function<bool()> pump;
  std::function<SoundService&()> sound;
  std::function<ShellService&()> shell;
  std::function<int()> runningEffectKind;
  // A system button of a window: its word's action.
  std::function<void(std::string_view word)> runSystemButton;
  std::function<void(Seam seam)> notBuiltYet;
};

std::unique_ptr<MessagesService> MakeMessagesService(MessagesNeeds needs);

}  // namespace shiori

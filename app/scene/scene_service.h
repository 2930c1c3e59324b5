// The scene service: the sprites, gauges and scene buttons, the effect
// queue, the transitions and fades, the raster wave and the weather, with
// their script commands and the 33 ms tick that composes them. The engine
// core owns it; the rest of the engine reaches the scene only through this
// interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "scene/scene_context.h"

namespace shiori {

class PersistenceService;
class Presenter;
class ResourceLookup;
class ScriptService;
class SoundService;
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

class SceneService {
 public:
  virtual ~SceneService() = default;

  // Start-up: the weather's particle pictures. False after its message.
  virtual bool Initialise() = 0;
  // Binds the sprite, gauge, button, transition, effect and weather
  // commands.
  virtual void RegisterCommands(script::Interpreter& interpreter) = 0;

  // The scene as the composer, the sprite commands and the message windows
  // work with it: its state, the screens, the hooks.
  virtual SceneContext Context() = 0;
  // The 33 ms tick: animations, effects, transitions, weather and the
  // redraw of what changed.
  virtual void Tick() = 0;
  // The kind of the effect running now; 0 when none runs.
  virtual int RunningEffectKind() const = 0;
  // The script's reset step starts every scene over: no sprites, gauges or
  // effects.
  virtual void ResetForScript() = 0;
  // Back to the title: the weather and the overlay stop.
  virtual void StopWeather() = 0;
  // The sprites whose mouths move with a voice.
  virtual SpriteTable& Sprites() = 0;

  // Saved games: the colour filter, sprites, screen-wide state (all but the
  // read-text colouring), weather, overlay, buttons and gauges into the
  // record and back.
  virtual void WriteTo(save::SaveImage& image) const = 0;
  virtual void ReadFrom(const save::SaveImage& image) = 0;
  // After a load: the scene composed again with the shown gauges on it.
  virtual void RedrawAfterLoad() = 0;
  // The load's cross-fade from the picture shown now; at its end the saved
  // wait and text state come back.
  virtual void StartLoadCrossFade(int waitState, int textState) = 0;
};

// What the scene asks of the message windows and the backlog drawn over it.
class ISceneOverlays {
 public:
  virtual ~ISceneOverlays() = default;
  virtual bool WindowShown() = 0;
  virtual void RedrawMessageText() = 0;
  // Effect kinds 1 and 2: the step that shows or refreshes a window; true
  // when it drew.
  virtual bool WindowStep(int kind) = 0;
  // The wait cursor at the end of a message: its rectangle when it moved.
  virtual bool WaitCursorStep(int& x, int& y, int& w, int& h) = 0;
  // Every window hidden; `fromScene` first puts the scene back where the
  // shown ones were.
  virtual void HideWindows(bool fromScene) = 0;
  // The end of a load's fade: the current window with its restored text
  // (and the choices of a choice wait).
  virtual void ShowWindowAfterLoad() = 0;
  virtual bool BacklogShown() = 0;
  virtual void RedrawBacklog() = 0;
  // A scene button's caption, in the message font.
  virtual void DrawSceneButtonCaption(const SceneButton& button, CBuffer& scene) = 0;
};

// What the scene service is built on. The flags and settings are the
// engine's live ones.
struct SceneServiceNeeds {
  Presenter& presenter;
  ResourceLookup& resources;
  platform::IMessageBox& box;
  EngineFlags& flags;
  // The window-transparency and screen-effect settings, and the folder
  // `bmp` exports into.
  PersistenceService& persistence;
  // Made after the scene, since it moves the sprites' mouths.
  const std::unique_ptr<SoundService>& sound;
  ISceneOverlays& overlays;
  // The engine clock in milliseconds.
  std::function<uint32_t()> now;
  std::function<platform::IWindow*()> owner;
  // One pass of the message pump; false once the program is quitting.
  std::function<bool()> pump;
  std::function<bool()> cancelPressed;
  // The shell's error box.
  std::function<void(const char* sjisText)> errorBox;
  // Failures forced by the tests (the particle pictures).
  std::function<bool(const char* point)> shouldFail;
  // Made after the scene: effects hold and release the script, and `cgon`
  // writes its globals.
  const std::unique_ptr<ScriptService>& script;
  // The frame loop's last tick: the ticks of the raster wait are the loop's.
  uint32_t& lastTick;
};

std::unique_ptr<SceneService> MakeSceneService(const SceneServiceNeeds& needs);

}  // namespace shiori

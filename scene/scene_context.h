// What the composer and the sprite commands work with: the scene state, the
// four virtual screens, the resources and message box, and the hooks into
// the subsystems that draw on top of the sprites (weather, raster, buttons,
// message windows, backlog, effects and transitions) or pace the engine
// (messages, keys, the clock). Every hook must be provided: a subsystem that
// is not there yet says so where the engine implements its hook.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/engine_flags.h"
#include "gfx/buffer.h"
#include "scene/scene_state.h"

namespace shiori {

class ResourceLookup;
namespace platform {
class IMessageBox;
class IWindow;
}  // namespace platform

// The roles of the virtual screens (Presenter::Screen indices).
inline constexpr int kBaseScreen = 0;
inline constexpr int kSceneScreen = 1;
inline constexpr int kPreviousScreen = 2;

struct SceneScreens {
  CBuffer* base = nullptr;      // background and normal sprites
  CBuffer* scene = nullptr;     // the finished picture without message windows
  CBuffer* previous = nullptr;  // the scene before a change: where a transition starts
  CBuffer* display = nullptr;   // what the presenter shows
};

// The current voice's lip-sync timing: (start, end) pairs in ms from the
// voice's start, ending at a (-1, -1) pair.
struct VoiceTiming {
  uint32_t start = 0;
  std::array<std::array<int32_t, 2>, 16> pairs{};
};

class ISceneHooks {
 public:
  virtual ~ISceneHooks() = default;
  virtual uint32_t Now() = 0;
  // The weather particles and the overlay onto a screen; with `advance` they
  // move and fade a step first.
  virtual void DrawWeather(CBuffer& target, bool advance) = 0;
  // The wave-distorted base into the scene screen (raster on).
  virtual void RasterToScene(CBuffer& scene, const CBuffer& base, bool advance) = 0;
  // The shown buttons with their captions; true when any was drawn.
  virtual bool DrawButtons(CBuffer& scene) = 0;
  virtual void ParticleOverlayOff() = 0;
  virtual bool MessageWindowShown() = 0;
  virtual void RedrawMessageWindow() = 0;
  virtual bool BacklogOpen() = 0;
  virtual void RedrawBacklog() = 0;
  // The timed steps of the later subsystems; each says whether it drew.
  virtual void SoundFades() = 0;
  virtual bool EffectStep(int kind) = 0;
  virtual bool TransitionStep() = 0;
  // The wait cursor at the end of a message: its rectangle when it moved.
  virtual bool WaitCursorStep(int& x, int& y, int& w, int& h) = 0;
  // Lip sync of the voice playing now; null when none plays.
  virtual const VoiceTiming* CurrentVoice() = 0;
  // The seam wait of `anmnum`: one window message (false when the program is
  // closing), the cancel key, and showing a finished tick.
  virtual bool PumpOne() = 0;
  virtual bool CancelPressed() = 0;
  virtual void Present() = 0;
  // The shell's error box ("VOM", warning).
  virtual void ErrorBox(std::string_view sjisText) = 0;
  // `cgon`: the picture was seen; set its global and write global.dat.
  virtual void MarkPictureSeen(std::string_view sjisName) = 0;
  // The save folder's `bmp` subfolder (created when missing); empty on failure.
  virtual std::string ExportFolder() = 0;
};

struct SceneContext {
  SceneState& state;
  SceneScreens screens;
  ResourceLookup& resources;
  platform::IMessageBox& box;
  platform::IWindow* owner = nullptr;
  ISceneHooks& hooks;
  // The engine flags: skipping, the scene being built, the faded screen.
  EngineFlags& flags;
  // The window-transparency setting, in percent.
  int windowOpacity = 100;
};

}  // namespace shiori

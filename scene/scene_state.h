// Everything the scene keeps between frames: the sprite and gauge tables,
// the effect queue and the flags the composer reads. One lives in the
// engine core; tests and benchmarks make their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/buffer.h"
#include "gfx/graphic_record.h"
#include "scene/effect_queue.h"
#include "scene/sprite_table.h"

namespace shiori {

// A scene button (`btn`, `btnset`): a strip of three frames, clicked while
// the script waits for one (waitState 64).
struct SceneButton {
  GraphicRecord image;
  int x = 0, y = 0;
  int frameCount = 3;
  int state = 3;  // 0 normal, 2 hit, 3 hidden and inactive
  bool visible = false;
  // `btn` SIZE. Nothing reads a button's mask or work area, so only the size
  // is kept (a script could otherwise make every button allocate megabytes).
  int width = 0, height = 0;
  std::string caption;  // Shift-JIS, drawn outlined over the button
  int captionX = 0, captionY = 0;

  int FrameHeight() const { return frameCount > 0 ? image.height / frameCount : image.height; }
  bool Hit(int px, int py) const {
    return px >= x && px <= x + image.width - 1 && py >= y && py <= y + FrameHeight() - 1;
  }
};

struct SceneState {
  SceneState() = default;
  SceneState(const SceneState&) = delete;
  SceneState& operator=(const SceneState&) = delete;
  ~SceneState() { Release(scratch); }

  SpriteTable sprites;
  GaugeTable gauges;
  EffectQueue effects;
  // COLORREF shown where sprite 0 is hidden (`fill` sets it; `bgon`/`cgon` reset it).
  uint32_t backgroundColour = 0;
  // The colour filter of `mono`, applied to pictures as they load.
  int filterKind = 0;
  // The raster wave: state 0 off, 1 started, 2 running, 3 stopping; its
  // kind (0 ripple, 1 bands, 2 shake) and the renderers' counters.
  int rasterOn = 0;
  int rasterKind = 0;
  int rasterAmplitude = 0;
  int rasterPhase = 0;
  int rasterBand = 0;
  int rasterShake = 0;
  // The running sprite effect's step counter (or progress).
  int effectStep = 0;
  int weatherOn = 0;
  // A sprite effect drew over the message windows: they are redrawn from a
  // fresh scene before they are shown again.
  int effectHidWindows = 0;
  // The scene buttons, the right-click button (-1: none) and the one under
  // the pointer or chosen by the keys.
  std::vector<SceneButton> buttons;
  int rightClickButton = -1;
  int hoveredButton = -1;
  // When FrameTick last ran (the seam wait of `anmnum` paces itself by it).
  uint32_t lastTick = 0;
  // A 1280 x 720 work picture for composing a type-1 frame over frame 0,
  // made on first use and kept, so that drawing never allocates.
  CBuffer scratch;
};

}  // namespace shiori

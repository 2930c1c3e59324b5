// DrawGraphic: one graphic record into a virtual screen, by body type, blend
// mode and cell. Animations advance one step per drawing.
#pragma once

#include "gfx/buffer.h"
#include "gfx/graphic_record.h"
#include "scene/scene_context.h"

namespace shiori {

// Draws `record` at (x, y) into `target`, showing cell `cell` of
// cellsMinusOne + 1 equal cells. With `toBase` a normal sprite aimed at the
// scene screen lands on the base screen; the last shown normal sprite then
// brings the base into the scene screen (through the raster when it is on,
// advancing its phase with `advanceRaster`) and draws the weather over it.
void DrawGraphic(SceneContext& ctx, GraphicRecord& record, int x, int y, CBuffer* target, int cell,
                 int cellsMinusOne, int opacity, bool toBase, bool advanceRaster = false);

// The base screen into the scene screen (raster or copy), then the weather.
void BaseToScene(SceneContext& ctx, bool advanceRaster);

// The frame number a type 1 or 3 record showed last (the seam test of `anmnum`).
int LastShownFrame(const GraphicRecord& record);

}  // namespace shiori

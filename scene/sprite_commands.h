// The script commands of sprites and gauges. Each takes the parsed argument
// slots of its line (see script/arguments.h) and changes the scene state;
// the composer draws the result later. Mistakes are reported with a box
// captioned "デバッグ" and the command does nothing further.
#pragma once

#include <string_view>

#include "scene/scene_context.h"
#include "script/arguments.h"

namespace shiori {

using script::ArgumentSlots;

void CommandSpr(SceneContext& ctx, const ArgumentSlots& args);
void CommandBg(SceneContext& ctx, const ArgumentSlots& args);
void CommandBgon(SceneContext& ctx, const ArgumentSlots& args);
// As `bgon`, and the picture is marked seen (its global, then global.dat).
void CommandCgon(SceneContext& ctx, const ArgumentSlots& args);
// `bgoff` and `cgoff`.
void CommandBgoff(SceneContext& ctx, const ArgumentSlots& args);
void CommandChon(SceneContext& ctx, const ArgumentSlots& args);
void CommandChoff(SceneContext& ctx, const ArgumentSlots& args);
// The loading half of `chon`: sprite k shows `name` at (x, y), x with the
// named positions and the anchor, cell 0 of one.
void LoadSpriteAt(SceneContext& ctx, int k, std::string_view name, int x, int y);
void CommandCh(SceneContext& ctx, const ArgumentSlots& args);
void CommandAnmnum(SceneContext& ctx, const ArgumentSlots& args);
void CommandBmp(SceneContext& ctx, const ArgumentSlots& args);
void CommandGg(SceneContext& ctx, const ArgumentSlots& args);
void CommandGgon(SceneContext& ctx, const ArgumentSlots& args);
// The bar of a gauge at its value, into the scene and onto the display.
void DrawGaugeBar(SceneContext& ctx, const Gauge& gauge);
void CommandGgoff(SceneContext& ctx, const ArgumentSlots& args);

// An integer argument: absent or of another type reads as 0.
int IntArg(const ArgumentSlots& args, int i);

// The scene screen into the previous screen, so that a following transition
// starts from the picture as it was.
void SnapshotScene(SceneContext& ctx);

}  // namespace shiori

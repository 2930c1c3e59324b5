/*
 * Script commands that load, place, resize and hide the background and character sprites in the
 * sprite table, switch a sprite's animation sequence and export a picture file. Before a shown
 * picture is replaced or hidden, a running animation is snapshotted from the scene screen into the
 * previous screen, so that the transition that follows starts from the frame last shown. Arguments
 * are read through IntArg, which turns absent or string slots into 0. A bad string or sprite
 * number raises a debug box, and the command stops there.
 */
#include "scene/sprite_commands.h"

#include "common/skip_state.h"
#include "script/lexer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "gfx/animation_sequences.h"
#include "gfx/blit.h"
#include "gfx/image_format.h"
#include "gfx/load_graphic.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "scene/compose.h"
#include "scene/draw_graphic.h"
#include "scene/scene_messages.h"
#include "script/lexer.h"

namespace shiori {
namespace {

bool IsString(const ArgumentSlots& args, int i) {
  return args.type[i] == script::kArgString;
}

// Before hiding, a running type 1 or 3 animation is caught as it stands, so
// that the transition that follows starts from what the player saw.
void SnapshotIfStackedAnimation(SceneContext& ctx) {
  const SpriteTable& t = ctx.state.sprites;
  if (AnyAnimated(t, AnimationKind::kStackedComposite) || AnyAnimated(t, AnimationKind::kStacked))
    SnapshotScene(ctx);
}

// Callers pass kind 0 for the background and 1 for character sprites. The current `mono` filter is
// applied as the picture loads, so pictures loaded after `mono` arrive already filtered.
GraphicLoadOptions LoadOptions(SceneContext& ctx, int kind) {
  GraphicLoadOptions o;
  o.kind = kind;
  o.applyFilter = true;
  o.filterKind = ctx.state.filterKind;
  o.expandIndexed = true;
  return o;
}

// A fresh a x b canvas for `ch SIZE` / `bg SIZE`. The record takes the new
// size too, so that drawing never reads past the new block.
void Resize(GraphicRecord& r, int a, int b, bool alphaPlane) {
  // A size that is not positive, or that passes the side limit or the pixel limit, becomes a 0 x 0
  // canvas instead of an allocation. The palette is reset to 1024 zero bytes in every case, and
  // only `ch` asks for the alpha plane.
  const bool sane = a > 0 && b > 0 && a <= kMaxImageSide && b <= kMaxImageSide &&
                    static_cast<uint64_t>(a) * static_cast<uint64_t>(b) <= kMaxImagePixels;
  const size_t w = sane ? static_cast<size_t>(a) : 0, h = sane ? static_cast<size_t>(b) : 0;
  r.palette.assign(1024, 0);
  r.pixels.assign(w * h * 4, 0);
  if (alphaPlane) r.alphaPlane.assign(w * h, 0);
  r.width = static_cast<int16_t>(w);
  r.height = static_cast<int16_t>(h);
}

void ShowBackground(SceneContext& ctx, const ArgumentSlots& args, bool markSeen) {
  SpriteTable& t = ctx.state.sprites;
  // The running background is caught first, whatever the arguments are.
  if (IsAnimated(t, 0)) SnapshotScene(ctx);
  if (!IsString(args, 0)) {
    scene_text::ShowDebug(ctx, markSeen ? scene_text::kCgonBadArgument : scene_text::kBgonBadArgument);
    return;
  }
  if (!t.Has(0)) return;
  GraphicRecord& bg = t[0];
  const std::string_view name = args.String(0);
  LoadGraphic(bg, name, LoadOptions(ctx, 0), ctx.resources, ctx.box, ctx.owner);
  bg.x = static_cast<int16_t>(IntArg(args, 1));
  bg.y = static_cast<int16_t>(IntArg(args, 2));
  // A background that is shown replaces any colour set by `fill`.
  ctx.state.backgroundColour = 0;
  if (markSeen) ctx.hooks.MarkPictureSeen(name);
}

void HideSprite(SceneContext& ctx, int k) {
  SnapshotIfStackedAnimation(ctx);
  SpriteTable& t = ctx.state.sprites;
  // -1 hides every normal-layer sprite from 1 up and leaves the background and the other layer
  // kinds alone; a number outside the table hides nothing. Emptying the name is how these commands
  // hide a record.
  if (k == -1) {
    for (int i = 1; i < t.Count(); ++i)
      if (t[i].layerKind == kLayerNormal) t[i].name[0] = 0;
  } else if (t.Has(k)) {
    t[k].name[0] = 0;
  }
}

}  // namespace

int IntArg(const ArgumentSlots& args, int i) {
  // A slot index outside the argument array reads as 0 instead of indexing past the array.
  if (i < 0 || i >= script::kArgumentSlots) return 0;
  if (args.type[i] == script::kArgInt) return args.Int(i);
  // A float truncates as the script's own arithmetic does: out of range and
  // NaN give INT32_MIN, never undefined behaviour.
  if (args.type[i] == script::kArgFloat) return script::TruncateToInt(args.Float(i));
  return 0;
}

void SnapshotScene(SceneContext& ctx) {
  CBuffer* scene = ctx.screens.scene;
  CBuffer* previous = ctx.screens.previous;
  if (scene && previous) BlitCopy(*previous, 0, 0, scene->Width(), scene->Height(), *scene, 0, 0);
}

void CommandSpr(SceneContext& ctx, const ArgumentSlots& args) {
  const int n = IntArg(args, 0);
  // Counts above the limit are refused with a debug box. Zero and negative counts are ignored, and
  // the table stays as it was.
  if (n > kMaxSprites) {
    scene_text::ShowDebug(ctx, scene_text::kSprTooMany);
    return;
  }
  if (n > 0) ctx.state.sprites.Create(n);
}

void CommandBg(SceneContext& ctx, const ArgumentSlots& args) {
  SpriteTable& t = ctx.state.sprites;
  if (!t.Has(0)) return;
  const int property = IntArg(args, 1), a = IntArg(args, 2), b = IntArg(args, 3);
  // Only SIZE and POS apply to the background; SIZE gives it a blank canvas with no alpha plane.
  if (property == kPropSize) {
    Resize(t[0], a, b, false);
  } else if (property == kPropPos) {
    t[0].x = static_cast<int16_t>(a);
    t[0].y = static_cast<int16_t>(b);
  }
}

void CommandBgon(SceneContext& ctx, const ArgumentSlots& args) {
  ShowBackground(ctx, args, false);
}
void CommandCgon(SceneContext& ctx, const ArgumentSlots& args) {
  ShowBackground(ctx, args, true);
}

void CommandBgoff(SceneContext& ctx, const ArgumentSlots&) {
  SnapshotIfStackedAnimation(ctx);
  if (ctx.state.sprites.Has(0)) ctx.state.sprites[0].name[0] = 0;
}

void CommandChon(SceneContext& ctx, const ArgumentSlots& args) {
  if (!IsString(args, 1)) {
    scene_text::ShowDebug(ctx, scene_text::kChonBadArgument);
    return;
  }
  SpriteTable& t = ctx.state.sprites;
  const int k = IntArg(args, 0);
  // A number outside the table would address no record at all.
  if (!t.Has(k)) {
    scene_text::ShowDebug(ctx, scene_text::kChonBadArgument);
    return;
  }
  GraphicRecord& r = t[k];
  // For a sprite of this layer kind, `chon` hides it instead of loading a picture.
  if (r.layerKind == kLayerHiddenByChon) {
    HideSprite(ctx, k);
    return;
  }
  const int requestedX = IntArg(args, 2);
  // The box is only a warning, and the load below still runs.
  if (requestedX == kPosNon && !r.Shown()) ctx.hooks.ErrorBox(scene_text::kNonOnHiddenSprite);
  if (IsAnimated(t, k)) SnapshotScene(ctx);
  LoadGraphic(r, args.String(1), LoadOptions(ctx, 1), ctx.resources, ctx.box, ctx.owner);
  r.x = static_cast<int16_t>(ResolveChonX(requestedX, r.x, r.width, r.anchor));
  r.y = static_cast<int16_t>(IntArg(args, 3));
  // Argument 4 is the cell shown and argument 5 is the number of cells less one, which splits the
  // picture's height into cells.
  r.cellsMinusOne = static_cast<uint8_t>(IntArg(args, 5));
  r.cell = static_cast<uint8_t>(IntArg(args, 4));
}

// Unlike `chon`, a bad number is ignored without a box.
void LoadSpriteAt(SceneContext& ctx, int k, std::string_view name, int x, int y) {
  SpriteTable& t = ctx.state.sprites;
  if (!t.Has(k)) return;
  GraphicRecord& r = t[k];
  if (IsAnimated(t, k)) SnapshotScene(ctx);
  LoadGraphic(r, name, LoadOptions(ctx, 1), ctx.resources, ctx.box, ctx.owner);
  r.x = static_cast<int16_t>(ResolveChonX(x, r.x, r.width, r.anchor));
  r.y = static_cast<int16_t>(y);
  r.cell = 0;
  r.cellsMinusOne = 0;
}

void CommandChoff(SceneContext& ctx, const ArgumentSlots& args) {
  HideSprite(ctx, IntArg(args, 0));
}

void CommandCh(SceneContext& ctx, const ArgumentSlots& args) {
  SpriteTable& t = ctx.state.sprites;
  const int k = IntArg(args, 0), property = IntArg(args, 1);
  const int a = IntArg(args, 2), b = IntArg(args, 3);
  // Sprite 1 must exist even when k names another sprite. -1 applies the property to every sprite
  // from 1 to the last, never to the background.
  if (!t.Has(1) || (k != -1 && !t.Has(k))) {
    scene_text::ShowDebug(ctx, scene_text::kChBadSprite);
    return;
  }
  const bool all = k == -1;
  const int first = all ? 1 : k, last = all ? t.Count() - 1 : k;
  for (int i = first; i <= last; ++i) {
    GraphicRecord& r = t[i];
    switch (property) {
      case kPropSize:
        Resize(r, a, b, true);
        break;
      case kPropPos:
        r.x = static_cast<int16_t>(a);
        r.y = static_cast<int16_t>(b);
        break;
      case kPropSys:
        // Out-of-range values here, for the blend and for the anchor fall back to 0 instead of
        // being refused.
        r.layerKind = static_cast<int8_t>(a >= 0 && a <= 3 ? a : 0);
        break;
      case kPropAdd: {
        // For every sprite at once only the first four modes are taken.
        const int highest = all ? 3 : 5;
        r.blend = static_cast<uint8_t>(a >= 0 && a <= highest ? a : 0);
        break;
      }
      case kPropPnt:
        r.anchor = static_cast<uint8_t>(a == 1 || a == 2 ? a : 0);
        break;
      default:
        break;
    }
  }
}

void CommandAnmnum(SceneContext& ctx, const ArgumentSlots& args) {
  SpriteTable& t = ctx.state.sprites;
  const int k = IntArg(args, 0);
  if (!t.Has(k)) return;
  GraphicRecord& r = t[k];
  // The choice is clamped into 0..groupCount - 1, so it is 0 when there are no groups. Choosing
  // the current sequence changes nothing and keeps its position.
  const int s = std::clamp(IntArg(args, 1), 0, std::max(r.groupCount - 1, 0));
  if (s == r.currentSequence) return;
  const bool skipping = IsSkipping(ctx.flags.skipState);
  if (!skipping && !ctx.flags.scenePending) {
    // Wait for a seam: let the old sequence play until the frame on screen
    // is the one the new sequence starts with, so the switch does not jump.
    int seamFrame = 0;
    if (std::optional<SequenceView> v = FindSequence(r.sequences, s); v && v->Count() > 0)
      seamFrame = v->Frame(0);
    // The loop runs for up to 150 message pumps. A frame is ticked and presented each time 64
    // units of Now have passed since the last tick. The loop stops when a pump fails, when cancel
    // is pressed (after that pass's tick) or when the new sequence's first frame is on screen.
    for (int pass = 0; pass < 150; ++pass) {
      if (!ctx.hooks.PumpOne()) break;
      const bool cancel = ctx.hooks.CancelPressed();
      if (ctx.hooks.Now() - ctx.state.lastTick >= 64) {
        CDrawRect changed;
        FrameTick(ctx, changed);
        ctx.hooks.Present();
        if (LastShownFrame(r) == seamFrame) break;
      }
      if (cancel) break;
    }
  }
  r.currentSequence = static_cast<uint16_t>(s);
  r.sequencePosition = 0;
}

void CommandBmp(SceneContext& ctx, const ArgumentSlots& args) {
  if (!IsString(args, 0)) {
    scene_text::ShowDebug(ctx, scene_text::kBmpBadArgument);
    return;
  }
  std::optional<FoundGraphic> found =
      LoadPlainImage(args.String(0), ctx.resources, ctx.box, ctx.owner);
  if (!found) return;
  // Without its folder the file cannot be made either.
  const std::string folder = ctx.hooks.ExportFolder();
  if (folder.empty()) {
    ctx.hooks.ErrorBox(scene_text::kBmpCreateFailed);
    return;
  }
  const std::filesystem::path path =
      std::filesystem::path(folder) / platform::SjisToUtf8(found->name);
  std::error_code ec;
  // The error_code form does not throw. If the check fails, exists returns false and creating the
  // file is tried anyway.
  if (std::filesystem::exists(path, ec)) return;  // the player already has it
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    ctx.hooks.ErrorBox(scene_text::kBmpCreateFailed);
    return;
  }
  const size_t written = std::fwrite(found->bytes.data(), 1, found->bytes.size(), file);
  // Success needs every byte written and a successful close, since buffered data can fail only
  // when the file is closed.
  const bool ok = std::fclose(file) == 0 && written == found->bytes.size();
  if (!ok) ctx.hooks.ErrorBox(scene_text::kBmpWriteFailed);
}

}  // namespace shiori

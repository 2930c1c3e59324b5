#include "scene/draw_graphic.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>

#include "gfx/alpha_mul_table.h"
#include "gfx/animation_sequences.h"
#include "gfx/blit.h"

namespace shiori {
namespace {

constexpr int kScreenW = 1280;
constexpr int kScreenH = 720;

// A picture inside a pixel block, or nothing when the block is too small for
// it (a record resized by `ch SIZE` or a damaged load draws nothing rather
// than reading past its block).
std::optional<int> ViewOf(CBuffer& view, std::vector<uint8_t>& block, size_t offsetPixels,
                          int width, int rows) {
  if (width <= 0 || rows <= 0) return std::nullopt;
  const size_t need = (offsetPixels + static_cast<size_t>(width) * static_cast<size_t>(rows)) * 4;
  if (block.size() < need) return std::nullopt;
  return MakeView(view, width, 32, rows, block.data() + offsetPixels * 4);
}

// The frame number at `position` of sequence `k`; 0 for a record without
// sequences or a position the sequence does not reach.
int FrameAt(const GraphicRecord& r, int k, int position) {
  if (r.sequences.empty()) return 0;
  std::optional<SequenceView> s = FindSequence(r.sequences, k);
  if (!s || position < 0 || position >= s->Count()) return 0;
  return s->Frame(position);
}

// The blends a true-colour picture with alpha is drawn with (types 2, 3, 32).
void BlendByMode(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy,
                 int blend, int opacity) {
  switch (blend) {
    case 1:
      BlitAdd(dst, x, y, w, h, src, sx, sy);
      break;
    case 2:
      BlitTint(dst, x, y, w, h, src, sx, sy, 0);
      break;
    case 3:
      BlitTint(dst, x, y, w, h, src, sx, sy, 0xFFFFFF);
      break;
    case 4:
      BlitSub(dst, x, y, w, h, src, sx, sy);
      break;
    case 5:
      BlitAlphaScaled(dst, x, y, w, h, src, sx, sy, 127);
      break;
    default:
      BlitAlphaScaled(dst, x, y, w, h, src, sx, sy, opacity);
      break;
  }
}

// The visible part of a w x h rectangle at (x, y) on `dst`.
struct Visible {
  int x0, y0, w, h;
};
std::optional<Visible> VisiblePart(const CBuffer& dst, int x, int y, int w, int h) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, std::min(dst.Width(), kScreenW));
  const int y1 = std::min(y + h, std::min(dst.Height(), kScreenH));
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return Visible{x0, y0, x1 - x0, y1 - y0};
}

// Type 1: frame k over frame 0, with frame k's alpha, then by blend.
void DrawComposite(SceneContext& ctx, CBuffer& dst, int x, int y, int w, int h,
                   const CBuffer& frame0, const CBuffer& frameK, int blend) {
  switch (blend) {
    case 1: {
      std::optional<Visible> v = VisiblePart(dst, x, y, w, h);
      if (!v) return;
      CBuffer& scratch = ctx.state.scratch;
      if (!scratch.pixels &&
          Create(scratch, BufferStorage::kHeap, kScreenW, kScreenH, &MmxSwitch) != kBufferOk)
        return;
      BlitCopy(scratch, 0, 0, v->w, v->h, frame0, v->x0 - x, v->y0 - y);
      BlitAlpha(scratch, 0, 0, v->w, v->h, frameK, v->x0 - x, v->y0 - y);
      BlitAdd(dst, v->x0, v->y0, v->w, v->h, scratch, 0, 0);
      break;
    }
    case 2:
      BlitTint(dst, x, y, w, h, frameK, 0, 0, 0);
      break;
    case 3:
      BlitTint(dst, x, y, w, h, frameK, 0, 0, 0xFFFFFF);
      break;
    case 4:
      BlitAlphaAdd(dst, x, y, w, h, frame0, frameK, 0, 0);
      break;
    default:
      // Frame 0 written, then frame k blended over it: the destination ends
      // with the composite and frame k's alpha.
      BlitCopy(dst, x, y, w, h, frame0, 0, 0);
      BlitAlpha(dst, x, y, w, h, frameK, 0, 0);
      break;
  }
}

void DrawStacked(SceneContext& ctx, GraphicRecord& r, int x, int y, CBuffer& dst, int cellTop,
                 int cellHeight, bool isBackground, bool covers, int opacity) {
  const int frames = std::max<int>(r.frameCount, 1);
  const int length = SequenceLength(r, r.currentSequence);
  const int frame = FrameAt(r, r.currentSequence, r.sequencePosition);
  if (isBackground && (!covers || r.blend == 1))
    FillColour(dst, 0, 0, dst.Width(), dst.Height(), 0);

  const size_t framePixels = static_cast<size_t>(r.width) * static_cast<size_t>(r.height);
  CBuffer frameK, frame0;
  if (frame < frames && r.pixels.size() >= framePixels * 4 * static_cast<size_t>(frames) &&
      ViewOf(frameK, r.pixels, framePixels * frame + static_cast<size_t>(cellTop) * r.width,
             r.width, cellHeight)) {
    if (r.bodyType == 1) {
      if (ViewOf(frame0, r.pixels, static_cast<size_t>(cellTop) * r.width, r.width, cellHeight))
        DrawComposite(ctx, dst, x, y, r.width, cellHeight, frame0, frameK, r.blend);
    } else {
      BlendByMode(dst, x, y, r.width, cellHeight, frameK, 0, 0, r.blend, opacity);
    }
  }
  int next = r.sequencePosition + 1;
  if (next >= length) next = 0;
  r.sequencePosition = static_cast<int16_t>(next);
}

// The random delay of a blinking group: the runtime's classic generator,
// seeded from the clock each time.
int BlinkDelay(uint32_t now) {
  const uint32_t seed = now % 0x7FFF;
  const int r = static_cast<int>(((seed * 214013u + 2531011u) >> 16) & 0x7FFF);
  return r % 127 + 1;
}

// Whether a lip-sync group rests now: inside a timing pair, or past the last.
bool RestsForVoice(const VoiceTiming* voice, uint32_t now) {
  if (!voice) return true;
  const int64_t t = static_cast<int64_t>(now) - static_cast<int64_t>(voice->start);
  int64_t lastEnd = -1;
  for (const auto& pair : voice->pairs) {
    if (pair[0] == -1 && pair[1] == -1) break;
    if (pair[0] < t && t < pair[1]) return true;
    lastEnd = pair[1];
  }
  return t > lastEnd;
}

// A position moved by an offset from the file. An offset that takes it out
// of the int range puts it far off any screen: false, and nothing is drawn.
bool MovedBy(int& at, int32_t offset) {
  const int64_t moved = int64_t{at} + offset;
  if (moved < std::numeric_limits<int>::min() || moved > std::numeric_limits<int>::max())
    return false;
  at = static_cast<int>(moved);
  return true;
}

void DrawGrouped(SceneContext& ctx, GraphicRecord& r, int x, int y, CBuffer& dst, int opacity) {
  const int frames = r.frameCount;
  const int groups = static_cast<int>(r.groupRecords.size());
  const uint32_t now = ctx.hooks.Now();
  bool voiceRested = false;
  for (int g = 0; g < groups; ++g) {
    const GroupRecord& rec = r.groupRecords[static_cast<size_t>(g)];
    std::optional<SequenceView> seq = FindSequence(r.sequences, g);
    const int mode = seq ? seq->mode : 0;
    const int entry = FrameAt(r, g, rec.position);
    int m = entry;
    if (g > 0 && mode == 2) {
      // Lip sync: the mouth moves only while a voice drives it.
      if (rec.lipSync != 1 || voiceRested || RestsForVoice(ctx.hooks.CurrentVoice(), now)) {
        m = 0;
        if (rec.lipSync == 1) voiceRested = true;
      }
    }
    const FrameBlock* block = nullptr;
    int bx = x, by = y;
    bool placed = true;
    if (g == 0) {
      if (m < frames) block = &r.frameBlocks[static_cast<size_t>(m)];
      if (block) placed = MovedBy(bx, block->x) && MovedBy(by, block->y);
    } else {
      const size_t index = m == 0 ? static_cast<size_t>(frames + g - 1) : static_cast<size_t>(m);
      if ((m == 0 || m < frames) && index < r.frameBlocks.size()) block = &r.frameBlocks[index];
      placed = MovedBy(bx, rec.x) && MovedBy(by, rec.y);
    }
    if (block && placed && block->w > 0 && block->h > 0 &&
        block->pixels.size() >= static_cast<size_t>(block->w) * block->h * 4) {
      CBuffer view;
      MakeView(view, block->w, 32, block->h, const_cast<uint8_t*>(block->pixels.data()));
      BlendByMode(dst, bx, by, block->w, block->h, view, 0, 0, r.blend, opacity);
    }
  }
  for (int g = 0; g < groups; ++g) {
    GroupRecord& rec = r.groupRecords[static_cast<size_t>(g)];
    if (rec.sequenceLength == 0) continue;
    std::optional<SequenceView> seq = FindSequence(r.sequences, g);
    const int mode = seq ? seq->mode : 0;
    if (mode == 1 && rec.blinkDelay > 0 && --rec.blinkDelay > 0) continue;
    rec.position = static_cast<uint16_t>((rec.position + 1) % rec.sequenceLength);
    // A blinking group that comes back to its resting frame stays there
    // for 1 to 127 draws.
    if (mode == 1 && FrameAt(r, g, rec.position) == 0) rec.blinkDelay = BlinkDelay(now);
  }
}

void DrawIndexed(GraphicRecord& r, int x, int y, CBuffer& dst, int cellTop, int cellHeight) {
  const size_t need = static_cast<size_t>(r.width) * r.height;
  if (r.pixels.size() < need || r.palette.size() < 1024) return;
  std::optional<Visible> v = VisiblePart(dst, x, y, r.width, cellHeight);
  if (!v) return;
  const uint8_t* pal = r.palette.data();
  for (int row = 0; row < v->h; ++row) {
    const uint8_t* s =
        r.pixels.data() + static_cast<size_t>(cellTop + v->y0 - y + row) * r.width + (v->x0 - x);
    uint8_t* d = dst.Row(v->y0 + row) + v->x0 * 4;
    for (int i = 0; i < v->w; ++i, d += 4) {
      const uint8_t index = s[i];
      if (index == 0) continue;
      d[0] = pal[index * 4];
      d[1] = pal[index * 4 + 1];
      d[2] = pal[index * 4 + 2];
      d[3] = 0;
    }
  }
}

void DrawIndexedAlpha(GraphicRecord& r, int x, int y, CBuffer& dst, int cellTop, int cellHeight) {
  const size_t need = static_cast<size_t>(r.width) * r.height;
  if (r.pixels.size() < need || r.alphaPlane.size() < need || r.palette.size() < 1024) return;
  std::optional<Visible> v = VisiblePart(dst, x, y, r.width, cellHeight);
  if (!v) return;
  const uint8_t* pal = r.palette.data();
  for (int row = 0; row < v->h; ++row) {
    const size_t at = static_cast<size_t>(cellTop + v->y0 - y + row) * r.width + (v->x0 - x);
    const uint8_t* s = r.pixels.data() + at;
    const uint8_t* a = r.alphaPlane.data() + at;
    uint8_t* d = dst.Row(v->y0 + row) + v->x0 * 4;
    for (int i = 0; i < v->w; ++i, d += 4) {
      const int alpha = a[i];
      if (alpha == 0) continue;
      const uint8_t* c = pal + s[i] * 4;
      if (alpha == 255) {
        d[0] = c[0], d[1] = c[1], d[2] = c[2], d[3] = 255;
        continue;
      }
      const auto& ta = AlphaMulTable[alpha];
      const auto& tb = AlphaMulTable[255 - alpha];
      for (int ch = 0; ch < 3; ++ch) d[ch] = static_cast<uint8_t>(ta[c[ch]] + tb[d[ch]]);
    }
  }
}

void DrawTrueColour(GraphicRecord& r, int x, int y, CBuffer& dst, int cellTop, int cellHeight,
                    bool isBackground, bool covers, int opacity) {
  CBuffer view;
  if (!ViewOf(view, r.pixels, static_cast<size_t>(cellTop) * r.width, r.width, cellHeight)) return;
  // The black pre-fill belongs to the background: it is what shows around a
  // background that does not cover the screen, and under a faded one.
  if (isBackground && (!covers || r.blend == 1 || opacity != 255))
    FillColour(dst, 0, 0, dst.Width(), dst.Height(), 0);
  if (isBackground && r.blend == 1 && covers)
    BlitAdd(dst, x, y, r.width, cellHeight, view, 0, 0);
  else if (opacity == 255)
    BlitCopy(dst, x, y, r.width, cellHeight, view, 0, 0);
  else
    BlitAlphaConst(dst, x, y, r.width, cellHeight, view, 0, 0, opacity);
}

}  // namespace

int LastShownFrame(const GraphicRecord& r) {
  const int length = SequenceLength(r, r.currentSequence);
  int position = r.sequencePosition - 1;
  if (position < 0) position = std::max(length - 1, 0);
  return FrameAt(r, r.currentSequence, position);
}

void BaseToScene(SceneContext& ctx, bool advanceRaster) {
  CBuffer* scene = ctx.screens.scene;
  CBuffer* base = ctx.screens.base;
  if (!scene || !base) return;
  if (ctx.state.rasterOn)
    ctx.hooks.RasterToScene(*scene, *base, advanceRaster);
  else
    BlitCopy(*scene, 0, 0, scene->Width(), scene->Height(), *base, 0, 0);
  ctx.hooks.DrawWeather(*scene, advanceRaster);
}

void DrawGraphic(SceneContext& ctx, GraphicRecord& r, int x, int y, CBuffer* target, int cell,
                 int cellsMinusOne, int opacity, bool toBase, bool advanceRaster) {
  opacity = std::clamp(opacity, 0, 255);
  CBuffer* dst = target;
  if (target && target == ctx.screens.scene && toBase && r.layerKind == kLayerNormal)
    dst = ctx.screens.base;
  const int effective =
      r.layerKind == kLayerWindowOpacity ? ctx.windowOpacity * 255 / 100 : opacity;

  const int number = ctx.state.sprites.IndexOf(&r);
  const int cellHeight = r.height / (cellsMinusOne + 1);
  const int cellTop = cell * cellHeight;
  const bool isBackground = number == 0;
  const bool covers = !(x > 0 || y > 0 || x + r.width < kScreenW || y + cellHeight < kScreenH);

  // A cell that is not inside the picture draws nothing; a grouped
  // animation is not cut into cells at all.
  const bool cellInside = cellHeight > 0 && cellTop + cellHeight <= r.height;
  if (dst && dst->pixels && (cellInside || r.bodyType == 2)) {
    switch (r.bodyType) {
      case 1:
      case 3:
        DrawStacked(ctx, r, x, y, *dst, cellTop, cellHeight, isBackground, covers, effective);
        break;
      case 2:
        DrawGrouped(ctx, r, x, y, *dst, effective);
        break;
      case 8:
        DrawIndexed(r, x, y, *dst, cellTop, cellHeight);
        break;
      case -8:
        DrawIndexedAlpha(r, x, y, *dst, cellTop, cellHeight);
        break;
      case 24:
        DrawTrueColour(r, x, y, *dst, cellTop, cellHeight, isBackground, covers, effective);
        break;
      case 32: {
        CBuffer view;
        if (ViewOf(view, r.pixels, static_cast<size_t>(cellTop) * r.width, r.width, cellHeight))
          BlendByMode(*dst, x, y, r.width, cellHeight, view, 0, 0, r.blend, effective);
        break;
      }
      default:
        break;
    }
  }

  if (number >= 0 && target == ctx.screens.scene && number == ctx.state.sprites.LastShownNormal())
    BaseToScene(ctx, advanceRaster);
}

}  // namespace shiori

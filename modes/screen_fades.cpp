// The screens' fades: every byte of the visible screen rewritten from a copy
// through the engine's tables, without a multiplication per pixel.
#include <algorithm>
#include <cstring>

#include "gfx/blend_by_table.h"
#include "gfx/blit.h"
#include "input/key_codes.h"
#include "modes/prog_mode.h"

namespace shiori {
namespace {

// `out` = row `row` of the multiply table over every byte of `from`.
void MultiplyScreen(const BlendTables& tables, const CBuffer& from, CBuffer& out, int row) {
  const int rows = std::min(from.Height(), out.Height());
  const int rowBytes = std::min(from.Width(), out.Width()) * 4;
  const uint8_t* table = &tables.multiply[static_cast<size_t>(row) * 256];
  for (int y = 0; y < rows; ++y) {
    const uint8_t* s = from.pixels + static_cast<ptrdiff_t>(y) * from.pitch;
    uint8_t* d = out.pixels + static_cast<ptrdiff_t>(y) * out.pitch;
    for (int i = 0; i < rowBytes; ++i) d[i] = table[s[i]];
  }
}

void ClearScreen(CBuffer& out) {
  for (int y = 0; y < out.Height(); ++y)
    std::memset(out.pixels + static_cast<ptrdiff_t>(y) * out.pitch, 0,
                static_cast<size_t>(out.Width()) * 4);
}

}  // namespace

void IProgMode::DrawFadeLevel(const CBuffer& picture, int row) {
  if (screen) MultiplyScreen(blendTables(), picture, *screen, row);
}

void IProgMode::FadeSteps(std::initializer_list<int> levels, const std::function<void(int)>& draw) {
  if (host().NoScreenEffects()) return;
  for (int level : levels) {
    if (Held(KEY_CTRL)) return;
    const uint32_t began = host().Now();
    host().Trace("screen", "fade step");
    draw(level);
    PaintAll();
    PumpUntil(began, fadeStepMs);
  }
}

void IProgMode::FadeOut(const CBuffer& picture, const std::function<void(int row)>& alongside) {
  if (!screen) return;
  FadeSteps({224, 192, 160, 128, 96, 64, 32}, [&](int row) {
    MultiplyScreen(blendTables(), picture, *screen, row);
    if (alongside) alongside(row);
  });
  ClearScreen(*screen);
  PaintAll();
}

void IProgMode::FadeIn(const CBuffer& picture) {
  if (!screen) return;
  FadeSteps({32, 64, 96, 128, 160, 192, 224},
            [&](int row) { MultiplyScreen(blendTables(), picture, *screen, row); });
  CopyScreen(*screen, picture);
  PaintAll();
}

void IProgMode::CrossFade(const CBuffer& from, const CBuffer& to) {
  if (!screen) return;
  const int rows = std::min({from.Height(), to.Height(), screen->Height()});
  const int rowBytes = std::min({from.Width(), to.Width(), screen->Width()}) * 4;
  FadeSteps({64, 128, 192}, [&](int weight) {
    BlendByTable(blendTables(), {to.pixels, to.pitch}, {from.pixels, from.pitch}, screen->pixels,
                 screen->pitch, rowBytes, rows, weight);
  });
  CopyScreen(*screen, to);
  PaintAll();
}

}  // namespace shiori

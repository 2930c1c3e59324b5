// The text renderer: making one glyph (three passes at four times the size
// and the 4:1 reduction), and drawing a cached line beside a memcpy of the
// same pixel rectangles.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gfx/anti_font.h"
#include "gfx/blit.h"
#include "platform/glyph_source.h"
#include "platform/headless/headless_services.h"
#include "platform/text_encoding.h"

namespace shiori::text_bench {
namespace {

FontDescription Font(int size) {
  FontDescription font;
  font.height = size;
  font.weight = 400;
  font.charSet = 128;
  font.faceName = platform::Utf8ToSjis("ＭＳ ゴシック");
  return font;
}

struct Fixture {
  std::unique_ptr<platform::IGlyphSource> glyphs = platform::CreateSystemGlyphSource();
  platform::headless::HeadlessMessageBox box;
  CAntiFont font{*glyphs, box};
  Fixture(int size) {
    box.SetEcho(false);
    font.Initialise();
    font.SetFont(Font(size));
  }
};

// One uncached glyph: every iteration asks for a kanji not made yet.
void BM_RenderGlyph(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  uint32_t code = 0x889F;
  for (auto _ : state) {
    if ((code & 0xFF) > 0xFC) code = (code & 0xFF00) + 0x140;
    benchmark::DoNotOptimize(f.font.GetGlyph(code++));
  }
}
BENCHMARK(BM_RenderGlyph)->Arg(24)->Arg(64);

// A 40-character line of cached glyphs at size 24 into a 1280 x 720 screen.
const std::string& Line() {
  static const std::string line = platform::Utf8ToSjis(
      "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗い");
  return line;
}

void BM_DrawCachedLine(benchmark::State& state) {
  Fixture f(24);
  static int32_t on = 1;
  CBuffer screen;
  Create(screen, BufferStorage::kHeap, 1280, 720, state.range(0) ? &on : nullptr);
  f.font.DrawString(Line(), 40, 0, 100, 0xFFFFFF, screen);
  for (auto _ : state) {
    f.font.DrawString(Line(), 40, 0, 100, 0xFFFFFF, screen);
    benchmark::ClobberMemory();
  }
  Release(screen);
}
BENCHMARK(BM_DrawCachedLine)->ArgName("vector")->Arg(0)->Arg(1);

// The same 40 rectangles of glyph width x 24 rows copied with memcpy.
void BM_MemcpyLineRects(benchmark::State& state) {
  Fixture f(24);
  const int width = GlyphWidth(f.font.cellWidth());
  std::vector<uint8_t> screen(1280 * 720 * 4), glyph(static_cast<size_t>(width) * 24 * 4, 7);
  for (auto _ : state) {
    for (int c = 0; c < 40; ++c) {
      const int x = c * f.font.cellWidth();
      if (x + width >= 1280) break;
      for (int y = 0; y < 24; ++y)
        std::memcpy(&screen[(static_cast<size_t>(100 + y) * 1280 + x) * 4],
                    &glyph[static_cast<size_t>(y) * width * 4], static_cast<size_t>(width) * 4);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyLineRects);

}  // namespace
}  // namespace shiori::text_bench
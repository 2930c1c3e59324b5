// The message window: one typing tick (one character with a 2-pixel outline,
// 17 glyph blends) and one full redraw of a three-line page with outline 2
// (the window restored from the scene, then 60 characters at once), beside a
// full-screen memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "gfx/anti_font.h"
#include "platform/glyph_source.h"
#include "platform/headless/headless_services.h"
#include "platform/text_encoding.h"
#include "res/resource_lookup.h"
#include "scene/message_draw.h"
#include "scene/message_text.h"
#include "tests/support/null_hosts.h"

namespace shiori::message_bench {
namespace {

struct Screen : CBuffer {
  // Heap-backed 1280 x 720 buffer, released when the Screen is destroyed.
  Screen() { Create(*this, BufferStorage::kHeap, 1280, 720, &MmxSwitch); }
  ~Screen() override { Release(*this); }
};

// The do-nothing host, with a clock that moves and a pump that goes on.
struct BenchHost : shiori::testkit::NullMessageHost {
  // Each call moves the clock on by 100, so waits measured against it end.
  uint32_t Now() override { return now += 100; }
  bool Pointer(int& x, int& y) override {
    x = y = 0;
    return false;
  }
  // Always true, so the code being measured keeps pumping.
  bool PumpOne() override { return true; }
  uint32_t now = 0;
};

// 20 characters a line, three lines.
const std::string& Page() {
  // The two \n marks in the text break it into the three lines, and the whole page is converted to
  // Shift-JIS once.
  static const std::string page = platform::Utf8ToSjis(
      "吾輩は猫である。名前はまだ無い。どこで生\\nれたかとんと見当がつかぬ。何でも薄暗いじ\\n"
      "めじめした所でニャーニャー泣いていた事だ");
  return page;
}

struct Window {
  Window() {
    // Set before the font is initialised with a pointer to it.
    MmxSwitch = 1;
    flags.skipState = kSkipAllowed;
    box.SetEcho(false);
    font.Initialise(&MmxSwitch);
    font.SetScreenFont(platform::Utf8ToSjis("ＭＳ ゴシック"), text, 24);
    state.windows.resize(1);
    MessageWindow& w = state.windows[0];
    w.x = 140;
    w.y = 470;
    w.width = 1000;
    w.height = 230;
    w.homeX = 40;
    w.homeY = 40;
    w.cellWidth = 26;
    w.cellHeight = 34;
    w.charsPerLine = 20;
    w.linesPerPage = 4;
    w.visibility = kWindowShown;
    w.Home();
    state.currentWindow = 0;
    // The top byte holds the outline width of 2, and the low 24 bits hold its colour.
    state.outline = 2u << 24 | 0x333333;
    // Fills the scene screen with grey, so restoring the window from the scene copies real pixels.
    std::memset(sceneScreen.pixels, 90, static_cast<size_t>(sceneScreen.pitch) * 720);
  }
  MessageContext Context() {
    // The context refers to Window's members, so it is valid only while win lives.
    MessageContext ctx{
        state,
        SceneContext{
            scene, {&base, &sceneScreen, &previous, &display}, lookup, box, nullptr, hooks, flags},
        font,
        text,
        host,
        flags.waitState,
        flags.skipState};
    return ctx;
  }
  std::unique_ptr<platform::IGlyphSource> glyphs = platform::CreateSystemGlyphSource();
  platform::headless::HeadlessMessageBox box;
  CAntiFont font{*glyphs, box};
  ScreenText text;
  MessageState state;
  SceneState scene;
  shiori::testkit::NullSceneHooks hooks;
  ResourceLookup lookup;
  BenchHost host;
  Screen base, sceneScreen, previous, display;
  EngineFlags flags;
};

void BM_TypingTick(benchmark::State& bench) {
  Window win;
  MessageContext ctx = win.Context();
  ctx.textSpeed = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    // The page is restarted when every character is typed or typing has stopped, with timing
    // paused, so each iteration times one TypingTick alone.
    if (win.state.cursor >= win.state.workText.size() || win.flags.waitState != kWaitTyping) {
      win.state.windows[0].Home();
      win.state.windows[0].drawn = true;
      StartTextLine(ctx, Page());
    }
    bench.ResumeTiming();
    TypingTick(ctx);
  }
}
BENCHMARK(BM_TypingTick);

void BM_RedrawThreeLinePage(benchmark::State& bench) {
  Window win;
  MessageContext ctx = win.Context();
  for (auto _ : bench) RedrawWindowText(ctx, Page(), false);
  // Three lines of 20 characters.
  bench.counters["characters"] = 60;
}
BENCHMARK(BM_RedrawThreeLinePage);

void BM_MemcpyScreen(benchmark::State& bench) {
  std::vector<uint8_t> from(1280 * 720 * 4, 1), to(1280 * 720 * 4);
  for (auto _ : bench) {
    std::memcpy(to.data(), from.data(), to.size());
    // Keeps the copy from being optimised away, so this is the floor for moving one full screen.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyScreen);

}  // namespace
}  // namespace shiori::message_bench

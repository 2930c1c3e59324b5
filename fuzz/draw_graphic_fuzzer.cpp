// A picture loaded into a sprite as the sprite commands load it, then drawn
// with DrawGraphic into the 1280 x 720 screens several times over, so that
// animations advance, switch sequence (`anmnum`) and wrap. The first eight
// bytes choose how it is drawn; the rest is the picture file.
//
//   byte 0  sprite number (0 background, 1 character, 2 a record of no
//           table) and layer kind (`ch SYS`)
//   byte 1  blend mode (`ch ADD`), and whether the colour filter is on
//   byte 2  cell, byte 3 cellsMinusOne (as `chon` stores them: any byte)
//   byte 4  the position, from a table of on- and off-screen places
//   byte 5  how many draws, and the opacity
//   byte 6  the sequence `anmnum` switches to, and after how many draws
//   byte 7  the voice's lip-sync timing, whether the record is resized
//           (`ch SIZE`) between draws, and the target screen
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "common/skip_state.h"
#include "gfx/buffer.h"
#include "gfx/decode_graphic.h"
#include "platform/headless/headless_services.h"
#include "res/resource_lookup.h"
#include "scene/draw_graphic.h"
#include "scene/scene_context.h"
#include "scene/scene_state.h"
#include "scene/sprite_commands.h"
#include "script/arguments.h"
#include "tests/support/null_hosts.h"

namespace {

using namespace shiori;

struct Hooks : shiori::testkit::NullSceneHooks {
  uint32_t Now() override { return now; }
  const VoiceTiming* CurrentVoice() override { return voiceOn ? &voice : nullptr; }
  uint32_t now = 1000;
  bool voiceOn = false;
  VoiceTiming voice;
};

struct Screens {
  Screens() {
    for (CBuffer& b : screens) {
      if (Create(b, BufferStorage::kHeap, 1280, 720, &MmxSwitch) != kBufferOk) __builtin_trap();
    }
  }
  CBuffer screens[4];
};

script::ArgumentSlots IntArgs(std::initializer_list<int> values) {
  script::ArgumentSlots slots;
  int n = 0;
  for (int v : values) {
    slots.type[n] = script::kArgInt;
    std::memcpy(slots.value[n].data(), &v, 4);
    ++n;
  }
  return slots;
}

constexpr int kPositions[][2] = {
    {0, 0},        {100, 50},    {-1, -1},     {-300, 200}, {1200, 680}, {1279, 719},
    {-1000, -700}, {1280, 0},    {0, 720},     {640, -5},   {-32768, 0}, {32767, 32767},
    {5, -32768},   {-640, -360}, {1100, -100}, {-50, 700},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kParams = 8;
  if (size < kParams) return 0;
  static Screens screens;
  static ResourceLookup lookup;
  static platform::headless::HeadlessMessageBox box;
  box.SetEcho(false);
  Hooks hooks;
  SceneState state;
  EngineFlags flags;
  state.sprites.Create(2);
  SceneContext ctx{
      state,   {&screens.screens[0], &screens.screens[1], &screens.screens[2], &screens.screens[3]},
      lookup,  box,
      nullptr, hooks,
      flags};
  ctx.flags.skipState = kSkipCtrlHeld;  // `anmnum` switches at once, without its seam wait

  const uint8_t* p = data;
  const int number = p[0] % 3;
  GraphicRecord loose;
  GraphicRecord& r = number < 2 ? state.sprites[number] : loose;

  // As `bgon` (kind 0) and `chon` (kind 1) load: 8-bit pictures expanded,
  // the colour filter of `mono` applied.
  GraphicLoadOptions options;
  options.kind = number == 0 ? 0 : 1;
  options.applyFilter = true;
  options.filterKind = (p[1] >> 3) % 4;
  options.expandIndexed = true;
  options.maxPixels = 1 << 20;  // a picture of 4 MiB is plenty to find faults
  if (!DecodeGraphic(r, std::span<const uint8_t>(data + kParams, size - kParams), options))
    return 0;
  r.name[0] = 'a';
  r.layerKind = static_cast<int8_t>((p[0] >> 2) % 4);
  r.blend = static_cast<uint8_t>(p[1] % 6);
  r.cell = p[2];
  r.cellsMinusOne = p[3];
  const int x = kPositions[p[4] % 16][0], y = kPositions[p[4] % 16][1];
  const int draws = 1 + p[5] % 12;
  const int opacity = (p[5] >> 4) * 17;
  const int sequence = p[6] % 8;
  const int switchAfter = p[6] >> 4;
  hooks.voiceOn = p[7] & 1;
  hooks.voice.start = 900;
  hooks.voice.pairs[0] = {0, 200};
  hooks.voice.pairs[1] = {300, 350};
  hooks.voice.pairs[2] = {-1, -1};
  for (GroupRecord& g : r.groupRecords) g.lipSync = (p[7] >> 1) & 1;
  const bool resize = p[7] & 4;
  CBuffer* target = (p[7] & 8) ? ctx.screens.scene : ctx.screens.display;
  const bool toBase = p[7] & 16;

  for (int i = 0; i < draws; ++i) {
    if (i == switchAfter && number < 2) CommandAnmnum(ctx, IntArgs({number, sequence}));
    if (resize && i == draws / 2 && number == 1)
      CommandCh(ctx, IntArgs({1, kPropSize, 1 + p[4] % 7, 1 + p[6] % 5}));
    DrawGraphic(ctx, r, x, y, target, r.cell, r.cellsMinusOne, opacity, toBase, i & 1);
    LastShownFrame(r);
    hooks.now += 33;
  }
  return 0;
}

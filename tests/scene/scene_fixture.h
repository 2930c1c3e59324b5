// A scene without an engine: four screens, a game folder for pictures, a
// recording message box and hooks that mark where the weather went.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "gfx/blit.h"
#include "gfx/buffer.h"
#include "platform/headless/headless_services.h"
#include "res/resource_lookup.h"
#include "scene/scene_context.h"
#include "script/arguments.h"
#include "tests/res/game_folder.h"
#include "tests/support/null_hosts.h"

namespace shiori::scene_testing {

struct Screen : CBuffer {
  Screen() { EXPECT_EQ(Create(*this, BufferStorage::kHeap, 1280, 720, &MmxSwitch), kBufferOk); }
  ~Screen() override { Release(*this); }
  uint32_t At(int x, int y) const {
    uint32_t v;
    std::memcpy(&v, Row(y) + x * 4, 4);
    return v & 0xFFFFFF;  // B | G << 8 | R << 16; alpha left out
  }
  void Fill(uint32_t bgr) { FillColour(*this, 0, 0, 1280, 720, Colorref(bgr)); }
  // The COLORREF of a pixel value written as 0xRRGGBB.
  static uint32_t Colorref(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
  }
};

// Hooks with a clock the test moves and a weather that paints a 4 x 4
// green square at the top-left corner.
struct TestHooks : shiori::testkit::NullSceneHooks {
  uint32_t Now() override { return now; }
  void DrawWeather(CBuffer& scene, bool) override {
    ++weatherDraws;
    if (paintWeather) FillColour(scene, 0, 0, 4, 4, 0x00FF00);
  }
  bool PumpOne() override {
    now += 16;  // a pass of the seam wait takes a little time
    return pumps-- > 0;
  }
  void ErrorBox(std::string_view text) override { errors.emplace_back(text); }
  void MarkPictureSeen(std::string_view name) override { seen.emplace_back(name); }
  std::string ExportFolder() override { return exportFolder; }
  void Present() override { ++presents; }

  uint32_t now = 1000;
  int presents = 0;
  int pumps = 1000;
  int weatherDraws = 0;
  bool paintWeather = true;
  std::vector<std::string> errors;
  std::vector<std::string> seen;
  std::string exportFolder;
};

// One argument of a command line: an integer or a string.
struct Arg {
  Arg(int v) : type(script::kArgInt), i(v) {}             // NOLINT: literal lists read naturally
  Arg(const char* v) : type(script::kArgString), s(v) {}  // NOLINT
  Arg(double v) : type(script::kArgFloat), f(static_cast<float>(v)) {}  // NOLINT
  int32_t type;
  int32_t i = 0;
  float f = 0;
  std::string s;
};

inline script::ArgumentSlots Args(std::initializer_list<Arg> list) {
  script::ArgumentSlots slots;
  int n = 0;
  for (const Arg& a : list) {
    slots.type[n] = a.type;
    if (a.type == script::kArgInt)
      std::memcpy(slots.value[n].data(), &a.i, 4);
    else if (a.type == script::kArgFloat)
      std::memcpy(slots.value[n].data(), &a.f, 4);
    else
      std::memcpy(slots.value[n].data(), a.s.data(), std::min<size_t>(a.s.size(), 255));
    ++n;
  }
  return slots;
}

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    box.SetEcho(false);
    lookup.SetGameDir(game.root());
  }
  SceneContext Ctx() {
    return SceneContext{state, {&base, &scene, &previous, &display}, lookup, box, nullptr, hooks,
                        flags};
  }
  std::vector<std::string> Boxes() const { return box.Lines(); }

  res_testing::GameFolder game;
  ResourceLookup lookup;
  platform::headless::HeadlessMessageBox box;
  TestHooks hooks;
  SceneState state;
  EngineFlags flags;
  Screen base, scene, previous, display;
};

}  // namespace shiori::scene_testing

// A small scene for the transition tests: the four screens, a clock the test
// moves, and a host that counts how often the script was released.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "common/wait_state.h"
#include "gfx/blit.h"
#include "gfx/buffer.h"
#include "platform/headless/headless_services.h"
#include "res/resource_lookup.h"
#include "scene/scene_context.h"
#include "scene/transition_state.h"
#include "tests/support/null_hosts.h"

namespace shiori::testkit {

// Now returns whatever time the test last wrote into `now`, and DrawWeather only counts its calls.
struct ClockHooks : NullSceneHooks {
  uint32_t now = 0;
  int weatherDraws = 0;
  uint32_t Now() override { return now; }
  void DrawWeather(CBuffer&, bool) override { ++weatherDraws; }
};

struct CountingHost : NullTransitionHost {
  bool jump = false;
  int releases = 0;
  int restored = -1;
  bool JumpToEnd() override { return jump; }
  // Records every window step kind in order and reports true only for kind 1.
  bool MessageWindowStep(int kind) override {
    windowSteps.push_back(kind);
    return kind == 1;
  }
  std::vector<int> windowSteps;
  void ReleaseWait() override { ++releases; }
  // Records the wait state it was given, and reports true only for kWaitChoice.
  bool RestoreAfterLoad(int waitState, int) override {
    restored = waitState;
    return static_cast<uint32_t>(waitState) == kWaitChoice;
  }
};

inline uint32_t PixelAt(const CBuffer& b, int x, int y) {
  // The memcpy reads the four bytes at (x, y) with no alignment needed; the tests expect blue in
  // the low byte of the result.
  uint32_t p;
  std::memcpy(&p, b.Row(y) + x * 4, 4);
  return p;
}

class TransitionFixture : public ::testing::Test {
 protected:
  // All four screens are 1280 by 720 heap buffers, created here and released in the destructor.
  TransitionFixture() {
    for (CBuffer* b : {&base, &scene, &previous, &display})
      Create(*b, BufferStorage::kHeap, 1280, 720, nullptr);
    // Old picture blue-ish grey 200, new picture 0x102030 (B 0x30, G 0x20, R 0x10).
    FillColour(previous, 0, 0, 1280, 720, 0xC8C8C8);
    FillColour(display, 0, 0, 1280, 720, 0xC8C8C8);
    FillColour(base, 0, 0, 1280, 720, 0x302010);
    FillColour(scene, 0, 0, 1280, 720, 0x302010);
  }
  ~TransitionFixture() override {
    for (CBuffer* b : {&base, &scene, &previous, &display}) Release(*b);
  }
  SceneContext Context() {
    // The context holds references to this fixture's members, so it must not outlive the fixture;
    // each call returns a new one.
    return SceneContext{state, {&base, &scene, &previous, &display}, resources, box, nullptr, hooks,
                        flags};
  }

  CBuffer base, scene, previous, display;
  SceneState state;
  EngineFlags flags;
  ResourceLookup resources;
  platform::headless::HeadlessMessageBox box;
  ClockHooks hooks;
  CountingHost host;
  TransitionState ts;
};

}  // namespace shiori::testkit

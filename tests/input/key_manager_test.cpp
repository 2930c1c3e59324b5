/*
 * Tests for CKeyManager, driven through the headless backend. The Keys fixture creates, shows and
 * focuses a headless window, gives the manager a clock that reads the backend's virtual multimedia
 * time, and sets a 1280 x 720 mouse area. Each test sets key, button and pointer state on the
 * backend input and then polls IsPressed, which maps raw key and button states to KEY_ codes,
 * freezes the reported pointer during a press and accepts clicks only inside the area. Glide tests
 * advance the virtual clock by hand before each StepGlide and count pointer warps.
 */
#include "input/key_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "input/key_codes.h"
#include "platform/headless/headless_backend.h"
#include "platform/messages.h"

namespace shiori::key_manager_test {
namespace {

using platform::Point;

struct Keys {
  // keys is declared after backend, so backend is already built when this runs; the clock lambda
  // reads the headless clock, which tests advance with Advance.
  Keys() : keys(backend.platform(), [this] { return backend.clock().MultimediaTime(); }) {
    platform::WindowCreateInfo info;
    backend.window().Create(info);
    backend.window().Show(platform::kSwShow);
    backend.window().SetFocus();
    EXPECT_EQ(keys.Init(&backend.window()), 1);
    keys.SetMouseArea(1280, 720);
  }
  platform::headless::HeadlessBackend backend;
  CKeyManager keys;
};

// The check lambda polls every code in this list, so a key that also sets some other code is
// caught.
constexpr uint32_t kAllCodes[] = {KEY_OK,    KEY_CANCEL, KEY_UP,    KEY_DOWN,   KEY_LEFT,
                                  KEY_RIGHT, KEY_SHIFT,  KEY_CTRL,  KEY_PAGEUP, KEY_PAGEDOWN,
                                  KEY_HOME,  KEY_END,    KEY_WHEEL, KEY_Z,      KEY_X,
                                  KEY_C,     KEY_V};

TEST(KeyManager, EveryCodeIsHeldByItsKeysAndNothingElse) {
  struct Case {
    uint32_t code;
    std::vector<uint8_t> keys;
    // -1 means that no mouse button maps to this code.
    int button = -1;
  };
  const Case cases[] = {
      {KEY_OK, {0x1C, 0x9C}, platform::kLeftButton},
      {KEY_CANCEL, {0x39}, platform::kRightButton},
      {KEY_UP, {0xC8, 0x48}},
      {KEY_DOWN, {0xD0, 0x50}},
      {KEY_LEFT, {0xCB, 0x4B}},
      {KEY_RIGHT, {0xCD, 0x4D}},
      {KEY_SHIFT, {0x36, 0x2A}},
      {KEY_CTRL, {0x9D, 0x1D}},
      {KEY_PAGEUP, {0xC9}},
      {KEY_PAGEDOWN, {0xD1}},
      {KEY_HOME, {0xC7}},
      {KEY_END, {0xCF}},
      {KEY_Z, {0x2C}},
      {KEY_X, {0x2D}},
      {KEY_C, {0x2E}},
      {KEY_V, {0x2F}},
  };
  Keys k;
  auto& input = k.backend.input();
  // Exactly the expected code must read 1 and every other code 0; check(0, ...) expects all of
  // them to read 0.
  auto check = [&](uint32_t expected, const char* what) {
    for (uint32_t code : kAllCodes)
      EXPECT_EQ(k.keys.IsPressed(code), code == expected ? 1 : 0) << what << " code " << code;
  };
  for (const Case& c : cases) {
    for (uint8_t key : c.keys) {
      input.SetKey(key, true);
      check(c.code, "key");
      input.SetKey(key, false);
    }
    // After a button release one more poll is needed, as the press test below shows, or the next
    // case would still see the held code.
    if (c.button >= 0) {
      input.SetButton(c.button, true);
      check(c.code, "button");
      input.SetButton(c.button, false);
      k.keys.IsPressed(c.code);  // let go of the held flag
    }
  }
  // Enter with Alt held switches the display mode (the window's business):
  // it is no click.
  for (uint8_t alt : {0x38, 0xB8}) {
    input.SetKey(alt, true);
    for (uint8_t enter : {0x1C, 0x9C}) {
      input.SetKey(enter, true);
      check(0, "alt+enter");
      input.SetKey(enter, false);
    }
    input.SetKey(alt, false);
  }
  input.SetKey(0x01, true);  // Escape is no code
  check(0, "escape");
  EXPECT_EQ(k.keys.IsPressed(8192), 0);
}

// A press freezes the reported pointer at the point where it was pressed. The poll that finds the
// release still reports that point, and only the following poll reports the live position again.
TEST(KeyManager, APressKeepsThePointerWhereItWasPressed) {
  Keys k;
  auto& input = k.backend.input();
  input.MovePointer({10, 20});
  input.SetButton(platform::kLeftButton, true);
  EXPECT_EQ(k.keys.IsPressed(KEY_OK), 1);
  input.MovePointer({500, 300});
  Point p;
  k.keys.IsPressed(KEY_UP, &p);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
  // Still frozen while the release is found; free again afterwards.
  input.SetButton(platform::kLeftButton, false);
  EXPECT_EQ(k.keys.IsPressed(KEY_OK, &p), 0);
  EXPECT_EQ(p.x, 10);
  k.keys.IsPressed(KEY_UP, &p);
  EXPECT_EQ(p.x, 500);
  // The same for Cancel.
  input.SetKey(0x39, true);
  EXPECT_EQ(k.keys.IsPressed(KEY_CANCEL), 1);
  input.MovePointer({7, 7});
  // Cancel freezes the pointer the same way: it stays at 500 although it has moved to (7, 7).
  k.keys.IsPressed(KEY_V, &p);
  EXPECT_EQ(p.x, 500);
}

TEST(KeyManager, AButtonCountsOnlyInsideTheMouseArea) {
  struct Case {
    Point at;
    int held;
  };
  Keys k;
  auto& input = k.backend.input();
  // The area's bounds are inclusive: (0, 0) and (1280, 720) count, while 1281, 721 and -1 fall
  // outside.
  for (const Case c : {Case{{0, 0}, 1}, Case{{1280, 720}, 1}, Case{{1281, 5}, 0}, Case{{5, -1}, 0},
                       Case{{640, 721}, 0}}) {
    input.MovePointer(c.at);
    input.SetButton(platform::kLeftButton, true);
    EXPECT_EQ(k.keys.IsPressed(KEY_OK), c.held) << c.at.x << "," << c.at.y;
    input.SetButton(platform::kLeftButton, false);
    // This poll after the release clears the held state before the next position is tried.
    k.keys.IsPressed(KEY_OK);
  }
}

TEST(KeyManager, TheWheelIsPendingUntilConsumed) {
  Keys k;
  EXPECT_EQ(k.keys.IsPressed(KEY_WHEEL), 0);
  k.keys.OnMessage(nullptr, platform::kWmMouseWheel, platform::MakeWParam(0, 0xFF88), 0);
  // The wheel stays reported on every poll, not only the first, until ClearWheel.
  EXPECT_EQ(k.keys.IsPressed(KEY_WHEEL), 1);
  EXPECT_EQ(k.keys.IsPressed(KEY_WHEEL), 1);
  k.keys.ClearWheel();
  EXPECT_EQ(k.keys.IsPressed(KEY_WHEEL), 0);
}

TEST(PointerGlide, AxisStepsCoverAboutHalfTheDistance) {
  struct Case {
    int current, target, next;
  };
  // Each step truncates toward the start. For 0 to 100 the step is 46, and from 46 the remaining
  // 54 yields 25, giving 71. Close gaps land on the target (98 to 100, 0 to 2), and equal
  // positions stay put.
  const Case cases[] = {
      {0, 100, 46}, {46, 100, 71}, {98, 100, 100}, {100, 0, 54},
      {0, -3, -1},  {0, 2, 2},     {5, 5, 5},      {-100, 100, -7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GlideAxis(c.current, c.target), c.next) << c.current << "->" << c.target;
}

TEST(PointerGlide, ArrivesAndStopsOnTheVirtualClock) {
  Keys k;
  auto& clock = k.backend.clock();
  auto& input = k.backend.input();
  input.MovePointer({0, 0});
  k.keys.GlideCursor({400, 300});
  ASSERT_TRUE(k.keys.Mouse().Gliding());
  std::vector<int> xs;
  for (int i = 0; i < 40 && k.keys.Mouse().Gliding(); ++i) {
    // Each iteration advances 33 ms so that every StepGlide is due to move the pointer.
    clock.Advance(33);
    k.keys.StepGlide();
    xs.push_back(input.PointerPosition().x);
  }
  EXPECT_FALSE(k.keys.Mouse().Gliding());
  EXPECT_EQ(input.PointerPosition().x, 400);
  EXPECT_EQ(input.PointerPosition().y, 300);
  EXPECT_EQ(xs.front(), 186);  // 400 * 0.466
  EXPECT_LE(xs.size(), 12u);
  // No step comes sooner than a period after the last.
  const int warps = input.Warps();
  k.keys.StepGlide();
  EXPECT_EQ(input.Warps(), warps);
}

TEST(PointerGlide, DisabledOrInactiveOnlyConverts) {
  Keys k;
  k.keys.glideEnabled = 0;
  k.keys.GlideCursor({400, 300});
  // A zero glideEnabled, and then an inactive window, each keep GlideCursor from starting a glide.
  EXPECT_FALSE(k.keys.Mouse().Gliding());
  k.keys.glideEnabled = 1;
  k.backend.window().Deactivate();
  k.keys.GlideCursor({400, 300});
  EXPECT_FALSE(k.keys.Mouse().Gliding());
}

TEST(KeyManager, WarpUsesTheCurrentDisplayMapping) {
  Keys k;
  // The offsets of (320, 180) act as a picture centred in the client area. WarpCursor maps virtual
  // (100, 50) to client (420, 230), and the cached pointer reads back in virtual coordinates.
  k.keys.clientToVirtual = [](Point p) { return Point{p.x - 320, p.y - 180}; };
  k.keys.virtualToClient = [](Point p) { return Point{p.x + 320, p.y + 180}; };
  k.keys.WarpCursor({100, 50});
  EXPECT_EQ(k.backend.input().PointerPosition().x, 420);
  EXPECT_EQ(k.backend.input().PointerPosition().y, 230);
  EXPECT_EQ(k.keys.CachedPointerToVirtual().x, 100);
}

}  // namespace
}  // namespace shiori::key_manager_test

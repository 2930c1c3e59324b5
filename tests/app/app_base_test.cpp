/*
 * Tests the application object's message handler: how activation messages move its state, when
 * application activation is recorded, and which system messages it swallows. Each test drives the
 * handler either directly through OnMessage with no window, or after Startup through the window's
 * Deliver or Destroy. Table-driven tests build a fresh EngineDriver for every case, so the state
 * each case sets is the only earlier state.
 */
#include "app/app_base.h"

#include <gtest/gtest.h>

#include "app/startup.h"
#include "app/window.h"
#include "platform/messages.h"
#include "tests/support/engine_driver.h"

namespace shiori::app_base_test {
namespace {

using namespace platform;
using testkit::EngineDriver;

// Only APP_ACTIVE and APP_INACTIVE move: inactive takes ACTIVE to INACTIVE, and active or click
// takes INACTIVE to ACTIVE. NONE, CLOSING and DESTROYED stay as they are, and the handler returns
// 0 for every row.
TEST(AppBase, ActivationStateMachine) {
  struct Case {
    int from;
    uint32_t message;
    uintptr_t wParam;
    int to;
  };
  const uintptr_t inactive = MakeWParam(kWaInactive, 0);
  const uintptr_t active = MakeWParam(kWaActive, 0);
  const uintptr_t click = MakeWParam(kWaClickActive, 0);
  const Case cases[] = {
      {APP_NONE, kWmActivate, inactive, APP_NONE},
      {APP_ACTIVE, kWmActivate, inactive, APP_INACTIVE},
      {APP_INACTIVE, kWmActivate, inactive, APP_INACTIVE},
      {APP_CLOSING, kWmActivate, inactive, APP_CLOSING},
      {APP_DESTROYED, kWmActivate, inactive, APP_DESTROYED},
      {APP_NONE, kWmActivate, active, APP_NONE},
      {APP_INACTIVE, kWmActivate, active, APP_ACTIVE},
      {APP_CLOSING, kWmActivate, active, APP_CLOSING},
      {APP_DESTROYED, kWmActivate, active, APP_DESTROYED},
      {APP_NONE, kWmActivate, click, APP_NONE},
      {APP_INACTIVE, kWmActivate, click, APP_ACTIVE},
      {APP_CLOSING, kWmActivate, click, APP_CLOSING},
  };
  for (const Case& c : cases) {
    EngineDriver e;
    e.app.state = c.from;
    EXPECT_EQ(e.app.OnMessage(nullptr, c.message, c.wParam, 0), 0);
    EXPECT_EQ(e.app.state, c.to) << "from " << c.from << " wParam " << c.wParam;
  }
}

// appActive follows wParam only in the ACTIVE, INACTIVE and CLOSING states; before start (NONE)
// and after destruction it stays 0 even with wParam 1.
TEST(AppBase, ApplicationActivationIsIgnoredBeforeStartAndAfterDestruction) {
  struct Case {
    int state;
    uintptr_t wParam;
    int before;
    int after;
  };
  const Case cases[] = {
      {APP_NONE, 1, 0, 0},     {APP_DESTROYED, 1, 0, 0}, {APP_ACTIVE, 1, 0, 1},
      {APP_INACTIVE, 0, 1, 0}, {APP_CLOSING, 1, 0, 1},
  };
  for (const Case& c : cases) {
    EngineDriver e;
    e.app.state = c.state;
    e.app.appActive = c.before;
    e.app.OnMessage(nullptr, kWmActivateApp, c.wParam, 0);
    EXPECT_EQ(e.app.appActive, c.after) << "state " << c.state;
  }
}

TEST(AppBase, DeactivationInWindowModeOnlyChangesTheState) {
  EngineDriver e;
  // After a real start the messages go through the window, so the whole handling path is used
  // rather than only the state table.
  ASSERT_EQ(Startup(e.app), 1);
  e.app.window->Deliver(kWmActivate, MakeWParam(kWaInactive, 0), 0);
  e.app.window->Deliver(kWmActivateApp, 0, 0);
  EXPECT_EQ(e.app.state, APP_INACTIVE);
  EXPECT_EQ(e.app.minimisedFromFullScreen, 0);
  // Window mode neither minimises nor hides on deactivation, and minimisedFromFullScreen stays 0.
  EXPECT_FALSE(e.backend.window().IsMinimised());
  EXPECT_TRUE(e.backend.window().IsVisible());
}

TEST(AppBase, OnlyTheFirstBackgroundEraseIsLeftToTheSystem) {
  EngineDriver e;
  // The first erase returns 0 and every later one returns 1, so the handler remembers across calls
  // that the first erase has happened.
  EXPECT_EQ(e.app.OnMessage(nullptr, kWmEraseBkgnd, 0, 0), 0);
  EXPECT_EQ(e.app.OnMessage(nullptr, kWmEraseBkgnd, 0, 0), 1);
  EXPECT_EQ(e.app.OnMessage(nullptr, kWmEraseBkgnd, 0, 0), 1);
}

TEST(AppBase, SwallowsTheSystemMenuIconAndTheScreenSaver) {
  struct Case {
    uint32_t message;
    uintptr_t wParam;
    intptr_t result;
  };
  // A hit test of kHtSysMenu is swallowed for both single and double clicks while hit test 2 is
  // not; kScScreenSave with extra low bits set still counts as the screen saver; kScMinimize and
  // the Alt key-up pass on with 0.
  const Case cases[] = {
      {kWmNcLButtonDown, kHtSysMenu, 1},
      {kWmNcLButtonDblClk, kHtSysMenu, 1},
      {kWmNcLButtonDown, 2, 0},
      {kWmSysCommand, kScScreenSave, 1},
      {kWmSysCommand, kScScreenSave | 2, 1},
      {kWmSysCommand, kScMinimize, 0},
      {kWmSysKeyUp, kVkMenu, 0},
  };
  EngineDriver e;
  for (const Case& c : cases)
    EXPECT_EQ(e.app.OnMessage(nullptr, c.message, c.wParam, 0), c.result)
        << c.message << " " << c.wParam;
}

TEST(AppBase, DestroyingTheWindowEndsTheProgram) {
  EngineDriver e;
  ASSERT_EQ(Startup(e.app), 1);
  e.app.window->Destroy();
  EXPECT_EQ(e.app.state, APP_DESTROYED);
  // Destroying the window both marks the state DESTROYED and asks the frame loop to quit, and Pump
  // returning 0 is what ends the main loop.
  EXPECT_EQ(e.app.vom->FrameLoop().quitRequested, 1);
  EXPECT_TRUE(e.backend.window().QuitPosted());
  EXPECT_FALSE(e.backend.window().Exists());
  EXPECT_EQ(e.app.vom->Pump(), 0);
}

}  // namespace
}  // namespace shiori::app_base_test

// The real window under a real window manager: openbox, started by the test
// on the virtual X server of xvfb-run with its default settings, as on a
// player's desktop. Its maximise (a double click on the title bar, or a
// pager's request), Alt+Enter and F11 each enter the scaled full screen;
// Escape, or the key again, returns to the centred window where it was.
// A size the engine did not choose does not stay. Skipped without openbox.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/menu_bar.h"
#include "app/shell/shell_service.h"

// Last: it brings Xlib, whose macros would break the headers above.
#include "tests/app/sdl/real_window.h"

namespace shiori::window_manager_test {
namespace {

using platform::Rect;

constexpr int kScreenW = 1920, kScreenH = 1080;
constexpr int kClientW = 1280, kClientH = 720 + kMenuBarHeight;

class WindowManagerTest : public testkit::ManagedWindowTest {
 protected:
  bool InWindowMode() {
    return vom->Display().displayMode == kModeWindow && x.Geometry(xwindow) == home_;
  }
  bool InScaledFullScreen() {
    return vom->Display().displayMode == kModeFullScaled &&
           x.Geometry(xwindow) == (Rect{0, 0, kScreenW, kScreenH});
  }
  std::string Where() {
    const Rect g = x.Geometry(xwindow);
    return "mode " + std::to_string(vom->Display().displayMode) + " at " + std::to_string(g.left) +
           "," + std::to_string(g.top) + " " + std::to_string(g.Width()) + "x" +
           std::to_string(g.Height()) + " (home " + std::to_string(home_.left) + "," +
           std::to_string(home_.top) + ")";
  }

  // Where the engine centred the window at the start.
  Rect home_;
};

TEST_F(WindowManagerTest, MaximiseAltEnterAndF11EnterTheScaledFullScreen) {
  // Managed: framed, with the size the engine gave it.
  ASSERT_TRUE(FramesUntil([&] {
    return x.FrameExtents(xwindow).top > 0 && x.Geometry(xwindow).Width() == kClientW &&
           x.Geometry(xwindow).Height() == kClientH;
  })) << Where();
  home_ = x.Geometry(xwindow);
  const Rect f = x.FrameExtents(xwindow);
  EXPECT_NEAR(home_.left - f.left + (f.left + kClientW + f.right) / 2, kScreenW / 2, 16) << Where();
  EXPECT_NEAR(home_.top - f.top + (f.top + kClientH + f.bottom) / 2, kScreenH / 2, 16) << Where();
  Focus();

  // A size asked for behind the engine's back goes back to its own.
  Run("xdotool windowsize " + std::to_string(xwindow) + " 900 500");
  EXPECT_TRUE(FramesUntil([&] {
    const Rect g = x.Geometry(xwindow);
    return g.Width() == kClientW && g.Height() == kClientH;
  })) << Where();

  struct Way {
    const char* what;
    std::function<void()> enter;
    const char* leaveKey;
  };
  const Way ways[] = {
      {"double click on the title bar",
       [&] {
         const Rect g = x.Geometry(xwindow);
         const int titleY = g.top - x.FrameExtents(xwindow).top / 2;
         Run("xdotool mousemove " + std::to_string(g.left + g.Width() / 2) + " " +
             std::to_string(titleY) + " click --repeat 2 --delay 80 1");
       },
       "Escape"},
      {"a pager's maximise request", [&] { x.RequestMaximise(xwindow); }, "Escape"},
      {"Alt+Enter", [&] { Run("xdotool key alt+Return"); }, "alt+Return"},
      {"F11", [&] { Run("xdotool key F11"); }, "F11"},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    Focus();
    way.enter();
    EXPECT_TRUE(FramesUntil([&] { return InScaledFullScreen(); })) << Where();
    EXPECT_FALSE(vom->shell->MenuOpen());
    Focus();
    Run(std::string("xdotool key ") + way.leaveKey);
    EXPECT_TRUE(FramesUntil([&] { return InWindowMode(); })) << Where();
    EXPECT_FALSE(vom->shell->MenuOpen());
  }
}

// The close of a managed window (the window manager's Alt+F4, as its close
// button) asks with the game's own dialog; a real click on yes quits.
class QuitDialogTest : public WindowManagerTest {
 protected:
  QuitDialogTest() {
    game.Picture("grp/end_yn.abm", 1280, 872, [](int px, int py) {
      if (py < 632)
        return px >= 340 && px < 940 && py >= 250 && py < 470
                   ? scene_testing::Bgra{40, 40, 200, 200}
                   : scene_testing::Bgra{0, 0, 0, 0};
      return px < 168 ? scene_testing::Bgra{40, 160, 40, 255}
                      : scene_testing::Bgra{160, 60, 40, 255};
    });
    // The answer's sound (a missing one would be reported in a message box).
    for (const char* row : {"aa", "ab"})
      game.Tone(std::string("se/") + row + "_sys03.ogg", {22050, 2}, 0.2, 440, 0.3);
    game.Script("START", "wait(100000)\r\n");
  }
};

TEST_F(QuitDialogTest, TheCloseButtonAsksAndARealClickOnYesQuits) {
  ASSERT_TRUE(FramesUntil([&] { return x.FrameExtents(xwindow).top > 0; })) << Where();
  Focus();
  vom->Trace().Enable(true);
  // A dialog that never gets its answer ends the run, not the test.
  app->options.frameLimit = vom->FrameLoop().pumpPasses + 4000;
  const Rect g = x.Geometry(xwindow);
  const std::string yes =
      std::to_string(g.left + 520) + " " + std::to_string(g.top + kMenuBarHeight + 405);
  // The dialog's loop runs inside the frames below; the player acts beside
  // it, with presses as long as a person's, again until the window goes (a
  // press before the dialog shows is a click in the game, which waits).
  std::atomic<bool> answered{false};
  std::thread player([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Run("xdotool key alt+F4");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    for (int attempt = 0; attempt < 6; ++attempt) {
      Run("xdotool mousemove " + yes + " sleep 0.2 mousedown 1 sleep 0.15 mouseup 1");
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    answered = true;
  });
  FramesUntil([&] { return answered.load() && app->state == APP_DESTROYED; });
  player.join();
  EXPECT_EQ(app->state, APP_DESTROYED);
  const std::vector<std::string>& lines = vom->Trace().Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "screen: confirm opens"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "screen: confirm closes with 1"), lines.end());
}

}  // namespace
}  // namespace shiori::window_manager_test
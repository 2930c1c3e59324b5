// The display modes of a whole engine in a real SDL window on an X server
// (CTest runs this under xvfb-run on a 1920 x 1080 screen, where no window
// manager runs): the window centred under its menu bar, the popup opened by
// a real click, the maximise request a window manager makes, Escape, and the
// pointer mapping of each mode. Pictures are read back from the X server.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/menu_bar.h"
#include "app/shell/shell_service.h"
#include "tests/support/golden_frame.h"

// Last: it brings Xlib, whose macros would break the headers above.
#include "tests/app/sdl/real_window.h"

namespace shiori::window_modes_test {
namespace {

using platform::Point;
using platform::Rect;
using testkit::XServer;

class WindowModesTest : public testkit::RealWindowTest {
 protected:
  // A title to return to: "タイトルに戻る" shows as it can be chosen.
  WindowModesTest() { std::ofstream(game.path + "/txt/TITLE.TXT") << "::START\r\n::END\r\n"; }
};

constexpr Rect kCentredWindow{320, 170, 320 + 1280, 170 + 720 + kMenuBarHeight};

TEST_F(WindowModesTest, MaximiseEscapeThePointerAndTheMenuBarOnARealScreen) {
  ASSERT_TRUE(FramesUntil([&] { return x.Geometry(xwindow) == kCentredWindow; }))
      << "the window is not centred with its bar: " << x.Geometry(xwindow).left << ","
      << x.Geometry(xwindow).top << " " << x.Geometry(xwindow).Width() << "x"
      << x.Geometry(xwindow).Height();
  Focus();
  // The game area starts under the bar.
  EXPECT_EQ(Virtual(320, 190), (Point{0, 0}));
  EXPECT_EQ(Virtual(320 + 1279, 190 + 719), (Point{1279, 719}));
  const Rect corner{320, 170, 320 + 320, 170 + 100};
  Frames(10);
  EXPECT_TRUE(testkit::MatchesGolden({x.Grab(corner).data(), 320, 100, 320 * 4},
                                     "app/sdl/golden/window_menu_bar.png"));

  // A real click on "システム" opens its popup; the menu loop holds the frames,
  // so the picture is taken and the popup left from another thread. The
  // engine polls the button once a frame, as a player's click lasts several
  // frames; xdotool's own click would be over within one.
  std::atomic<bool> shot{false};
  std::vector<uint8_t> popup;
  std::thread player([&] {
    std::system("xdotool mousemove 340 180 mousedown 1 sleep 0.2 mouseup 1");
    std::system("xdotool sleep 0.3 mousemove 360 226 sleep 0.5");
    XServer own;
    popup = own.Grab(corner);
    std::system("xdotool key Escape");
    shot = true;
  });
  FramesUntil([&] { return shot.load() && !vom->shell->MenuOpen(); });
  player.join();
  EXPECT_FALSE(vom->shell->MenuOpen());
  EXPECT_TRUE(testkit::MatchesGolden({popup.data(), 320, 100, 320 * 4},
                                     "app/sdl/golden/window_menu_popup.png"));
  EXPECT_EQ(vom->Display().displayMode, kModeWindow) << "Escape on the menu is the menu's";

  // The window manager maximises the window: the scaled full screen.
  x.Maximise(xwindow);
  ASSERT_TRUE(FramesUntil([&] { return vom->Display().displayMode == kModeFullScaled; }));
  EXPECT_TRUE(FramesUntil([&] {
    return x.Geometry(xwindow) == (Rect{0, 0, 1920, 1080});
  })) << x.Geometry(xwindow).left
      << "," << x.Geometry(xwindow).top << " " << x.Geometry(xwindow).Width() << "x"
      << x.Geometry(xwindow).Height();
  EXPECT_EQ(app->keyManager->AreaWidth(), 1920);
  EXPECT_EQ(app->keyManager->AreaHeight(), 1080);
  EXPECT_EQ(Virtual(0, 0), (Point{0, 0}));
  EXPECT_EQ(Virtual(1919, 1079), (Point{1279, 719}));
  EXPECT_EQ(Virtual(960, 540), (Point{640, 360}));
  EXPECT_FALSE(vom->shell->MenuBarAttached()) << "the pointer is away from the top";
  x.MovePointer(960, 3);
  EXPECT_TRUE(FramesUntil([&] { return vom->shell->MenuBarAttached(); }))
      << "the pointer is at the top";

  // Escape returns to the centred window under its bar.
  Focus();
  std::system("xdotool key Escape");
  ASSERT_TRUE(FramesUntil([&] { return vom->Display().displayMode == kModeWindow; }));
  EXPECT_TRUE(FramesUntil([&] { return x.Geometry(xwindow) == kCentredWindow; }));
  EXPECT_EQ(app->keyManager->AreaWidth(), 1280);
  EXPECT_EQ(Virtual(320 + 1279, 190 + 719), (Point{1279, 719}));
}

}  // namespace
}  // namespace shiori::window_modes_test
// The display modes of a whole engine in a real SDL window on an X server
// (CTest runs this under xvfb-run on a 1920 x 1080 screen, where no window
// manager runs): the window centred under its menu bar, the popup opened by
// a real click, the maximise request a window manager makes, Escape, and the
// pointer mapping of each mode. Pictures are read back from the X server.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_base.h"
#include "app/display_mode.h"
#include "app/menu_bar.h"
#include "app/startup.h"
#include "app/vom_base.h"
#include "input/key_manager.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_window.h"
#include "tests/app/engine_fixture.h"
#include "tests/support/golden_frame.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace shiori {
namespace {

using platform::Point;
using platform::Rect;

// A connection of the test's own: it reads the screen and acts as the
// window manager would.
class XServer {
 public:
  XServer() : display_(XOpenDisplay(nullptr)) {}
  ~XServer() {
    if (display_) XCloseDisplay(display_);
  }
  bool Open() const { return display_ != nullptr; }

  // The window's place on the screen and its size.
  Rect Geometry(Window window) {
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display_, window, &root, &x, &y, &width, &height, &border, &depth);
    XTranslateCoordinates(display_, window, root, 0, 0, &x, &y, &child);
    return {x, y, x + static_cast<int>(width), y + static_cast<int>(height)};
  }

  // What a window manager does when the player maximises the window.
  void Maximise(Window window) {
    Atom states[2] = {XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                      XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False)};
    XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_STATE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(states), 2);
    XFlush(display_);
  }

  // As a real mouse moves it (SDL follows real motion, not warps).
  void MovePointer(int x, int y) {
    const std::string command = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y);
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    XSync(display_, False);
  }

  // A part of the screen as B,G,R,A rows.
  std::vector<uint8_t> Grab(const Rect& area) {
    XSync(display_, False);
    std::vector<uint8_t> out(static_cast<size_t>(area.Width()) * area.Height() * 4, 0);
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.left, area.top,
                              area.Width(), area.Height(), AllPlanes, ZPixmap);
    if (!image) return out;
    for (int y = 0; y < area.Height(); ++y)
      for (int x = 0; x < area.Width(); ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        uint8_t* o = &out[(static_cast<size_t>(y) * area.Width() + x) * 4];
        o[0] = static_cast<uint8_t>(p & 255);
        o[1] = static_cast<uint8_t>((p >> 8) & 255);
        o[2] = static_cast<uint8_t>((p >> 16) & 255);
        o[3] = 255;
      }
    XDestroyImage(image);
    return out;
  }

 private:
  Display* display_;
};

class WindowModesTest : public ::testing::Test {
 protected:
  WindowModesTest() {
    // The engine's per-user files and lock stay inside the test's folder.
    setenv("XDG_CONFIG_HOME", (game.path + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (game.path + "/runtime").c_str(), 1);
    std::filesystem::create_directories(game.path + "/runtime");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend = std::make_unique<platform::sdl::SdlBackend>();
    app = std::make_unique<CAppBase>(backend->platform(), testing::OptionsFor(game));
  }
  ~WindowModesTest() override {
    if (app) FinalTeardown(*app);
  }

  void SetUp() override {
    ASSERT_TRUE(x.Open()) << "needs an X display: run under xvfb-run";
    ASSERT_EQ(Startup(*app), 1);
    vom = app->vom;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(backend->window().Handle(), &info));
    xwindow = info.info.x11.window;
  }

  // Frames as the main loop runs them, in real time, until `done` holds or
  // five seconds pass.
  bool FramesUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      if (!vom->Pump()) return false;
      vom->DispatchInput();
      vom->FrameBody();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  void Frames(int n) {
    int left = n;
    FramesUntil([&left] { return --left <= 0; });
  }
  Point Virtual(int screenX, int screenY) {
    x.MovePointer(screenX, screenY);
    Frames(5);
    app->keyManager->RefreshPointer();
    return app->keyManager->CachedPointerToVirtual();
  }
  void Focus() {
    for (int i = 0; i < 50 && !backend->platform().window->IsActive(); ++i) {
      backend->platform().window->SetFocus();
      Frames(2);
    }
  }

  testing::GameFolder game;
  std::unique_ptr<platform::sdl::SdlBackend> backend;
  std::unique_ptr<CAppBase> app;
  CVomBase* vom = nullptr;
  XServer x;
  Window xwindow = 0;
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
  EXPECT_TRUE(testing::MatchesGolden({x.Grab(corner).data(), 320, 100, 320 * 4},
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
  FramesUntil([&] { return shot.load() && !vom->menuBar.tracking; });
  player.join();
  EXPECT_FALSE(vom->menuBar.tracking);
  EXPECT_TRUE(testing::MatchesGolden({popup.data(), 320, 100, 320 * 4},
                                     "app/sdl/golden/window_menu_popup.png"));
  EXPECT_EQ(vom->presenter.displayMode, kModeWindow) << "Escape on the menu is the menu's";

  // The window manager maximises the window: the scaled full screen.
  x.Maximise(xwindow);
  ASSERT_TRUE(FramesUntil([&] { return vom->presenter.displayMode == kModeFullScaled; }));
  EXPECT_TRUE(FramesUntil([&] { return x.Geometry(xwindow) == (Rect{0, 0, 1920, 1080}); }))
      << x.Geometry(xwindow).left << "," << x.Geometry(xwindow).top << " "
      << x.Geometry(xwindow).Width() << "x" << x.Geometry(xwindow).Height();
  EXPECT_EQ(app->keyManager->AreaWidth(), 1920);
  EXPECT_EQ(app->keyManager->AreaHeight(), 1080);
  EXPECT_EQ(Virtual(0, 0), (Point{0, 0}));
  EXPECT_EQ(Virtual(1919, 1079), (Point{1279, 719}));
  EXPECT_EQ(Virtual(960, 540), (Point{640, 360}));
  EXPECT_FALSE(vom->menuBar.attached) << "the pointer is away from the top";
  x.MovePointer(960, 3);
  EXPECT_TRUE(FramesUntil([&] { return vom->menuBar.attached; })) << "the pointer is at the top";

  // Escape returns to the centred window under its bar.
  Focus();
  std::system("xdotool key Escape");
  ASSERT_TRUE(FramesUntil([&] { return vom->presenter.displayMode == kModeWindow; }));
  EXPECT_TRUE(FramesUntil([&] { return x.Geometry(xwindow) == kCentredWindow; }));
  EXPECT_EQ(app->keyManager->AreaWidth(), 1280);
  EXPECT_EQ(Virtual(320 + 1279, 190 + 719), (Point{1279, 719}));
}

}  // namespace
}  // namespace shiori

// The whole engine in a real SDL window on an X server, for tests: a
// connection of the test's own that reads the screen and acts as a player or
// a window manager would, and a fixture that starts the engine on a game
// folder of its own.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app_base.h"
#include "app/startup.h"
#include "app/vom_base.h"
#include "input/key_manager.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_window.h"
#include "tests/support/game_builder.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace shiori::testkit {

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

  // The window manager's frame around `window`: left, top, right and bottom
  // widths as _NET_FRAME_EXTENTS gives them; all 0 when it gives none.
  Rect FrameExtents(Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Rect out{0, 0, 0, 0};
    XSync(display_, False);
    if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_FRAME_EXTENTS", False), 0,
                           4, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 4) {
      const long* v = reinterpret_cast<const long*>(data);
      out = {static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
             static_cast<int>(v[3])};
    }
    if (data) XFree(data);
    return out;
  }

  // Whether a window manager that follows the desktop conventions runs.
  bool WindowManagerRunning() {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found =
        XGetWindowProperty(display_, DefaultRootWindow(display_),
                           XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        count == 1;
    if (data) XFree(data);
    return found;
  }

  // What a pager or a taskbar sends to have the window manager maximise a
  // window; the window manager decides.
  void RequestMaximise(Window window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // add
    e.xclient.data.l[1] =
        static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    e.xclient.data.l[2] =
        static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    e.xclient.data.l[3] = 2;  // from a pager
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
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

class RealWindowTest : public ::testing::Test {
 protected:
  RealWindowTest() {
    // The engine's per-user files and lock stay inside the test's folder.
    setenv("XDG_CONFIG_HOME", (game.path + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (game.path + "/runtime").c_str(), 1);
    std::filesystem::create_directories(game.path + "/runtime");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend = std::make_unique<platform::sdl::SdlBackend>();
    app = std::make_unique<CAppBase>(backend->platform(), game.Options());
  }
  ~RealWindowTest() override {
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

  GameBuilder game;
  std::unique_ptr<platform::sdl::SdlBackend> backend;
  std::unique_ptr<CAppBase> app;
  CVomBase* vom = nullptr;
  XServer x;
  Window xwindow = 0;
};

// The same under a window manager the test starts itself (openbox), as on a
// player's desktop; skipped without openbox.
class ManagedWindowTest : public RealWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.Open()) << "needs an X display: run under xvfb-run";
    ASSERT_FALSE(x.WindowManagerRunning()) << "the test brings its own window manager";
    char name[] = "openbox";
    char* argv[] = {name, nullptr};
    if (posix_spawnp(&wm_, name, nullptr, nullptr, argv, environ) != 0) {
      wm_ = 0;
      GTEST_SKIP() << "needs openbox";
    }
    for (int i = 0; i < 200 && !x.WindowManagerRunning(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(x.WindowManagerRunning()) << "openbox did not start";
    RealWindowTest::SetUp();
  }
  ~ManagedWindowTest() override {
    if (wm_ > 0) {
      kill(wm_, SIGTERM);
      waitpid(wm_, nullptr, 0);
    }
  }
  // A command of the player's tools (xdotool).
  static void Run(const std::string& command) {
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }

 private:
  pid_t wm_ = 0;
};

}  // namespace shiori::testkit

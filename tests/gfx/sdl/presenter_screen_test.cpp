// The presenter through the SDL window on a real X server (CTest runs this
// under xvfb-run on a 1920 x 1200 screen): a test pattern drawn into the
// display screen must reach the screen 1:1 in the window mode and scaled,
// centred and letterboxed in the scaled full-screen mode. The screen is read
// back from the X server itself, as a screenshot would be.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "gfx/blit.h"
#include "gfx/presenter.h"
#include "platform/png_file.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_window.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace shiori::presenter_screen_test {
namespace {

using Rgb = std::array<int, 3>;

// The pattern: four coloured quarters and a grey ramp across the middle band.
Rgb PatternAt(int x, int y) {
  if (y >= 320 && y < 400) {
    const int v = x * 255 / (kScreenWidth - 1);
    return {v, v, v};
  }
  const bool right = x >= kScreenWidth / 2, bottom = y >= kScreenHeight / 2;
  if (!right && !bottom) return {230, 40, 40};
  if (right && !bottom) return {40, 200, 60};
  if (!right && bottom) return {50, 70, 220};
  return {250, 250, 250};
}

void DrawPattern(CBuffer& screen) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const Rgb c = PatternAt(x, y);
      uint8_t* p = screen.Row(y) + x * 4;
      p[0] = static_cast<uint8_t>(c[2]);
      p[1] = static_cast<uint8_t>(c[1]);
      p[2] = static_cast<uint8_t>(c[0]);
      p[3] = 255;
    }
}

// What the X server shows, as R, G, B.
class XScreen {
 public:
  XScreen() : display_(XOpenDisplay(nullptr)) {}
  ~XScreen() {
    if (display_) XCloseDisplay(display_);
  }
  bool Open() const { return display_ != nullptr; }
  int Width() const { return DisplayWidth(display_, DefaultScreen(display_)); }
  int Height() const { return DisplayHeight(display_, DefaultScreen(display_)); }

  void Grab() {
    XSync(display_, False);
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), 0, 0, Width(), Height(),
                              AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    width_ = Width();
    pixels_.assign(static_cast<size_t>(Width()) * Height(), 0);
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < width_; ++x)
        pixels_[static_cast<size_t>(y) * width_ + x] = XGetPixel(image, x, y);
    XDestroyImage(image);
  }
  Rgb At(int x, int y) const {
    const unsigned long p = pixels_[static_cast<size_t>(y) * width_ + x];
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
            static_cast<int>(p & 255)};
  }
  // Saved beside the test for a person to look at.
  void Save(const std::string& name) const {
    const char* folder = std::getenv("SHIORI_SCREENSHOT_DIR");
    if (!folder) return;
    std::vector<uint8_t> bgra(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
      bgra[i * 4] = static_cast<uint8_t>(pixels_[i] & 255);
      bgra[i * 4 + 1] = static_cast<uint8_t>((pixels_[i] >> 8) & 255);
      bgra[i * 4 + 2] = static_cast<uint8_t>((pixels_[i] >> 16) & 255);
      bgra[i * 4 + 3] = 255;
    }
    platform::WritePng(std::string(folder) + "/" + name, bgra.data(), width_,
                       static_cast<int>(pixels_.size() / width_), width_ * 4, false);
  }

 private:
  Display* display_;
  int width_ = 0;
  std::vector<unsigned long> pixels_;
};

class PresenterScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen.Open()) << "needs an X display: run under xvfb-run";
    platform::WindowCreateInfo info;
    info.clientWidth = kScreenWidth;
    info.clientHeight = kScreenHeight;
    info.style = platform::kWsPopup;
    ASSERT_EQ(backend.platform().window->Create(info), platform::kCreateOk) << SDL_GetError();
    backend.platform().window->Show(platform::kSwShow);
    presenter.CreateScreens();
    ASSERT_NE(presenter.Display(), nullptr);
    DrawPattern(*presenter.Display());
  }

  // Lets the window system catch up: messages pumped, a short pause.
  void Settle() {
    platform::Message m;
    for (int i = 0; i < 20; ++i) {
      while (backend.platform().window->PeekMessage(m)) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }

  // Compares the screen, grabbed until it matches or two seconds pass, with
  // `expected` over `area`; a pixel matches within `tolerance` per channel,
  // and at most `allowedMisses` may not.
  template <class ExpectedFn>
  void ExpectScreen(const platform::Rect& area, ExpectedFn expected, int tolerance,
                    double allowedMisses, const std::string& name) {
    long misses = 0;
    Rgb worstGot{}, worstWant{};
    for (int attempt = 0; attempt < 20; ++attempt) {
      screen.Grab();
      misses = 0;
      for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
          const Rgb got = screen.At(x, y), want = expected(x, y);
          for (int c = 0; c < 3; ++c)
            if (std::abs(got[c] - want[c]) > tolerance) {
              if (misses++ == 0) worstGot = got, worstWant = want;
              break;
            }
        }
      if (misses <= allowedMisses * area.Width() * area.Height()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    screen.Save(name);
    EXPECT_LE(misses, allowedMisses * area.Width() * area.Height())
        << name << ": first mismatch got " << worstGot[0] << "," << worstGot[1] << ","
        << worstGot[2] << " want " << worstWant[0] << "," << worstWant[1] << "," << worstWant[2];
  }

  XScreen screen;
  platform::sdl::SdlBackend backend;
  CDrawRect pending;
  Presenter presenter{backend.platform(), pending};
};

TEST_F(PresenterScreenTest, WindowModeShowsThePatternOneToOne) {
  backend.platform().window->SetPos(100, 80, kScreenWidth, kScreenHeight, false);
  Settle();
  presenter.displayMode = kModeWindow;
  presenter.Repaint();
  Settle();
  presenter.Repaint();
  int left = 0, top = 0;
  SDL_GetWindowPosition(backend.window().Handle(), &left, &top);
  ExpectScreen(
      {left, top, left + kScreenWidth, top + kScreenHeight},
      [&](int x, int y) { return PatternAt(x - left, y - top); }, 0, 0.0, "mode0.png");
}

// Bilinear sampling of the pattern at pixel centres: what a linear filter
// shows for a picture scaled into `shown`.
Rgb ScaledPatternAt(int x, int y, const ScaledFit& fit) {
  const double u = std::clamp((x - fit.offsetX + 0.5) * kScreenWidth / fit.shownWidth - 0.5, 0.0,
                              kScreenWidth - 1.0);
  const double v = std::clamp((y - fit.offsetY + 0.5) * kScreenHeight / fit.shownHeight - 0.5, 0.0,
                              kScreenHeight - 1.0);
  const int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
  const int x1 = std::min(x0 + 1, kScreenWidth - 1), y1 = std::min(y0 + 1, kScreenHeight - 1);
  const double fx = u - x0, fy = v - y0;
  Rgb out;
  for (int c = 0; c < 3; ++c) {
    const double top = PatternAt(x0, y0)[c] * (1 - fx) + PatternAt(x1, y0)[c] * fx;
    const double bottom = PatternAt(x0, y1)[c] * (1 - fx) + PatternAt(x1, y1)[c] * fx;
    out[c] = static_cast<int>(std::lround(top * (1 - fy) + bottom * fy));
  }
  return out;
}

TEST_F(PresenterScreenTest, ScaledModeFillsTheMonitorWithBarsAboveAndBelow) {
  const int width = screen.Width(), height = screen.Height();
  ASSERT_EQ(width, 1920);
  ASSERT_EQ(height, 1200);
  backend.platform().window->SetPos(0, 0, width, height, true);
  Settle();
  ASSERT_EQ(presenter.CreateScaledPresenter(width, height), 1);
  presenter.displayMode = kModeFullScaled;
  const ScaledFit fit = presenter.Fit();
  ASSERT_EQ(fit.offsetY, 60);
  // Two changes in one frame, shown together by one PresentPending.
  presenter.ShowRegion(0, 0, 0, 0, kScreenWidth, kScreenHeight / 2);
  presenter.ShowRegion(0, kScreenHeight / 2, 0, kScreenHeight / 2, kScreenWidth, kScreenHeight / 2);
  presenter.PresentPending();
  Settle();
  presenter.Repaint();
  // Scaling filters differ in their last bits between renderers: allow a
  // small error, and a few misses along the colour edges, fewer than one row
  // of the screen so that bars one row off are still caught.
  ExpectScreen(
      {0, 0, width, height},
      [&](int x, int y) {
        const bool bar = y < fit.offsetY || y >= fit.offsetY + fit.shownHeight;
        return bar ? Rgb{0, 0, 0} : ScaledPatternAt(x, y, fit);
      },
      12, 0.0005, "mode1.png");
  presenter.ReleaseScaledPresenter();
}

}  // namespace
}  // namespace shiori::presenter_screen_test
// The presenter on the headless window: the three display modes, the
// dirty-rectangle union of the scaled mode, coordinate mapping and the
// display-mode list.
#include "gfx/presenter.h"

#include <gtest/gtest.h>

#include "gfx/blit.h"
#include "gfx/display_device.h"
#include "gfx/ubitblt.h"
#include "platform/headless/headless_backend.h"

namespace shiori::presenter_test {
namespace {

using platform::DisplayMode;
using platform::Point;
using platform::Rect;

// Fixture with a headless window at its default size and the presenter's screens built, so each
// test starts with a display buffer to paint into.
class PresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::WindowCreateInfo info;
    ASSERT_EQ(window().Create(info), platform::kCreateOk);
    presenter.CreateScreens();
    ASSERT_NE(presenter.Display(), nullptr);
  }
  platform::headless::HeadlessWindow& window() { return backend.window(); }
  // The presented client pixel at (x, y) as B, G, R.
  std::array<int, 3> Shown(int x, int y) {
    // Client pixels are four bytes each, in rows ClientWidth() pixels long.
    const uint8_t* p =
        &window().Pixels()[(static_cast<size_t>(y) * window().ClientWidth() + x) * 4];
    return {p[0], p[1], p[2]};
  }
  void Paint(int x, int y, int w, int h, uint32_t colorref) {
    // colorref holds red in its low byte, so 0x0000FF paints red and 0xFF0000 blue, as the shown
    // pixels check.
    FillColour(*presenter.Display(), x, y, w, h, colorref);
  }

  // Declared before pending and presenter, which is built from references to both; members are
  // built in declaration order, so this order must stay.
  platform::headless::HeadlessBackend backend{[] {
    platform::headless::HeadlessOptions o;
    o.echoMessageBoxes = false;
    return o;
  }()};
  CDrawRect pending;
  Presenter presenter{backend.platform(), pending};
};

TEST_F(PresenterTest, WindowModesCopyOneToOneAtOnce) {
  Paint(100, 50, 20, 10, 0x0000FF);  // red
  // Destination (100, 50), source (100, 50), size 20 x 10: the last pixel shown is (119, 59).
  presenter.ShowRegion(100, 50, 100, 50, 20, 10);
  EXPECT_EQ(Shown(100, 50), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(Shown(119, 59), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(Shown(120, 59), (std::array<int, 3>{0, 0, 0}));  // outside the region

  // Mode 2: a desktop-sized window, the picture at the window offsets and
  // black around it.
  window().SetPos(0, 0, 1920, 1080, true);
  presenter.displayMode = kModeFullCentred;
  presenter.offsetX = 320;
  presenter.offsetY = 180;
  Paint(0, 0, kScreenWidth, kScreenHeight, 0xFF0000);  // blue
  // The virtual screen lands at (320, 180), so its last pixel is at (1599, 899); each border point
  // lies one pixel outside an edge.
  presenter.Repaint();
  EXPECT_EQ(Shown(320, 180), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(Shown(1599, 899), (std::array<int, 3>{255, 0, 0}));
  for (const Point border : {Point{319, 500}, Point{1600, 180}, Point{700, 179}, Point{700, 900}})
    EXPECT_EQ(Shown(border.x, border.y), (std::array<int, 3>{0, 0, 0}))
        << border.x << "," << border.y;
}

TEST_F(PresenterTest, ScaledModeUploadsTheUnionOnceAFrame) {
  window().SetPos(0, 0, 1920, 1200, true);
  ASSERT_EQ(presenter.CreateScaledPresenter(1920, 1200), 1);
  presenter.displayMode = kModeFullScaled;
  const int before = window().PresentCount();

  // With no area collected there is nothing to upload, so no present happens.
  presenter.PresentPending();  // nothing collected: nothing uploaded or drawn
  EXPECT_EQ(window().PresentCount(), before);

  // The union of (10, 20)-(40, 60) and (500, 300)-(600, 310) is left 10, top 20, right 600, bottom
  // 310, uploaded in one go.
  presenter.ShowRegion(10, 20, 10, 20, 30, 40);
  presenter.ShowRegion(500, 300, 500, 300, 100, 10);
  EXPECT_EQ(window().PresentCount(), before);  // collected, not shown yet
  presenter.PresentPending();
  EXPECT_EQ(window().ScaledUploads(), 1);
  const Rect upload = window().LastUpload();
  EXPECT_EQ(upload.left, 10);
  EXPECT_EQ(upload.top, 20);
  EXPECT_EQ(upload.right, 600);
  EXPECT_EQ(upload.bottom, 310);
  // The previous present cleared the collected union, so this one uploads nothing.
  presenter.PresentPending();
  EXPECT_EQ(window().ScaledUploads(), 1);

  // Parts outside the screen are cut before uploading.
  presenter.ShowRegion(1200, 700, 1200, 700, 500, 500);
  presenter.PresentPending();
  EXPECT_EQ(window().LastUpload().right, kScreenWidth);
  EXPECT_EQ(window().LastUpload().bottom, kScreenHeight);
}

TEST_F(PresenterTest, ScaledPictureFillsTheFitWithBarsAround) {
  window().SetPos(0, 0, 1920, 1200, true);
  ASSERT_EQ(presenter.CreateScaledPresenter(1920, 1200), 1);
  presenter.displayMode = kModeFullScaled;
  Paint(0, 0, kScreenWidth, kScreenHeight, 0x00FF00);
  // On a 1920 x 1200 screen the picture is 1080 rows tall at top 60, leaving black bars in rows 0
  // to 59 and 1140 to 1199.
  presenter.Repaint();
  EXPECT_EQ(window().ScaledShown().top, 60);
  EXPECT_EQ(Shown(960, 600), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(Shown(0, 60), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(Shown(1919, 1139), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(Shown(960, 59), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(Shown(960, 1140), (std::array<int, 3>{0, 0, 0}));

  presenter.ReleaseScaledPresenter();
  EXPECT_FALSE(window().Scaled());
  window().FailScaledPicture(true);
  // With the headless scaled picture set to fail, creation returns 0 and leaves no scaled
  // presenter.
  EXPECT_EQ(presenter.CreateScaledPresenter(1920, 1080), 0);
  EXPECT_FALSE(presenter.HasScaledPresenter());
}

TEST(ScreenFit, MonitorsAndMouseMapping) {
  struct Case {
    int screenWidth, screenHeight;
    ScaledFit expected;
  };
  // For example 1280 x 1024 fits 1280 x 720 with (1024 - 720) / 2 = 152 rows above, and 2560 x
  // 1080 fits 1920 x 1080 with (2560 - 1920) / 2 = 320 columns on the left.
  const Case cases[] = {
      {1920, 1080, {0, 0, 1920, 1080}},
      {1920, 1200, {0, 60, 1920, 1080}},
      {1280, 1024, {0, 152, 1280, 720}},
      {2560, 1080, {320, 0, 1920, 1080}},  // wider than 16:9: bars left and right
  };
  platform::headless::HeadlessBackend backend;
  CDrawRect pending;
  Presenter presenter(backend.platform(), pending);
  platform::WindowCreateInfo info;
  ASSERT_EQ(backend.window().Create(info), platform::kCreateOk);
  presenter.displayMode = kModeFullScaled;
  for (const Case& c : cases) {
    const ScaledFit fit = FitToScreen(c.screenWidth, c.screenHeight);
    EXPECT_EQ(fit.offsetX, c.expected.offsetX) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(fit.offsetY, c.expected.offsetY) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(fit.shownWidth, c.expected.shownWidth) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(fit.shownHeight, c.expected.shownHeight) << c.screenWidth << "x" << c.screenHeight;

    // Each case recreates the scaled presenter for its screen size before mapping points.
    ASSERT_EQ(presenter.CreateScaledPresenter(c.screenWidth, c.screenHeight), 1);
    // The picture's corners map to the virtual screen's.
    const Point topLeft = presenter.ClientToVirtual({fit.offsetX, fit.offsetY});
    EXPECT_EQ(topLeft.x, 0);
    EXPECT_EQ(topLeft.y, 0);
    const Point end = presenter.VirtualToClient({kScreenWidth, kScreenHeight});
    EXPECT_EQ(end.x, fit.offsetX + fit.shownWidth);
    EXPECT_EQ(end.y, fit.offsetY + fit.shownHeight);
  }
  ASSERT_EQ(presenter.CreateScaledPresenter(1920, 1080), 1);
  // On 1920 x 1080 the scale is 1.5, so client (960, 540) maps to virtual (640, 360).
  const Point centre = presenter.ClientToVirtual({960, 540});
  EXPECT_EQ(centre.x, 640);
  EXPECT_EQ(centre.y, 360);

  presenter.displayMode = kModeFullCentred;
  presenter.offsetX = 320;
  presenter.offsetY = 180;
  // Centred mode only subtracts or adds the offsets, 330 - 320 = 10 and 20 + 180 = 200; window
  // mode maps one to one.
  EXPECT_EQ(presenter.ClientToVirtual({330, 200}).x, 10);
  EXPECT_EQ(presenter.VirtualToClient({10, 20}).y, 200);
  presenter.displayMode = kModeWindow;
  EXPECT_EQ(presenter.ClientToVirtual({330, 200}).x, 330);
}

TEST_F(PresenterTest, ScopedAccumulatorShowsItsAreaWhenItEnds) {
  Paint(0, 0, kScreenWidth, kScreenHeight, 0xFFFFFF);
  const int before = window().PresentCount();
  {
    // CUBitBlt collects the added areas without presenting, and shows them in one present when it
    // goes out of scope.
    CUBitBlt changed(presenter);
    changed.Add(10, 10, 10, 10, 5, 5);
    changed.Add(40, 30, 40, 30, 5, 5);
    EXPECT_EQ(window().PresentCount(), before);
  }
  EXPECT_EQ(window().PresentCount(), before + 1);
  EXPECT_EQ(Shown(10, 10), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(Shown(44, 34), (std::array<int, 3>{255, 255, 255}));
  // (45, 35) lies outside both 5 x 5 areas, so it stays black.
  EXPECT_EQ(Shown(45, 35), (std::array<int, 3>{0, 0, 0}));
  { CUBitBlt unused(presenter); }
  EXPECT_EQ(window().PresentCount(), before + 1);
}

TEST_F(PresenterTest, CopiesAndFillsBetweenScreens) {
  CBuffer* base = presenter.Screen(0);
  ASSERT_NE(base, nullptr);
  // Fills use the same red-low layout: 0x102030 gives blue 0x10 and red 0x30.
  presenter.FillVirtualScreen(base, 0x102030);
  // The copied area reaches (109, 204) on the display but not row 205.
  presenter.CopyVirtualScreen(base, presenter.Display(), 0, 0, 9, 4, 100, 200);
  const uint8_t* copied = presenter.Display()->Row(204) + 109 * 4;
  EXPECT_EQ(copied[0], 0x10);
  EXPECT_EQ(copied[2], 0x30);
  EXPECT_EQ(presenter.Display()->Row(205)[109 * 4], 0);
  presenter.FillVirtualScreen(nullptr, 0);  // a missing screen is skipped
}

TEST(DisplayModes, OnlyLandscapeSizesFromHdOnceEachInOrder) {
  const DisplayMode desktop{1920, 1080, 32, 60};
  const std::vector<DisplayMode> reported = {
      {1920, 1080, 32, 60}, {1024, 768, 32, 60},  {1280, 720, 32, 60},  {1920, 1080, 32, 144},
      {1080, 1920, 32, 60}, {1280, 719, 32, 60},  {1279, 1024, 32, 60}, {1600, 900, 16, 60},
      {1280, 1024, 32, 75}, {2560, 1440, 32, 60}, {1280, 1024, 32, 60}, {1600, 900, 32, 60},
  };
  // Kept are 32-bit sizes of at least 1280 x 720, wider than tall, each once and sorted by width
  // then height; 1920 x 1080 keeps the desktop's 60 over 144, and 1280 x 1024 keeps 75 over 60.
  const std::vector<DisplayMode> usable = UsableDisplayModes(reported, desktop);
  std::vector<std::array<int, 3>> sizes;
  for (const DisplayMode& m : usable) sizes.push_back({m.width, m.height, m.refreshRate});
  EXPECT_EQ(
      sizes,
      (std::vector<std::array<int, 3>>{
          {1280, 720, 60}, {1280, 1024, 75}, {1600, 900, 60}, {1920, 1080, 60}, {2560, 1440, 60}}));

  platform::headless::HeadlessBackend backend;
  backend.display().SetModes(reported);
  platform::WindowCreateInfo info;
  ASSERT_EQ(backend.window().Create(info), platform::kCreateOk);
  CDisplayDevice device(backend.platform());
  // The device builds the same filtered list from the backend's modes: FindMode gives the position
  // in it, -1 for a dropped size, and GetMode fails past the last of the five.
  ASSERT_EQ(device.Create(backend.platform().window.get()), 1);
  EXPECT_EQ(device.ModeCount(), 5);
  EXPECT_EQ(device.FindMode(1600, 900), 2);
  EXPECT_EQ(device.FindMode(1024, 768), -1);
  int w = 0, h = 0;
  EXPECT_TRUE(device.GetMode(4, w, h));
  EXPECT_EQ(w, 2560);
  EXPECT_FALSE(device.GetMode(5, w, h));
}

}  // namespace
}  // namespace shiori::presenter_test

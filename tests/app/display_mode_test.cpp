// The display modes in whole headless runs on a 1920 x 1080 desktop: the
// window centred under its menu bar, the maximise request, Escape, the
// deactivation and restore, the full screen at a changed resolution, and the
// mouse area and pointer mapping after each switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/shell/menu_bar.h"
#include "app/shell/shell_service.h"
#include "app/startup.h"
#include "input/key_manager.h"
#include "platform/headless/input_script.h"
#include "platform/messages.h"
#include "save/system_file.h"
#include "tests/support/engine_driver.h"

namespace shiori::display_mode_test {
namespace {

using platform::DisplayMode;
using platform::FullScreen;
using platform::Point;
using platform::Rect;

struct ModeGame {
  testkit::EngineDriver e;
  CVomBase* vom = nullptr;
  explicit ModeGame(std::vector<DisplayMode> modes = {}) {
    e.backend.display().SetModes(std::move(modes));
    EXPECT_TRUE(e.Start());
    vom = e.app.vom;
  }
  void Play(int n) { e.Play(n); }
  void Post(uint32_t id, uintptr_t w) { e.backend.window().PostMessage(id, w, 0); }
  int Mode() const { return vom->Display().displayMode; }
  Rect WindowRect() { return e.backend.window().WindowRect(); }
  Point AreaSize() { return {e.app.keyManager->AreaWidth(), e.app.keyManager->AreaHeight()}; }
};

// The window mode as it must be: a 1280 x 720 client area under the menu
// bar, the whole window centred on the desktop, a mouse area of the picture.
void ExpectWindowMode(ModeGame& g) {
  EXPECT_EQ(g.Mode(), kModeWindow);
  const Rect r = g.WindowRect();
  const int outerHeight = 720 + kMenuBarHeight;
  EXPECT_EQ(r.left, (1920 - 1280) / 2);
  EXPECT_EQ(r.top, (1080 - outerHeight) / 2);
  EXPECT_EQ(r.Width(), 1280);
  EXPECT_EQ(r.Height(), outerHeight);
  EXPECT_EQ(g.e.backend.window().ClientRect(), (Rect{0, 0, 1280, 720}));
  EXPECT_EQ(g.e.backend.window().MenuStrip(), kMenuBarHeight);
  EXPECT_EQ(g.e.backend.window().FullScreenKind(), FullScreen::kWindowed);
  EXPECT_FALSE(g.e.backend.window().Topmost());
  EXPECT_EQ(g.AreaSize(), (Point{1280, 720}));
  EXPECT_EQ(g.e.app.keyManager->ClientToVirtualPoint({1279, 719}), (Point{1279, 719}));
}

TEST(DisplayModes, MaximiseEntersTheScaledFullScreenAndEscapeLeavesIt) {
  ModeGame g;
  g.Play(5);
  ExpectWindowMode(g);

  g.Post(platform::kWmSysCommand, platform::kScMaximize);
  g.Play(5);
  EXPECT_EQ(g.Mode(), kModeFullScaled);
  EXPECT_EQ(g.WindowRect(), (Rect{0, 0, 1920, 1080}));
  EXPECT_TRUE(g.e.backend.window().Topmost());
  EXPECT_EQ(g.e.backend.window().MenuStrip(), 0);
  EXPECT_EQ(g.e.backend.window().FullScreenKind(), FullScreen::kDesktop);
  EXPECT_TRUE(g.e.backend.window().Scaled());
  EXPECT_EQ(g.AreaSize(), (Point{1920, 1080}));
  // The corners of the screen are the corners of the picture.
  EXPECT_EQ(g.e.app.keyManager->ClientToVirtualPoint({0, 0}), (Point{0, 0}));
  EXPECT_EQ(g.e.app.keyManager->ClientToVirtualPoint({1919, 1079}), (Point{1279, 719}));
  EXPECT_EQ(g.e.app.keyManager->ClientToVirtualPoint({960, 540}), (Point{640, 360}));

  g.Post(platform::kWmKeyUp, platform::kVkEscape);
  g.Play(5);
  ExpectWindowMode(g);
  EXPECT_FALSE(g.e.backend.window().Scaled());

  // Escape in window mode changes nothing.
  const int presents = g.e.backend.window().PresentCount();
  g.Post(platform::kWmKeyUp, platform::kVkEscape);
  g.Play(5);
  ExpectWindowMode(g);
  EXPECT_EQ(g.e.backend.window().PresentCount(), presents) << "nothing was repainted";
}

// The keys players of PC games expect: each press is the maximise request
// in window mode and Escape's way back in full screen; the Alt of Alt+Enter
// does not bring up the menu.
TEST(DisplayModes, AltEnterAndF11SwitchBetweenWindowAndFullScreen) {
  struct Case {
    const char* what;
    std::string (*press)(int frame);
  };
  const Case cases[] = {
      {"F11", [](int t) { return "at " + std::to_string(t) + " key F11\n"; }},
      {"Alt+Enter",
       [](int t) {
         return "at " + std::to_string(t) + " key-down Left Alt\nat " + std::to_string(t + 1) +
                " key Return\nat " + std::to_string(t + 4) + " key-up Left Alt\n";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModeGame g;
    g.vom->Trace().Enable(true);
    // The late Escape closes a menu that should not have come up.
    g.e.backend.player().Load(
        platform::headless::ParseInputScript(c.press(10) + c.press(40) + "at 300 key Escape\n")
            .events);
    g.Play(30);
    EXPECT_EQ(g.Mode(), kModeFullScaled);
    EXPECT_EQ(g.e.backend.window().FullScreenKind(), FullScreen::kDesktop);
    g.Play(30);
    ExpectWindowMode(g);
    const std::vector<std::string>& lines = g.vom->Trace().Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "menu: open by keyboard"), 0);
  }
}

TEST(DisplayModes, TheCentredModeChangesTheResolutionAndGivesItBack) {
  // No 1280 x 720 on this display: the smallest listed mode is used.
  ModeGame g({{1920, 1080, 32, 60}, {1600, 900, 32, 60}, {1024, 768, 32, 60}});
  g.Play(5);
  g.vom->shell->SetDisplayMode(kModeFullScaled);
  g.vom->shell->SetDisplayMode(kModeFullCentred);
  EXPECT_EQ(g.Mode(), kModeFullCentred);
  EXPECT_EQ(g.e.backend.window().FullScreenKind(), FullScreen::kChangedMode);
  EXPECT_EQ(g.e.backend.window().FullScreenMode().width, 1600);
  EXPECT_EQ(g.e.backend.window().FullScreenMode().height, 900);
  EXPECT_FALSE(g.e.backend.window().Scaled())
      << "the way through the window mode ended the scaling";
  EXPECT_EQ(g.WindowRect(), (Rect{0, 0, 1600, 900}));
  EXPECT_EQ(g.AreaSize(), (Point{1600, 900}));
  EXPECT_EQ(g.e.app.keyManager->ClientToVirtualPoint({160, 90}), (Point{0, 0}));
  EXPECT_EQ(g.e.app.keyManager->ClientToVirtualPoint({1439, 809}), (Point{1279, 719}));

  // The borders are black after the switch, the picture is there again.
  g.vom->Display().FillVirtualScreen(g.vom->Display().Display(), 0xFFFFFF);
  g.vom->shell->RepaintWindow();
  const std::vector<uint8_t>& pixels = g.e.backend.window().Pixels();
  auto at = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * 1600 + x) * 4]; };
  EXPECT_EQ(at(10, 10), 0);
  EXPECT_EQ(at(800, 450), 255);
  EXPECT_EQ(at(1590, 890), 0);

  // Leaving it gives the desktop its resolution back, and so does the end
  // of the run while it is on.
  g.Post(platform::kWmKeyUp, platform::kVkEscape);
  g.Play(3);
  ExpectWindowMode(g);
  g.vom->shell->SetDisplayMode(kModeFullCentred);
  EXPECT_EQ(g.e.backend.window().FullScreenKind(), FullScreen::kChangedMode);
  g.vom->Teardown();
  EXPECT_EQ(g.e.backend.window().FullScreenKind(), FullScreen::kWindowed);
}

TEST(DisplayModes, LosingTheFocusInFullScreenStepsBackToAWindowUntilRestored) {
  ModeGame g;
  g.Play(5);
  g.Post(platform::kWmSysCommand, platform::kScMaximize);
  g.Play(3);
  ASSERT_EQ(g.Mode(), kModeFullScaled);
  g.e.backend.window().Deactivate();
  g.Play(3);
  EXPECT_EQ(g.Mode(), kModeWindow);
  EXPECT_TRUE(g.e.backend.window().IsMinimised());
  g.e.backend.window().Restore();
  g.Play(3);
  EXPECT_EQ(g.Mode(), kModeFullScaled);
  EXPECT_EQ(g.WindowRect(), (Rect{0, 0, 1920, 1080}));
}

TEST(DisplayModes, ARefusedFullScreenLeavesTheWindowAsItWas) {
  ModeGame g;
  g.Play(3);
  g.e.backend.window().RefuseFullScreen(true);
  g.Post(platform::kWmSysCommand, platform::kScMaximize);
  g.Play(3);
  ExpectWindowMode(g);
}

TEST(DisplayModes, ASavedFullScreenModeIsEnteredAtStart) {
  testkit::EngineDriver e;
  std::filesystem::create_directories(e.app.options.saveDir);
  SystemSettings settings;
  settings.displayMode = kModeFullScaled;
  ASSERT_TRUE(save::SaveSystemSettings(
      {e.app.options.saveDir, e.backend.files(), e.backend.boxes()}, settings));
  ASSERT_EQ(Startup(e.app), 1);
  EXPECT_EQ(e.app.vom->Display().displayMode, kModeFullScaled);
  EXPECT_EQ(e.backend.window().WindowRect(), (Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(e.app.keyManager->AreaWidth(), 1920);
}

}  // namespace
}  // namespace shiori::display_mode_test
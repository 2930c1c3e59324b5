// The save screen in a real window under a window manager (openbox, started
// by the test as on a player's desktop): text typed on the keyboard reaches
// the comment field through SDL's text input and is written into the slot,
// and the Enter key, the glide onto yes and a second Enter save as they do
// for a player. The player acts beside the engine as a person would, only
// from what the screen shows. Skipped without openbox.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/persistence/persistence_service.h"
#include "app/script/script_service.h"
#include "app/shell/menu_bar.h"
#include "script/script_node.h"

// Last: it brings Xlib, whose macros would break the headers above.
#include "tests/app/sdl/real_window.h"

namespace shiori::save_screen_window_test {
namespace {

using platform::Rect;
using scene_testing::Bgra;
using Clock = std::chrono::steady_clock;

// Where the player looks and clicks, in the game's 1280 x 720 picture.
constexpr int kBareX = 20, kBareY = 620;          // background no item covers
constexpr int kYesX = 440, kYesY = 370;           // inside the yes button
constexpr int kRowX = 961, kRowY = 103 + 64 * 2;  // the third row: file03.dat

// The background's colour at (x, y): what the screen shows where nothing
// else is drawn.
Bgra Background(int x, int y) {
  return {static_cast<uint8_t>(80 + y / 8), static_cast<uint8_t>(x / 10), 30, 255};
}

// The story's picture.
Bgra Scene(int x, int y) {
  return {static_cast<uint8_t>(x / 6), 180, static_cast<uint8_t>(y / 3), 255};
}

// The chip sheet: rows, tabs and the return button in three states, and the
// marker.
Bgra Chips(int x, int y) {
  if (y < 192)
    return x < 608 ? Bgra{60, 40, static_cast<uint8_t>(40 + 60 * (y / 64)), 220} : Bgra{};
  if (y < 336) return x < 624 ? Bgra{30, 30, static_cast<uint8_t>(y - 72), 255} : Bgra{};
  return x < 56 ? Bgra{0, 0, 230, 255} : Bgra{};
}

// The yes button's colours, normal then hovered.
constexpr Bgra kYesNormal{40, 160, 40, 255}, kYesHover{40, 220, 220, 255};

// The panel's sheet: a translucent plate over the screen, then the yes and
// no buttons in their three states.
Bgra Panel(int x, int y) {
  if (y < 632) {
    const bool plate = x >= 340 && x < 940 && y >= 250 && y < 470;
    return plate ? Bgra{40, 40, 120, 200} : Bgra{};
  }
  const int state = (y - 632) / 80;
  if (x < 168) return state == 0 ? kYesNormal : state == 1 ? kYesHover : Bgra{250, 250, 250, 255};
  if (x < 304) return Bgra{160, 60, static_cast<uint8_t>(40 + 80 * state), 255};
  return {};
}

// Whether a pixel shows `c` (a chip blended over the screen may be one step
// short of its colour).
bool Shows(const std::vector<uint8_t>& pixel, Bgra c) {
  const auto near = [](int a, int b) { return a >= b - 2 && a <= b + 2; };
  return pixel.size() == 4 && near(pixel[0], c.b) && near(pixel[1], c.g) && near(pixel[2], c.r);
}

class SaveScreenWindowTest : public testkit::ManagedWindowTest {
 protected:
  SaveScreenWindowTest() {
    game.Picture("grp/save_bk.bmp", 1280, 720, Background);
    game.Picture("grp/save_cp.abm", 624, 360, Chips);
    game.Picture("grp/save_yn.abm", 1280, 872, Panel);
    game.Picture("grp/day.abm", 1280, 720, Scene);
    // The screen's sounds (a missing one would be reported in a message box).
    for (const char* row : {"aa", "ab"})
      for (const char* column : {"sys05", "sys06", "sys07"})
        game.Tone(std::string("se/") + row + "_" + column + ".ogg", {22050, 2}, 0.2, 440, 0.3);
    // The story waits over its picture until the test lets it open the
    // save screen, as a script's float(1) does.
    game.Script("START",
                "spr(2)\r\nbgon(\"day\", 0, 0)\r\nud(OL_RGB, 100)\r\nvar%go\r\n%go=0\r\n"
                "^wh(%go==0)\r\nwait(50)\r\n^endw\r\nfloat(1)\r\nwait(100000)\r\n");
  }
};

// What the player sees and does: a connection of its own to the X server,
// the window's client area where it was when the play began.
class Player {
 public:
  explicit Player(const Rect& client) : client_(client) {}

  // The picture's pixel at (x, y) of the game's screen, under the menu bar.
  std::vector<uint8_t> Pixel(int x, int y) {
    const int sx = client_.left + x, sy = client_.top + kMenuBarHeight + y;
    return eyes_.Grab({sx, sy, sx + 1, sy + 1});
  }
  // Whether `seen` holds within `seconds`, looked at every 20 ms.
  static bool Within(double seconds, const std::function<bool()>& seen) {
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (Clock::now() < end) {
      if (seen()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return seen();
  }
  bool ScreenShown() { return Shows(Pixel(kBareX, kBareY), Background(kBareX, kBareY)); }
  bool PanelShown() {
    const std::vector<uint8_t> p = Pixel(kYesX, kYesY);
    return Shows(p, kYesNormal) || Shows(p, kYesHover);
  }
  bool YesHovered() { return Shows(Pixel(kYesX, kYesY), kYesHover); }

  std::string At(int x, int y) const {
    return std::to_string(client_.left + x) + " " +
           std::to_string(client_.top + kMenuBarHeight + y);
  }

 private:
  Rect client_;
  testkit::XServer eyes_;
};

TEST_F(SaveScreenWindowTest, TypedTextReachesTheSavedSlotsComment) {
  // Managed, and the story at its loop.
  ASSERT_TRUE(FramesUntil([&] {
    return x.FrameExtents(xwindow).top > 0 && vom->script->RootVariable("go") != nullptr;
  }));
  Focus();
  ASSERT_TRUE(backend->platform().window->IsActive());
  // The pointer glides onto yes when the panel opens and when Enter leaves
  // the field.
  vom->persistence->Settings().pointerGlide = 1;
  app->keyManager->glideEnabled = 1;
  vom->Trace().Enable(true);
  // A screen that never closes ends the run, not the test.
  app->options.frameLimit = vom->FrameLoop().pumpPasses + 30000;
  const std::string typed = "Day 2 at the lazy fox";
  const std::string slotFile = vom->persistence->FolderPath() + "/file03.dat";
  const Rect client = x.Geometry(xwindow);

  // The screen's loop runs inside the frames below; the player acts beside
  // it, pressing as long as a person does and again when nothing answered.
  std::atomic<bool> done{false};
  std::thread player([&] {
    Player p(client);
    const auto press = [&](const std::string& down, const std::string& up) {
      Run("xdotool " + down + " sleep 0.15 " + up);
    };
    [&] {
      ASSERT_TRUE(p.Within(10, [&] { return p.ScreenShown(); })) << "the save screen did not show";
      bool panel = false;
      for (int attempt = 0; attempt < 5 && !panel; ++attempt) {
        Run("xdotool mousemove " + p.At(kRowX, kRowY) + " sleep 0.2");
        press("mousedown 1", "mouseup 1");
        panel = p.Within(2, [&] { return p.PanelShown(); });
      }
      ASSERT_TRUE(panel) << "a click on the row opened no panel";
      ASSERT_TRUE(p.Within(5, [&] { return p.YesHovered(); }))
          << "the pointer did not glide onto yes";
      Run("xdotool type --delay 30 '" + typed + "'");
      // Enter leaves the field; the same press does not also press yes.
      press("keydown Return", "keyup Return");
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      ASSERT_TRUE(p.PanelShown() && !std::filesystem::exists(slotFile))
          << "the Enter that left the field also saved";
      // The second Enter presses yes: the panel goes once the slot is
      // written.
      for (int attempt = 0; attempt < 4 && p.PanelShown(); ++attempt) {
        press("keydown Return", "keyup Return");
        p.Within(1.5, [&] { return !p.PanelShown(); });
      }
      EXPECT_FALSE(p.PanelShown()) << "Enter on yes did not close the panel";
    }();
    // A right click closes the screen (the game's picture comes back).
    for (int attempt = 0; attempt < 5 && p.ScreenShown(); ++attempt) {
      press("mousedown 3", "mouseup 3");
      p.Within(1.5, [&] { return !p.ScreenShown(); });
    }
    done = true;
  });
  script::SetNodeInt(*vom->script->RootVariable("go"), 1);
  const auto start = Clock::now();
  while (!FramesUntil([&] { return done.load(); }) &&
         Clock::now() - start < std::chrono::seconds(45)) {
  }
  player.join();
  // Closed by the right click (-1 would be the run's end).
  const std::vector<std::string>& lines = vom->Trace().Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "screen: save closes with 0"), lines.end());

  std::ifstream in(slotFile, std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GE(file.size(), 112u) << "no slot written";
  EXPECT_EQ(std::string(file.c_str() + 80), typed);
}

}  // namespace
}  // namespace shiori::save_screen_window_test

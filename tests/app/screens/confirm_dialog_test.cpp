// The yes/no confirmation in whole headless runs, as a player meets it: over
// the darkened scene, answered by click, by key, by right click and by the
// arrows, the quit answer lingering until its sound has ended, the fades and
// sounds left out when the player asks so, and the message box when the game
// has no picture for the question.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/persistence/persistence_service.h"
#include "app/screens/screens_service_impl.h"
#include "app/sound/sound_service.h"
#include "app/vom_base.h"
#include "gfx/presenter.h"
#include "input/key_manager.h"
#include "platform/messages.h"
#include "tests/support/engine_driver.h"
#include "tests/support/golden_frame.h"

namespace shiori::confirm_dialog_test {
namespace {

using scene_testing::Bgra;

constexpr audio::PcmFormat kEffect{22050, 2};
constexpr double kSoundSeconds = 0.3;

// The question's sheet: the question on a translucent panel, and the yes and
// no buttons in their three states, each a colour of its own.
Bgra Sheet(int x, int y) {
  if (y < 632) {
    const bool panel = x >= 340 && x < 940 && y >= 250 && y < 470;
    return panel ? Bgra{40, 40, 200, 160} : Bgra{0, 0, 0, 0};
  }
  const int row = (y - 632) / 80;  // normal, hover, pressed
  if (x < 168) {
    static constexpr Bgra kYes[3] = {{40, 160, 40, 255}, {40, 220, 220, 255}, {250, 250, 250, 255}};
    return kYes[row];
  }
  if (x < 304) {
    static constexpr Bgra kNo[3] = {{160, 60, 40, 255}, {220, 200, 60, 255}, {200, 40, 200, 255}};
    return kNo[row];
  }
  return {0, 0, 0, 0};
}

struct DialogGame {
  testkit::EngineDriver e;
  explicit DialogGame(bool pictures = true) {
    if (pictures) {
      for (const char* name : {"qload_yn", "end_yn", "title_yn", "cfini_yn"})
        e.game.Picture(std::string("grp/") + name + ".abm", 1280, 872, Sheet);
    }
    for (const char* row : {"aa", "ab"}) {
      for (const char* column : {"sys03", "sys04", "sys07"})
        e.game.Tone(std::string("se/") + row + "_" + column + ".ogg", kEffect, kSoundSeconds, 440,
                    0.5);
    }
    e.game.Script("START", "wait(100000)\r\n");
    EXPECT_TRUE(e.Start());
    // A dialog left without an answer ends the run instead of the test.
    e.app.options.frameLimit = 20000;
    e.vom().Trace().Enable(true);
    // A scene to ask over: a gradient the darkening shows.
    CBuffer& screen = *e.vom().Display().Display();
    for (int y = 0; y < screen.Height(); ++y) {
      for (int x = 0; x < screen.Width(); ++x) {
        uint8_t* p = screen.pixels + y * screen.pitch + x * 4;
        p[0] = static_cast<uint8_t>(x / 5);
        p[1] = static_cast<uint8_t>(y / 3);
        p[2] = 200;
        p[3] = 0;
      }
    }
  }
  ScreensServiceImpl& screens() { return static_cast<ScreensServiceImpl&>(*e.vom().screens); }
  CMsgMode& dialog() { return screens().ConfirmMode(); }
  void Glide(bool on) {
    e.vom().persistence->Settings().pointerGlide = on ? 1 : 0;
    e.app.keyManager->glideEnabled = on ? 1 : 0;
  }
  // Runs the dialog with input counted from its opening.
  int Ask(int kind, std::string_view input) {
    e.InputFromNow(input);
    return screens().RunConfirmDialog(kind);
  }
  std::vector<std::string> ScreenLines() {
    std::vector<std::string> lines;
    for (const std::string& line : e.Trace())
      if (line.starts_with("screen:")) lines.push_back(line);
    return lines;
  }
};

TEST(ConfirmDialog, AnswersByClickKeyRightClickAndArrows) {
  struct Case {
    const char* how;
    bool glide;
    const char* input;
    int result;
  };
  const Case cases[] = {
      {"click on yes", false, "at 55 move 520 405\nat 60 click 520 405\n", 1},
      {"click on no", false, "at 55 move 770 405\nat 60 click 770 405\n", 2},
      {"Return on the glided pointer", true, "at 900 key Return\n", 1},
      {"right click anywhere", false, "at 60 rclick 100 100\n", 2},
      {"Space", false, "at 60 key Space\n", 2},
      {"Left with nothing hovered goes to no", false, "at 60 key Left\nat 80 key Return\n", 2},
      {"Right from yes goes to no", false,
       "at 60 move 520 405\nat 70 key Right\nat 90 key Return\n", 2},
      {"Left from no goes to yes", false, "at 60 move 770 405\nat 70 key Left\nat 90 key Return\n",
       1},
      {"Up from yes stays", false, "at 60 move 520 405\nat 70 key Up\nat 90 key Return\n", 1},
      {"Return with nothing hovered asks on", false,
       "at 60 key Return\nat 85 move 770 405\nat 90 click 770 405\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    DialogGame g;
    g.Glide(c.glide);
    EXPECT_EQ(g.Ask(kConfirmLoad, c.input), c.result);
    EXPECT_TRUE(g.e.Boxes().empty()) << ::testing::PrintToString(g.e.Boxes());
    const std::vector<std::string> lines = g.ScreenLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "screen: confirm closes with " + std::to_string(c.result));
  }
}

TEST(ConfirmDialog, ShowsOverTheDarkenedSceneAsReviewed) {
  DialogGame g;
  g.Glide(true);
  std::vector<uint8_t> picture;
  CBuffer& screen = *g.e.vom().Display().Display();
  // Once the fade is over and the pointer has glided onto yes.
  g.e.backend.window().SetFrameHook([&] {
    g.e.backend.player().NextFrame();
    if (picture.empty() && g.dialog().m_bRunning && g.dialog().Hovered() == CMsgMode::kYes) {
      picture.resize(static_cast<size_t>(screen.pitch) * screen.Height());
      std::copy_n(screen.pixels, picture.size(), picture.begin());
    }
  });
  EXPECT_EQ(g.Ask(kConfirmExit, "at 200 rclick 10 10\n"), 2);
  ASSERT_FALSE(picture.empty());
  EXPECT_TRUE(testkit::MatchesGolden({picture.data(), 1280, 720, screen.pitch},
                                     "app/golden/confirm_dialog.png"));
  // The scene is back as it was.
  EXPECT_EQ(screen.pixels[(100 * screen.pitch) + 100 * 4 + 0], 20);
  EXPECT_EQ(screen.pixels[(100 * screen.pitch) + 100 * 4 + 1], 33);
}

// Yes to quitting plays "…sys03" and keeps the dialog until that sound has
// ended and 100 ms more have passed; then the program goes.
TEST(ConfirmDialog, QuittingWithYesLingersUntilTheSoundHasEnded) {
  DialogGame g;
  struct Pass {
    uint32_t now;
    bool playing;
    bool running;
  };
  std::vector<Pass> passes;
  g.e.backend.window().SetFrameHook([&] {
    g.e.backend.player().NextFrame();
    passes.push_back(
        {g.e.app.Now(), g.e.vom().sound->SystemSoundPlaying(), g.dialog().m_bRunning != 0});
  });
  g.e.InputFromNow("at 5 close\nat 75 move 520 405\nat 80 click 520 405\n");
  g.e.Play(2000);
  EXPECT_EQ(g.e.app.state, APP_DESTROYED);
  EXPECT_TRUE(g.e.Boxes().empty());
  const std::string row = g.dialog().SoundRow() % 2 == 0 ? "aa" : "ab";
  auto lastPlaying =
      std::find_if(passes.rbegin(), passes.rend(), [](const Pass& p) { return p.playing; });
  ASSERT_NE(lastPlaying, passes.rend()) << "the " << row << "_sys03 sound never played";
  auto firstPlaying =
      std::find_if(passes.begin(), passes.end(), [](const Pass& p) { return p.playing; });
  auto closed =
      std::find_if(lastPlaying.base(), passes.end(), [](const Pass& p) { return !p.running; });
  ASSERT_NE(closed, passes.end());
  // The sound played whole, and the dialog stayed 100 ms after it.
  EXPECT_GE(lastPlaying->now - firstPlaying->now, kSoundSeconds * 1000 - 40);
  EXPECT_GE(closed->now - lastPlaying->now, 100u);
  EXPECT_LE(closed->now - lastPlaying->now, 104u);
}

TEST(ConfirmDialog, NoFadesAndNoSoundsWithCtrlHeldOrScreenEffectsOff) {
  struct Case {
    const char* how;
    bool noScreenEffects;
    bool ctrlHeld;
    int fadeSteps;
    bool sound;
  };
  const Case cases[] = {
      {"as set up", false, false, 6, true},
      {"screen effects off", true, false, 0, true},
      {"right Ctrl held", false, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    DialogGame g;
    g.e.vom().persistence->Settings().noScreenEffects = c.noScreenEffects ? 1 : 0;
    if (c.ctrlHeld) {
      // Held before the dialog opens, and all through it.
      g.e.InputFromNow("at 1 key-down Right Ctrl\n");
      g.e.Play(3, testkit::kPumpPasses);
    }
    bool played = false;
    g.e.backend.window().SetFrameHook([&] {
      g.e.backend.player().NextFrame();
      played = played || g.e.vom().sound->SystemSoundPlaying();
    });
    EXPECT_EQ(g.Ask(kConfirmLoad, "at 95 move 770 405\nat 100 click 770 405\n"), 2);
    const std::vector<std::string> lines = g.ScreenLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "screen: fade step"), c.fadeSteps);
    EXPECT_EQ(played, c.sound);
  }
}

TEST(ConfirmDialog, OpeningSoundsFollowTheKind) {
  for (int kind : {kConfirmLoad, kConfirmExit, kConfirmTitle, kConfirmReset}) {
    SCOPED_TRACE(kind);
    DialogGame g;
    bool played = false;
    g.e.backend.window().SetFrameHook([&] {
      g.e.backend.player().NextFrame();
      played = played || g.e.vom().sound->SystemSoundPlaying();
    });
    EXPECT_EQ(g.Ask(kind, "at 100 rclick 10 10\n"), 2);
    // Kind 1 opens silently; kind 3's sound is "nonfile".
    EXPECT_EQ(played, kind == kConfirmLoad || kind == kConfirmTitle);
  }
}

TEST(ConfirmDialog, ASecondRequestWhileOneShowsReturnsTwo) {
  DialogGame g;
  int nested = 0;
  g.e.backend.window().SetFrameHook([&] {
    g.e.backend.player().NextFrame();
    if (nested == 0 && g.dialog().m_bRunning) nested = g.screens().RunConfirmDialog(kConfirmExit);
  });
  EXPECT_EQ(g.Ask(kConfirmLoad, "at 95 move 520 405\nat 100 click 520 405\n"), 1);
  EXPECT_EQ(nested, 2);
}

// Without its picture the dialog cannot run; the callers ask with a box.
TEST(ConfirmDialog, WithoutThePictureTheCallerAsksWithAMessageBox) {
  DialogGame g(false);
  EXPECT_EQ(g.Ask(kConfirmExit, ""), -1);
  g.e.InputFromNow("at 5 close\nat 6 answer cancel\n");
  g.e.Play(20);
  const std::vector<std::string> boxes = g.e.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("終了してもよろしいですか？"), std::string::npos) << boxes[0];
  EXPECT_NE(g.e.app.state, APP_DESTROYED);
}

// A game's question picture of any size is drawn from where it has pixels,
// never read beyond them.
TEST(ConfirmDialog, APictureSmallerThanTheSheetIsReadWithinItsBounds) {
  testkit::EngineDriver e;
  e.game.Picture("grp/qload_yn.abm", 64, 700, Sheet);
  e.game.Script("START", "wait(100000)\r\n");
  ASSERT_TRUE(e.Start());
  e.app.options.frameLimit = 20000;
  e.InputFromNow("at 60 rclick 10 10\n");
  EXPECT_EQ(static_cast<ScreensServiceImpl&>(*e.vom().screens).RunConfirmDialog(kConfirmLoad), 2);
}

// A screen of the test's own, on the framework every screen uses.
class PlainScreen final : public IProgMode {
 public:
  explicit PlainScreen(const ModeParts& parts) : IProgMode("plain", parts) {}
  void Enter() override {
    m_bRunning = 1;
    m_nResult = 0;
  }
  void OnCancel() override { m_bRunning = 0; }
};

// A close while a screen runs goes to the shell's question first; answered
// yes, the window goes, the screen ends with -1 and never runs again.
TEST(ConfirmDialog, ClosingTheWindowDuringAScreenAsksThenEndsItForGood) {
  DialogGame g;
  PlainScreen plain(g.screens().Parts());
  // The close at 20 asks (the confirmation over the screen), yes at 100.
  g.e.InputFromNow("at 20 close\nat 95 move 520 405\nat 100 click 520 405\n");
  EXPECT_EQ(g.screens().RunMode(plain, {}), -1);
  EXPECT_EQ(plain.m_bClosed, 1);
  EXPECT_EQ(g.e.app.state, APP_DESTROYED);
  const std::vector<std::string> lines = g.ScreenLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "screen: confirm opens"), lines.end());
  EXPECT_EQ(lines.back(), "screen: plain closes with -1");
  // It never runs again.
  EXPECT_EQ(g.screens().RunMode(plain, {}), -1);
  EXPECT_EQ(g.ScreenLines().size(), lines.size());
}

TEST(ConfirmDialog, MenuItemsAreGreyedWhileItShowsAndRestoredAfter) {
  DialogGame g;
  bool seen = false;
  g.e.backend.window().SetFrameHook([&] {
    g.e.backend.player().NextFrame();
    if (g.dialog().m_bRunning && !seen) {
      seen = true;
      EXPECT_TRUE(g.e.vom().screens->ModeActive());
      EXPECT_TRUE(g.e.vom().screens->ConfirmDialogShowing());
    }
  });
  EXPECT_EQ(g.Ask(kConfirmLoad, "at 95 move 770 405\nat 100 click 770 405\n"), 2);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(g.e.vom().screens->ModeActive());
  EXPECT_FALSE(g.e.vom().screens->ConfirmDialogShowing());
}

// The process's resident memory, from /proc (0 where there is none).
long ResidentKiB() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, resident = 0;
  const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// No screen's work buffers stay while the game runs: ten dialogs later the
// program holds what it held before the first.
TEST(ConfirmDialog, ItsBuffersAreGoneWhenItCloses) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer keeps freed memory aside";
#else
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "a sanitizer keeps freed memory aside";
#endif
#endif
  DialogGame g;
  g.e.vom().persistence->Settings().noScreenEffects = 1;
  const long before = ResidentKiB();
  if (before == 0) GTEST_SKIP() << "no /proc/self/statm";
  for (int i = 0; i < 10; ++i) EXPECT_EQ(g.Ask(kConfirmLoad, "at 5 rclick 10 10\n"), 2);
  EXPECT_LT(ResidentKiB() - before, 1024);
#endif
}

}  // namespace
}  // namespace shiori::confirm_dialog_test

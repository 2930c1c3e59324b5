// The configuration screen in whole headless runs, as a player meets it: a
// slider dragged to both ends, the font list wrapping, the music switched
// off and on and its volume dragged while it plays (measured in the mix),
// the reset asked and refused or taken, a new face in the message window
// once the screen closes, the settings kept for the next start, and both
// pages as reviewed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/persistence/persistence_service.h"
#include "app/screens/screens_service_impl.h"
#include "app/shell/shell_service.h"
#include "app/startup.h"
#include "app/text_renderer.h"
#include "app/vom_base.h"
#include "audio/attenuation.h"
#include "gfx/anti_font.h"
#include "gfx/presenter.h"
#include "input/key_manager.h"
#include "tests/app/screens/screen_input.h"
#include "tests/scene/message_game.h"
#include "tests/support/engine_driver.h"
#include "tests/support/golden_frame.h"
#include "tests/support/test_sounds.h"

namespace shiori::config_screen_test {
namespace {

namespace fs = std::filesystem;
using scene_testing::Bgra;
using screen_input::AfterFadeIn;

constexpr audio::PcmFormat kMusic{44100, 2};
constexpr double kAmplitude = 0.5;
const double kFullRms = kAmplitude * 32767 / std::sqrt(2.0);

std::string At(int x, int y) {
  return std::to_string(x) + " " + std::to_string(y);
}
std::string Centre(int item) {
  const ButtonRect& r = CConfigMode::kItems[static_cast<size_t>(item)];
  return At(r.x + r.width / 2, r.y + r.height / 2);
}
// A click on an item: the pointer moved there first, as a player's hand.
std::string Click(int frame, int item) {
  return "at " + std::to_string(frame) + " move " + Centre(item) + "\nat " +
         std::to_string(frame + 2) + " click " + Centre(item) + "\n";
}

// The screen's pictures: each page's background, the chip sheet (a colour
// per page and state over the whole layer), the preview's window and the
// reset's question.
void AddScreenFiles(testkit::GameBuilder& game) {
  for (int page : {0, 1})
    game.Picture("grp/cfm_bk" + std::to_string(page) + ".bmp", 1280, 720, [page](int x, int y) {
      return Bgra{static_cast<uint8_t>(60 + y / 6), static_cast<uint8_t>(40 + 60 * page),
                  static_cast<uint8_t>(x / 8), 255};
    });
  game.Picture("grp/cfm_cp.abm", CConfigMode::kSheetWidth, CConfigMode::kSheetHeight,
               [](int x, int y) {
                 static constexpr Bgra kStates[3] = {
                     {90, 90, 90, 255}, {40, 220, 240, 255}, {250, 250, 250, 255}};
                 Bgra c = kStates[y / 720];
                 if (x >= 1280) c.g = static_cast<uint8_t>(c.g / 2);
                 return c;
               });
  game.Picture("grp/msgwnd1.abm", 372, 80, [](int x, int y) {
    const bool edge = x < 3 || y < 3 || x >= 369 || y >= 77;
    return edge ? Bgra{255, 230, 230, 255} : Bgra{90, 40, 20, 255};
  });
  game.Picture("grp/cfini_yn.abm", 1280, 872, [](int x, int y) {
    if (y < 632) return Bgra{0, 0, 0, 0};
    return x < 168 ? Bgra{40, 160, 40, 255} : x < 304 ? Bgra{160, 60, 40, 255} : Bgra{0, 0, 0, 0};
  });
}

struct ConfigGame {
  testkit::EngineDriver e;
  explicit ConfigGame(std::string_view script = "wait(100000)\r\n",
                      const std::function<void(testkit::GameBuilder&)>& more = nullptr) {
    e.backend.audio().KeepCapture(true);
    AddScreenFiles(e.game);
    if (more) more(e.game);
    e.game.Script("START", script);
    EXPECT_TRUE(e.Start());
    e.app.options.frameLimit = 40000;
    Glide(false);
  }
  ScreensServiceImpl& screens() { return static_cast<ScreensServiceImpl&>(*e.vom().screens); }
  CConfigMode& screen() { return screens().ConfigMode(); }
  SystemSettings& settings() { return e.vom().persistence->Settings(); }
  CAntiFont& font() { return e.vom().textRenderer->Font(); }
  void Glide(bool on) {
    settings().pointerGlide = on ? 1 : 0;
    e.app.keyManager->glideEnabled = on ? 1 : 0;
  }
  int Open(std::string_view input) {
    e.InputFromNow(AfterFadeIn(input));
    return screens().RunConfigScreen();
  }
  void Watch(const std::function<void()>& look) {
    e.backend.window().SetFrameHook([this, look] {
      e.backend.player().NextFrame();
      if (screen().m_bRunning) look();
    });
  }
  // Where the knob of a slider is now, and a drag of it to `offset`.
  std::string Knob(int item) {
    const ButtonRect& r = CConfigMode::kItems[static_cast<size_t>(item)];
    return At(r.x + screen().KnobOf(item) + 8, r.y + 20);
  }
  static std::string DragFromTo(int frame, int item, int fromOffset, int toOffset) {
    const ButtonRect& r = CConfigMode::kItems[static_cast<size_t>(item)];
    const std::string from = At(r.x + fromOffset + 8, r.y + 20);
    const std::string to = At(r.x + toOffset + 8, r.y + 20);
    const std::string f = std::to_string(frame);
    return "at " + f + " move " + from + "\nat " + std::to_string(frame + 2) + " press " + from +
           "\nat " + std::to_string(frame + 10) + " move " + to + "\nat " +
           std::to_string(frame + 20) + " release\n";
  }
};

TEST(ConfigScreen, TheAutoSpeedSliderAtBothEnds) {
  ConfigGame g;
  const int start = CConfigMode::KnobOffset(CConfigMode::kAutoSpeed, 25);
  g.settings().autoPerCharMs = 50;
  // Fully right (the fast end), then fully left.
  const int length = CConfigMode::TrackLength(CConfigMode::kAutoSpeed);
  struct Seen {
    int perChar = -1, base = -1;
  } right, left;
  int frame = 0;
  g.Watch([&] {
    ++frame;
    if (frame == 200 + 60) right = {g.settings().autoPerCharMs, g.settings().autoBaseSeconds};
    if (frame == 200 + 120) left = {g.settings().autoPerCharMs, g.settings().autoBaseSeconds};
  });
  g.Open(ConfigGame::DragFromTo(20, CConfigMode::kAutoSpeed, start, length + 200) +
         ConfigGame::DragFromTo(70, CConfigMode::kAutoSpeed, length, -300) +
         "at 150 rclick 10 10\n");
  EXPECT_EQ(right.perChar, 0);
  EXPECT_EQ(right.base, 0);
  EXPECT_EQ(left.perChar, 200);
  EXPECT_EQ(left.base, 4);
  EXPECT_EQ(g.screen().KnobOf(CConfigMode::kAutoSpeed), 0);
  EXPECT_TRUE(g.e.Boxes().empty()) << ::testing::PrintToString(g.e.Boxes());
}

// The next face after the last is the first; the new face is the message
// window's once the screen has closed.
TEST(ConfigScreen, TheFontListWrapsAndTheWindowTakesTheNewFace) {
  message_testing::MessageGame g("「見本の文です。」\r\nwait(100000)\r\n");
  AddScreenFiles(g.e.game);
  CAntiFont& font = g.vom->textRenderer->Font();
  ASSERT_GE(font.FontCount(), 2) << "the machine's Japanese faces";
  ASSERT_TRUE(g.RunUntil([&] { return g.vom->Flags().waitState == kWaitTextClick; }));
  std::string last, first;
  ASSERT_EQ(font.FontName(font.FontCount() - 1, last), 1);
  ASSERT_EQ(font.FontName(0, first), 1);
  SystemSettings& settings = g.vom->persistence->Settings();
  settings.fontName = last;
  g.vom->messages->FontChanged();
  g.vom->messages->RedrawWindowText();
  const CBuffer& d = *g.vom->Display().Display();
  auto windowText = [&] {
    std::vector<uint8_t> area;
    for (int y = 440; y < 480; ++y) area.insert(area.end(), d.Row(y) + 130 * 4, d.Row(y) + 600 * 4);
    return area;
  };
  const std::vector<uint8_t> before = windowText();
  auto& screens = static_cast<ScreensServiceImpl&>(*g.vom->screens);
  int index = -1;
  g.e.backend.window().SetFrameHook([&] {
    g.e.backend.player().NextFrame();
    if (screens.ConfigMode().m_bRunning) index = screens.ConfigMode().FontIndex();
  });
  g.e.InputFromNow(AfterFadeIn(Click(20, CConfigMode::kNextFont) + "at 100 rclick 10 10\n"));
  screens.RunConfigScreen();
  EXPECT_EQ(index, 0);
  EXPECT_EQ(settings.fontName, first);
  EXPECT_NE(windowText(), before) << "the text is drawn again in the new face";
}

// The music switched off and on again plays the music that was current;
// its volume dragged while it plays changes what is heard at once, by the
// volume curve.
TEST(ConfigScreen, TheMusicSwitchAndVolumeWhileItPlays) {
  ConfigGame g("bgmon(\"theme\",0)\r\nwait(100000)\r\n", [](testkit::GameBuilder& game) {
    game.File("bgm/theme.ogg", testkit::EncodeOggTone(kMusic, 30, 440, kAmplitude));
  });
  g.settings().musicAttenuation = 0;
  g.e.Play(300);
  const std::vector<int16_t>& mix = g.e.Sound();
  // The level of the last `ms` of the mix.
  auto levelNow = [&](int ms) {
    const size_t frames = static_cast<size_t>(ms) * 44;
    std::vector<int16_t> left;
    for (size_t f = mix.size() / 2 - std::min(mix.size() / 2, frames); f < mix.size() / 2; ++f)
      left.push_back(mix[f * 2]);
    return testkit::Rms(left.data(), left.size()) / kFullRms;
  };
  struct Heard {
    double off = -1, onAgain = -1, half = -1;
    int halfAttenuation = -1;
  } heard;
  int frame = 0;
  const int track = CConfigMode::TrackLength(CConfigMode::kMusicVolume);
  g.Watch([&] {
    ++frame;
    if (frame == 200 + 190) heard.off = levelNow(80);
    if (frame == 200 + 390) heard.onAgain = levelNow(80);
    if (frame == 200 + 590) {
      heard.half = levelNow(80);
      heard.halfAttenuation = g.settings().musicAttenuation;
    }
  });
  // Page 1; the switch off, on; the knob dragged half way and held there.
  const ButtonRect& knob = CConfigMode::kItems[CConfigMode::kMusicVolume];
  const std::string from = At(knob.x + track + 8, knob.y + 20);
  const std::string half = At(knob.x + track / 2 + 8, knob.y + 20);
  g.Open(Click(20, 1) + Click(60, CConfigMode::kMusicSwitch) +
         Click(200, CConfigMode::kMusicSwitch) + "at 400 move " + from + "\nat 402 press " + from +
         "\nat 410 move " + half + "\nat 620 release\nat 700 rclick 10 10\n");
  EXPECT_LT(heard.off, 0.01) << "switched off, the music stops";
  EXPECT_EQ(g.settings().musicOn, 1);
  EXPECT_NEAR(heard.onAgain, 1.0, 0.05) << "switched on, the current music plays again";
  ASSERT_EQ(heard.halfAttenuation, 50);
  const double gain =
      static_cast<double>(audio::GainOfLevel(audio::LevelOfAttenuation(50))) / audio::kUnityGain;
  EXPECT_NEAR(heard.half, gain, 0.02) << "while the knob is held, at the volume it shows";
  EXPECT_TRUE(g.e.Boxes().empty()) << ::testing::PrintToString(g.e.Boxes());
}

TEST(ConfigScreen, ResetRefusedChangesNothingTakenRestoresEveryDefault) {
  ConfigGame g;
  const SystemSettings defaults;
  // Changed through the screen: full screen, the slowest text.
  const CBuffer& d = *g.e.vom().Display().Display();
  std::fill_n(d.pixels, static_cast<size_t>(d.pitch) * d.Height(), uint8_t{77});
  // The slowest text, the reset refused, then (once the question has gone)
  // full screen.
  g.Open(Click(20, 8) + Click(60, 22) + "at 210 move 774 405\nat 212 click 774 405\n" +
         Click(700, 3) + "at 800 rclick 10 10\n");
  EXPECT_EQ(g.settings().textSpeed, 0) << "no changes nothing";
  EXPECT_EQ(d.Row(700)[1200 * 4], 77) << "the game's picture is back, not the question's backdrop";
  EXPECT_EQ(g.settings().displayMode, 1);
  EXPECT_EQ(g.e.vom().shell->CurrentDisplayMode(), 1);
  g.settings().musicAttenuation = 10;
  g.settings().speakerAttenuation[40] = 77;
  // In the full screen the pointer lies where the picture is scaled to.
  Presenter& p = g.e.vom().Display();
  auto client = [&p](int x, int y) {
    const platform::Point c = p.VirtualToClient({x, y});
    return At(c.x, c.y);
  };
  const std::string reset = client(437, 638), yes = client(520, 405);
  g.Open("at 20 move " + reset + "\nat 22 click " + reset + "\nat 170 move " + yes +
         "\nat 172 click " + yes + "\nat 400 rclick 10 10\n");
  SystemSettings expected = defaults;
  expected.fontSize = g.settings().fontSize;
  expected.contentVariant = g.settings().contentVariant;
  expected.antiAliasedText = g.settings().antiAliasedText;
  expected.autoMode = g.settings().autoMode;
  EXPECT_TRUE(g.settings() == expected) << "yes restores every default";
  EXPECT_EQ(g.e.vom().shell->CurrentDisplayMode(), 0);
  EXPECT_TRUE(g.e.Boxes().empty()) << ::testing::PrintToString(g.e.Boxes());
}

TEST(ConfigScreen, TheSettingsAreKeptForTheNextStart) {
  std::string systemFile;
  {
    ConfigGame g;
    g.Open(Click(20, 9) + Click(60, 5) + "at 150 rclick 10 10\n");
    ASSERT_EQ(g.settings().textSpeed, 1);
    ASSERT_EQ(g.settings().noScreenEffects, 1);
    const std::string folder = g.e.vom().persistence->FolderPath();
    g.e.vom().Teardown();  // the settings are written as the engine ends
    std::ifstream in(folder + "/system.dat", std::ios::binary);
    systemFile.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_FALSE(systemFile.empty());
  testkit::EngineDriver next;
  next.game.Script("START", "wait(100000)\r\n");
  fs::create_directories(next.game.path + "/save");
  std::ofstream(next.game.path + "/save/system.dat", std::ios::binary) << systemFile;
  ASSERT_TRUE(next.Start());
  EXPECT_EQ(next.vom().persistence->Settings().textSpeed, 1);
  EXPECT_EQ(next.vom().persistence->Settings().noScreenEffects, 1);
}

// In auto mode, as a player meets it: the screen opened at a text wait and
// the auto speed dragged to its fastest; once it closes, auto mode goes on
// and the next texts advance at the least wait.
TEST(ConfigScreen, AutoModeGoesOnAfterTheScreenAtItsNewSpeed) {
  message_testing::MessageGame g(
      "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十\r\nvar%second\r\n"
      "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十\r\n"
      "var%third\r\n三つ目。\r\nwait(100000)\r\n");
  AddScreenFiles(g.e.game);
  SystemSettings& settings = g.vom->persistence->Settings();
  settings.autoMode = 1;
  settings.autoPerCharMs = 50;
  settings.autoBaseSeconds = 1;
  settings.autoMinSeconds = 2;
  ASSERT_TRUE(g.Waiting(kWaitTextClick));
  auto& screens = static_cast<ScreensServiceImpl&>(*g.vom->screens);
  const int start = CConfigMode::KnobOffset(CConfigMode::kAutoSpeed, 25);
  const int length = CConfigMode::TrackLength(CConfigMode::kAutoSpeed);
  g.e.InputFromNow(
      AfterFadeIn(ConfigGame::DragFromTo(20, CConfigMode::kAutoSpeed, start, length + 100) +
                  "at 100 rclick 10 10\n"));
  screens.RunConfigScreen();
  EXPECT_EQ(settings.autoPerCharMs, 0);
  EXPECT_EQ(settings.autoBaseSeconds, 0);
  EXPECT_EQ(settings.autoMode, 1) << "the screen leaves auto mode on";
  // The first text moves on by itself, then the next (forty characters:
  // three seconds at the old speed) at the least wait.
  ASSERT_TRUE(g.RunUntil([&] { return g.e.Int("second") == 0; }, 5000));
  const uint32_t from = g.vom->App().Now();
  ASSERT_TRUE(g.RunUntil([&] { return g.e.Int("third") == 0; }, 5000));
  EXPECT_NEAR(static_cast<double>(g.vom->App().Now() - from), 2000, 60);
}

TEST(ConfigScreen, BothPagesAsReviewed) {
  ConfigGame g;
  const CBuffer& d = *g.e.vom().Display().Display();
  std::vector<uint8_t> pages[2];
  int frame = 0;
  g.Watch([&] {
    ++frame;
    const int page = g.screen().Page();
    if (frame == 200 + 40 + 100 * page && pages[page].empty())
      pages[page].assign(d.pixels, d.pixels + static_cast<size_t>(d.pitch) * d.Height());
  });
  g.Open("at 30 move " + Centre(CConfigMode::kNextFont) + "\nat 100 move " + Centre(1) +
         "\nat 102 click " + Centre(1) + "\nat 130 move " + Centre(CConfigMode::kMusicSwitch) +
         "\nat 300 rclick 10 10\n");
  for (int page : {0, 1}) {
    SCOPED_TRACE(page);
    ASSERT_FALSE(pages[page].empty());
    EXPECT_TRUE(testkit::MatchesGolden({pages[page].data(), 1280, 720, d.pitch},
                                       "app/golden/config_page" + std::to_string(page) + ".png"));
  }
}

}  // namespace
}  // namespace shiori::config_screen_test

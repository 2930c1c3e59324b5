// The save and load screen in whole headless runs, as a player meets it: the
// rows of an empty save folder, saving with a typed Japanese comment, the
// marker and the page of the slot written last, loading that slot in a
// second run, the hundredth slot, a refused write, the comment field's
// focus, Enter and composition, and the screen as reviewed in both modes.
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/persistence/persistence_service.h"
#include "app/screens/screens_service_impl.h"
#include "app/vom_base.h"
#include "gfx/presenter.h"
#include "input/key_manager.h"
#include "platform/text_encoding.h"
#include "script/script_node.h"
#include "tests/app/screens/screen_input.h"
#include "tests/scene/message_game.h"
#include "tests/support/engine_driver.h"
#include "tests/support/golden_frame.h"

namespace shiori::save_screen_test {
namespace {

namespace fs = std::filesystem;
using scene_testing::Bgra;
using screen_input::AfterFadeIn;

// Where the player clicks (centres of the items).
constexpr const char* kYes = "520 405";
std::string Tab(int page) {
  return std::to_string(770 + 48 * page + 24) + " 39";
}
std::string Row(int row) {
  return "961 " + std::to_string(103 + 64 * row);
}
constexpr const char* kQuickRow = "320 562";

// The chip sheet: rows, tabs and the return button in three states, each a
// colour of its own, and the red marker.
Bgra Chips(int x, int y) {
  if (y < 192) {
    static constexpr Bgra kRow[3] = {{60, 40, 40, 200}, {120, 90, 60, 220}, {200, 200, 200, 255}};
    return x < 608 ? kRow[y / 64] : Bgra{0, 0, 0, 0};
  }
  if (y < 336) {
    if (x < 480) {
      const int state = (y - 192) / 48;
      return Bgra{static_cast<uint8_t>(40 + 20 * (x / 48)), 160, static_cast<uint8_t>(60 * state),
                  255};
    }
    const int state = (y - 192) / 56;  // the return button
    if (x < 624 && state < 3) return Bgra{30, 30, static_cast<uint8_t>(120 + 60 * state), 255};
    return {0, 0, 0, 0};
  }
  return x < 56 ? Bgra{0, 0, 230, 255} : Bgra{0, 0, 0, 0};
}

// The panel's sheet: a translucent plate and the yes and no buttons.
Bgra Panel(int x, int y) {
  if (y < 632) {
    const bool plate = x >= 340 && x < 940 && y >= 250 && y < 470;
    return plate ? Bgra{40, 40, 120, 200} : Bgra{0, 0, 0, 0};
  }
  const int row = (y - 632) / 80;
  if (x < 168) {
    static constexpr Bgra kYesChips[3] = {
        {40, 160, 40, 255}, {40, 220, 220, 255}, {250, 250, 250, 255}};
    return kYesChips[row];
  }
  if (x < 304) {
    static constexpr Bgra kNoChips[3] = {
        {160, 60, 40, 255}, {220, 200, 60, 255}, {200, 40, 200, 255}};
    return kNoChips[row];
  }
  return {0, 0, 0, 0};
}

// The screen's pictures and sounds.
void AddScreenFiles(testkit::GameBuilder& game) {
  game.Picture("grp/save_bk.bmp", 1280, 720, [](int x, int y) {
    return Bgra{static_cast<uint8_t>(80 + y / 8), static_cast<uint8_t>(x / 10), 30, 255};
  });
  game.Picture("grp/load_bk.bmp", 1280, 720, [](int x, int y) {
    return Bgra{30, static_cast<uint8_t>(80 + y / 8), static_cast<uint8_t>(x / 10), 255};
  });
  for (const char* mode : {"save", "load"}) {
    game.Picture(std::string("grp/") + mode + "_cp.abm", 624, 360, Chips);
    game.Picture(std::string("grp/") + mode + "_yn.abm", 1280, 872, Panel);
  }
  for (const char* row : {"aa", "ab"}) {
    for (const char* column : {"sys05", "sys06", "sys07"})
      game.Tone(std::string("se/") + row + "_" + column + ".ogg", {22050, 2}, 0.2, 440, 0.5);
  }
}

// A game whose story stands at a wait over a picture, with its variable `n`.
struct SaveScreenGame {
  testkit::EngineDriver e;
  explicit SaveScreenGame(const char* scene = "day", int n = 5) {
    AddScreenFiles(e.game);
    e.game.Picture("grp/day.abm", 1280, 720, [](int x, int y) {
      return Bgra{static_cast<uint8_t>(x / 6), 180, static_cast<uint8_t>(y / 3), 255};
    });
    e.game.Picture("grp/night.abm", 1280, 720, [](int, int) { return Bgra{120, 30, 20, 255}; });
    e.game.Script("START", std::string("spr(2)\r\nbgon(\"") + scene +
                               "\", 0, 0)\r\nud(OL_RGB, 100)\r\nvar%n\r\n%n=" + std::to_string(n) +
                               "\r\nwait(100000)\r\n");
    EXPECT_TRUE(e.Start());
    e.app.options.frameLimit = 40000;
    // Past the picture's transition, to the wait.
    e.Play(400);
    e.vom().Trace().Enable(true);
    Glide(false);
  }
  ScreensServiceImpl& screens() { return static_cast<ScreensServiceImpl&>(*e.vom().screens); }
  CSaveMode& screen() { return screens().SaveMode(); }
  std::string SaveDir() { return e.vom().persistence->FolderPath(); }
  std::string SlotFile(const char* name) { return SaveDir() + "/" + name; }
  void Glide(bool on) {
    e.vom().persistence->Settings().pointerGlide = on ? 1 : 0;
    e.app.keyManager->glideEnabled = on ? 1 : 0;
  }
  int Save(std::string_view input) {
    e.InputFromNow(AfterFadeIn(input));
    return screens().OpenSaveScreen();
  }
  int Load(std::string_view input) {
    e.InputFromNow(AfterFadeIn(input));
    return screens().OpenLoadScreen();
  }
  // Calls `look` at every frame while the screen runs.
  void Watch(const std::function<void()>& look) {
    e.backend.window().SetFrameHook([this, look] {
      e.backend.player().NextFrame();
      if (screen().m_bRunning) look();
    });
  }
  std::string Bytes(const char* name) {
    std::ifstream in(SlotFile(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

std::string Sjis(const char* utf8) {
  return platform::Utf8ToSjis(utf8);
}

TEST(SaveScreen, AnEmptyFolderOpensOnPageOneWithEveryRowUnwritten) {
  SaveScreenGame g;
  std::vector<std::string> page1, page10;
  int recent = 0;
  g.Watch([&] {
    if (page1.empty() && g.screen().Page() == 0) {
      for (int r = 0; r < 10; ++r) page1.push_back(g.screen().RowLine(r));
      recent = g.screen().RecentSlot();
    }
    if (page10.empty() && g.screen().Page() == 9)
      for (int r = 0; r < 10; ++r) page10.push_back(g.screen().RowLine(r));
  });
  EXPECT_EQ(g.Save(std::string("at 100 move ") + Tab(9) + "\nat 102 click " + Tab(9) +
                   "\nat 150 rclick 10 10\n"),
            1);
  ASSERT_EQ(page1.size(), 10u);
  EXPECT_EQ(page1[0], "No.01 ----/--/-- --:--");
  EXPECT_EQ(page1[9], "No.10 ----/--/-- --:--");
  EXPECT_EQ(recent, kNoItem);
  ASSERT_EQ(page10.size(), 10u);
  EXPECT_EQ(page10[8], "No.99 ----/--/-- --:--");
  EXPECT_EQ(page10[9], "No.00 ----/--/-- --:--");
  EXPECT_TRUE(g.e.Boxes().empty());
}

// The comment: "a", fifteen あ and "bcd" typed (36 bytes) keep 32 bytes in
// the field and 31 in the file, both ending on whole characters.
TEST(SaveScreen, SavingWithATypedCommentMovesTheMarkerAndReopensOnItsPage) {
  SaveScreenGame g;
  g.Glide(true);
  std::string fieldText;
  int recentAfter = kNoItem;
  bool panelSeen = false;
  std::vector<uint8_t> preview;
  g.Watch([&] {
    CSaveMode& s = g.screen();
    if (s.PanelOpen()) {
      panelSeen = true;
      fieldText = s.Field().Text();
    } else if (panelSeen && recentAfter == kNoItem) {
      recentAfter = s.RecentSlot();
      const CBuffer& d = *g.e.vom().Display().Display();
      for (int y = 0; y < 315; ++y)
        preview.insert(preview.end(), d.Row(157 + y) + 43 * 4, d.Row(157 + y) + (43 + 560) * 4);
    }
  });
  std::string typed = "a";
  for (int i = 0; i < 15; ++i) typed += "あ";
  typed += "bcd";
  const std::string input = "at 100 move " + Tab(3) + "\nat 102 click " + Tab(3) +
                            "\nat 140 move " + Row(6) + "\nat 142 click " + Row(6) +
                            "\nat 250 type " + typed +
                            "\nat 260 key Return\nat 600 key Return\nat 800 rclick 10 10\n";
  EXPECT_EQ(g.Save(input), 1);
  EXPECT_TRUE(g.e.Boxes().empty()) << ::testing::PrintToString(g.e.Boxes());
  ASSERT_TRUE(panelSeen);
  EXPECT_EQ(fieldText.size(), 32u);
  EXPECT_EQ(fieldText, Sjis(typed.substr(0, 1 + 15 * 3 + 1).c_str()));
  // The file: slot 36 is "No.37", file37.dat, its comment cut to 31 bytes.
  const std::string file = g.Bytes("file37.dat");
  ASSERT_GE(file.size(), 112u);
  EXPECT_EQ(std::string(file.c_str() + 80), fieldText.substr(0, 31));
  EXPECT_EQ(fs::file_size(g.SlotFile("file37c.dat")), 560u * 315u * 4u);
  EXPECT_EQ(recentAfter, 36) << "the marker moves to the saved row at once";
  // The preview shows the thumbnail just written.
  const std::string thumbnail = g.Bytes("file37c.dat");
  ASSERT_EQ(preview.size(), thumbnail.size());
  EXPECT_TRUE(std::equal(preview.begin(), preview.end(),
                         reinterpret_cast<const uint8_t*>(thumbnail.data())));
  // Opened again, the screen starts on the page of the slot written last.
  int page = -1;
  g.Watch([&] { page = g.screen().Page(); });
  EXPECT_EQ(g.Save("at 100 rclick 10 10\n"), 1);
  EXPECT_EQ(page, 3);
}

TEST(SaveScreen, ASlotSavedInOneRunLoadsInTheNext) {
  std::vector<std::string> saved;
  uint32_t savedScene = 0;
  {
    SaveScreenGame first("day", 5);
    std::memcpy(&savedScene, first.e.vom().Display().Display()->Row(360) + 600 * 4, 4);
    ASSERT_EQ(first.Save("at 100 move " + Row(2) + "\nat 102 click " + Row(2) + "\nat 200 move " +
                         kYes + "\nat 202 click " + kYes + "\nat 400 rclick 10 10\n"),
              1);
    ASSERT_TRUE(fs::exists(first.SlotFile("file03.dat")));
    for (const char* name : {"file03.dat", "file03c.dat"}) saved.push_back(first.Bytes(name));
  }
  SaveScreenGame second("night", 7);
  std::ofstream(second.SlotFile("file03.dat"), std::ios::binary) << saved[0];
  std::ofstream(second.SlotFile("file03c.dat"), std::ios::binary) << saved[1];
  ASSERT_EQ(second.e.Int("n"), 7);
  EXPECT_EQ(second.Load("at 100 move " + Row(2) + "\nat 102 click " + Row(2) + "\nat 200 move " +
                        kYes + "\nat 202 click " + kYes + "\n"),
            1);
  EXPECT_FALSE(second.screen().m_bRunning);
  EXPECT_TRUE(second.screen().Loaded());
  EXPECT_TRUE(second.e.Boxes().empty()) << ::testing::PrintToString(second.e.Boxes());
  EXPECT_EQ(second.e.Int("n"), 5);
  EXPECT_TRUE(second.e.vom().script->SaveAllowed());
  EXPECT_TRUE(second.e.vom().script->LoadAllowed());
  second.e.Play(1500);  // past the load's cross-fade
  uint32_t scene = 0;
  std::memcpy(&scene, second.e.vom().Display().Display()->Row(360) + 600 * 4, 4);
  // (The transition that first showed it may end one step short of it.)
  for (int shift : {0, 8, 16}) {
    const int now = static_cast<int>((scene >> shift) & 0xFF);
    const int before = static_cast<int>((savedScene >> shift) & 0xFF);
    EXPECT_NEAR(now, before, 1) << "the saved scene's picture is back";
  }
  EXPECT_NE(savedScene & 0xFFFFFF, 0u);
}

TEST(SaveScreen, AnUnwrittenRowOpensNoPanelAndTheQuickRowLoadsWith101) {
  SaveScreenGame g;
  bool panel = false;
  g.Watch([&] { panel = panel || g.screen().PanelOpen(); });
  EXPECT_EQ(
      g.Load("at 100 move " + Row(4) + "\nat 102 click " + Row(4) + "\nat 200 rclick 10 10\n"), 0);
  EXPECT_FALSE(panel);
  ASSERT_EQ(g.e.vom().savedGames->QuickSave(), 1);
  EXPECT_EQ(g.Load(std::string("at 100 move ") + kQuickRow + "\nat 102 click " + kQuickRow +
                   "\nat 200 move " + kYes + "\nat 202 click " + kYes + "\n"),
            1);
  EXPECT_EQ(g.screen().m_nResult, 101);
}

TEST(SaveScreen, TheHundredthSlotIsFileZero) {
  SaveScreenGame g;
  EXPECT_EQ(g.Save("at 100 move " + Tab(9) + "\nat 102 click " + Tab(9) + "\nat 140 move " +
                   Row(9) + "\nat 142 click " + Row(9) + "\nat 250 move " + kYes +
                   "\nat 252 click " + kYes + "\nat 400 rclick 10 10\n"),
            1);
  EXPECT_TRUE(fs::exists(g.SlotFile("file00.dat")));
  EXPECT_TRUE(fs::exists(g.SlotFile("file00c.dat")));
  EXPECT_FALSE(fs::exists(g.SlotFile("file100.dat")));
}

// A refused write says so and leaves the panel open; the old slot stays.
TEST(SaveScreen, AFailedWriteLeavesThePanelOpenAndTheOldSlotIntact) {
  SaveScreenGame g;
  ASSERT_EQ(g.Save("at 100 move " + Row(0) + "\nat 102 click " + Row(0) + "\nat 200 move " + kYes +
                   "\nat 202 click " + kYes + "\nat 400 rclick 10 10\n"),
            1);
  const std::string before = g.Bytes("file01.dat");
  ASSERT_FALSE(before.empty());
  g.e.backend.faults().Fail("save.write");
  bool panelAfterFailure = false;
  g.Watch([&] {
    if (!g.e.Boxes().empty() && g.screen().PanelOpen()) panelAfterFailure = true;
  });
  g.e.backend.boxes().QueueAnswer(platform::kIdOk);
  EXPECT_EQ(g.Save("at 100 move " + Row(0) + "\nat 102 click " + Row(0) + "\nat 200 move " + kYes +
                   "\nat 202 click " + kYes + "\nat 300 rclick 10 10\nat 400 rclick 10 10\n"),
            1);
  ASSERT_EQ(g.e.Boxes().size(), 1u);
  EXPECT_NE(g.e.Boxes()[0].find("セーブに失敗しました。"), std::string::npos);
  EXPECT_TRUE(panelAfterFailure);
  EXPECT_EQ(g.Bytes("file01.dat"), before);
}

// Tab takes the focus from the field and gives it back; Enter in the field
// glides the pointer to yes; a composition shows underlined at the caret and
// is inserted when committed.
TEST(SaveScreen, TheCommentFieldsFocusEnterAndComposition) {
  SaveScreenGame g;
  g.Glide(true);
  struct Seen {
    int frame;
    bool focus;
    std::string text;
    std::string composition;
    int hovered;
  };
  std::vector<Seen> seen;
  int frame = 0;
  std::vector<uint8_t> composing;
  const CBuffer& d = *g.e.vom().Display().Display();
  g.Watch([&] {
    ++frame;
    const CSaveMode& s = g.screen();
    if (frame == 255 + 200)
      composing.assign(d.pixels, d.pixels + static_cast<size_t>(d.pitch) * d.Height());
    if (s.PanelOpen())
      seen.push_back({frame, s.Field().HasFocus(), s.Field().Text(), s.Field().Composition(),
                      HitTest(CSaveMode::kItems, g.e.app.keyManager->CursorToVirtual(), 25, 26)});
  });
  const std::string input = "at 100 move " + Row(1) + "\nat 102 click " + Row(1) +
                            "\nat 200 key Tab\nat 220 key Tab\nat 240 compose にほん" +
                            "\nat 260 type 日本\nat 280 key Return\nat 700 rclick 10 10\n";
  EXPECT_EQ(g.Save(input), 1);
  auto at = [&](int f) -> const Seen* {
    for (const Seen& s : seen)
      if (s.frame >= f + 200) return &s;  // the input was moved past the fade-in
    return nullptr;
  };
  ASSERT_NE(at(190), nullptr);
  EXPECT_TRUE(at(190)->focus) << "the panel opens with the field focused";
  EXPECT_FALSE(at(210)->focus) << "Tab leaves the field";
  EXPECT_TRUE(at(230)->focus) << "and takes the focus back";
  EXPECT_EQ(at(250)->composition, Sjis("にほん"));
  EXPECT_EQ(at(250)->text, "");
  EXPECT_EQ(at(270)->composition, "");
  EXPECT_EQ(at(270)->text, Sjis("日本"));
  EXPECT_FALSE(at(300)->focus) << "Enter leaves the field";
  EXPECT_EQ(at(690)->hovered, 25) << "and the pointer glides onto yes";
  EXPECT_FALSE(fs::exists(g.SlotFile("file02.dat"))) << "the right click refused";
  // The panel over the screen, the field with its caret and the composition
  // underlined.
  ASSERT_FALSE(composing.empty());
  EXPECT_TRUE(testkit::MatchesGolden({composing.data(), 1280, 720, d.pitch},
                                     "app/golden/save_panel_composing.png"));
}

// Enter held in the field, before its key message has come: the press only
// leaves the field (the pointer glides to yes); it does not also save.
TEST(SaveScreen, OneEnterInTheFieldDoesNotAlsoSave) {
  SaveScreenGame g;
  g.Glide(true);
  bool openAfterFirstEnter = false;
  int frame = 0;
  g.Watch([&] {
    if (++frame == 200 + 500) openAfterFirstEnter = g.screen().PanelOpen();
  });
  EXPECT_EQ(g.Save("at 100 move " + Row(3) + "\nat 102 click " + Row(3) +
                   "\nat 250 type note\nat 250 key-down Return\nat 260 key-up Return" +
                   "\nat 800 key Return\nat 1000 rclick 10 10\n"),
            1);
  EXPECT_TRUE(openAfterFirstEnter) << "the first Enter saved";
  const std::string file = g.Bytes("file04.dat");
  ASSERT_GE(file.size(), 112u) << "the second Enter saves";
  EXPECT_EQ(std::string(file.c_str() + 80), "note");
}

// Three written slots in both modes, the pointer on the second's row.
TEST(SaveScreen, BothModesAsReviewed) {
  setenv("TZ", "UTC0", 1);
  tzset();
  for (const char* mode : {"save", "load"}) {
    SCOPED_TRACE(mode);
    SaveScreenGame g;
    fs::create_directories(g.SaveDir());
    struct Written {
      const char* file;
      const char* thumbnail;
      const char* comment;
      int64_t time;
    };
    const Written slots[] = {
        {"file01.dat", "file01c.dat", "はじまりの朝", 1772357400},
        {"file02.dat", "file02c.dat", "放課後", 1772443800},
        {"file05.dat", nullptr, "the third", 1772530200},
    };
    int shade = 0;
    for (const Written& w : slots) {
      std::string header(112, '\0');
      header[0] = 1;
      const std::string comment = Sjis(w.comment);
      std::copy(comment.begin(), comment.end(), header.begin() + 80);
      std::ofstream(g.SlotFile(w.file), std::ios::binary) << header;
      fs::last_write_time(g.SlotFile(w.file),
                          fs::file_time_type::clock::from_sys(
                              std::chrono::sys_seconds(std::chrono::seconds(w.time))));
      if (w.thumbnail) {
        std::string pixels(560 * 315 * 4, '\0');
        for (size_t i = 0; i < pixels.size(); i += 4) {
          const size_t x = (i / 4) % 560;
          pixels[i] = static_cast<char>(shade + x / 4);
          pixels[i + 1] = static_cast<char>(100 + shade);
          pixels[i + 2] = static_cast<char>(200 - shade);
          pixels[i + 3] = static_cast<char>(255);
        }
        std::ofstream(g.SlotFile(w.thumbnail), std::ios::binary) << pixels;
        shade += 60;
      }
    }
    std::vector<uint8_t> picture;
    std::vector<std::string> rows;
    const CBuffer& d = *g.e.vom().Display().Display();
    g.Watch([&] {
      if (picture.empty() && g.screen().Hovered() == 1) {
        picture.assign(d.pixels, d.pixels + static_cast<size_t>(d.pitch) * d.Height());
        for (int r = 0; r < 5; ++r) rows.push_back(g.screen().RowLine(r));
      }
    });
    const std::string input = "at 100 move " + Row(1) + "\nat 200 rclick 10 10\n";
    if (std::string(mode) == "save") {
      g.Save(input);
    } else {
      g.Load(input);
    }
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(rows[0], "No.01 2026/03/01 09:30");
    EXPECT_EQ(rows[1], "No.02 2026/03/02 09:30");
    EXPECT_EQ(rows[2], "No.03 ----/--/-- --:--");
    EXPECT_EQ(rows[4], "No.05 2026/03/03 09:30");
    EXPECT_EQ(g.screen().RecentSlot(), 4);
    EXPECT_TRUE(testkit::MatchesGolden({picture.data(), 1280, 720, d.pitch},
                                       std::string("app/golden/") + mode + "_screen.png"));
  }
  unsetenv("TZ");
  tzset();
}

// At a choice, as a player meets it: Z saves and the pointer comes back onto
// the choice; the story goes on; X loads the save and the same choice waits
// again, answered as before.
TEST(SaveScreen, SavingAndLoadingAtAChoiceWithTheKeys) {
  message_testing::MessageGame g(
      "/一つ目/二つ目//\r\nvar%picked\r\n%picked=%reg+1\r\n"
      "次の文。\r\nwait(100000)\r\n");
  AddScreenFiles(g.e.game);
  ASSERT_TRUE(g.Waiting(kWaitChoice));
  g.Frames(50);
  CKeyManager& keys = *g.e.app.keyManager;
  // The pointer glides (as set up for a player).
  g.vom->persistence->Settings().pointerGlide = 1;
  keys.glideEnabled = 1;
  const MessageWindow& w = g.Window();
  const ChoiceSlot& first = g.msg->State().choices[0];
  const platform::Point onFirst{w.x + first.x + 4, w.y + first.y + first.height - 5};

  // Z, row 1, yes, then the screen closed with a right click.
  g.e.InputFromNow("at 2 key Z\n" +
                   AfterFadeIn("at 100 move " + Row(0) + "\nat 102 click " + Row(0) +
                               "\nat 200 move " + kYes + "\nat 202 click " + kYes +
                               "\nat 400 rclick 10 10\n"));
  g.Play(900);
  ASSERT_TRUE(fs::exists(g.e.game.path + "/save/file01.dat"))
      << ::testing::PrintToString(g.Boxes());
  EXPECT_EQ(g.vom->Flags().waitState, kWaitChoice);
  EXPECT_EQ(keys.CursorToVirtual(), onFirst) << "the pointer is back on the choice";

  // The second choice taken; the story moves on.
  const ChoiceSlot& second = g.msg->State().choices[1];
  const std::string onSecond = std::to_string(w.x + second.x + 10) + " " +
                               std::to_string(w.y + second.y + second.height / 2);
  g.e.InputFromNow("at 2 move " + onSecond + "\nat 4 click " + onSecond + "\n");
  g.Play(60);
  ASSERT_EQ(g.e.Int("picked"), 2);

  // X, row 1, yes: the saved choice waits again.
  g.e.InputFromNow("at 2 key X\n" +
                   AfterFadeIn("at 100 move " + Row(0) + "\nat 102 click " + Row(0) +
                               "\nat 200 move " + kYes + "\nat 202 click " + kYes + "\n"));
  g.Play(400);
  ASSERT_TRUE(g.Waiting(kWaitChoice));
  EXPECT_EQ(g.e.Int("picked"), -99999) << "the variable did not exist yet when saved";
  g.Frames(600);
  g.e.InputFromNow("at 2 move " + onSecond + "\nat 4 click " + onSecond + "\n");
  g.Play(60);
  EXPECT_EQ(g.e.Int("picked"), 2);
  EXPECT_TRUE(g.Boxes().empty()) << ::testing::PrintToString(g.Boxes());
}

}  // namespace
}  // namespace shiori::save_screen_test

// The CG and scene galleries in whole headless runs, with small pictures
// and list files written by `shiori-tool gallery make`: locked and unlocked
// thumbnails, a group's count and its viewer, a category without its list,
// a damaged list, the scene gallery's answer to the script, and a page and
// the viewer as reviewed.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/screens/screens_service_impl.h"
#include "app/vom_base.h"
#include "tests/app/screens/screen_input.h"
#include "tests/support/engine_driver.h"
#include "tests/support/golden_frame.h"
#include "tools/gallery_commands.h"

namespace shiori::gallery_screen_test {
namespace {

using scene_testing::Bgra;
using screen_input::AfterFadeIn;

// Gives the item's centre as "x y", with integer halves, for the input script's move and click
// commands.
std::string Centre(int item) {
  const ButtonRect& r = CGalleryMode::kItems[static_cast<size_t>(item)];
  return std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2);
}
// Moves onto the item at `frame` and clicks two frames later, so the item is hovered before the
// press; Click(20, i) gives "at 20 move X Y" then "at 22 click X Y".
std::string Click(int frame, int item) {
  return "at " + std::to_string(frame) + " move " + Centre(item) + "\nat " +
         std::to_string(frame + 2) + " click " + Centre(item) + "\n";
}

// A list file written by the tool from its text form.
void MakeList(testkit::GameBuilder& game, const std::string& name, const std::string& text) {
  // The text form goes beside the game folder, and the tool writes the list under txt/; for
  // "cglist00.dat" it reads game.path/cglist00.dat.txt and writes game.path/txt/cglist00.dat. A
  // failing command fails the test with the tool's error text.
  const std::string from = game.path + "/" + name + ".txt";
  std::ofstream(from) << text;
  std::ostringstream out, err;
  ASSERT_EQ(tool::RunGalleryCommand({"make", game.path + "/txt/" + name, "--from", from}, out, err),
            0)
      << err.str();
}

// Each gallery gets a background, a 768x432 sheet of nine 256x144 thumbnails, a chip sheet and a
// 256x144 checkerboard, all under the same prefix; the constructor calls this for "cgm" and for
// "hm".
void AddPictures(testkit::GameBuilder& game, const char* prefix) {
  const std::string p = prefix;
  game.Picture("grp/" + p + "_bk0.bmp", 1280, 720, [](int x, int y) {
    return Bgra{static_cast<uint8_t>(90 + y / 8), 60, static_cast<uint8_t>(x / 8), 255};
  });
  game.Picture("grp/" + p + "000.bmp", 768, 432, [](int x, int y) {
    // Each thumbnail a colour of its own, with a darker frame.
    const int i = (y / 144) * 3 + x / 256;
    const bool edge = x % 256 < 4 || y % 144 < 4;
    return edge ? Bgra{30, 30, 30, 255}
                : Bgra{static_cast<uint8_t>(40 + 25 * i), 200, static_cast<uint8_t>(250 - 20 * i),
                       255};
  });
  game.Picture(
      "grp/" + p + "_cp.abm", CGalleryMode::kSheetWidth, CGalleryMode::kSheetHeight,
      [](int x, int y) {
        // Above y 400 the state is the 144-pixel column; below, 48-pixel rows left of x 480 and
        // 56-pixel rows right of it. x 300, y 100 gives state 2, and any state past 3 takes the
        // last colour.
        const int state = y < 400 ? x / 144 : x < 480 ? (y - 400) / 48 : (y - 400) / 56;
        static constexpr Bgra kStates[4] = {
            {120, 80, 60, 255}, {40, 220, 240, 255}, {250, 250, 250, 255}, {70, 70, 70, 160}};
        return kStates[std::min(state, 3)];
      });
  game.Picture("grp/" + p + "_no.abm", 256, 144, [](int x, int y) {
    return (x / 16 + y / 16) % 2 ? Bgra{60, 60, 60, 255} : Bgra{100, 100, 100, 255};
  });
}

// Writes both galleries' pictures and lists, the four CG pictures and the script, then starts the
// game and plays 20 frames so the script is at its wait.
struct GalleryGame {
  testkit::EngineDriver e;
  explicit GalleryGame(std::string_view script = "wait(100000)\r\n",
                       const std::function<void(testkit::GameBuilder&)>& more = nullptr) {
    AddPictures(e.game, "cgm");
    AddPictures(e.game, "hm");
    // Category 0: a group of three (the second unlocked by "cg_b"), then
    // two single pictures; category 1 has no list.
    MakeList(e.game, "cglist00.dat", "cg_a 0 0\ncg_b 0 0\ncg_c 0 0\ncg_d 1 0\ncg_e 2 0\n");
    // Category 2 gets a list of its own, so category 1, with no cglist01, is the only one left
    // without one.
    MakeList(e.game, "cglist02.dat", "other 0 0\n");
    // The third column is what the scene gallery answers in `reg`; the test below expects 102 for
    // hm_two.
    MakeList(e.game, "hmlist00.dat", "hm_one 0 101\nhm_two 1 102\n");
    // name[3] is the letter after "cg_", so each picture has a blue of its own; cg_e gets no
    // picture.
    for (const char* name : {"cg_a", "cg_b", "cg_c", "cg_d"})
      e.game.Picture(std::string("grp/") + name + ".bmp", 1280, 720, [name](int x, int) {
        return Bgra{static_cast<uint8_t>(name[3] * 2), static_cast<uint8_t>(x / 6), 128, 255};
      });
    // `more` runs after the lists are made, so a file it writes at a list's path replaces that
    // list.
    if (more) more(e.game);
    e.game.Script("START", script);
    EXPECT_TRUE(e.Start());
    e.app.options.frameLimit = 40000;
    e.Play(20);
  }
  ScreensServiceImpl& screens() { return static_cast<ScreensServiceImpl&>(*e.vom().screens); }
  // Advances the player each frame and calls `look` only while the given gallery runs.
  void Watch(CGalleryMode& g, const std::function<void()>& look) {
    e.backend.window().SetFrameHook([this, &g, look] {
      e.backend.player().NextFrame();
      if (g.m_bRunning) look();
    });
  }
  // The input is queued first, moved past the fade-in, because Launch runs the screen until it
  // closes.
  void Open(int which, std::string_view input) {
    e.InputFromNow(AfterFadeIn(input));
    e.vom().screens->Launch(which, 0);
  }
};

TEST(GalleryScreen, WithNoGlobalsEveryThumbnailIsLockedAndTheViewerStaysShut) {
  GalleryGame g;
  CGalleryMode& cg = g.screens().CgGallery();
  bool viewed = false;
  std::vector<bool> locked;
  g.Watch(cg, [&] {
    viewed = viewed || cg.Viewing();
    if (locked.empty())
      for (int i = 0; i < 3; ++i)
        locked.push_back(cg.ThumbnailAt(i).exists && !cg.ThumbnailAt(i).unlocked);
  });
  // The first thumbnail is clicked while locked, and the right click at 100 closes the gallery.
  g.Open(3, Click(20, CGalleryMode::kFirstThumbnail) + "at 100 rclick 10 10\n");
  EXPECT_EQ(locked, (std::vector<bool>{true, true, true}));
  // Five entries make three thumbnails: the group cg_a to cg_c, then cg_d and cg_e, so there is no
  // fourth.
  EXPECT_FALSE(cg.ThumbnailAt(3).exists);
  EXPECT_FALSE(viewed);
  EXPECT_TRUE(cg.CategoryExists(0));
  EXPECT_FALSE(cg.CategoryExists(1)) << "no list file: its button is disabled";
  EXPECT_TRUE(cg.CategoryExists(2));
  EXPECT_TRUE(g.e.Boxes().empty()) << ::testing::PrintToString(g.e.Boxes());
}

// One picture of three unlocked: "1/3", and the viewer shows that one only.
TEST(GalleryScreen, AGroupShowsItsCountAndTheViewerOnlyItsUnlockedPictures) {
  GalleryGame g("global(%CG_B,1)\r\nwait(100000)\r\n");
  CGalleryMode& cg = g.screens().CgGallery();
  std::vector<std::string> shown;
  const CBuffer& d = *g.e.vom().Display().Display();
  std::vector<uint8_t> page, viewer;
  int frames = 0;
  g.Watch(cg, [&] {
    ++frames;
    if (cg.Viewing() && (shown.empty() || shown.back() != cg.ViewedName()))
      shown.push_back(cg.ViewedName());
    // 200 + 15 lines up with the input's shift past the fade-in: five frames after the pointer
    // reaches the second thumbnail at 10.
    if (frames == 200 + 15 && page.empty())
      page.assign(d.pixels, d.pixels + static_cast<size_t>(d.pitch) * d.Height());
    if (cg.Viewing() && viewer.empty())
      viewer.assign(d.pixels, d.pixels + static_cast<size_t>(d.pitch) * d.Height());
  });
  // Hover the second thumbnail, open the group's viewer at 20, click inside it at 60, and close
  // the gallery at 120.
  g.Open(3, "at 10 move " + Centre(CGalleryMode::kFirstThumbnail + 1) + "\n" +
                Click(20, CGalleryMode::kFirstThumbnail) + "at 60 click 600 600\n" +
                "at 120 rclick 10 10\n");
  EXPECT_EQ(cg.ThumbnailAt(0).unlockedCount, 1);
  EXPECT_EQ(cg.ThumbnailAt(0).total, 3);
  EXPECT_EQ(shown, std::vector<std::string>{"cg_b"});
  ASSERT_FALSE(page.empty());
  ASSERT_FALSE(viewer.empty());
  EXPECT_TRUE(
      testkit::MatchesGolden({page.data(), 1280, 720, d.pitch}, "app/golden/cg_gallery_page.png"));
  EXPECT_TRUE(testkit::MatchesGolden({viewer.data(), 1280, 720, d.pitch},
                                     "app/golden/cg_gallery_viewer.png"));
}

// The scene gallery answers in `reg`: -1 on return, the scene's number when
// an unlocked scene is chosen, which the script then plays.
TEST(GalleryScreen, TheSceneGalleryAnswersTheScript) {
  // The script copies `reg` into `picked` once the gallery returns, so the test can read the
  // answer.
  const char* script = "wait(300)\r\nfloat(4)\r\nvar%picked\r\n%picked=%reg\r\nwait(100000)\r\n";
  {
    GalleryGame g(script);
    g.e.InputFromNow(AfterFadeIn(Click(600, CGalleryMode::kReturn)));
    g.e.Play(1500);
    EXPECT_EQ(g.e.Int("picked"), -1);
  }
  {
    GalleryGame g(std::string("global(%hm_two,1)\r\n") + script);
    // The click on the locked hm_one does nothing; only the click on hm_two answers.
    g.e.InputFromNow(AfterFadeIn(Click(600, CGalleryMode::kFirstThumbnail) +
                                 Click(640, CGalleryMode::kFirstThumbnail + 1)));
    g.e.Play(1500);
    EXPECT_EQ(g.e.Int("picked"), 102) << "the locked scene did nothing; the unlocked one answered";
    EXPECT_TRUE(g.e.Boxes().empty()) << ::testing::PrintToString(g.e.Boxes());
  }
}

TEST(GalleryScreen, ADamagedListIsRefusedWithItsMessage) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // A 48-byte header and one 8-byte record, zero but for the two values written below.
  std::vector<uint8_t> countsPastTheEnd(48 + 8, 0);
  countsPastTheEnd[48] = 1;
  countsPastTheEnd[52] = 9;  // nine records in a file of one
  // The first 32 bytes stay 'a', so the name has no zero byte to end it.
  std::vector<uint8_t> nameWithoutEnd(48 + 8, 'a');
  for (size_t i = 32; i < 56; ++i) nameWithoutEnd[i] = 0;
  nameWithoutEnd[48] = 1;
  nameWithoutEnd[52] = 1;
  const Case cases[] = {
      {"truncated", {1, 2, 3}},
      {"counts past the end", countsPastTheEnd},
      {"a name without its end", nameWithoutEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GalleryGame g("wait(100000)\r\n",
                  [&](testkit::GameBuilder& game) { game.File("txt/cglist00.dat", c.bytes); });
    // Answers the message box the refusal shows, so the run does not stop at it.
    g.e.backend.boxes().QueueAnswer(1);
    g.Open(3, "at 100 rclick 10 10\n");
    EXPECT_EQ(g.screens().CgGallery().m_nResult, -1);
    ASSERT_EQ(g.e.Boxes().size(), 1u);
    EXPECT_NE(g.e.Boxes()[0].find("cglist.datのファイルデータ取得に失敗しました。"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace shiori::gallery_screen_test

// A rich game state quick-saved by one engine and quick-loaded by a second
// one over the same game: after the post-load fade the second shows the
// same picture and holds the same state as the first did when it saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "audio/sound_requests.h"
#include "save/save_image.h"
#include "tests/scene/message_game.h"

namespace shiori::save_round_trip_test {
namespace {

using message_testing::MessageGame;
using scene_testing::Bgra;

constexpr char kBody[] =
    "spr(3)\r\n"
    "bgon(\"bg\",0,0)\r\n"
    "chon(1,\"dot\",300,200,0,0)\r\n"
    "ch(1,ADD,1)\r\n"
    "chon(2,\"dot\",340,220,0,0)\r\n"
    "ud(0)\r\n"
    "var%i\r\n%i=7\r\nvar!f\r\n!f=0.5\r\nvar$s\r\n$s=\"文字\"\r\n"
    "que(\"q\",1)\r\nenque(\"q\",2,3)\r\n"
    "wnd(0,FP,\"icon\",-1,-1)\r\n"
    "wnd(0,BTN,\"button\",\"calllog\",700,20,\"\",0,0)\r\n"
    "wnd(0,BTN,\"button\",\"automode\",800,20,\"\",0,0)\r\n"
    "gg(1, 0)\r\ngg(0, SIZE, 500, 16)\r\ngg(0, MAX, 200)\r\ngg(0, POS, 40, 680)\r\n"
    "gg(0, COLOR, 4251712)\r\ngg(0, VALUE, 150)\r\nggon(0)\r\n"
    "btn(2,NUM)\r\nbtnset(1,\"button\",100,100,\"はい\",20,8)\r\n"
    "fall(1)\r\n"
    "bgmon(\"theme\",0)\r\n"
    "【春香】今日はいい天気ですね。\r\n"
    "var%after\r\n";

void WriteAssets(MessageGame& g) {
  auto write = [&](const char* name, int w, int h, Bgra colour) {
    g.e.game.Picture("grp/" + std::string(name) + ".abm", w, h, [&](int, int) { return colour; });
  };
  write("bg", 1280, 720, Bgra{90, 60, 30, 255});
  write("dot", 40, 40, Bgra{20, 200, 240, 255});
  write("button", 60, 90, Bgra{200, 200, 200, 255});
  g.e.game.Tone("bgm/theme.ogg", {44100, 2}, 2, 440, 0.3);
}

TEST(SaveRoundTrip, ASecondRunLoadsTheSameStateAndPicture) {
  // The first run: everything set up, the text on screen waiting.
  std::vector<uint8_t> savedPicture;
  save::SaveImage atSave;
  std::string slotFile;
  {
    MessageGame first(kBody);
    WriteAssets(first);
    // The particles fall where chance puts them: they are not drawn here
    // (the weather's state still runs and is saved).
    first.vom->persistence->Settings().noScreenEffects = 1;
    ASSERT_TRUE(first.Waiting(kWaitTextClick)) << ::testing::PrintToString(first.Boxes());
    first.Frames(600);  // the weather settles into its steady state
    EXPECT_TRUE(first.Boxes().empty()) << ::testing::PrintToString(first.Boxes());
    ASSERT_EQ(first.vom->savedGames->QuickSave(), 1);
    atSave = first.vom->savedGames->CollectSaveImage();
    const CBuffer& d = *first.vom->Display().Display();
    savedPicture.assign(d.pixels, d.pixels + static_cast<size_t>(d.pitch) * d.Height());
    std::ifstream in(first.e.app.options.saveDir + "/file101.dat", std::ios::binary);
    slotFile.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_FALSE(slotFile.empty());
  ASSERT_GE(atSave.variables.size(), 5u);

  // The second run: the same game, stopped earlier, loads the quick slot.
  MessageGame second("var%other\r\nwait(100000)\r\n");
  WriteAssets(second);
  second.vom->persistence->Settings().noScreenEffects = 1;
  second.Frames(50);
  std::filesystem::create_directories(second.e.app.options.saveDir);
  message_testing::WriteBytes(second.e.app.options.saveDir + "/file101.dat", slotFile);
  second.e.backend.boxes().QueueAnswer(platform::kIdOk);
  ASSERT_EQ(second.vom->savedGames->QuickLoad(), 1) << ::testing::PrintToString(second.Boxes());
  second.Frames(700);  // past the half-second fade
  EXPECT_EQ(second.vom->Flags().waitState, kWaitTextClick) << "waiting on the same text";

  const save::SaveImage loaded = second.vom->savedGames->CollectSaveImage();
  EXPECT_EQ(loaded.variables, atSave.variables);
  EXPECT_EQ(loaded.stack, atSave.stack);
  EXPECT_EQ(loaded.windows, atSave.windows);
  EXPECT_EQ(loaded.sprites, atSave.sprites);
  EXPECT_EQ(loaded.sceneButtons, atSave.sceneButtons);
  EXPECT_EQ(loaded.gauges, atSave.gauges);
  EXPECT_EQ(loaded.screen, atSave.screen);
  EXPECT_EQ(loaded.musicName, atSave.musicName);
  EXPECT_EQ(loaded.musicLoop, atSave.musicLoop);
  EXPECT_EQ(loaded.pendingText, atSave.pendingText);
  EXPECT_EQ(loaded.assembledText, atSave.assembledText);
  EXPECT_EQ(loaded.speaker, atSave.speaker);

  EXPECT_EQ(second.Int("i"), 7);
  const CBuffer& d = *second.vom->Display().Display();
  const std::vector<uint8_t> loadedPicture(d.pixels,
                                           d.pixels + static_cast<size_t>(d.pitch) * d.Height());
  int left = 1280, top = 720, right = -1, bottom = -1;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      const size_t at = static_cast<size_t>(y) * d.pitch + static_cast<size_t>(x) * 4;
      if (std::memcmp(&loadedPicture[at], &savedPicture[at], 3) != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  // Only the waiting icon may differ: it animates with the clock.
  EXPECT_TRUE(right == -1 || (right - left < 24 && bottom - top < 24))
      << "the screen after the fade differs from the saved one in (" << left << "," << top << ")-("
      << right << "," << bottom << ")";
}

}  // namespace
}  // namespace shiori::save_round_trip_test
// What a quick save writes from the running game: the speaker in the
// header, and what a loaded game carries on into its next save.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/text_encoding.h"
#include "save/save_image.h"
#include "tests/scene/message_game.h"

namespace shiori::slot_file_test {
namespace {

using message_testing::MessageGame;

std::string SlotBytes(MessageGame& g) {
  std::ifstream in(g.e.app.options.saveDir + "/file101.dat", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

save::SaveImage SlotImage(MessageGame& g) {
  const std::string bytes = SlotBytes(g);
  save::SaveImage image;
  EXPECT_EQ(save::ParseSaveImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                 {256, 4096, 4096, 4096, 15}, image),
            save::ParseResult::kOk);
  return image;
}

// The header names the speaker of the last text in the backlog, whatever
// the typing did to the current speaker since.
TEST(SlotFile, TheHeaderNamesTheSpeakerOfTheLastBacklogText) {
  struct Case {
    const char* name;
    const char* body;
    int texts;            // shown before the save, each clicked on but the last
    const char* speaker;  // UTF-8
  };
  const Case cases[] = {
      {"a closing bracket ends the speech", "[アキ]「こんにちは。」\r\nwait(100000)\r\n", 1,
       "アキ"},
      {"narration after a speech",
       "[アキ]こんにちは。\r\nvar%a\r\n風が吹いた。\r\nwait(100000)\r\n", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageGame g(c.body);
    for (int i = 0; i < c.texts; ++i) {
      if (i > 0) g.Click();
      ASSERT_TRUE(g.Waiting(kWaitTextClick));
    }
    g.Frames(50);
    ASSERT_EQ(g.vom->savedGames->QuickSave(), 1);
    EXPECT_EQ(std::string(SlotBytes(g).c_str() + 112), platform::Utf8ToSjis(c.speaker));
  }
}

// A game loaded from a file and saved again keeps what the file held even
// where the running game does not use it: the comment, and the weather's
// kind and the overlay's velocities while they are off.
TEST(SlotFile, ALoadedGameSavesWhatItsFileHeld) {
  MessageGame g("[アキ]「一行目。」\r\nwait(100000)\r\n");
  ASSERT_TRUE(g.Waiting(kWaitTextClick));
  ASSERT_EQ(g.vom->savedGames->QuickSave(), 1);
  save::SaveImage image = SlotImage(g);
  image.comment = "before the bridge";
  image.screen[5] = 0;  // no weather falling
  image.screen[6] = 2;  // of the third kind
  image.screen[7] = 0;  // no overlay
  image.filterName = "mist";
  image.filterParameters = {3, -4};
  const std::vector<uint8_t> file = save::BuildSaveImage(image);
  message_testing::WriteBytes(g.e.app.options.saveDir + "/file101.dat",
                              {reinterpret_cast<const char*>(file.data()), file.size()});

  g.e.backend.boxes().QueueAnswer(platform::kIdOk);
  ASSERT_EQ(g.vom->savedGames->QuickLoad(), 1);
  g.Frames(700);
  ASSERT_EQ(g.vom->savedGames->QuickSave(), 1);
  const save::SaveImage again = SlotImage(g);
  EXPECT_EQ(again.comment, "before the bridge");
  EXPECT_EQ(again.screen, image.screen);
  EXPECT_EQ(again.filterName, "mist");
  EXPECT_EQ(again.filterParameters, image.filterParameters);
}

}  // namespace
}  // namespace shiori::slot_file_test
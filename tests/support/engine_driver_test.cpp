// The driver's own promises, which every whole-engine test leans on.
#include "tests/support/engine_driver.h"

#include <gtest/gtest.h>

#include "platform/text_encoding.h"

namespace shiori::engine_driver_test {
namespace {

// The body declares %n and $who, sets them, then waits long enough that both stay readable while
// PlayUntil polls for n to reach 42.
TEST(EngineDriver, ScriptsAreStoredInShiftJisAndTheirVariablesReadBack) {
  testkit::EngineDriver e;
  e.game.Script("START", "var%n,$who\r\n%n=41+1\r\n$who=\"春香\"\r\nwait(100000)\r\n");
  ASSERT_TRUE(e.Start());
  EXPECT_TRUE(e.PlayUntil([&] { return e.Int("n") == 42; }, 100));
  // The script file is stored as Shift-JIS, so the string reads back as Shift-JIS bytes, not
  // UTF-8.
  EXPECT_EQ(e.Text("who"), platform::Utf8ToSjis("春香"));
  EXPECT_EQ(e.Tag("who"), '$');
  EXPECT_FALSE(e.Has("missing"));
  EXPECT_TRUE(e.Boxes().empty());
}

TEST(EngineDriver, PlayStopsWhenTheProgramQuits) {
  testkit::EngineDriver e;
  e.game.Script("START", "wait(100000)\r\n");
  ASSERT_TRUE(e.Start());
  e.InputFromNow("at 5 answer ok\nat 5 close\n");
  // The scripted close ends play before all 200 frames are used; after that, Play returns 0.
  EXPECT_LT(e.Play(200), 200);
  EXPECT_EQ(e.Play(10), 0) << "a quitting program plays no more frames";
}

}  // namespace
}  // namespace shiori::engine_driver_test

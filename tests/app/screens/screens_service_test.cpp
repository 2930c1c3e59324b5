// The screens service's contract with the engine core: each number of
// `float` reaches its screen (or the core's quick save and load) and nothing
// else, and a screen that is not built yet never passes silently.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/screens_service.h"
#include "app/trace.h"
#include "app/vom_base.h"
#include "tests/support/engine_driver.h"

namespace shiori::screens_service_test {
namespace {

TEST(ScreensService, EachFloatNumberReachesItsScreenOnly) {
  struct Case {
    int which;
    std::vector<std::string> traced;
  };
  // Every screen of `float` is built.
  const Case cases[] = {
      {1, {}},
      {2, {}},
      {3, {}},
      {4, {}},
      {5, {}},
      {6, {}},
      {7, {}},
      {8, {}},
      {9, {}},
      {10, {}},
      {0, {}},
      {11, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.which);
    testkit::EngineDriver e;
    ASSERT_TRUE(e.Start());
    e.vom().Trace().Enable(true);
    e.vom().Trace().Clear();
    const uint64_t before = e.vom().FrameCounts().notBuiltYet;
    e.vom().screens->Launch(c.which, 1);
    std::vector<std::string> waiting;
    for (const std::string& line : e.Trace())
      if (line.starts_with("not built yet")) waiting.push_back(line);
    EXPECT_EQ(waiting, c.traced);
    EXPECT_EQ(e.vom().FrameCounts().notBuiltYet - before, c.traced.size());
  }
}

// The script's `float`: 10 opens the status screen on page 0 or 1 as asked
// and on page 2 for any other number; 11 opens nothing.
TEST(ScreensService, TheScriptsFloatPassesThePageAndIgnoresEleven) {
  testkit::EngineDriver e;
  e.game.Script("START", "float(10,5)\r\nfloat(11)\r\nfloat(10,1)\r\nwait(100000)\r\n");
  ASSERT_TRUE(e.Start());
  e.vom().Trace().Enable(true);
  e.Play(20);
  std::vector<std::string> screens;
  for (const std::string& line : e.Trace())
    if (line.starts_with("screen:") || line.starts_with("not built yet")) screens.push_back(line);
  EXPECT_EQ(screens,
            (std::vector<std::string>{"screen: status page 2", "screen: status opens",
                                      "screen: status closes with -1", "screen: status page 1",
                                      "screen: status opens", "screen: status closes with -1"}));
}

// Until their screens exist, the answers are those of a screen that could
// not be shown: nothing saved or loaded, no logo.
TEST(ScreensService, ScreensNotBuiltAnswerAsIfNotShown) {
  testkit::EngineDriver e;
  ASSERT_TRUE(e.Start());
  const uint64_t before = e.vom().FrameCounts().notBuiltYet;
  EXPECT_EQ(e.vom().screens->RunBrandLogo(), -1) << "a game without its logo";
  EXPECT_EQ(e.vom().FrameCounts().notBuiltYet - before, 0u);
}

}  // namespace
}  // namespace shiori::screens_service_test
// What still waits for its subsystem: the seams of the engine core and the
// script commands no subsystem handles yet. The lists shrink as the screens
// land; a seam or command taken off (or added) must be taken off here too.
#include "app/not_built_yet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/script/script_service.h"
#include "tests/support/engine_driver.h"

namespace shiori::not_built_yet_test {
namespace {

using testkit::EngineDriver;
using Names = std::vector<std::string>;

Names SeamsWaiting() {
  Names names;
  for (int i = 0; i < static_cast<int>(Seam::kCount); ++i)
    names.emplace_back(SeamName(static_cast<Seam>(i)));
  return names;
}

TEST(NotBuiltYet, ListsTheSeamsStillWaiting) {
  EXPECT_EQ(SeamsWaiting(), (Names{
                                "movie screen set-up",
                                "movie device",
                                "message window step",
                            }));
}

TEST(NotBuiltYet, ListsTheCommandsStillWaiting) {
  EngineDriver e;
  ASSERT_TRUE(e.Start());
  EXPECT_EQ(e.vom().script->CommandsNotBuiltYet(),
            (Names{
                "menu",  "snap",  "set",   "layer",  "msg",       "call",       "ret",   "save",
                "load",  "anm",   "ss",    "bgm",    "env",       "se",         "avi",   "movie",
                "print", "slct",  "ofs",   "scroll", "move",      "udwait",     "ssset", "ssreset",
                "sson",  "ssoff", "anmon", "anmoff", "anmenable", "anmdisable",
            }));
}

// Reaching a seam leaves its line on the trace and counts, whether the
// engine core calls it or a script does.
TEST(NotBuiltYet, AReachedSeamIsTracedAndCounted) {
  struct Case {
    const char* seam;
    std::function<void(EngineDriver&)> reach;
    const char* startScript = "wait(100000)\r\n";
  };
  const Case cases[] = {
      {"movie device", [](EngineDriver& e) { e.vom().screens->StopMovieDevice(); }},
      {"command movie", [](EngineDriver& e) { e.Play(4, testkit::kFrameBodies); },
       "movie(0)\r\nwait(100000)\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seam);
    EngineDriver e;
    e.game.Script("START", c.startScript);
    ASSERT_TRUE(e.Start());
    CVomBase& vom = e.vom();
    vom.Trace().Enable(true);
    vom.Trace().Clear();
    const uint64_t before = vom.FrameCounts().notBuiltYet;
    c.reach(e);
    Names waiting;
    for (const std::string& line : vom.Trace().Lines())
      if (line.starts_with("not built yet")) waiting.push_back(line);
    EXPECT_EQ(waiting, Names{std::string("not built yet: ") + c.seam});
    EXPECT_EQ(vom.FrameCounts().notBuiltYet, before + 1);
  }
}

}  // namespace
}  // namespace shiori::not_built_yet_test
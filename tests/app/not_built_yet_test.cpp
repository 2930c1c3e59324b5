// What still waits for its subsystem: the seams of the engine core and the
// script commands no subsystem handles yet. The lists shrink as the screens
// land; a seam or command taken off (or added) must be taken off here too.
#include "app/not_built_yet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/script_host.h"
#include "script/command_table.h"
#include "tests/support/engine_driver.h"

namespace shiori {
namespace {

using testing::EngineDriver;
using Names = std::vector<std::string>;

Names SeamsWaiting() {
  Names names;
  for (int i = 0; i < static_cast<int>(Seam::kCount); ++i)
    names.emplace_back(SeamName(static_cast<Seam>(i)));
  return names;
}

Names CommandsWaiting(const script::Interpreter& in) {
  Names names;
  for (int number = 0; number < script::kCommandSlots; ++number)
    if (in.HandlerAt(number) == CommandNotBuiltYet)
      names.emplace_back(script::CommandAt(number).name);
  return names;
}

TEST(NotBuiltYet, ListsTheSeamsStillWaiting) {
  EXPECT_EQ(SeamsWaiting(), (Names{
                                "save captions",
                                "save screen set-up",
                                "movie screen set-up",
                                "save comment box follows the display mode",
                                "movie device",
                                "brand logo",
                                "confirmation dialog",
                                "save screen",
                                "load screen",
                                "CG gallery",
                                "scene gallery",
                                "music room",
                                "endings list",
                                "configuration screen",
                                "status screen",
                                "message window step",
                            }));
}

TEST(NotBuiltYet, ListsTheCommandsStillWaiting) {
  EngineDriver e;
  ASSERT_TRUE(e.Start());
  EXPECT_EQ(CommandsWaiting(e.vom().script->interpreter),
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
    std::function<void(CVomBase&)> reach;
  };
  const Case cases[] = {
      {"save screen", [](CVomBase& vom) { vom.screens->OpenSaveScreen(); }},
      {"confirmation dialog", [](CVomBase& vom) { vom.screens->RunConfirmDialog(0); }},
      {"status screen", [](CVomBase& vom) { vom.screens->Launch(10, 1); }},
      {"command movie",
       [](CVomBase& vom) {
         script::Interpreter& in = vom.script->interpreter;
         const int number = script::CommandNumber("movie");
         in.HandlerAt(number)(in, &vom.script->waitingCommands[static_cast<size_t>(number)]);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seam);
    EngineDriver e;
    ASSERT_TRUE(e.Start());
    CVomBase& vom = e.vom();
    vom.trace.Enable(true);
    vom.trace.Clear();
    const uint64_t before = vom.counters.notBuiltYet;
    c.reach(vom);
    EXPECT_EQ(vom.trace.Lines(), Names{std::string("not built yet: ") + c.seam});
    EXPECT_EQ(vom.counters.notBuiltYet, before + 1);
  }
}

}  // namespace
}  // namespace shiori

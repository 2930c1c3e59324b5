/*
 * Checks ParseCommandLine against a temporary game folder: with no arguments the run takes that
 * folder and a save folder inside it, every option lands in its own field, and each malformed or
 * misplaced option gives one exact error message.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace shiori::options_test {
namespace {

TEST(CommandLine, DefaultsAndOptions) {
  const std::string game = ::testing::TempDir();
  auto cl = ParseCommandLine({}, game);
  EXPECT_EQ(cl.error, "");
  EXPECT_EQ(cl.run.gameDir, game);
  // The save folder is the game folder plus "save", with a slash added only when the folder lacks
  // one: "/tmp" and "/tmp/" both give "/tmp/save".
  EXPECT_EQ(cl.run.saveDir, game + (game.back() == '/' ? "" : "/") + "save");

  cl = ParseCommandLine(
      {"--headless", "--frames", "100", "--screenshot", "a.png", "--trace", "t.txt", "--save-dir",
       "/tmp/s", "--input", "in.txt", "--dump-vars", "v.txt", "--screenshot-at", "250", "b.png",
       "--screenshot-at", "9", "c.png"},
      game);
  EXPECT_EQ(cl.error, "");
  EXPECT_TRUE(cl.headless);
  EXPECT_EQ(cl.run.frameLimit, 100u);
  EXPECT_EQ(cl.run.screenshotPath, "a.png");
  EXPECT_EQ(cl.run.saveDir, "/tmp/s");
  EXPECT_EQ(cl.inputScript, "in.txt");
  EXPECT_EQ(cl.run.traceFile, "t.txt");
  EXPECT_EQ(cl.run.dumpVarsFile, "v.txt");
  using Shot = std::pair<uint64_t, std::string>;
  // Repeated --screenshot-at options keep the order they were given in, not frame order, so 250
  // stays ahead of 9.
  EXPECT_EQ(cl.run.screenshotsAt, (std::vector<Shot>{{250, "b.png"}, {9, "c.png"}}));
}

TEST(CommandLine, ExplainsWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--what"}, "unknown option '--what' (see --help)"},
      {{"--frames"}, "--frames needs a number"},
      {{"--frames", "-3"}, "--frames needs a positive number, not '-3'"},
      {{"--frames", "0"}, "--frames needs a positive number, not '0'"},
      {{"--game", "/no/such/game"}, "game folder '/no/such/game' does not exist"},
      {{"--input", "x"}, "--input needs --headless"},
      {{"--trace"}, "--trace needs a file name"},
      {{"--dump-vars"}, "--dump-vars needs a file name"},
      {{"--screenshot-at", "5"}, "--screenshot-at needs a frame and a file name"},
      {{"--screenshot-at", "x5", "a.png"},
       "--screenshot-at needs a positive frame number, not 'x5'"},
  };
  // The game folder is "/", which exists, so each error comes from the listed arguments alone; the
  // "/no/such/game" case shows --game replaces it.
  for (const Case& c : cases) EXPECT_EQ(ParseCommandLine(c.args, "/").error, c.error);
}

}  // namespace
}  // namespace shiori::options_test

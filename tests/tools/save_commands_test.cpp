/*
 * Tests the save commands of shiori-tool: show and check. RichImage fills every section of a
 * SaveImage, with Shift-JIS names and texts. BuildSaveImage turns it into the bytes of a slot
 * file, which is written into a SaveDir for the tool to read. show must print each section as
 * "section: field = value" lines in UTF-8. check must accept the good slot, and both commands must
 * refuse a truncated or empty slot with the same message on stderr.
 */
#include <gtest/gtest.h>

#include "save/save_image.h"
#include "tests/save/save_test_support.h"
#include "tests/tools/run_tool.h"

namespace shiori::tool::save_commands_test {
namespace {

using save::testkit::SaveDir;
using tool_testing::Tool;
using tool_testing::ToolRun;

// The variable's type is left at its default, which show prints with the % of an integer, as
// "%que" and "%MAX" below show.
save::SavedVariable Int(std::string name, int32_t value) {
  save::SavedVariable v;
  v.name = std::move(name);
  v.intValue = value;
  return v;
}

// Something in every section, with Shift-JIS names and texts.
save::SaveImage RichImage() {
  save::SaveImage i;
  i.memo = "\x8D\xB2\x93\xA1\x82\xC6\x82\xCC\x96\xF1\x91\xA9";  // 佐藤との約束
  i.speaker = "\x8D\xB2\x93\xA1";                               // 佐藤
  i.file = "START";
  i.section = "SCENE2";
  i.localLabel = "LOCAL";
  i.line = 42;
  i.cursorOffset = 17;
  i.pendingText = "one\ntwo";
  i.musicLoop = 1;
  i.musicLock = 1;
  i.musicName = "bgm01";
  i.effectMode = 2;
  i.effectName = "se03";
  i.ambienceName = "rain";
  // The top frame has only empty names and 0, and show prints it as "-". The gsb frame carries
  // file, section, local label and line.
  i.stack = {{"top", "", "", "", 0}, {"gsb", "OTHER", "SUB", "L1", 12}};
  save::SavedVariable ratio;
  ratio.name = "ratio";
  ratio.type = save::kSavedFloat;
  ratio.floatValue = 0.25f;
  save::SavedVariable who;
  who.name = "\x96\xBC\x91\x4F";  // 名前
  who.type = save::kSavedText;
  who.text = "\x8D\xB2\x93\xA1";
  save::SavedVariable queue;
  queue.name = "q";
  queue.type = save::kSavedContainer;
  queue.elements = {Int("que", 7), Int("que", 8)};
  i.variables = {ratio, who, queue};
  i.constants = {Int("MAX", 100)};
  i.choices = {{100, 200, 300, 40, "left"}};
  save::SavedWindow window;
  // fixed[1] and fixed[2] come out as the window's place, 16,400. fixed[3] and fixed[4] come out
  // as its size, 768x180.
  window.fixed[1] = 16;
  window.fixed[2] = 400;
  window.fixed[3] = 768;
  window.fixed[4] = 180;
  // show prints this icon as "page after the text, last frame 7".
  window.pageIcon = save::SavedIcon{"page", 0, 0, 7, -1};
  window.hasButtons = true;
  window.buttons = {{"btn_save", "savemenu", 10, 20, "btn_save_on", 11, 21}};
  i.windows = {window};
  // Only sprite 2 names a picture. Sprites 0 and 1 are default-constructed and must not be printed
  // at all.
  i.sprites = {{}, {}, {"chara01", 100, 50, 2, 1, 1, 0, 2, 3}};
  // show prints the third value as the fill colour 0x11223300 and the fifth as the right-click
  // button, -1.
  i.screen = {0, 0, 0x11223300, 1, -1, 0, 0, 0};
  i.sceneButtons = {{"map_a", 10, 20, "\x8B\xB3\x8E\xBA", 3, 4}};  // 教室
  i.gauges = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
  return i;
}

TEST(SaveCommands, ShowPrintsEverySectionInUtf8) {
  SaveDir dir;
  dir.Write("file01.dat", save::BuildSaveImage(RichImage()));
  const ToolRun run = Tool({"save", "show", dir.Path("file01.dat")});
  ASSERT_EQ(run.code, kExitOk) << run.err;
  EXPECT_TRUE(run.err.empty());
  EXPECT_TRUE(run.out.starts_with("position: file = START\n")) << run.out;
  for (const char* line : {
           "position: local label = LOCAL",
           "position: cursor offset = 17",
           "header: memo = \"佐藤との約束\"",
           "header: speaker = 佐藤",
           "text: pending = \"one\\x0Atwo\"",  // a line break stays on its line
           "sound: music = bgm01, loop 1, lock 1",
           "sound: effect = se03, mode 2",
           "stack[0]: top = -",
           "stack[1]: gsb = file OTHER, section SUB, line 12, local label L1",
           "variable: !ratio = 0.25",
           "variable: $名前 = \"佐藤\"",
           "variable: *q = 2 elements",
           "variable: *q[0] %que = 7",
           "variable: *q[1] %que = 8",
           "constant: %MAX = 100",
           "choice[0]: text = \"left\" at 100,200, size 300x40",
           "window[0]: place = 16,400",
           "window[0]: size = 768x180",
           "window[0]: page icon = page after the text, last frame 7",
           "window[0]: button[0] = btn_save at 10,20, word \"savemenu\", hover btn_save_on at "
           "11,21",
           "sprite[2]: picture = chara01 at 100,50, cells 3, cell 1, layer 1, blend 0, anchor 2, "
           "sequence 3",
           "screen: fill colour = 0x11223300",
           "screen: right-click button = -1",
           "scene button[0]: picture = map_a at 10,20, caption \"教室\" at 3,4",
           "gauge[0]: units = 1 2 3 4 5 6 7 8 9 10",
       }) {
    // Each line is searched with a newline on both sides, so it must match a whole output line.
    // The first line has no newline before it, so it is checked with starts_with above.
    EXPECT_NE(run.out.find(std::string("\n").append(line).append("\n")), std::string::npos) << line;
  }
  // Sprites without a picture are left out.
  EXPECT_EQ(run.out.find("sprite[0]"), std::string::npos);
}

TEST(SaveCommands, CheckPassesAGoodSlotAndExplainsARefusedOne) {
  SaveDir dir;
  const std::vector<uint8_t> good = save::BuildSaveImage(RichImage());
  dir.Write("file01.dat", good);
  const ToolRun ok = Tool({"save", "check", dir.Path("file01.dat")});
  EXPECT_EQ(ok.code, kExitOk) << ok.err;
  EXPECT_EQ(ok.out, dir.Path("file01.dat") + ": ok\n");

  std::vector<uint8_t> empty = good;
  // A zero first byte makes the slot read as holding no game, though the rest of the bytes are
  // intact.
  empty[0] = 0;
  const struct {
    const char* file;
    std::vector<uint8_t> bytes;
    const char* why;
  } cases[] = {
      {"file02.dat", {good.begin(), good.begin() + 100}, "cut short in a text field at byte 80"},
      {"file03.dat", empty, "the slot holds no game"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    dir.Write(c.file, c.bytes);
    // show refuses a bad slot exactly as check does: bad-data exit code, nothing on stdout, and
    // "shiori-tool: PATH: reason" on stderr.
    for (const char* command : {"check", "show"}) {
      const ToolRun run = Tool({"save", command, dir.Path(c.file)});
      EXPECT_EQ(run.code, kExitBadData);
      EXPECT_TRUE(run.out.empty());
      EXPECT_EQ(run.err, std::string("shiori-tool: ")
                             .append(dir.Path(c.file))
                             .append(": ")
                             .append(c.why)
                             .append("\n"));
    }
  }
}

TEST(SaveCommands, UsageErrorsAndMissingFiles) {
  SaveDir dir;
  // The cases are no subcommand, a subcommand with no file, and the unknown subcommand "list".
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"save"}, {"save", "show"}, {"save", "list", dir.Path("file01.dat")}}) {
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.code, kExitUsage);
    EXPECT_FALSE(run.err.empty());
  }
  // A file that does not exist is bad data, not a usage error.
  EXPECT_EQ(Tool({"save", "check", dir.Path("file09.dat")}).code, kExitBadData);
}

}  // namespace
}  // namespace shiori::tool::save_commands_test

/*
 * Drives the tool's `text render` and `text fonts` commands and checks them against the engine's
 * own font code. The rendered PNG must be exactly as wide as the cell widths that `CAntiFont`
 * gives the same face and size. Text that has no Shift-JIS form, an unknown colour and a missing
 * output path are each refused without a file being written. The font listing must pair each face
 * with its file path, separated by a tab.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/anti_font.h"
#include "platform/glyph_source.h"
#include "platform/headless/headless_services.h"
#include "platform/png_file.h"
#include "platform/text_encoding.h"
#include "tests/tools/run_tool.h"

namespace shiori::tool::text_commands_test {
namespace {

using tool_testing::Tool;

// The cell width the engine's renderer gives the default face at `size`.
int CellWidth(int size) {
  auto glyphs = platform::CreateSystemGlyphSource();
  platform::headless::HeadlessMessageBox box;
  CAntiFont font(*glyphs, box);
  ScreenText screen;
  font.SetScreenFont(platform::Utf8ToSjis("ＭＳ ゴシック"), screen, size);
  return font.cellWidth();
}

TEST(TextTool, RendersAsWideAsTheAdvancesAndRefusesWhatShiftJisCannotHold) {
  const std::string png = ::testing::TempDir() + "/shiori-text.png";
  for (int size : {20, 33}) {
    std::filesystem::remove(png);
    ASSERT_EQ(Tool({"text", "render", "--size", std::to_string(size), "ああAA", png}).code,
              kExitOk);
    platform::PngImage image;
    ASSERT_TRUE(platform::ReadPng(png, image));
    const int cell = CellWidth(size);
    // Each full-width character takes a whole cell and each ASCII one takes cell / 2 + 1; with a
    // 20-pixel cell that would be 2*20 + 2*11 = 62 pixels.
    EXPECT_EQ(image.width, 2 * cell + 2 * (cell / 2 + 1)) << size;
    EXPECT_EQ(image.height, size);
    // Opaque black around white text.
    int lit = 0;
    for (size_t i = 0; i < image.pixels.size(); i += 4) lit += image.pixels[i] != 0;
    EXPECT_GT(lit, size * 2);
  }

  std::filesystem::remove(png);
  const auto refused = Tool({"text", "render", "a😀b", png});
  EXPECT_EQ(refused.code, kExitBadData);
  // Bytes are counted from 1: 'a' is byte 1, and the emoji, which has no Shift-JIS form, begins at
  // byte 2.
  EXPECT_NE(refused.err.find("byte 2"), std::string::npos) << refused.err;
  EXPECT_FALSE(std::filesystem::exists(png));
  EXPECT_EQ(Tool({"text", "render", "--colour", "red", "a", png}).code, kExitUsage);
  EXPECT_EQ(Tool({"text", "render", "a"}).code, kExitUsage);
}

TEST(TextTool, ListsTheFacesWithTheirFiles) {
  const auto run = Tool({"text", "fonts"});
  ASSERT_EQ(run.code, kExitOk);
  EXPECT_NE(run.out.find("IPAゴシック\t/"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace shiori::tool::text_commands_test

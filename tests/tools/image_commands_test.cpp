/*
 * Tests the image commands of shiori-tool by running them in-process through Tool and checking
 * both the files they write and what they print. Picture builds seeded random RGBA pictures.
 * ReadBack unpacks Huffman-packed .cmp outputs, so packed and plain results are checked alike. U32
 * reads little-endian header fields. Each test writes its inputs into a temporary GameFolder and
 * runs from-png, anim, to-png, info or compare. The results then go through the engine's decoders,
 * DecodeImageSet and DecodeGraphic, as well as back through to-png, so pixels are compared on both
 * paths.
 */
#include "tools/image_commands.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "gfx/decode_graphic.h"
#include "gfx/image_set.h"
#include "platform/png_file.h"
#include "res/huffman.h"
#include "tests/gfx/image_bytes.h"
#include "tests/res/game_folder.h"
#include "tools/tool.h"
#include "tools/tool_io.h"

#include "tests/tools/run_tool.h"

namespace shiori::tool::image_commands_test {
namespace {

using tool_testing::Tool;
using tool_testing::ToolRun;

using res_testing::GameFolder;
using Bytes = std::vector<uint8_t>;

// A picture drawn from `colours` distinct colours, with fully transparent,
// half transparent and opaque pixels in runs of every length.
platform::PngImage Picture(int w, int h, int colours, uint32_t seed) {
  // A fixed seed gives the same picture on every run, so a failing pixel index reproduces.
  std::mt19937 random(seed);
  std::vector<uint32_t> palette(static_cast<size_t>(colours));
  // Each palette entry is a random 24-bit colour. The loop below puts its low byte in red, the
  // next in green and the third in blue.
  for (uint32_t& c : palette) c = random() & 0xFFFFFF;
  // Pixels are tightly packed RGBA, 4 bytes each, row after row, with no row padding.
  platform::PngImage p{w, h, Bytes(static_cast<size_t>(w) * h * 4)};
  int runLeft = 0, alpha = 255;
  for (size_t i = 0; i < p.pixels.size() / 4; ++i) {
    // runLeft counts the pixels left in the current alpha run. A run drawn as n covers n + 1
    // pixels: the pixel that starts it plus n more while runLeft stays above zero. So run lengths
    // go from 1 to 300. Kind 0 (one draw in four) is fully transparent, kind 1 is half transparent
    // with alpha 1..254, and kinds 2 and 3 are opaque.
    if (runLeft-- <= 0) {
      runLeft = static_cast<int>(random() % 300);
      const int kind = static_cast<int>(random() % 4);
      alpha = kind == 0 ? 0 : kind == 1 ? static_cast<int>(1 + random() % 254) : 255;
    }
    // The colour is drawn afresh for every pixel while alpha comes in runs, so palette codecs see
    // many colour changes inside each alpha run.
    const uint32_t c = palette[random() % palette.size()];
    p.pixels[i * 4] = c & 255;
    p.pixels[i * 4 + 1] = (c >> 8) & 255;
    p.pixels[i * 4 + 2] = (c >> 16) & 255;
    p.pixels[i * 4 + 3] = static_cast<uint8_t>(alpha);
  }
  return p;
}

// The file must exist, because the optional is dereferenced unchecked. A failed Huffman decode is
// recorded with EXPECT rather than ASSERT, and whatever was unpacked is still returned.
Bytes ReadBack(const std::string& path) {
  Bytes file = *ReadFileBytes(path);
  if (path.ends_with(".cmp")) {
    Bytes unpacked;
    EXPECT_EQ(HuffmanDecode(file, unpacked).status, HuffmanStatus::kOk);
    return unpacked;
  }
  return file;
}

// The top byte is widened to uint32_t before the 24-bit shift, so bytes of 0x80 and above do not
// shift into the sign bit of an int.
uint32_t U32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(ImageTool, EveryStillTypeComesBackWithTheSamePixels) {
  GameFolder work;
  // At 203 pixels a 24-bit row is 609 bytes and an 8-bit row 203 bytes, neither a multiple of 4,
  // so every row carries padding.
  const platform::PngImage source = Picture(203, 37, 200, 1);  // odd width: padded rows
  const std::string png = work.Path("in.png");
  ASSERT_TRUE(platform::WritePng(png, source.pixels.data(), 203, 37, 203 * 4, true));
  struct Case {
    int type;
    uint32_t bodyOffset;
  };
  // Each case pairs a type with the offset of its pixel data. Types 32 and 24 start right after
  // the 54-byte header. Types 8 and 248 have a 1024-byte palette after that header, hence 54 +
  // 1024 = 1078, with entry 0 at offset 54.
  for (const Case c : {Case{32, 54}, Case{24, 54}, Case{8, 1078}, Case{248, 1078}}) {
    // Each type is written both plain and packed with --cmp. ReadBack makes the two look the same
    // to the checks below.
    for (bool packed : {false, true}) {
      SCOPED_TRACE(std::to_string(c.type) + (packed ? " packed" : ""));
      const std::string out =
          work.Path("out" + std::to_string(c.type) + (packed ? ".cmp" : ".bmp"));
      std::vector<std::string> args = {"image", "from-png", png,
                                       out,     "--type",   std::to_string(c.type)};
      if (packed) args.push_back("--cmp");
      ToolRun run = Tool(args);
      ASSERT_EQ(run.code, kExitOk) << run.err;
      // At most 200 colours fit a 256-entry palette, so from-png has nothing to report. Quantising
      // would print a note, as the next test shows.
      EXPECT_EQ(run.out, "");  // 200 colours need no quantising

      // The layout the engine's reader expects, field by field.
      const Bytes file = ReadBack(out);
      // These are the BMP header fields read as 32-bit values: total size at 2, pixel offset at
      // 10, width at 18 and height at 22. Offset 28 holds the type in its low byte.
      EXPECT_EQ(U32(file, 2), file.size());
      EXPECT_EQ(U32(file, 10), c.bodyOffset);
      EXPECT_EQ(U32(file, 18), 203u);
      EXPECT_EQ(U32(file, 22), 37u);
      EXPECT_EQ(file[28], c.type);
      if (c.type == 24) {
        // 203 × 3 = 609 bytes per row, rounded up to the next multiple of 4, is 612; 37 such rows
        // follow the 54-byte header.
        EXPECT_EQ(file.size(), 54u + 612 * 37);  // 609 bytes padded to 612
      } else if (c.type == 8) {
        // 203 one-byte indices are rounded up to 204 per row.
        EXPECT_EQ(file.size(), 1078u + 204 * 37);
      }

      // Decoded as the engine does, and written out again by to-png.
      ImageSet set;
      // The header checks above run on the same bytes the engine decodes here. set.picture then
      // holds RGBA pixels that are compared with the to-png output below.
      ASSERT_EQ(DecodeImageSet(set, file), 1);
      const std::string back = work.Path("back.png");
      ASSERT_EQ(Tool({"image", "to-png", out, back}).code, kExitOk);
      platform::PngImage round;
      ASSERT_TRUE(platform::ReadPng(back, round));
      ASSERT_EQ(round.pixels.size(), source.pixels.size());
      // Type 248 gives fully transparent pixels the first three bytes of palette entry 0, with
      // alpha 0, so the expectation reads them from the file itself.
      const uint8_t* entry0 = file.data() + 54;
      for (size_t i = 0; i < source.pixels.size(); i += 4) {
        Bytes want(source.pixels.begin() + i, source.pixels.begin() + i + 4);
        // Types 24 and 8 store no alpha, so every pixel comes back opaque with its colour kept,
        // half-transparent ones included.
        if (c.type == 24 || c.type == 8) want[3] = 255;
        // Type 32 keeps alpha, but a fully transparent pixel loses its colour and comes back as
        // all zero.
        if (c.type == 32 && want[3] == 0) want = {0, 0, 0, 0};
        if (c.type == 248 && want[3] == 0) want = {entry0[0], entry0[1], entry0[2], 0};
        // The to-png output and the engine's decoding must agree pixel by pixel. The message gives
        // the pixel index, i / 4.
        ASSERT_EQ(Bytes(round.pixels.begin() + i, round.pixels.begin() + i + 4), want) << i / 4;
        ASSERT_EQ(Bytes(set.picture.pixels + i, set.picture.pixels + i + 4), want) << i / 4;
      }
    }
  }
}

TEST(ImageTool, MoreThan256ColoursAreQuantisedAndSaySo) {
  GameFolder work;
  // 3000 random palette entries spread over 4096 pixels give far more than 256 distinct colours,
  // so a palette type must quantise. The row stride 256 is 64 × 4.
  const platform::PngImage source = Picture(64, 64, 3000, 2);
  const std::string png = work.Path("many.png");
  ASSERT_TRUE(platform::WritePng(png, source.pixels.data(), 64, 64, 256, true));
  // Only the palette types quantise; types 24 and 32 are not tried here.
  for (const char* type : {"8", "248"}) {
    SCOPED_TRACE(type);
    const std::string out = work.Path(std::string("q") + type + ".bmp");
    ToolRun run = Tool({"image", "from-png", png, out, "--type", type});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    EXPECT_NE(run.out.find("colours quantised to a palette of 256"), std::string::npos) << run.out;
    ImageSet set;
    ASSERT_EQ(DecodeImageSet(set, *ReadFileBytes(out)), 1);
    // Every pixel comes out as some palette colour close to its own.
    const Bytes file = *ReadFileBytes(out);
    uint64_t error = 0, counted = 0;
    for (size_t i = 0; i < source.pixels.size(); i += 4) {
      // In type 248 transparent pixels take palette entry 0's colour, so their colour is left out
      // of the error.
      if (std::string(type) == "248" && source.pixels[i + 3] == 0) continue;
      for (int k = 0; k < 3; ++k)
        error += static_cast<uint64_t>(std::abs(set.picture.pixels[i + k] - source.pixels[i + k]));
      ++counted;
    }
    // The mean absolute error per channel, out of 255, must stay under 40.
    EXPECT_LT(error / (counted * 3), 40u);  // random colours: a coarse but real bound
  }
}

TEST(ImageTool, AnimationsOfEveryTypeDecodeToTheirFrames) {
  GameFolder work;
  std::vector<platform::PngImage> frames;
  std::vector<std::string> files;
  for (int f = 0; f < 4; ++f) {
    // Four 6 × 4 frames of 20 colours each, 96 bytes of RGBA per frame.
    frames.push_back(Picture(6, 4, 20, 10 + f));
    files.push_back(work.Path("f" + std::to_string(f) + ".png"));
    ASSERT_TRUE(platform::WritePng(files.back(), frames.back().pixels.data(), 6, 4, 24, true));
  }
  // This is the pixel data the decoders give back for a frame. Alpha is forced to 255 when opaque
  // is set, and then any pixel whose alpha is 0 is zeroed entirely.
  auto expected = [](const platform::PngImage& p, bool opaque) {
    Bytes b = p.pixels;
    for (size_t i = 0; i < b.size(); i += 4) {
      if (opaque) b[i + 3] = 255;
      if (b[i + 3] == 0) std::fill(b.begin() + i, b.begin() + i + 4, 0);
    }
    return b;
  };
  // Both types stack frames. For type 1, info calls frame 0 raw, and the expectation makes that
  // frame opaque.
  for (int type : {1, 3}) {
    SCOPED_TRACE(type);
    const std::string out = work.Path("a" + std::to_string(type) + ".abm");
    std::vector<std::string> args = {"image",   "anim", out, "--type", std::to_string(type),
                                     "--frames"};
    args.insert(args.end(), files.begin(), files.end());
    // The number before the colon picks a sequence's mode. info prints "2:" as once and "0:" as
    // loop, in the order the --seq options were given.
    args.insert(args.end(), {"--seq", "2:0,1,2,3", "--seq", "0:3,1"});
    ToolRun run = Tool(args);
    ASSERT_EQ(run.code, kExitOk) << run.err;
    GraphicRecord r;
    ASSERT_TRUE(DecodeGraphic(r, *ReadFileBytes(out), {}));
    EXPECT_EQ(r.frameCount, 4);
    EXPECT_EQ(r.groupCount, 2);  // the number of sequences
    // r.pixels holds the frames end to end, 96 bytes each.
    for (int f = 0; f < 4; ++f)
      EXPECT_EQ(Bytes(r.pixels.begin() + f * 96, r.pixels.begin() + (f + 1) * 96),
                expected(frames[f], type == 1 && f == 0))
          << f;
    ToolRun info = Tool({"image", "info", out});
    EXPECT_EQ(info.out, "type " + std::to_string(type) +
                            (type == 1 ? " (animation, stacked frames (frame 0 raw))\n"
                                       : " (animation, stacked frames)\n") +
                            "size 6 x 4\nframes 4\ngroups 2\n"
                            "sequence 0: once 0,1,2,3\nsequence 1: loop 3,1\n");
    const std::string png = work.Path("frame2.png");
    // A single frame taken with --frame keeps its alpha, even frame 2 of type 1.
    ASSERT_EQ(Tool({"image", "to-png", out, png, "--frame", "2"}).code, kExitOk);
    platform::PngImage two;
    ASSERT_TRUE(platform::ReadPng(png, two));
    EXPECT_EQ(two.pixels, expected(frames[2], false));
    // --sheet writes all frames stacked vertically: 4 frames of height 4 give a sheet 16 high.
    ASSERT_EQ(Tool({"image", "to-png", out, png, "--sheet"}).code, kExitOk);
    ASSERT_TRUE(platform::ReadPng(png, two));
    EXPECT_EQ(two.height, 16);
  }

  // Type 2: frame 0 whole; frames 1 and 2 cut from whole pictures into group
  // 1 at (1, 1, 2, 2); frame 3 given at its own size as group 2 at (4, 0).
  platform::PngImage small = Picture(2, 2, 5, 99);
  const std::string smallFile = work.Path("small.png");
  ASSERT_TRUE(platform::WritePng(smallFile, small.pixels.data(), 2, 2, 8, true));
  const std::string out = work.Path("a2.cmp");
  // Each --group starts a group at the named frame with x, y, w, h. Frame 2 has no --group of its
  // own, so it stays in group 1, as the info check at the end shows with "sequence 1: loop 1,2".
  ToolRun run = Tool({"image", "anim", out, "--type", "2", "--frames", files[0], files[1], files[2],
                      smallFile, "--group", "1:1,1,2,2", "--group", "3:4,0,2,2", "--cmp"});
  ASSERT_EQ(run.code, kExitOk) << run.err;
  GraphicRecord r;
  ASSERT_TRUE(DecodeGraphic(r, ReadBack(out), {}));
  // Group 0 is frame 0 whole, followed by the two groups given on the command line.
  ASSERT_EQ(r.groupRecords.size(), 3u);
  // There are four frame blocks plus two more. Block 4 is checked below as the restore patch of
  // group 1.
  ASSERT_EQ(r.frameBlocks.size(), 4u + 2);
  // cut copies the 2 × 2 block at x0, y0 out of a 6-pixel-wide frame: each row starts at byte (y ×
  // 6 + x0) × 4 and takes 8 bytes.
  auto cut = [&](const platform::PngImage& p, int x0, int y0) {
    Bytes b;
    for (int y = y0; y < y0 + 2; ++y)
      b.insert(b.end(), p.pixels.begin() + (y * 6 + x0) * 4,
               p.pixels.begin() + (y * 6 + x0 + 2) * 4);
    platform::PngImage part{2, 2, b};
    return expected(part, false);
  };
  EXPECT_EQ(r.frameBlocks[1].pixels, cut(frames[1], 1, 1));
  EXPECT_EQ(r.frameBlocks[2].pixels, cut(frames[2], 1, 1));
  EXPECT_EQ(r.frameBlocks[3].pixels, expected(small, false));
  EXPECT_EQ(r.frameBlocks[4].pixels, cut(frames[0], 1, 1));  // restore patch of group 1
  Bytes punched = expected(frames[0], false);                // the default sequence 0 is frame 0
  // Group 1 covers x 1–2 and y 1–2, and group 2 covers x 4–5 and y 0–1. Those eight pixels of
  // frame 0 are left transparent zero in block 0.
  for (auto [x, y] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}, {4, 0}, {5, 0}, {4, 1}, {5, 1}})
    std::fill(punched.begin() + (y * 6 + x) * 4, punched.begin() + (y * 6 + x + 1) * 4, 0);
  EXPECT_EQ(r.frameBlocks[0].pixels, punched);
  ToolRun info = Tool({"image", "info", out});
  // Only this run of lines has to appear in the info output; the lines before it are not checked.
  EXPECT_NE(info.out.find("groups 3\nsequence 0: loop 0\nsequence 1: loop 1,2\n"
                          "sequence 2: loop 3\ngroup 0: 0,0 6x4\ngroup 1: 1,1 2x2\n"
                          "group 2: 4,0 2x2\n"),
            std::string::npos)
      << info.out;
}

TEST(ImageTool, MasksShowAsGreyAndMistakesAreRefused) {
  GameFolder work;
  // The mask is an 8-bit picture two pixels wide and one high. Its single row holds the values 7
  // and 200 and two bytes padding the row to 4.
  Bytes mask = testkit::IndexedHeader(8, 2, 1);
  testkit::Append(mask, {7, 200, 0, 0});
  work.Write("m.msk", mask);
  // to-png shows a mask byte v as the opaque grey pixel (v, v, v, 255).
  ASSERT_EQ(Tool({"image", "to-png", work.Path("m.msk"), work.Path("m.png")}).code, kExitOk);
  platform::PngImage grey;
  ASSERT_TRUE(platform::ReadPng(work.Path("m.png"), grey));
  EXPECT_EQ(grey.pixels, (Bytes{7, 7, 7, 255, 200, 200, 200, 255}));

  const platform::PngImage p = Picture(3, 3, 4, 5);
  const std::string png = work.Path("p.png");
  ASSERT_TRUE(platform::WritePng(png, p.pixels.data(), 3, 3, 12, true));
  platform::PngImage other = Picture(4, 3, 4, 6);
  const std::string otherPng = work.Path("o.png");
  ASSERT_TRUE(platform::WritePng(otherPng, other.pixels.data(), 4, 3, 16, true));
  // Sixty bytes of 1 do not form a picture info can read.
  work.Write("junk.bmp", Bytes(60, 1));
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // The cases are refused in order: type 16 is not a from-png type; the input is missing; type 1
  // frames differ in size; --group is given for type 3; a sequence names frame 1 when only frame 0
  // exists; info is given junk; and --frame 1 asks for a second frame of a still picture.
  const Case cases[] = {
      {{"image", "from-png", png, work.Path("x"), "--type", "16"}, kExitUsage},
      {{"image", "from-png", work.Path("none.png"), work.Path("x"), "--type", "32"}, kExitBadData},
      {{"image", "anim", work.Path("x"), "--type", "1", "--frames", png, otherPng}, kExitUsage},
      {{"image", "anim", work.Path("x"), "--type", "3", "--frames", png, "--group", "1:0,0,1,1"},
       kExitUsage},
      {{"image", "anim", work.Path("x"), "--type", "1", "--frames", png, "--seq", "0:0,1"},
       kExitUsage},
      {{"image", "info", work.Path("junk.bmp")}, kExitBadData},
      {{"image", "to-png", png, work.Path("x.png"), "--frame", "1"}, kExitBadData},
  };
  for (const Case& c : cases) {
    ToolRun run = Tool(c.args);
    EXPECT_EQ(run.code, c.code) << c.args[1] << " " << run.err;
    // Every refusal also explains itself on stderr.
    EXPECT_FALSE(run.err.empty());
  }
}

TEST(ImageTool, CompareTellsMatchingFromDifferingPictures) {
  GameFolder work;
  const platform::PngImage base = Picture(5, 4, 6, 9);
  auto write = [&](const std::string& name, const platform::PngImage& p) {
    const std::string path = work.Path(name);
    EXPECT_TRUE(platform::WritePng(path, p.pixels.data(), p.width, p.height, p.width * 4, true));
    return path;
  };
  const std::string a = write("a.png", base);
  platform::PngImage near = base;
  // XOR with 2 flips one bit, so this green channel moves by exactly 2 at pixel 3, which is x 3, y
  // 0.
  near.pixels[3 * 4 + 1] = static_cast<uint8_t>(near.pixels[3 * 4 + 1] ^ 2);     // green off by 2
  // Flipping the top bit moves alpha by 128 at pixel 7, which is x 2, y 1. The expected report
  // below counts only one differing pixel, so this change is not counted.
  near.pixels[7 * 4 + 3] = static_cast<uint8_t>(near.pixels[7 * 4 + 3] ^ 0x80);  // alpha only
  const std::string b = write("b.png", near);
  // The same seed at a width of 6 gives a picture of another size.
  const std::string wide = write("w.png", Picture(6, 4, 6, 9));

  EXPECT_EQ(Tool({"image", "compare", a, a}).code, kExitOk);
  // A tolerance of 2 accepts the green channel that is off by 2.
  EXPECT_EQ(Tool({"image", "compare", a, b, "--tolerance", "2"}).code, kExitOk);
  const std::string diff = work.Path("d.png");
  ToolRun run = Tool({"image", "compare", a, b, "--diff", diff});
  // A difference exits with 1, apart from both kExitOk and kExitUsage.
  EXPECT_EQ(run.code, 1);
  // 20 is 5 × 4 pixels. "by up to 2" is the largest channel difference, and 3,0 is x, y of the
  // first differing pixel.
  EXPECT_EQ(run.out, "1 of 20 pixels differ (by up to 2), the first at 3,0\n");
  platform::PngImage d;
  ASSERT_TRUE(platform::ReadPng(diff, d));
  EXPECT_EQ(d.pixels[3 * 4 + 2], 130) << "the differing pixel is red";
  EXPECT_EQ(d.pixels[2 * 4 + 2], d.pixels[2 * 4]) << "a matching pixel is grey";
  EXPECT_EQ(Tool({"image", "compare", a, wide}).out, "sizes differ: 5 x 4 and 6 x 4\n");

  // A missing second file, a negative tolerance and a file that does not exist are all usage
  // errors for compare. From-png reports a missing input as bad data instead.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"image", "compare", a},
           {"image", "compare", a, b, "--tolerance", "-1"},
           {"image", "compare", a, work.Path("none.png")},
       })
    EXPECT_EQ(Tool(args).code, kExitUsage) << args.back();
}

}  // namespace
}  // namespace shiori::tool::image_commands_test

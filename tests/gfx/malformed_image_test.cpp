// Damaged and hostile picture files: each class of damage has a fixture
// that must load without reading or writing outside its blocks (the fuzz
// build runs these same files under the address sanitizer: they are the
// seeds of fuzz/corpus/image_*_fuzzer; set SHIORI_WRITE_IMAGE_SEEDS=DIR to
// write them out again), and either load what the file really holds or be
// refused as a missing picture would be.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>

#include "gfx/decode_graphic.h"
#include "gfx/image_set.h"
#include "tests/gfx/image_bytes.h"

namespace shiori::malformed_image_test {
namespace {

using testkit::Animation;
using testkit::Append;
using testkit::Bytes;
using testkit::GroupedFrame;
using testkit::Header;
using testkit::PutU32;
using testkit::SolidRuns;

struct Damaged {
  const char* name;
  Bytes file;
  bool loads;
  size_t pixelBytes;  // of the record's block when it loads
};

std::vector<Damaged> Fixtures() {
  std::vector<Damaged> f;
  auto add = [&f](const char* name, Bytes file, bool loads, size_t pixelBytes = 0) {
    f.push_back({name, std::move(file), loads, pixelBytes});
  };
  // Impossible headers.
  add("shorter-than-header", Bytes(53, 0), false);
  add("negative-width", Header(32, -4, 4), false);
  add("zero-height", Header(32, 4, 0), false);
  add("height-int-min", Header(24, 4, INT_MIN), false);
  add("side-above-16-bits", Header(32, 40000, 1), false);
  add("pixels-above-cap", Header(32, 32767, 32767), false);
  add("unknown-body-type", Header(16, 4, 4), false);
  add("indexed-without-palette", Header(8, 4, 4), false);
  {
    Bytes frames = Animation(3, 1280, 720, 1, {Bytes{}}, {});
    testkit::PutU16(frames, 58, 65535);  // 65535 frames of a full screen, table cut short
    add("frame-table-past-the-file", frames, false);
    Bytes many = Animation(3, 1280, 720, 1, std::vector<Bytes>(65, Bytes{}), {});
    add("stacked-frames-above-cap", many, false);
    add("animation-without-frames", Animation(1, 4, 4, 0, {}, {}), false);
  }
  // Damage that decodes as far as the file goes.
  {
    Bytes b = Header(24, 4, 4, 0x7FFFFFF0);
    add("body-offset-past-the-file", b, true, 4 * 4 * 4);
    Bytes rl = Header(32, 2, 2);
    Append(rl, {255, 255, 1, 2, 3});  // a literal of 255 bytes with 3 present
    add("run-reads-past-the-file", rl, true, 2 * 2 * 4);
    Bytes over = Header(32, 1, 1);
    Append(over, {0, 255, 0, 255, 255, 255});
    add("runs-write-past-the-picture", over, true, 4);
    Bytes idx = testkit::IndexedHeader(248, 2, 2);
    Append(idx, {0, 200, 255, 200, 1});
    add("pixel-runs-past-both-ends", idx, true, 4);
  }
  {
    Bytes a = Animation(3, 2, 2, 1, {SolidRuns(4, 1, 2, 3), SolidRuns(4, 4, 5, 6)}, {{0, {0, 1}}});
    PutU32(a, 66 + 4, 0xFFFFFFF0);  // frame 1 far outside
    add("frame-offset-outside-the-file", a, true, 2 * 2 * 2 * 4);
    Bytes s = Animation(1, 2, 2, 1, {Bytes(12, 9)}, {{0, {0}}});
    PutU32(s, 62, 0x7FFFFFFF);  // sequence block longer than the file
    add("sequence-block-past-the-file", s, true, 2 * 2 * 4);
  }
  {
    const Bytes base = GroupedFrame(0, 0, 4, 4, 0, SolidRuns(16, 9, 9, 9));
    add("more-groups-than-stated",
        Animation(2, 4, 4, 1,
                  {base, GroupedFrame(1, 1, 2, 2, 1, SolidRuns(4, 1, 1, 1)),
                   GroupedFrame(0, 0, 1, 1, 2, SolidRuns(1, 2, 2, 2))},
                  {{0, {0, 1, 2}}}),
        true, 0);
    add("fewer-groups-than-stated",
        Animation(2, 4, 4, 200, {base, GroupedFrame(1, 1, 2, 2, 1, SolidRuns(4, 1, 1, 1))},
                  {{0, {0, 9, 1, 65535}}}),
        true, 0);
    add("no-groups", Animation(2, 4, 4, 0, {base}, {}), true, 0);
    add("frame-rectangles-far-off",
        Animation(2, 4, 4, 3,
                  {base, GroupedFrame(INT_MIN, INT_MAX, 2, 2, 1, SolidRuns(4, 1, 1, 1)),
                   GroupedFrame(-3, -3, 1, 1, 2, SolidRuns(1, 2, 2, 2))},
                  {{0, {0}}, {0, {1}}, {0, {2}}}),
        true, 0);
    add("frame-sizes-negative-and-huge",
        Animation(
            2, 4, 4, 3,
            {base, GroupedFrame(0, 0, -5, 3, 1, {}), GroupedFrame(0, 0, 32767, 32767, 2, {0, 255})},
            {{0, {0}}}),
        true, 0);
    Bytes headless = Animation(2, 4, 4, 2, {base, Bytes{1, 2, 3}}, {{0, {0}}});
    add("frame-record-cut-short", headless, true, 0);
  }
  return f;
}

TEST(MalformedImages, LoadWithinTheirBoundsOrAreRefused) {
  const char* seeds = std::getenv("SHIORI_WRITE_IMAGE_SEEDS");
  for (const Damaged& d : Fixtures()) {
    SCOPED_TRACE(d.name);
    if (seeds)
      std::ofstream(std::string(seeds) + "/" + d.name + ".bmp", std::ios::binary)
          .write(reinterpret_cast<const char*>(d.file.data()),
                 static_cast<std::streamsize>(d.file.size()));
    GraphicRecord record;
    record.width = 7;
    EXPECT_EQ(DecodeGraphic(record, d.file, {}), d.loads);
    if (!d.loads) {
      EXPECT_EQ(record.width, 7);  // unchanged
    } else {
      EXPECT_EQ(record.pixels.size(), d.pixelBytes);
      for (const FrameBlock& block : record.frameBlocks)
        EXPECT_EQ(block.pixels.size(), static_cast<size_t>(block.w) * block.h * 4);
    }
    ImageSet set;
    EXPECT_EQ(DecodeImageSet(set, d.file), d.loads ? 1 : 0);
  }
}

TEST(MalformedImages, TheDamagedPartsAreTransparentAndTheRestIsKept) {
  std::vector<Damaged> all = Fixtures();
  auto find = [&all](std::string_view name) -> const Bytes& {
    for (const Damaged& d : all)
      if (d.name == name) return d.file;
    throw std::runtime_error("no fixture");
  };
  GraphicRecord r;
  ASSERT_TRUE(DecodeGraphic(r, find("frame-offset-outside-the-file"), {}));
  EXPECT_EQ(Bytes(r.pixels.begin(), r.pixels.begin() + 4), (Bytes{1, 2, 3, 255}));
  EXPECT_EQ(Bytes(r.pixels.begin() + 16, r.pixels.end()), Bytes(16, 0));
  ASSERT_TRUE(DecodeGraphic(r, find("sequence-block-past-the-file"), {}));
  EXPECT_EQ(SequenceLength(r, 0), 1);
  EXPECT_EQ(r.sequences.size(), 6u + 12);  // what the file holds after the table

  ASSERT_TRUE(DecodeGraphic(r, find("more-groups-than-stated"), {}));
  EXPECT_EQ(r.groupRecords.size(), 1u);
  EXPECT_EQ(r.frameBlocks.size(), 3u);
  EXPECT_EQ(r.frameBlocks[1].pixels,
            Bytes({1, 1, 1, 255, 1, 1, 1, 255, 1, 1, 1, 255, 1, 1, 1, 255}));
  ASSERT_TRUE(DecodeGraphic(r, find("fewer-groups-than-stated"), {}));
  ASSERT_EQ(r.groupRecords.size(), 200u);
  EXPECT_EQ(GroupRect(r, 1), (PixelRect{1, 1, 2, 2}));
  EXPECT_EQ(GroupRect(r, 2), (PixelRect{}));  // no frame reached it
  EXPECT_EQ(r.groupRecords[2].sequenceLength, 0);
  EXPECT_EQ(r.frameBlocks.size(), 2u + 199);
  // Group 1's hole in frame 0 (its frames 9 and 65535 do not exist).
  EXPECT_EQ(r.frameBlocks[0].pixels[(1 * 4 + 1) * 4 + 3], 0);
  EXPECT_EQ(r.frameBlocks[0].pixels[3], 255);
  ASSERT_TRUE(DecodeGraphic(r, find("frame-sizes-negative-and-huge"), {}));
  EXPECT_EQ(r.frameBlocks[1].w, 0);
  EXPECT_EQ(r.frameBlocks[2].w, 0);  // above what the cap leaves after frame 0
}

}  // namespace
}  // namespace shiori::malformed_image_test
/*
 * Checks the decoders that turn animation and picture files, built byte by byte with the testkit
 * helpers, into a GraphicRecord, an ImageSet or a caller's buffer. Stacked animations (types 1 and
 * 3) put every frame one under another in a single pixel buffer and restart the record's sequence.
 * Grouped animations (type 2) instead fill frameBlocks and groupRecords, adding restore patches
 * and punched holes when there is more than one group. The sequence block is read through
 * FindSequence and SequenceLength, which must stay inside its bytes. Every decoded body comes out
 * as 32-bit blue-green-red-alpha pixels, with transparent pixels as all zero.
 */
#include <gtest/gtest.h>

#include "gfx/animation_sequences.h"
#include "gfx/decode_graphic.h"
#include "gfx/image_set.h"
#include "tests/gfx/image_bytes.h"

namespace shiori::animation_test {
namespace {

using testkit::Animation;
using testkit::Append;
using testkit::Bytes;
using testkit::GroupedFrame;
using testkit::Sequence;
using testkit::SolidRuns;

// Concatenates n copies of one pixel's bytes; n of zero or less gives an empty vector.
Bytes Repeat(const Bytes& pixel, int n) {
  Bytes out;
  for (int i = 0; i < n; ++i) out.insert(out.end(), pixel.begin(), pixel.end());
  return out;
}

TEST(Animation, StackedFramesLieOneUnderAnother) {
  // Type 1: frame 0 is raw blue-green-red; type 3: every frame is runs.
  const Bytes raw = {1, 2, 3, 4, 5, 6};
  // As the expected pixels show, this decodes to one transparent pixel followed by the pixel 7, 8,
  // 9.
  const Bytes runs1 = {0, 3, 255, 3, 7, 8, 9};
  const Bytes runs2 = SolidRuns(2, 50, 60, 70);
  const std::vector<Sequence> sequences = {{0, {0, 1, 2}}, {2, {2}}};
  // The fourth argument is the group count that r.groupCount reports below.
  const Bytes type1 = Animation(1, 2, 1, 2, {raw, runs1, runs2}, sequences);
  const Bytes type3 = Animation(3, 2, 1, 2, {runs2, runs1}, sequences);

  GraphicRecord r;
  // Non-zero starting values, so the reset to 0 that a stacked decode makes can be seen.
  r.cell = 2;
  r.currentSequence = 1;
  ASSERT_TRUE(DecodeGraphic(r, type1, {}));
  EXPECT_EQ(r.bodyType, 1);
  EXPECT_EQ(r.width, 2);
  EXPECT_EQ(r.height, 1);  // one frame's height
  EXPECT_EQ(r.frameCount, 3);
  EXPECT_EQ(r.groupCount, 2);
  EXPECT_EQ(r.cell, 0);
  EXPECT_EQ(r.currentSequence, 0);
  // Three 2 x 1 frames at 4 bytes a pixel make 24 bytes: raw pixels gain alpha 255, and a
  // transparent run becomes 0, 0, 0, 0.
  const Bytes type1Pixels = {1, 2, 3, 255, 4,  5,  6,  255, 0,  0,  0,  0,
                             7, 8, 9, 255, 50, 60, 70, 255, 50, 60, 70, 255};
  EXPECT_EQ(r.pixels, type1Pixels);
  EXPECT_EQ(SequenceLength(r, 0), 3);
  EXPECT_EQ(SequenceLength(r, 1), 1);
  // An index past the block gives 0, while a record with no block at all gives 1.
  EXPECT_EQ(SequenceLength(r, 2), 0);  // not in the block

  ASSERT_TRUE(DecodeGraphic(r, type3, {}));
  EXPECT_EQ(r.bodyType, 3);
  // Type 3 has two 2 x 1 frames, so 2 frames x 2 pixels x 4 bytes.
  EXPECT_EQ(r.pixels.size(), 2u * 2 * 4);
  EXPECT_EQ(r.pixels, (Bytes{50, 60, 70, 255, 50, 60, 70, 255, 0, 0, 0, 0, 7, 8, 9, 255}));

  ImageSet set;
  // DecodeImageSet returns 1 on success and 0 on failure; its picture holds all frames, so its
  // height is 3 where the record's was one frame's 1.
  ASSERT_EQ(DecodeImageSet(set, type1), 1);
  EXPECT_EQ(set.bodyType, 1);
  EXPECT_EQ(set.picture.Width(), 2);
  EXPECT_EQ(set.picture.Height(), 3);
  EXPECT_EQ(Bytes(set.picture.pixels, set.picture.pixels + 24), type1Pixels);
  // The block: (0, 3 frames) and (play once, 1 frame), 16 bytes after the frame table.
  EXPECT_EQ(set.sequences, Bytes(type1.begin() + 66 + 12, type1.begin() + 66 + 12 + 16));
}

// Only the stacked animations restart the record's sequence: every other
// picture leaves the sequence and position as they were (a `anmnum` choice
// survives a still picture loaded into the same sprite, and is saved).
TEST(Animation, OnlyStackedAnimationsRestartTheSequence) {
  const std::vector<Sequence> one = {{0, {0}}};
  // Still pictures of each non-animated body type; header code 248 reports bodyType -8.
  Bytes eight = testkit::IndexedHeader(8, 1, 1);
  Append(eight, {1, 0, 0, 0});
  Bytes alpha = testkit::IndexedHeader(248, 1, 1);
  Append(alpha, {255, 1, 1});
  Bytes rgb = testkit::Header(24, 1, 1);
  Append(rgb, {1, 2, 3, 0});
  Bytes runs = testkit::Header(32, 1, 1);
  Append(runs, {255, 3, 1, 2, 3});
  struct Case {
    int type;
    Bytes file;
    bool restarts;
  };
  const Case cases[] = {
      {1, Animation(1, 1, 1, 1, {{1, 2, 3}}, one), true},
      {3, Animation(3, 1, 1, 1, {SolidRuns(1, 1, 2, 3)}, one), true},
      {2, Animation(2, 1, 1, 1, {GroupedFrame(0, 0, 1, 1, 0, SolidRuns(1, 1, 2, 3))}, one), false},
      {8, eight, false},
      {24, rgb, false},
      {32, runs, false},
      {-8, alpha, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    GraphicRecord r;
    // Non-zero values, so a restart to 0 can be told apart from a kept choice.
    r.currentSequence = 2;
    r.sequencePosition = 5;
    ASSERT_TRUE(DecodeGraphic(r, c.file, {}));
    EXPECT_EQ(r.bodyType, c.type);
    EXPECT_EQ(r.currentSequence, c.restarts ? 0 : 2);
    EXPECT_EQ(r.sequencePosition, c.restarts ? 0 : 5);
  }
}

// A 4 x 2 picture in four groups: group 0 two full frames, groups 1, 2 and
// 3 one pixel each at (0, 0), (1, 0) and (2, 0).
Bytes FourGroups() {
  return Animation(2, 4, 2, 4,
                   {GroupedFrame(0, 0, 4, 2, 0, SolidRuns(8, 10, 10, 10)),
                    GroupedFrame(0, 0, 4, 2, 0, SolidRuns(8, 20, 20, 20)),
                    GroupedFrame(0, 0, 1, 1, 5, SolidRuns(1, 31, 31, 31)),
                    GroupedFrame(1, 0, 1, 1, 6, SolidRuns(1, 32, 32, 32)),
                    GroupedFrame(2, 0, 1, 1, 7, SolidRuns(1, 33, 33, 33))},
                   {{0, {0, 1}}, {2, {2}}, {0, {3}}, {1, {4}}});
}

TEST(Animation, GroupedFramesGetRecordsPatchesAndHoles) {
  GraphicRecord r;
  ASSERT_TRUE(DecodeGraphic(r, FourGroups(), {}));
  EXPECT_EQ(r.bodyType, 2);
  EXPECT_EQ(r.width, 4);
  // A grouped animation leaves pixels empty; its frames live only in frameBlocks.
  EXPECT_TRUE(r.pixels.empty());
  // Five frames plus one restore patch for each group after group 0, stored from index 5 onward.
  ASSERT_EQ(r.frameBlocks.size(), 5u + 3);
  ASSERT_EQ(r.groupRecords.size(), 4u);

  const Bytes grey10 = {10, 10, 10, 255}, grey20 = {20, 20, 20, 255}, hole = {0, 0, 0, 0};
  // Sequence 0 names frames 0 and 1: groups 1 and 2 are punched out of them,
  // group 3 is not.
  Bytes frame0 = Repeat(grey10, 8), frame1 = Repeat(grey20, 8);
  // Groups 1 and 2 sit at (0, 0) and (1, 0), the first two pixels of row 0.
  for (int x : {0, 1}) {
    std::copy(hole.begin(), hole.end(), frame0.begin() + x * 4);
    std::copy(hole.begin(), hole.end(), frame1.begin() + x * 4);
  }
  EXPECT_EQ(r.frameBlocks[0].pixels, frame0);
  EXPECT_EQ(r.frameBlocks[1].pixels, frame1);
  EXPECT_EQ(r.frameBlocks[2].pixels, (Bytes{31, 31, 31, 255}));
  // Restore patches: frame 0 under groups 1, 2, 3, from before the holes.
  for (int g = 1; g <= 3; ++g) {
    const FrameBlock& patch = r.frameBlocks[4 + g];
    EXPECT_EQ(patch.x, g - 1);
    EXPECT_EQ(patch.w, 1);
    EXPECT_EQ(patch.pixels, grey10) << g;
  }
  struct Expected {
    uint16_t length;
    int32_t loops;
    PixelRect rect;
  };
  const Expected groups[] = {
      {2, 1, {0, 0, 4, 2}}, {1, 0, {0, 0, 1, 1}}, {1, 1, {1, 0, 1, 1}}, {1, 1, {2, 0, 1, 1}}};
  for (int g = 0; g < 4; ++g) {
    SCOPED_TRACE(g);
    EXPECT_EQ(r.groupRecords[g].sequenceLength, groups[g].length);
    EXPECT_EQ(r.groupRecords[g].loops, groups[g].loops);
    EXPECT_EQ(GroupRect(r, g), groups[g].rect);
  }
  // Index 4 is still below the frame count of 5, yet there is no group 4, so there is no
  // rectangle.
  EXPECT_FALSE(GroupRect(r, 4).has_value());  // below the frame count, past the groups

  ImageSet set;
  ASSERT_EQ(DecodeImageSet(set, FourGroups()), 1);
  // ImageSet mirrors the record: no single picture, and the same eight frame blocks.
  EXPECT_EQ(set.picture.pixels, nullptr);
  ASSERT_EQ(set.frames.size(), 8u);
  EXPECT_EQ(set.frames[0].pixels, frame0);
  EXPECT_EQ(set.groupRects[3], (PixelRect{2, 0, 1, 1}));
}

TEST(Animation, OneGroupMakesNoPatchesAndNoHoles) {
  const Bytes file = Animation(2, 2, 1, 1,
                               {GroupedFrame(0, 0, 2, 1, 0, SolidRuns(2, 1, 2, 3)),
                                GroupedFrame(1, 0, 1, 1, 0, SolidRuns(1, 4, 5, 6))},
                               {{0, {0, 1}}});
  GraphicRecord r;
  ASSERT_TRUE(DecodeGraphic(r, file, {}));
  // With a single group nothing is punched out and no patches follow the two frames.
  ASSERT_EQ(r.frameBlocks.size(), 2u);
  EXPECT_EQ(r.frameBlocks[0].pixels, (Bytes{1, 2, 3, 255, 1, 2, 3, 255}));
  EXPECT_EQ(r.frameBlocks[1].pixels, (Bytes{4, 5, 6, 255}));
  ASSERT_EQ(r.groupRecords.size(), 1u);
  EXPECT_EQ(GroupRect(r, 0), (PixelRect{1, 0, 1, 1}));  // the group's last frame
  EXPECT_EQ(r.groupRecords[0].sequenceLength, 2);
}

TEST(Animation, SequenceBlocksAreReadWithinTheirBytes) {
  GraphicRecord still;
  EXPECT_EQ(SequenceLength(still, 0), 1);  // no block: a still picture
  Bytes block;
  // Each sequence is a 16-bit mode, a 16-bit frame count and then 16-bit frame numbers; this one
  // is two frames, 5 and 6.
  testkit::AppendU16(block, 0x0200);
  testkit::AppendU16(block, 2);
  Append(block, {5, 0, 6, 0});
  testkit::AppendU16(block, 0);
  // The count is cut to the frames actually present, so Count() below gives 1.
  testkit::AppendU16(block, 1000);  // states more than the block holds
  Append(block, {7, 0});
  std::optional<SequenceView> first = FindSequence(block, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->mode, kPlayOnce);
  EXPECT_EQ(first->Frame(1), 6);
  std::optional<SequenceView> cut = FindSequence(block, 1);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->Count(), 1);
  EXPECT_FALSE(FindSequence(block, 2));
  // A negative index is refused, as is an index past the last sequence.
  EXPECT_FALSE(FindSequence(block, -1));
  // Three bytes are too few for the two 16-bit fields that open a sequence.
  EXPECT_FALSE(FindSequence(Bytes{0, 2, 1}, 0));
}

TEST(ImageSet, EveryBodyBecomesThirtyTwoBitPixels) {
  Bytes eight = testkit::IndexedHeader(8, 1, 1);
  Append(eight, {3, 0, 0, 0});
  Bytes alpha = testkit::IndexedHeader(248, 3, 1);
  Append(alpha, {0, 1, 99, 4, 255, 1, 2});
  ImageSet set;
  ASSERT_EQ(DecodeImageSet(set, eight), 1);
  // An 8-bit source reports bodyType 24 once decoded.
  EXPECT_EQ(set.bodyType, 24);
  EXPECT_EQ(Bytes(set.picture.pixels, set.picture.pixels + 4), (Bytes{3, 252, 1, 255}));
  ASSERT_EQ(DecodeImageSet(set, alpha), 1);
  EXPECT_EQ(set.bodyType, -8);
  // A transparent run takes palette entry 0's colour.
  EXPECT_EQ(Bytes(set.picture.pixels, set.picture.pixels + 12),
            (Bytes{0, 255, 0, 0, 4, 251, 2, 99, 2, 253, 1, 255}));

  // The buffer is kept for a picture of its size and made anew otherwise.
  Bytes other = testkit::IndexedHeader(248, 3, 1);
  Append(other, {255, 3, 1, 1, 1});
  // Both pictures are 3 x 1, so the same pixel buffer is expected to be reused.
  const uint8_t* pixels = set.picture.pixels;
  ASSERT_EQ(DecodeImageSet(set, other), 1);
  EXPECT_EQ(set.picture.pixels, pixels);
  EXPECT_EQ(set.picture.pixels[8], 1);
  Bytes wider = testkit::Header(32, 5, 1);
  // A header with no body still succeeds, and the new width of 5 forces a fresh buffer.
  ASSERT_EQ(DecodeImageSet(set, wider), 1);  // no body at all: transparent black
  EXPECT_EQ(set.picture.Width(), 5);
  EXPECT_EQ(Bytes(set.picture.pixels, set.picture.pixels + 20), Bytes(20, 0));
  // The picture is tied to the global MmxSwitch rather than to a caller's flag.
  EXPECT_EQ(set.picture.mmxSwitch, &MmxSwitch);
  // Twenty zero bytes fail, returning 0 and leaving the previous picture as it was.
  EXPECT_EQ(DecodeImageSet(set, Bytes(20, 0)), 0);
  EXPECT_EQ(set.picture.Width(), 5);
}

TEST(ImageSet, RunLengthIntoAGivenBufferOnlyOfTheHeadersSize) {
  // The height -1 still decodes as one row, since its sign is ignored.
  Bytes file = testkit::Header(32, 2, -1);  // the sign is ignored
  Append(file, {255, 6, 1, 2, 3, 4, 5, 6});
  CBuffer exact, narrow;
  ASSERT_EQ(Create(exact, BufferStorage::kHeap, 2, 1, nullptr), kBufferOk);
  ASSERT_EQ(Create(narrow, BufferStorage::kHeap, 1, 1, nullptr), kBufferOk);
  // A 1 x 1 buffer does not match the 2 x 1 header, so the decode returns 0 and writes nothing.
  EXPECT_EQ(DecodeRunLength32(file, narrow), 0);
  EXPECT_EQ(narrow.pixels[0], 0);
  EXPECT_EQ(DecodeRunLength32(file, exact), 1);
  EXPECT_EQ(Bytes(exact.pixels, exact.pixels + 8), (Bytes{1, 2, 3, 255, 4, 5, 6, 255}));
  Bytes rgb = testkit::Header(24, 2, 1);
  Append(rgb, {9, 9, 9, 9, 9, 9, 0, 0});
  // A 24-bit body is refused, so exact keeps the pixels from the earlier decode.
  EXPECT_EQ(DecodeRunLength32(rgb, exact), 0);
  EXPECT_EQ(exact.pixels[0], 1);
  Release(exact);
  Release(narrow);
}

}  // namespace
}  // namespace shiori::animation_test

/*
 * Checks MatchesGolden against a reference that the test writes itself into the test temp folder.
 * It covers an exact match and a one-pixel change that is accepted or rejected by tolerance. It
 * also checks that the message names the count and first position and points to a difference file
 * that exists. Finally, it checks failures for a wrong size and for a missing reference.
 */
#include "tests/support/golden_frame.h"

#include <filesystem>
#include <vector>

#include "platform/png_file.h"

namespace shiori::testkit::golden_frame_test {
namespace {

// Blue rises 16 per column and green 16 per row, with red fixed at 128. At 16 columns blue peaks
// at 240, so nothing wraps.
std::vector<uint8_t> Gradient(int w, int h) {
  std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* q = &p[(static_cast<size_t>(y) * w + x) * 4];
      q[0] = static_cast<uint8_t>(x * 16);
      q[1] = static_cast<uint8_t>(y * 16);
      q[2] = 128;
      q[3] = 255;
    }
  return p;
}

TEST(GoldenFrame, MatchesWithinToleranceAndExplainsAMismatch) {
  const std::string reference = ::testing::TempDir() + "/shiori-golden-ref.png";
  auto pixels = Gradient(16, 8);
  ASSERT_TRUE(platform::WritePng(reference, pixels.data(), 16, 8, 64, false));
  EXPECT_TRUE(MatchesGolden({pixels.data(), 16, 8, 64}, reference));

  // The index is the red channel of pixel (5, 3); 128 becomes 131.
  pixels[(3 * 16 + 5) * 4 + 2] += 3;  // one pixel off by 3
  EXPECT_TRUE(MatchesGolden({pixels.data(), 16, 8, 64}, reference, 3));
  const auto result = MatchesGolden({pixels.data(), 16, 8, 64}, reference, 2);
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("1 pixels differ"), std::string::npos) << message;
  EXPECT_NE(message.find("first at 5,3"), std::string::npos) << message;
  const auto diffAt = message.find("difference: ");
  ASSERT_NE(diffAt, std::string::npos);
  // 12 is the length of "difference: ", and the diff path is the last thing in the message.
  EXPECT_TRUE(std::filesystem::exists(message.substr(diffAt + 12)));

  // A width of 8 fails on size before any pixel is read.
  EXPECT_FALSE(MatchesGolden({pixels.data(), 8, 8, 64}, reference)) << "a different size";
  EXPECT_FALSE(MatchesGolden({pixels.data(), 16, 8, 64}, "/no/such/reference.png"));
  std::filesystem::remove(reference);
}

}  // namespace
}  // namespace shiori::testkit::golden_frame_test

/*
 * Compares an engine-drawn BGRA frame with a reference PNG from the test source tree. On a
 * mismatch it leaves evidence for a person: the actual frame, plus a difference picture when the
 * pixels disagree, is written as PNG into a golden-failures folder under the build directory. The
 * paths of those files go into the failure message. The source and build folders come from
 * compile-time macros.
 */
#include "tests/support/golden_frame.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/png_file.h"

namespace shiori::testkit {
namespace fs = std::filesystem;

std::string TestSourceDir() { return SHIORI_TEST_SOURCE_DIR; }

// Creation errors are swallowed into `ec`, so calling this never throws. It runs on every call, so
// the folder exists before anything is written there.
std::string FailureOutputDir() {
  const fs::path dir = fs::path(SHIORI_TEST_BINARY_DIR) / "golden-failures";
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir.string();
}

namespace {

// Example: "scene/golden/sprites.png" with ".diff.png" gives
// "<failures>/scene_golden_sprites.diff.png". An absolute "/tmp/x.png" gives "_tmp_x.actual.png".
// Only a lowercase ".png" longer than the bare suffix is stripped.
std::string OutputPath(const std::string& reference, const char* suffix) {
  std::string flat = reference;
  std::replace(flat.begin(), flat.end(), '/', '_');
  if (flat.size() > 4 && flat.substr(flat.size() - 4) == ".png") flat.resize(flat.size() - 4);
  return FailureOutputDir() + "/" + flat + suffix;
}

}  // namespace

::testing::AssertionResult MatchesGolden(const PixelView& actual, const std::string& reference,
                                         int tolerance) {
  const std::string actualPath = OutputPath(reference, ".actual.png");
  platform::PngImage expected;
  // A leading '/' marks an absolute path. Anything else, including an empty name, is read relative
  // to the test source folder.
  const std::string source =
      !reference.empty() && reference[0] == '/' ? reference : TestSourceDir() + "/" + reference;
  if (!platform::ReadPng(source, expected)) {
    platform::WritePng(actualPath, actual.pixels, actual.width, actual.height, actual.pitch, false);
    return ::testing::AssertionFailure()
           << "no reference tests/" << reference << "; the picture made is " << actualPath
           << ": look at it, and copy it there if it is right";
  }
  if (expected.width != actual.width || expected.height != actual.height) {
    platform::WritePng(actualPath, actual.pixels, actual.width, actual.height, actual.pitch, false);
    return ::testing::AssertionFailure()
           << "size " << actual.width << "x" << actual.height << " against the reference's "
           << expected.width << "x" << expected.height << "; actual: " << actualPath;
  }
  // The difference picture is tightly packed, with a pitch of width*4, whatever the actual frame's
  // pitch is.
  std::vector<uint8_t> diff(static_cast<size_t>(actual.width) * actual.height * 4, 0);
  long differing = 0;
  int firstX = -1, firstY = -1, worst = 0;
  for (int y = 0; y < actual.height; ++y) {
    const uint8_t* a = actual.pixels + static_cast<ptrdiff_t>(y) * actual.pitch;
    // Reference rows are read as packed 4-byte pixels, while actual rows step by the view's pitch.
    const uint8_t* e = &expected.pixels[static_cast<size_t>(y) * expected.width * 4];
    uint8_t* d = &diff[static_cast<size_t>(y) * actual.width * 4];
    for (int x = 0; x < actual.width; ++x) {
      int most = 0;
      // Only B, G and R are compared. A pixel's difference is its worst channel: B off by 1 and R
      // off by 3 gives 3, which fails at tolerance 2.
      for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a[x * 4 + c] - e[x * 4 + c]));
      worst = std::max(worst, most);
      if (most > tolerance) {
        // Pixels are scanned row by row, so the first recorded pixel is the topmost, then
        // leftmost, one over tolerance.
        if (differing++ == 0) firstX = x, firstY = y;
        // Differences show red, brighter for larger ones; matching pixels dim grey.
        d[x * 4 + 2] = static_cast<uint8_t>(std::min(255, 64 + most * 4));
      } else {
        // The grey comes from the reference's green channel divided by 4.
        d[x * 4] = d[x * 4 + 1] = d[x * 4 + 2] = static_cast<uint8_t>(e[x * 4 + 1] / 4);
      }
      // Alpha is forced opaque so the difference PNG never shows as transparent.
      d[x * 4 + 3] = 255;
    }
  }
  // A match writes no files.
  if (differing == 0) return ::testing::AssertionSuccess();
  const std::string diffPath = OutputPath(reference, ".diff.png");
  platform::WritePng(actualPath, actual.pixels, actual.width, actual.height, actual.pitch, false);
  platform::WritePng(diffPath, diff.data(), actual.width, actual.height, actual.width * 4, false);
  return ::testing::AssertionFailure()
         << differing << " pixels differ from tests/" << reference << " by more than "
         << tolerance << " (worst " << worst << ", first at " << firstX << "," << firstY
         << "); actual: " << actualPath << ", difference: " << diffPath;
}

}  // namespace shiori::testkit

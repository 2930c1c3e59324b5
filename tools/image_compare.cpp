/*
 * Compares two PNG files of equal size pixel by pixel over their first three channels, within a
 * per-channel tolerance, and prints how many pixels differ, by how much at most and where the
 * first one is. ParseOptions fills Options from the command line; the difference picture is built
 * in the same pass and written only when pixels differ and --diff names a file.
 */
#include "tools/image_compare.h"

#include <algorithm>
#include <cstdlib>

#include "platform/png_file.h"
#include "tools/tool.h"
#include "tools/tool_io.h"

namespace shiori::tool {
namespace {

// Exit code for pictures that differ in size or in any pixel.
constexpr int kExitDiffers = 1;
constexpr char kCompareUsage[] =
    "usage: shiori-tool image compare A.png B.png [--tolerance N] [--diff OUT.png]";

struct Options {
  std::string a, b, diff;
  int tolerance = 0;
};

bool ParseOptions(const std::vector<std::string>& args, Options& o) {
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& s = args[i];
    if ((s == "--tolerance" || s == "--diff") && i + 1 < args.size()) {
      const std::string& v = args[++i];
      if (s == "--diff") {
        o.diff = v;
        continue;
      }
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      // The whole value must be a decimal number from 0 to 255, the range a channel can differ by;
      // "12a" and "-1" are refused.
      if (v.empty() || *end != '\0' || n < 0 || n > 255) return false;
      o.tolerance = static_cast<int>(n);
    } else if (s.rfind("--", 0) == 0) {
      return false;
    } else {
      files.push_back(s);
    }
  }
  if (files.size() != 2) return false;
  o.a = files[0];
  o.b = files[1];
  return true;
}

}  // namespace

int CompareImages(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  if (!ParseOptions(args, o)) return Fail(err, kExitUsage, kCompareUsage);
  platform::PngImage a, b;
  if (!platform::ReadPng(o.a, a)) return Fail(err, kExitUsage, "cannot read " + o.a + " as PNG");
  if (!platform::ReadPng(o.b, b)) return Fail(err, kExitUsage, "cannot read " + o.b + " as PNG");
  if (a.width != b.width || a.height != b.height) {
    out << "sizes differ: " << a.width << " x " << a.height << " and " << b.width << " x "
        << b.height << "\n";
    return kExitDiffers;
  }
  // The difference picture: matching pixels as a dim grey copy of A, so the
  // scene stays recognisable; differing ones in red, brighter the more they differ.
  std::vector<uint8_t> diff(a.pixels.size());
  uint64_t differing = 0;
  int largest = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
      int d = 0;
      // d is the largest of the three channel differences: one channel off by 40 counts as 40 even
      // when the others match.
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a.pixels[i + c] - b.pixels[i + c]));
      uint8_t* p = &diff[i];
      if (d > o.tolerance) {
        if (differing++ == 0) firstX = x, firstY = y;
        largest = std::max(largest, d);
        // Red grows with the difference from 128: d of 10 gives 138, and any d of 127 or more
        // gives 255.
        p[0] = 0, p[1] = 0, p[2] = static_cast<uint8_t>(std::min(255, 128 + d));
      } else {
        // A quarter of A's average brightness: white (255, 255, 255) becomes 63.
        const int grey = (a.pixels[i] + a.pixels[i + 1] + a.pixels[i + 2]) / 12;
        p[0] = p[1] = p[2] = static_cast<uint8_t>(grey);
      }
      p[3] = 255;
    }
  // Matching pictures write no difference picture, even when --diff was given.
  if (differing == 0) return kExitOk;
  out << differing << " of " << static_cast<uint64_t>(a.width) * a.height
      << " pixels differ (by up to " << largest << "), the first at " << firstX << "," << firstY
      << "\n";
  if (!o.diff.empty() &&
      !platform::WritePng(o.diff, diff.data(), a.width, a.height, a.width * 4, false))
    return Fail(err, kExitUsage, "cannot write " + o.diff);
  return kExitDiffers;
}

}  // namespace shiori::tool

// Golden-frame checks: a picture the engine made, compared with a reference
// PNG committed under tests/. On a mismatch the actual picture and a
// difference picture are written next to the build and named in the failure,
// so a person can look at them; a missing reference is written there too, to
// be looked at and copied into place by hand, never accepted blindly.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace shiori::testkit {

struct PixelView {
  const uint8_t* pixels = nullptr;  // B, G, R, A rows
  int width = 0;
  int height = 0;
  int pitch = 0;
};

// `reference` is relative to tests/ (e.g. "scene/golden/sprites.png"), or absolute.
// Channels may differ by `tolerance`; alpha is not compared (screens are opaque).
::testing::AssertionResult MatchesGolden(const PixelView& actual, const std::string& reference,
                                         int tolerance = 0);

// The folder of the test sources (tests/) and the folder where failures go.
std::string TestSourceDir();
std::string FailureOutputDir();

}  // namespace shiori::testkit

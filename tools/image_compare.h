// image compare: are two PNG pictures the same, pixel for pixel?
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace shiori::tool {

// args: A.png B.png [--tolerance N] [--diff OUT.png]. Colour channels may
// differ by N (alpha is not compared: screenshots are opaque). Exit 0 when
// they match, 1 when they differ (one line saying how much and where, and
// the difference picture when asked for), 2 for a wrong command line or a
// picture that cannot be read.
int CompareImages(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace shiori::tool

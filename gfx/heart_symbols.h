// The two heart symbols that text can hold as special codes: 88 x 88 planes,
// 255 on the shape and 0 around it. One heart, and two hearts (a small one
// at the upper right, a larger one at the lower left). Drawn by the code in
// heart_symbols.cpp the first time they are asked for.
#pragma once

#include <cstdint>

namespace shiori {

inline constexpr int kHeartSymbolSize = 88;

// `twoHearts` false: the one-heart symbol. Rows top first, pitch 88.
const uint8_t* HeartSymbol(bool twoHearts);

}  // namespace shiori

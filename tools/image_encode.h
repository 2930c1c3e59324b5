// Writing the engine's picture files from 32-bit pixels (B, G, R, A rows
// without padding), laid out exactly as the engine's decoders read them.
//
// What each body keeps of a pixel:
//   32    B, G, R and A; a pixel of alpha 0 becomes transparent black (the
//         code gives alpha 0 only with components of 0)
//   24    B, G, R; alpha becomes 255
//   8     the palette colour nearest to B, G, R; alpha becomes 255
//   248   the palette colour and A; alpha 0 pixels become palette entry 0's
//         colour (transparent runs are index 0)
// Indexed bodies use the picture's own colours when there are 256 or fewer
// (for 248, counting only pixels that are not fully transparent), else a
// median-cut palette of 256.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shiori::tool {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgra;  // width x height x 4
};

struct EncodedImage {
  std::vector<uint8_t> bytes;
  size_t colours = 0;      // distinct colours of an indexed body's source
  bool quantised = false;  // more than 256: the palette is an approximation
};

// Types 32, 248, 24, 8. Empty bytes for another type or an empty picture.
EncodedImage EncodeStill(const Pixels& picture, int bodyType);

// The component runs of `count` pixels (see gfx/decode_run_length.h).
std::vector<uint8_t> EncodeComponentRuns(const uint8_t* bgra, size_t count);

struct SequencePlan {
  int mode = 0;  // 2 plays once, anything else loops
  std::vector<int> frames;
};

struct GroupPlan {
  int firstFrame = 0;  // frames from here to the next group's first belong to it
  int x = 0, y = 0, w = 0, h = 0;
};

struct AnimationPlan {
  int bodyType = 1;            // 1, 2 or 3
  std::vector<Pixels> frames;  // types 1, 3: all of one size; type 2: see below
  std::vector<SequencePlan> sequences;
  // Type 2: group 0 is frame 0's whole picture and holds the frames before
  // the first group given here. A frame the size of its group's rectangle
  // is stored as it is; one the size of frame 0 is cut to the rectangle.
  std::vector<GroupPlan> groups;
};

// The .abm file, or an empty result and `error` saying why.
std::vector<uint8_t> EncodeAnimation(const AnimationPlan& plan, std::string& error);

}  // namespace shiori::tool

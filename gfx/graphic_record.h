// GraphicRecord: one picture on screen. Sprites, message windows and buttons
// each embed one. The loader (gfx/load_graphic.h) fills the format fields;
// the scene code owns position, cells, blend, layer kind and animation state.
//
// What `pixels` holds depends on the body type:
//   1, 3     frameCount frames of width x height stacked: B, G, R, A rows
//   2        nothing; the frames are in `frameBlocks`
//   8        width x height palette indices (top row first)
//   24, 32   width x height B, G, R, A pixels
//   -8       width x height indices, with `alphaPlane` beside them
// Rows are width pixels apart with no padding, so a CBuffer view over a
// 32-bit block has the block's own layout (MakeView).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace shiori {

// A type-2 frame, or a restore patch: 32-bit pixels of a rectangle given in
// the coordinates of frame 0's picture.
struct FrameBlock {
  int32_t x = 0, y = 0, w = 0, h = 0;
  uint8_t group = 0;            // the group id byte the file gave the frame
  std::vector<uint8_t> pixels;  // w x h x 4 bytes
};

// One independently animated part of a type-2 picture.
struct GroupRecord {
  uint16_t sequenceLength = 0;  // frames in the group's sequence (0: it has none)
  uint16_t position = 0;
  int32_t loops = 0;                   // 0 when the sequence plays once, else 1
  int32_t x = 0, y = 0, w = 0, h = 0;  // the rectangle of the group's last frame
  int32_t lipSync = 0;                 // switched by voice playback
  int32_t blinkDelay = 0;              // draws a blinking group still rests (scene/draw_graphic.cpp)
};

struct GraphicRecord {
  GraphicRecord* next = nullptr;  // window and button lists
  int16_t x = 0, y = 0;
  int16_t width = 0, height = 0;
  uint8_t cellsMinusOne = 0;
  int8_t bodyType = 0;
  uint8_t blend = 0;
  uint8_t cell = 0;
  std::vector<uint8_t> palette;  // 1,024 bytes once an indexed picture was loaded
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> alphaPlane;  // type -8
  std::array<char, 32> name{};      // empty (first byte 0): hidden
  int8_t layerKind = 0;
  uint8_t anchor = 0;
  std::vector<uint8_t> sequences;  // the animation's sequence block, as in the file
  uint16_t frameCount = 0;
  uint16_t groupCount = 0;
  uint16_t currentSequence = 0;
  int16_t sequencePosition = 0;
  std::vector<GroupRecord> groupRecords;  // type 2
  // Type 2: frameCount frames, then groupCount - 1 restore patches (the
  // rectangle of group g = 1.. taken out of frame 0 before holes were punched).
  std::vector<FrameBlock> frameBlocks;

  std::string_view Name() const { return {name.data(), NameLength()}; }
  size_t NameLength() const {
    size_t n = 0;
    while (n < name.size() && name[n]) ++n;
    return n;
  }
  bool Shown() const { return name[0] != 0; }
};

}  // namespace shiori

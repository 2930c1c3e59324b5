// Decoding a picture file into a graphic record: the second half of
// LoadGraphic (gfx/load_graphic.h), separate so that files already in
// memory (tests, fuzzing, tools) take the same path.
#pragma once

#include <cstdint>
#include <span>

#include "gfx/graphic_record.h"
#include "gfx/image_format.h"

namespace shiori {

// The layer kind that loads a transition mask.
inline constexpr int kMaskKind = 6;
// Every mask becomes a plane of the virtual screen's size.
inline constexpr int kMaskWidth = 1280;
inline constexpr int kMaskHeight = 720;

struct GraphicLoadOptions {
  int kind = 0;                // the layer kind; kMaskKind loads a mask
  bool applyFilter = false;    // run `filterKind` over the new pixels
  int filterKind = 0;          // the current colour filter (`mono`); 0 is none
  bool expandIndexed = false;  // type 8 becomes 32-bit pixels (type 24)
  uint64_t maxPixels = kMaxImagePixels;
};

// Fills the record's format fields from `file`. The record is left as it was
// and false returned when the header is impossible (ParseImageHeader), or
// when a mask is asked for and the file is not an indexed (type 8) picture.
// The pixel block is reused when the type and size are unchanged (not for
// animations). The name is the caller's to store.
bool DecodeGraphic(GraphicRecord& record, std::span<const uint8_t> file,
                   const GraphicLoadOptions& options);

// The colour filter of `kind` over a record's pixels, in place: every frame of
// an animation, an indexed picture through its palette.
void ApplyColourFilter(GraphicRecord& record, int kind);

}  // namespace shiori

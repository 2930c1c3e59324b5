/*
 * Turns a parsed picture file into a GraphicRecord. It first settles the effective body type: a
 * mask is forced to the screen size, and an indexed picture may be expanded to 32 bits. It then
 * copies the palette and reallocates the pixel block unless the previous one fits. After updating
 * the format fields it hands the body to the decoder for that type. A colour filter may follow,
 * and ApplyColourFilter wraps the record's storage in CBuffer views so the filter runs through the
 * same path whatever the type.
 */
#include "gfx/decode_graphic.h"

#include <cstring>
#include <vector>

#include "gfx/buffer.h"
#include "gfx/colour_filter.h"
#include "gfx/decode_bitmap_body.h"
#include "gfx/decode_frames.h"
#include "gfx/decode_run_length.h"
#include "gfx/stretch.h"

namespace shiori {
namespace {

bool IsAnimation(int type) {
  return type == kBodyStacked || type == kBodyGrouped || type == kBodyStackedRl;
}

// For example, 100 x 50 stacked with 3 frames gives 60000 bytes, while an indexed picture of that
// size needs 5000: one byte per pixel.
size_t BlockBytes(int type, const ImageHeader& h) {
  const size_t pixels = static_cast<size_t>(h.width) * static_cast<size_t>(h.height);
  switch (type) {
    case kBodyStacked:
    case kBodyStackedRl:
      return pixels * static_cast<size_t>(h.frameCount) * 4;
    case kBodyRgb:
    case kBodyRunLength:
      return pixels * 4;
    case kBodyIndexed:
    case kBodyIndexedAlpha:
      return pixels;
    default:
      return 0;  // type 2 keeps its frames apart
  }
}

// A 32-bit view over a block, or an empty buffer (which the primitives skip).
void ViewOf(CBuffer& view, std::vector<uint8_t>& block, int width, int height) {
  // Otherwise the view stays empty, and ColourFilter returns without touching it.
  if (!block.empty() && width > 0 && height > 0) MakeView(view, width, 32, height, block.data());
}

// A mask: an index plane of the screen's size. Another size is scaled to it;
// a top-down file leaves the plane zero, as masks have always been stored
// bottom-up.
void DecodeMask(std::span<const uint8_t> file, const ImageHeader& h, uint8_t* plane) {
  std::memset(plane, 0, static_cast<size_t>(kMaskWidth) * kMaskHeight);
  if (!h.bottomUp) return;
  if (h.width == kMaskWidth && h.height == kMaskHeight) {
    DecodeIndexRows(file, h, plane);
    return;
  }
  // The file is decoded at its own size into a temporary plane, then stretched to the screen's
  // size.
  std::vector<uint8_t> source(static_cast<size_t>(h.width) * static_cast<size_t>(h.height));
  DecodeIndexRows(file, h, source.data());
  MaskPlane from{source.data(), h.width, h.height, h.width};
  MaskPlane to{plane, kMaskWidth, kMaskHeight, kMaskWidth};
  StretchMask8(to, 0, 0, kMaskWidth, kMaskHeight, from, 0, 0, h.width, h.height);
}

}  // namespace

void ApplyColourFilter(GraphicRecord& r, int kind) {
  if (r.bodyType == kBodyIndexed || r.bodyType == kBodyIndexedAlpha) {
    // Indexed pictures are recoloured through their palette.
    CBuffer view;
    // Each four-byte palette entry is filtered as one pixel, so every index picks up the new
    // colour.
    ViewOf(view, r.palette, 256, 1);
    ColourFilter(view, kind);
  } else if (r.bodyType == kBodyGrouped) {
    for (FrameBlock& block : r.frameBlocks) {
      CBuffer view;
      ViewOf(view, block.pixels, block.w, block.h);
      ColourFilter(view, kind);
    }
  } else {
    // Stacked frames are consecutive rows, so a single view of height x frameCount rows covers
    // them all.
    const int rows = r.height * (IsAnimation(r.bodyType) ? r.frameCount : 1);
    CBuffer view;
    ViewOf(view, r.pixels, r.width, rows);
    ColourFilter(view, kind);
  }
}

bool DecodeGraphic(GraphicRecord& record, std::span<const uint8_t> file,
                   const GraphicLoadOptions& options) {
  std::optional<ImageHeader> parsed = ParseImageHeader(file, options.maxPixels);
  if (!parsed) return false;
  ImageHeader h = *parsed;
  const bool mask = options.kind == kMaskKind;
  // The record is still untouched here, so returning false leaves it as it was.
  if (mask && h.bodyType != kBodyIndexed) return false;
  // The record and its block take the screen size, while DecodeMask still needs the file's size to
  // read and scale the body.
  ImageHeader maskSource = h;  // the file's own size, for scaling
  if (mask) {
    h.width = kMaskWidth;
    h.height = kMaskHeight;
  }

  record.cellsMinusOne = 0;
  record.cell = 0;
  int type = h.bodyType;
  // Only the type changes. `h.bodyType` stays indexed, so DecodeBitmapBody still reads one index
  // byte per pixel through the palette.
  if (type == kBodyIndexed && options.expandIndexed && !mask) type = kBodyRgb;
  const uint8_t* palette = file.data() + kPaletteOffset;
  if (type == kBodyIndexed || type == kBodyIndexedAlpha) {
    record.palette.resize(kPaletteBytes);  // allocated once, kept across loads
    std::memcpy(record.palette.data(), palette, kPaletteBytes);
  }

  // This compares against the previous load's fields, so it must come before they are overwritten
  // below.
  const bool reuse = !IsAnimation(type) && type == record.bodyType && h.width == record.width &&
                     h.height == record.height;
  if (!reuse) {
    // Swapping in a fresh zeroed vector drops the old block and its capacity, which resize would
    // keep.
    std::vector<uint8_t>(BlockBytes(type, h)).swap(record.pixels);
  }
  if (type == kBodyIndexedAlpha) std::vector<uint8_t>(record.pixels.size()).swap(record.alphaPlane);

  record.bodyType = static_cast<int8_t>(type);
  record.width = static_cast<int16_t>(h.width);
  record.height = static_cast<int16_t>(h.height);
  record.frameCount = static_cast<uint16_t>(IsAnimation(type) ? h.frameCount : 1);
  record.groupCount = static_cast<uint16_t>(IsAnimation(type) ? h.groupCount : 0);
  // Only the stacked animations start their sequence again; other pictures
  // keep the sprite's sequence choice (type 2 keeps a position per group).
  if (type == kBodyStacked || type == kBodyStackedRl) {
    record.currentSequence = 0;
    record.sequencePosition = 0;
  }
  record.sequences.assign(h.sequences.begin(), h.sequences.end());
  // Clearing these means frames from an earlier grouped load cannot outlive a load of another
  // type.
  if (type != kBodyGrouped) {
    record.groupRecords.clear();
    record.frameBlocks.clear();
  }

  const size_t count = static_cast<size_t>(h.width) * static_cast<size_t>(h.height);
  std::span<const uint8_t> body = BytesFrom(file, h.bodyOffset);
  switch (type) {
    case kBodyStacked:
    case kBodyStackedRl:
      DecodeStackedFrames(file, h, record.pixels.data());
      break;
    case kBodyGrouped:
      DecodeGroupedFrames(file, h, options.maxPixels, record.frameBlocks, record.groupRecords);
      break;
    case kBodyIndexed:
      if (mask)
        DecodeMask(file, maskSource, record.pixels.data());
      else
        DecodeIndexRows(file, h, record.pixels.data());
      break;
    case kBodyRgb: {
      CBuffer view;
      ViewOf(view, record.pixels, h.width, h.height);
      DecodeBitmapBody(file, h, palette, view);  // also type 8 when expanded
      break;
    }
    case kBodyRunLength:
      DecodeComponentRuns(body, record.pixels.data(), count);
      break;
    case kBodyIndexedAlpha:
      DecodePixelRuns(body, record.pixels.data(), record.alphaPlane.data(), count);
      break;
  }
  // A filter kind of 0 means none, so nothing runs even when applyFilter is set.
  if (options.applyFilter && options.filterKind != 0) ApplyColourFilter(record, options.filterKind);
  return true;
}

}  // namespace shiori

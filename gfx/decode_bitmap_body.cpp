#include "gfx/decode_bitmap_body.h"

#include <cstring>

#include "gfx/blit.h"

namespace shiori {
namespace {

struct BodyRows {
  const uint8_t* first = nullptr;  // the first row stored in the file
  int pitch = 0;
  int rows = 0;  // rows the file really holds, at most the height
};

BodyRows FindRows(std::span<const uint8_t> file, const ImageHeader& h, int bytesPerPixel) {
  BodyRows r;
  const uint64_t rowBytes = static_cast<uint64_t>(h.width) * bytesPerPixel;
  r.pitch = static_cast<int>((rowBytes + 3) & ~uint64_t{3});
  std::span<const uint8_t> body = BytesFrom(file, h.bodyOffset);
  // The padding of the last row may be missing.
  if (body.size() >= rowBytes) {
    const uint64_t rows = (body.size() - rowBytes) / static_cast<uint64_t>(r.pitch) + 1;
    r.rows = static_cast<int>(rows < static_cast<uint64_t>(h.height) ? rows : h.height);
  }
  r.first = body.data();
  return r;
}

}  // namespace

void DecodeBitmapBody(std::span<const uint8_t> file, const ImageHeader& header,
                      const uint8_t* palette, CBuffer& out) {
  const bool indexed = header.bodyType == kBodyIndexed;
  const BodyRows rows = FindRows(file, header, indexed ? 1 : 3);
  const int w = header.width, h = header.height;
  // The rows the file lacks: the top ones of a bottom-up body, else the bottom ones.
  const int top = header.bottomUp ? h - rows.rows : 0;
  for (int y = 0; y < h; ++y)
    if (y < top || y >= top + rows.rows) std::memset(out.Row(y), 0, static_cast<size_t>(w) * 4);
  if (rows.rows > 0) {
    CBuffer source;
    MakeView(source, w, indexed ? 8 : 24, rows.rows, const_cast<uint8_t*>(rows.first));
    // A negative height reads the source bottom row first.
    const int span = header.bottomUp ? -rows.rows : rows.rows;
    if (indexed)
      BlitIndexed8(out, 0, top, w, span, source, 0, 0, palette);
    else
      BlitRgb24(out, 0, top, w, span, source, 0, 0);
  }
  for (int y = 0; y < h; ++y) {
    uint8_t* p = out.Row(y) + 3;
    for (int x = 0; x < w; ++x, p += 4) *p = 255;
  }
}

void DecodeIndexRows(std::span<const uint8_t> file, const ImageHeader& header, uint8_t* plane) {
  const BodyRows rows = FindRows(file, header, 1);
  const size_t w = static_cast<size_t>(header.width);
  const int h = header.height;
  const int top = header.bottomUp ? h - rows.rows : 0;
  for (int y = 0; y < h; ++y) {
    uint8_t* d = plane + static_cast<size_t>(y) * w;
    if (y < top || y >= top + rows.rows) {
      std::memset(d, 0, w);
      continue;
    }
    const int fileRow = header.bottomUp ? h - 1 - y : y;
    std::memcpy(d, rows.first + static_cast<size_t>(fileRow) * rows.pitch, w);
  }
}

}  // namespace shiori

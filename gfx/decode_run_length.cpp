// The run-length decoders. The inner loops move whole pixels where they can
// (memset, three-byte copies) and fall back to one component at a time only
// at the edges of a run, so a picture costs no per-pixel branching on the
// component position.
#include "gfx/decode_run_length.h"

#include <algorithm>
#include <cstring>

namespace shiori {
namespace {

// The write side of the component decoder: `px` is the pixel being filled,
// `pos` its next component (0..2).
struct ComponentCursor {
  uint8_t* px;
  uint8_t* end;
  int pos = 0;

  bool Full() const { return px == end; }
  // Pixels that can still be written whole from the current position.
  size_t WholeLeft() const { return static_cast<size_t>(end - px) / 4; }
  void Put(uint8_t v, uint8_t alpha) {
    px[pos] = v;
    if (++pos == 3) {
      px[3] = alpha;
      px += 4;
      pos = 0;
    }
  }
};

// Index and alpha sinks for the pixel decoder.
struct PlaneSink {
  uint8_t* index;
  uint8_t* alpha;
  void Transparent(size_t at, size_t n) {
    std::memset(index + at, 0, n);
    std::memset(alpha + at, 0, n);
  }
  void Literal(size_t at, const uint8_t* src, size_t n) {
    std::memcpy(index + at, src, n);
    std::memset(alpha + at, 255, n);
  }
  void One(size_t at, uint8_t i, uint8_t a) {
    index[at] = i;
    alpha[at] = a;
  }
  void Clear(size_t at, size_t n) { Transparent(at, n); }
};

struct BgraSink {
  uint8_t* out;
  const uint8_t* palette;
  void Put(size_t at, uint8_t i, uint8_t a) {
    uint8_t* d = out + at * 4;
    const uint8_t* e = palette + i * 4;
    d[0] = e[0];
    d[1] = e[1];
    d[2] = e[2];
    d[3] = a;
  }
  void Transparent(size_t at, size_t n) {
    for (size_t k = 0; k < n; ++k) Put(at + k, 0, 0);
  }
  void Literal(size_t at, const uint8_t* src, size_t n) {
    for (size_t k = 0; k < n; ++k) Put(at + k, src[k], 255);
  }
  void One(size_t at, uint8_t i, uint8_t a) { Put(at, i, a); }
  void Clear(size_t at, size_t n) { std::memset(out + at * 4, 0, n * 4); }
};

template <class Sink>
bool DecodePixels(std::span<const uint8_t> data, Sink sink, size_t count) {
  const uint8_t* s = data.data();
  const uint8_t* const end = s + data.size();
  size_t at = 0;
  while (at < count && end - s >= 2) {
    const uint8_t c = s[0], v = s[1];
    s += 2;
    if (c == 0) {
      const size_t n = std::min<size_t>(v, count - at);
      sink.Transparent(at, n);
      at += n;
    } else if (c == 255) {
      const size_t n = std::min({size_t{v}, count - at, static_cast<size_t>(end - s)});
      sink.Literal(at, s, n);
      at += n;
      s += n;
    } else {
      sink.One(at++, v, c);
    }
  }
  if (at < count) sink.Clear(at, count - at);
  return at == count;
}

}  // namespace

bool DecodeComponentRuns(std::span<const uint8_t> data, uint8_t* out, size_t count) {
  const uint8_t* s = data.data();
  const uint8_t* const end = s + data.size();
  ComponentCursor cur{out, out + count * 4};
  while (!cur.Full() && end - s >= 2) {
    const uint8_t c = s[0], v = s[1];
    s += 2;
    if (c == 0) {
      size_t n = v;
      for (; n && cur.pos; --n) cur.Put(0, 0);
      const size_t whole = std::min(n / 3, cur.WholeLeft());
      std::memset(cur.px, 0, whole * 4);
      cur.px += whole * 4;
      n -= whole * 3;
      for (; n && !cur.Full(); --n) cur.Put(0, 0);
    } else if (c == 255) {
      // Literal bytes cut off by the end of the data count as far as they go.
      size_t n = std::min(size_t{v}, static_cast<size_t>(end - s));
      for (; n && cur.pos; --n) cur.Put(*s++, 255);
      size_t whole = std::min(n / 3, cur.WholeLeft());
      n -= whole * 3;
      for (; whole; --whole, s += 3, cur.px += 4) {
        cur.px[0] = s[0];
        cur.px[1] = s[1];
        cur.px[2] = s[2];
        cur.px[3] = 255;
      }
      for (; n && !cur.Full(); --n) cur.Put(*s++, 255);
      s += n;  // bytes of a run that overshoots the picture are skipped
    } else {
      cur.Put(v, c);
    }
  }
  if (cur.Full()) return true;
  // Clear from the start of the half-written pixel on.
  std::memset(cur.px, 0, static_cast<size_t>(cur.end - cur.px));
  return false;
}

bool DecodePixelRuns(std::span<const uint8_t> data, uint8_t* index, uint8_t* alpha, size_t count) {
  return DecodePixels(data, PlaneSink{index, alpha}, count);
}

bool DecodePixelRunsToBgra(std::span<const uint8_t> data, const uint8_t* palette, uint8_t* out,
                           size_t count) {
  return DecodePixels(data, BgraSink{out, palette}, count);
}

}  // namespace shiori

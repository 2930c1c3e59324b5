// Hand-built picture files for the decoder tests: the header fields written
// one by one, so that each fixture shows exactly the bytes a case is about.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace shiori::testkit {

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void PutU32(Bytes& b, size_t at, uint32_t v) {
  PutU16(b, at, v & 0xFFFF);
  PutU16(b, at + 2, v >> 16);
}
inline void Append(Bytes& b, std::initializer_list<int> bytes) {
  for (int v : bytes) b.push_back(static_cast<uint8_t>(v));
}
inline void AppendU16(Bytes& b, uint32_t v) {
  PutU16(b, b.size(), v);
}
inline void AppendU32(Bytes& b, uint32_t v) {
  PutU32(b, b.size(), v);
}

// The 54-byte header; bodyType 248 is stored as its low byte.
inline Bytes Header(int bodyType, int32_t width, int32_t height, uint32_t bodyOffset = 54) {
  Bytes b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  PutU32(b, 10, bodyOffset);
  PutU32(b, 14, 40);
  PutU32(b, 18, static_cast<uint32_t>(width));
  PutU32(b, 22, static_cast<uint32_t>(height));
  PutU16(b, 26, 1);
  PutU16(b, 28, static_cast<uint32_t>(bodyType) & 0xFF);
  return b;
}

// Header, then a palette whose entry i is (B, G, R) = (i, 255 - i, i / 2).
inline Bytes IndexedHeader(int bodyType, int32_t width, int32_t height) {
  Bytes b = Header(bodyType, width, height, 54 + 1024);
  for (int i = 0; i < 256; ++i) Append(b, {i, 255 - i, i / 2, 0});
  return b;
}

struct Sequence {
  int mode;
  std::vector<int> frames;
};

// An animation: header, frame table, sequence block, then each frame's data
// in order (type 2 data starts with its own x, y, w, h and group id).
inline Bytes Animation(int bodyType, int width, int height, int groups,
                       const std::vector<Bytes>& frames, const std::vector<Sequence>& sequences) {
  Bytes b = Header(bodyType, width, height, 0);
  b.resize(66);
  PutU16(b, 56, static_cast<uint32_t>(groups));
  PutU16(b, 58, static_cast<uint32_t>(frames.size()));
  Bytes block;
  for (const Sequence& s : sequences) {
    AppendU16(block, static_cast<uint32_t>(s.mode) << 8);
    AppendU16(block, static_cast<uint32_t>(s.frames.size()));
    for (int f : s.frames) AppendU16(block, static_cast<uint32_t>(f));
  }
  PutU32(b, 62, static_cast<uint32_t>(block.size()));
  size_t at = 66 + 4 * frames.size() + block.size();
  for (const Bytes& f : frames) {
    AppendU32(b, static_cast<uint32_t>(at));
    at += f.size();
  }
  b.insert(b.end(), block.begin(), block.end());
  for (const Bytes& f : frames) b.insert(b.end(), f.begin(), f.end());
  return b;
}

// Type-2 frame data: the rectangle, the group id, then the runs.
inline Bytes GroupedFrame(int x, int y, int w, int h, int group, const Bytes& runs) {
  Bytes b;
  AppendU32(b, static_cast<uint32_t>(x));
  AppendU32(b, static_cast<uint32_t>(y));
  AppendU32(b, static_cast<uint32_t>(w));
  AppendU32(b, static_cast<uint32_t>(h));
  b.push_back(static_cast<uint8_t>(group));
  b.insert(b.end(), runs.begin(), runs.end());
  return b;
}

// Component runs of `n` opaque pixels all of colour (b, g, r).
inline Bytes SolidRuns(int n, int blue, int green, int red) {
  Bytes runs;
  while (n > 0) {
    const int k = n < 85 ? n : 85;
    runs.push_back(255);
    runs.push_back(static_cast<uint8_t>(k * 3));
    for (int i = 0; i < k; ++i) Append(runs, {blue, green, red});
    n -= k;
  }
  return runs;
}

}  // namespace shiori::testkit

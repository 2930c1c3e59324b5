// The reference form of every row kernel: the per-byte arithmetic, pixel by pixel.
#include <cstring>

#include "gfx/simd/pixel_math.h"
#include "gfx/simd/row_kernels.h"

namespace shiori {
namespace {

// Whole pixels, alpha included; memcpy requires that the rows do not overlap.
void Copy(uint8_t* d, const uint8_t* s, int n) {
  std::memcpy(d, s, static_cast<size_t>(n) * 4);
}

void CopyColour(uint8_t* d, const uint8_t* s, int n) {
  for (int i = 0; i < n; ++i) pixel::CopyColour(d + i * 4, s + i * 4);
}

// The value is split low byte first, so the stored bytes are B, G, R, A on any host byte order.
void Fill(uint8_t* d, int n, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  for (int i = 0; i < n; ++i) std::memcpy(d + i * 4, bytes, 4);
}

void Alpha(uint8_t* d, const uint8_t* s, int n) {
  for (int i = 0; i < n; ++i) pixel::Alpha(d + i * 4, s + i * 4);
}

void AlphaKeep(uint8_t* d, const uint8_t* s, int n) {
  for (int i = 0; i < n; ++i) pixel::AlphaKeep(d + i * 4, s + i * 4);
}

void AlphaConst(uint8_t* d, const uint8_t* s, int n, int opacity) {
  for (int i = 0; i < n; ++i) pixel::AlphaConst(d + i * 4, s + i * 4, opacity);
}

void AlphaScaled(uint8_t* d, const uint8_t* s, int n, int opacity) {
  for (int i = 0; i < n; ++i) pixel::AlphaScaled(d + i * 4, s + i * 4, opacity);
}

void Add(uint8_t* d, const uint8_t* s, int n) {
  for (int i = 0; i < n; ++i) pixel::Add(d + i * 4, s + i * 4);
}

void Sub(uint8_t* d, const uint8_t* s, int n) {
  for (int i = 0; i < n; ++i) pixel::Sub(d + i * 4, s + i * 4);
}

// The tint's fourth byte is zero; pixel::Tint blends only the colour bytes, and the destination
// alpha stays.
void Tint(uint8_t* d, const uint8_t* s, int n, uint32_t colour) {
  const uint8_t c[4] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                        static_cast<uint8_t>(colour >> 16), 0};
  for (int i = 0; i < n; ++i) pixel::Tint(d + i * 4, s + i * 4, c);
}

void AlphaAdd(uint8_t* d, const uint8_t* b, const uint8_t* s, int n) {
  for (int i = 0; i < n; ++i) pixel::AlphaAdd(d + i * 4, b + i * 4, s + i * 4);
}

// The kind is passed on as it is; pixel::Filter treats any value outside its cases as grey.
void Filter(uint8_t* d, int n, int kind) {
  for (int i = 0; i < n; ++i) pixel::Filter(d + i * 4, kind);
}

// The offsets count bytes, not pixels; each read is a 4-byte memcpy, so an offset need not be
// aligned.
void Gather(uint8_t* out, const uint8_t* row, const int32_t* offsets, int n) {
  for (int i = 0; i < n; ++i) std::memcpy(out + i * 4, row + offsets[i], 4);
}

// Aggregate initialisation is by position, so this order must follow the field order of
// RowKernels.
constexpr RowKernels kScalar = {Copy,       CopyColour,  Fill,  Alpha, AlphaKeep,
                                AlphaConst, AlphaScaled, Add,   Sub,   Tint,
                                AlphaAdd,   Filter,      Gather};

}  // namespace

const RowKernels& ScalarRowKernels() {
  return kScalar;
}

}  // namespace shiori

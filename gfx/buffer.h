// CBuffer: a 32-bit top-down picture (bytes B, G, R, A; not premultiplied).
// Every picture of the engine lives in one: screens, images, text canvases.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win_hook.h"

namespace shiori {

// The bitmap-info header kept with every buffer (the layout of a 40-byte
// bitmap header; a negative height means top-down rows).
struct BitmapInfoHeader {
  uint32_t biSize = 0;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 0;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

// Both kinds become aligned heap pixels here; the distinction stays because
// callers choose it and screens that other code draws into use the first.
enum class BufferStorage { kDibSection = 0, kHeap = 1 };

// Results of Create.
inline constexpr int kBufferOk = 0;
inline constexpr int kBufferNoMemory = 1;
inline constexpr int kBufferNoContext = 3;
inline constexpr int kBufferNoSection = 4;

class CBuffer : public platform::IWinHook {
 public:
  CBuffer() = default;
  // Does not release the pixels: owners call Release (views own nothing).
  ~CBuffer() override = default;
  CBuffer(const CBuffer&) = delete;
  CBuffer& operator=(const CBuffer&) = delete;

  intptr_t OnMessage(platform::IWindow*, uint32_t, uintptr_t, intptr_t) override { return 0; }

  int Width() const { return header.biWidth; }
  int Height() const { return header.biHeight < 0 ? -header.biHeight : header.biHeight; }
  uint8_t* Row(int y) { return pixels + static_cast<ptrdiff_t>(y) * pitch; }
  const uint8_t* Row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * pitch; }
  bool IsView() const { return pixels && !heapBlock; }

  // Public fields, as the drawing code reads them directly.
  uint8_t* pixels = nullptr;
  void* heapBlock = nullptr;
  // Non-zero when the block is a mapping of its own (large buffers).
  size_t mappedBytes = 0;
  int32_t bitDepth = 0;
  int32_t reserved0 = 0;
  int32_t reserved1 = 0;
  BitmapInfoHeader header{};
  int32_t pitch = 0;
  uint16_t bytesPerPixel = 0;
  // Points to the process-wide vector switch; null forces the per-byte forms.
  const int32_t* mmxSwitch = nullptr;
  int32_t reserved2 = 0;
  int32_t reserved3 = 0;
};

// Fills the header for width x height at `bitDepth` bits without allocating.
void FillHeader(CBuffer& buffer, int width, int bitDepth, int height);
// Allocates zeroed, 32-byte aligned pixels. Returns kBufferOk or a failure code
// (a size that overflows 32 bits is kBufferNoMemory).
int Create(CBuffer& buffer, BufferStorage storage, int width, int height, const int32_t* mmxSwitch);
// Frees what Create allocated and clears the header. Safe twice and on a
// buffer never created; a view is only forgotten, never freed.
void Release(CBuffer& buffer);
// A header over pixels owned elsewhere. Returns the pitch.
int MakeView(CBuffer& view, int width, int bitDepth, int height, uint8_t* pixels);

// The process-wide switch for the vector pixel routines: 1 when the processor
// has them, set once at start.
extern int32_t MmxSwitch;

}  // namespace shiori

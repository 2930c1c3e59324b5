#include "gfx/buffer.h"

#include <cstdlib>
#include <cstring>

namespace shiori {

int32_t MmxSwitch = 0;

void FillHeader(CBuffer& buffer, int width, int bitDepth, int height) {
  buffer.bitDepth = bitDepth;
  buffer.header = BitmapInfoHeader{};
  buffer.header.biSize = sizeof(BitmapInfoHeader);
  buffer.header.biWidth = width;
  buffer.header.biHeight = -height;
  buffer.header.biPlanes = 1;
  buffer.header.biBitCount = static_cast<uint16_t>(bitDepth);
  buffer.pitch = ((width * bitDepth / 8) + 3) & ~3;
  buffer.header.biSizeImage = static_cast<uint32_t>(buffer.pitch) * static_cast<uint32_t>(height);
  buffer.bytesPerPixel = static_cast<uint16_t>(bitDepth / 8);
}

int Create(CBuffer& buffer, BufferStorage, int width, int height, const int32_t* mmxSwitch) {
  const uint64_t bytes = static_cast<uint64_t>(width > 0 ? width : 0) * 4u *
                         static_cast<uint64_t>(height > 0 ? height : 0);
  if (width <= 0 || height <= 0 || bytes > 0xFFFFFFF0u) return kBufferNoMemory;
  FillHeader(buffer, width, 32, height);
  // Aligned for the widest vector loads; 32 extra bytes keep tail loads inside.
  void* block = std::aligned_alloc(32, ((bytes + 32) + 31) & ~uint64_t{31});
  if (!block) return kBufferNoMemory;
  std::memset(block, 0, bytes + 32);
  buffer.heapBlock = block;
  buffer.pixels = static_cast<uint8_t*>(block);
  buffer.reserved0 = 0;
  buffer.reserved1 = 0;
  buffer.mmxSwitch = mmxSwitch;
  return kBufferOk;
}

void Release(CBuffer& buffer) {
  std::free(buffer.heapBlock);
  buffer.heapBlock = nullptr;
  buffer.pixels = nullptr;
  buffer.header = BitmapInfoHeader{};
}

int MakeView(CBuffer& view, int width, int bitDepth, int height, uint8_t* pixels) {
  FillHeader(view, width, bitDepth, height);
  view.heapBlock = nullptr;
  view.pixels = pixels;
  return view.pitch;
}

}  // namespace shiori

#include "gfx/buffer.h"

#include <cstdlib>
#include <cstring>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#define SHIORI_MAPPED_BUFFERS 1
#endif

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
  const uint64_t blockBytes = ((bytes + 32) + 31) & ~uint64_t{31};
  void* block = nullptr;
  buffer.mappedBytes = 0;
#ifdef SHIORI_MAPPED_BUFFERS
  // A screen-sized buffer is a mapping of its own, zeroed by the system and
  // given back to it whole on Release: the heap would keep the pages of the
  // buffers a system screen makes and frees at every launch.
  constexpr uint64_t kMappedFrom = 1u << 20;
  if (blockBytes >= kMappedFrom) {
    void* mapped =
        mmap(nullptr, blockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return kBufferNoMemory;
    block = mapped;
    buffer.mappedBytes = blockBytes;
  }
#endif
  if (!block) {
    block = std::aligned_alloc(32, blockBytes);
    if (!block) return kBufferNoMemory;
  }
  // Zeroed and committed now, as a screen surface is: the memory a buffer
  // takes is taken when it is made, not at its first use.
  std::memset(block, 0, bytes + 32);
  buffer.heapBlock = block;
  buffer.pixels = static_cast<uint8_t*>(block);
  buffer.reserved0 = 0;
  buffer.reserved1 = 0;
  buffer.mmxSwitch = mmxSwitch;
  return kBufferOk;
}

void Release(CBuffer& buffer) {
#ifdef SHIORI_MAPPED_BUFFERS
  if (buffer.mappedBytes) {
    munmap(buffer.heapBlock, buffer.mappedBytes);
  } else {
    std::free(buffer.heapBlock);
  }
#else
  std::free(buffer.heapBlock);
#endif
  buffer.mappedBytes = 0;
  buffer.heapBlock = nullptr;
  buffer.pixels = nullptr;
  buffer.header = BitmapInfoHeader{};
}

int MakeView(CBuffer& view, int width, int bitDepth, int height, uint8_t* pixels) {
  FillHeader(view, width, bitDepth, height);
  view.heapBlock = nullptr;
  view.mappedBytes = 0;
  view.pixels = pixels;
  return view.pitch;
}

}  // namespace shiori

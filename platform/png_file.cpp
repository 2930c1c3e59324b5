/*
 * Wraps libpng to save and load 32-bit B,G,R,A pictures. Each function runs libpng under setjmp,
 * then destroys libpng's structures and closes the file on every path. WritePng writes a ".part"
 * file and renames it over the target only after a clean close. ReadPng fills a local image and
 * moves it into `out` only on success.
 */
#include "platform/png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace shiori::platform {

bool WritePng(const std::string& path, const uint8_t* pixels, int width, int height, int pitch,
              bool keepAlpha) {
  if (width <= 0 || height <= 0 || !pixels) return false;
  const std::string temp = path + ".part";
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // volatile: libpng reports errors by longjmp back into this frame.
  volatile bool ok = false;
  // One packed output row, 3 or 4 bytes a pixel, reused for every row.
  std::vector<png_byte> row(static_cast<size_t>(width) * (keepAlpha ? 4 : 3));
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 keepAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = keepAlpha ? 4 : 3;
    for (int y = 0; y < height; ++y) {
      // Source rows are pitch bytes apart and are always 4 bytes a pixel, whatever keepAlpha is.
      const uint8_t* src = pixels + static_cast<ptrdiff_t>(y) * pitch;
      for (int x = 0; x < width; ++x) {
        png_byte* d = &row[static_cast<size_t>(x) * channels];
        // Reorders B,G,R to R,G,B: a source pixel 10,20,30,255 becomes 30,20,10, with 255 appended
        // when alpha is kept.
        d[0] = src[x * 4 + 2];
        d[1] = src[x * 4 + 1];
        d[2] = src[x * 4 + 0];
        if (keepAlpha) d[3] = src[x * 4 + 3];
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // A failed fclose also fails the write, and the temporary file is then removed.
  const bool written = (std::fclose(file) == 0) && ok;
  if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, PngImage& out, uint64_t maxPixels) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = false;
  PngImage image;
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // The product is taken in 64 bits before anything is allocated. With the default limit of 64
    // << 20 pixels, 8192 x 8192 is the largest square accepted.
    if (width > 0 && height > 0 && static_cast<uint64_t>(width) * height <= maxPixels) {
      // Normalise every colour type and depth to 8-bit B,G,R,A.
      png_set_expand(png);
      png_set_strip_16(png);
      png_set_gray_to_rgb(png);
      png_set_bgr(png);
      // This adds an opaque 0xFF alpha after B,G,R when the picture has none.
      png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
      png_set_interlace_handling(png);
      png_read_update_info(png, info);
      image.width = static_cast<int>(width);
      image.height = static_cast<int>(height);
      image.pixels.resize(static_cast<size_t>(width) * height * 4);
      std::vector<png_bytep> rows(height);
      for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = &image.pixels[static_cast<size_t>(y) * width * 4];
      png_read_image(png, rows.data());
      png_read_end(png, nullptr);
      ok = true;
    }
  }
  png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
  std::fclose(file);
  // On failure `out` keeps its old contents.
  if (ok) out = std::move(image);
  return ok;
}

}  // namespace shiori::platform

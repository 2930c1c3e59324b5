/*
 * Turns BGRA pixels into the engine's picture files: a 54-byte BMP-style header whose bit-count
 * field holds the body type, then that type's body. EncodeStill picks the body: raw bottom-up
 * rows, a palette with index rows or alpha runs (ToIndexed builds the palette, through MedianCut
 * past 256 colours), or component runs. EncodeAnimation checks a plan, places frames in groups,
 * writes a sequence block and one body per frame, and indexes them with an offset table. Both
 * return empty bytes on failure.
 */
#include "tools/image_encode.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace shiori::tool {
namespace {

// Little-endian: 0x1234 at `at` becomes 0x34 then 0x12; bits above the low 16 are dropped.
void PutU16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  PutU16(b, at, v & 0xFFFF);
  PutU16(b, at + 2, v >> 16);
}
void AppendU16(std::vector<uint8_t>& b, uint32_t v) {
  b.resize(b.size() + 2);
  PutU16(b, b.size() - 2, v);
}
void AppendU32(std::vector<uint8_t>& b, uint32_t v) {
  b.resize(b.size() + 4);
  PutU32(b, b.size() - 4, v);
}

// The 54-byte header of a BMP file: file header, then the 40-byte info
// header with the body type in its bit-count field.
std::vector<uint8_t> Header(int bodyType, int width, int height, bool indexed) {
  std::vector<uint8_t> b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  // The body starts straight after the header, or after the 1024-byte palette (256 entries of 4
  // bytes) for indexed types.
  PutU32(b, 10, indexed ? 54 + 1024 : 54);
  PutU32(b, 14, 40);
  PutU32(b, 18, static_cast<uint32_t>(width));
  PutU32(b, 22, static_cast<uint32_t>(height));
  PutU16(b, 26, 1);
  // Only the type's low byte is kept, which still holds 248; the size fields stay zero until
  // FinishStill.
  PutU16(b, 28, static_cast<uint32_t>(bodyType) & 0xFF);
  if (indexed) PutU32(b, 46, 256);  // colours used
  return b;
}

// Fills in the sizes once the body is written.
void FinishStill(std::vector<uint8_t>& b) {
  PutU32(b, 2, static_cast<uint32_t>(b.size()));
  // Body size is the file size less the body offset read back from bytes 10 and 11.
  PutU32(b, 34, static_cast<uint32_t>(b.size() - (b[10] | (b[11] << 8))));
}

uint32_t Rgb(const uint8_t* p) {
  // Byte 0 goes lowest; with BGRA input that puts blue in the low byte, the order the palette
  // entries are written back in.
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

// A 4-byte-per-entry palette, one index per pixel in top-down order, the number of distinct
// colours seen and whether they had to be reduced.
struct IndexedPicture {
  std::array<uint8_t, 1024> palette{};
  std::vector<uint8_t> index;
  size_t colours = 0;
  bool quantised = false;
};

// Median cut: boxes of colours split at the weighted median of their widest
// channel until there are 256; each entry is its box's weighted mean.
std::vector<uint32_t> MedianCut(std::vector<std::pair<uint32_t, uint32_t>> colours) {
  struct Box {
    size_t begin, end;
  };
  auto channel = [](uint32_t c, int k) { return static_cast<int>((c >> (8 * k)) & 255); };
  auto widest = [&](const Box& box, int& which) {
    int best = -1;
    for (int k = 0; k < 3; ++k) {
      int lo = 255, hi = 0;
      for (size_t i = box.begin; i < box.end; ++i) {
        lo = std::min(lo, channel(colours[i].first, k));
        hi = std::max(hi, channel(colours[i].first, k));
      }
      if (hi - lo > best) best = hi - lo, which = k;
    }
    return best;
  };
  std::vector<Box> boxes = {{0, colours.size()}};
  // Each round splits the box with the widest channel range among boxes of two or more colours; a
  // box of equal colours has range 0 and is never picked, so the loop ends early once nothing can
  // be split.
  while (boxes.size() < 256) {
    int bestRange = 0, bestChannel = 0;
    size_t pick = boxes.size();
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].end - boxes[i].begin < 2) continue;
      int which = 0;
      const int range = widest(boxes[i], which);
      if (range > bestRange) bestRange = range, bestChannel = which, pick = i;
    }
    if (pick == boxes.size()) break;
    Box box = boxes[pick];
    std::sort(colours.begin() + static_cast<ptrdiff_t>(box.begin),
              colours.begin() + static_cast<ptrdiff_t>(box.end), [&](auto& a, auto& b) {
                return channel(a.first, bestChannel) < channel(b.first, bestChannel);
              });
    uint64_t total = 0, running = 0;
    for (size_t i = box.begin; i < box.end; ++i) total += colours[i].second;
    // The split falls where the running weight first reaches half the total, never at either end,
    // so both halves keep a colour: weights 1, 1, 6 split into {1, 1} and {6}.
    size_t split = box.begin + 1;
    for (size_t i = box.begin; i < box.end - 1; ++i) {
      running += colours[i].second;
      split = i + 1;
      if (running * 2 >= total) break;
    }
    boxes[pick] = {box.begin, split};
    boxes.push_back({split, box.end});
  }
  std::vector<uint32_t> palette;
  for (const Box& box : boxes) {
    uint64_t sum[3] = {}, weight = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
      for (int k = 0; k < 3; ++k)
        sum[k] += uint64_t{colours[i].second} * channel(colours[i].first, k);
      weight += colours[i].second;
    }
    uint32_t c = 0;
    for (int k = 0; k < 3; ++k)
      c |= static_cast<uint32_t>((sum[k] + weight / 2) / weight) << (8 * k);
    palette.push_back(c);
  }
  return palette;
}

IndexedPicture ToIndexed(const Pixels& picture, bool skipTransparent) {
  const size_t count = static_cast<size_t>(picture.width) * picture.height;
  std::unordered_map<uint32_t, uint32_t> histogram;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = picture.bgra.data() + i * 4;
    // For type 248 fully transparent pixels stay out of the histogram and take no palette slot.
    if (skipTransparent && p[3] == 0) continue;
    ++histogram[Rgb(p)];
  }
  IndexedPicture out;
  out.colours = histogram.size();
  std::vector<uint32_t> palette;
  std::unordered_map<uint32_t, uint8_t> slot;
  if (histogram.size() <= 256) {
    std::vector<uint32_t> sorted;  // a stable order: the same file every time
    for (const auto& [colour, n] : histogram) sorted.push_back(colour);
    std::sort(sorted.begin(), sorted.end());
    for (uint32_t c : sorted) {
      slot[c] = static_cast<uint8_t>(palette.size());
      palette.push_back(c);
    }
  } else {
    out.quantised = true;
    palette = MedianCut({histogram.begin(), histogram.end()});
    // Each distinct colour maps once to the nearest entry by squared distance over three channels;
    // on a tie the lower entry wins, as only a strictly smaller distance replaces it.
    for (const auto& [colour, n] : histogram) {
      int best = 0;
      int64_t bestDistance = INT64_MAX;
      for (size_t e = 0; e < palette.size(); ++e) {
        int64_t d = 0;
        for (int k = 0; k < 3; ++k) {
          const int64_t diff = int64_t{(colour >> (8 * k)) & 255} - ((palette[e] >> (8 * k)) & 255);
          d += diff * diff;
        }
        if (d < bestDistance) bestDistance = d, best = static_cast<int>(e);
      }
      slot[colour] = static_cast<uint8_t>(best);
    }
  }
  // Entries past the palette's size stay zero: with 3 colours, entries 3 to 255 are black.
  for (size_t e = 0; e < palette.size(); ++e) {
    out.palette[e * 4] = palette[e] & 255;
    out.palette[e * 4 + 1] = (palette[e] >> 8) & 255;
    out.palette[e * 4 + 2] = (palette[e] >> 16) & 255;
  }
  out.index.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = picture.bgra.data() + i * 4;
    // Transparent pixels of type 248 take index 0; their alpha run carries no index anyway.
    out.index[i] = (skipTransparent && p[3] == 0) ? 0 : slot[Rgb(p)];
  }
  return out;
}

// Codes alpha and count pairs: alpha 0 or 255 opens a run of up to 255 pixels, a 255 run followed
// by its indices and a 0 run by nothing; any other alpha codes one pixel as alpha then index.
// Alphas 255, 255, 0, 128 give 255 2 i0 i1, 0 1, 128 i3.
std::vector<uint8_t> EncodePixelRuns(const uint8_t* index, const uint8_t* alpha, size_t count) {
  std::vector<uint8_t> out;
  size_t i = 0;
  while (i < count) {
    const uint8_t a = alpha[i];
    size_t n = 1;
    if (a == 0 || a == 255) {
      while (i + n < count && n < 255 && alpha[i + n] == a) ++n;
      out.push_back(a);
      out.push_back(static_cast<uint8_t>(n));
      if (a == 255) out.insert(out.end(), index + i, index + i + n);
    } else {
      out.push_back(a);
      out.push_back(index[i]);
    }
    i += n;
  }
  return out;
}

// BMP rows: bottom row first, each padded to a multiple of 4 bytes.
void AppendBitmapRows(std::vector<uint8_t>& b, const Pixels& picture, const uint8_t* index) {
  const int w = picture.width;
  const int bytes = index ? w : w * 3;
  // Rows round up to 4 bytes: 5 pixels of 24-bit colour are 15 bytes, padded with one zero to 16.
  const int pitch = (bytes + 3) & ~3;
  for (int y = picture.height - 1; y >= 0; --y) {
    const size_t row = static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      if (index) {
        b.push_back(index[row + x]);
      } else {
        const uint8_t* p = picture.bgra.data() + (row + x) * 4;
        b.insert(b.end(), p, p + 3);
      }
    }
    b.resize(b.size() + static_cast<size_t>(pitch - bytes), 0);
  }
}

}  // namespace

// Writes pixels as colour components in two-byte codes: (0, n) for n zero components, (255, n) for
// n literal bytes that follow, any other first byte being a pixel's alpha with its red after it. A
// transparent pixel counts as three zero components, so 100 of them give (0, 255), (0, 45).
std::vector<uint8_t> EncodeComponentRuns(const uint8_t* bgra, size_t count) {
  std::vector<uint8_t> out;
  out.reserve(count * 3 + count / 64 + 16);
  std::vector<uint8_t> literal;
  size_t zeros = 0;
  // Zeros and literals are flushed in the order gathered: an opaque pixel flushes zeros first, a
  // transparent one flushes literals first, so the stream keeps pixel order.
  auto flushZeros = [&] {
    for (; zeros; zeros -= std::min<size_t>(zeros, 255)) {
      out.push_back(0);
      out.push_back(static_cast<uint8_t>(std::min<size_t>(zeros, 255)));
    }
  };
  auto flushLiteral = [&] {
    for (size_t at = 0; at < literal.size(); at += 255) {
      const size_t n = std::min<size_t>(literal.size() - at, 255);
      out.push_back(255);
      out.push_back(static_cast<uint8_t>(n));
      out.insert(out.end(), literal.begin() + static_cast<ptrdiff_t>(at),
                 literal.begin() + static_cast<ptrdiff_t>(at + n));
    }
    literal.clear();
  };
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = bgra + i * 4;
    const uint8_t a = p[3];
    if (a == 0) {
      flushLiteral();
      zeros += 3;
      continue;
    }
    flushZeros();
    literal.push_back(p[0]);
    literal.push_back(p[1]);
    // Blue and green always join the literal; only an opaque pixel adds its red there too.
    if (a == 255) {
      literal.push_back(p[2]);
    } else {
      // The red component carries the alpha: a code of its own.
      flushLiteral();
      out.push_back(a);
      out.push_back(p[2]);
    }
  }
  flushLiteral();
  flushZeros();
  return out;
}

EncodedImage EncodeStill(const Pixels& picture, int bodyType) {
  EncodedImage result;
  const size_t count = static_cast<size_t>(picture.width) * picture.height;
  // An empty picture, or a buffer shorter than width x height x 4, gives empty bytes, as does an
  // unknown type below.
  if (count == 0 || picture.bgra.size() < count * 4) return result;
  std::vector<uint8_t>& b = result.bytes;
  switch (bodyType) {
    case 32: {
      b = Header(32, picture.width, picture.height, false);
      std::vector<uint8_t> runs = EncodeComponentRuns(picture.bgra.data(), count);
      b.insert(b.end(), runs.begin(), runs.end());
      break;
    }
    case 24:
      b = Header(24, picture.width, picture.height, false);
      AppendBitmapRows(b, picture, nullptr);
      break;
    case 8:
    case 248: {
      IndexedPicture indexed = ToIndexed(picture, bodyType == 248);
      result.colours = indexed.colours;
      result.quantised = indexed.quantised;
      b = Header(bodyType, picture.width, picture.height, true);
      // The 1024-byte palette sits right after the header, where Header's body offset expects it.
      b.insert(b.end(), indexed.palette.begin(), indexed.palette.end());
      if (bodyType == 8) {
        AppendBitmapRows(b, picture, indexed.index.data());
      } else {
        // Alpha is gathered into its own plane so EncodePixelRuns reads it beside the indices.
        std::vector<uint8_t> alpha(count);
        for (size_t i = 0; i < count; ++i) alpha[i] = picture.bgra[i * 4 + 3];
        std::vector<uint8_t> runs = EncodePixelRuns(indexed.index.data(), alpha.data(), count);
        b.insert(b.end(), runs.begin(), runs.end());
      }
      break;
    }
    default:
      return result;
  }
  FinishStill(b);
  return result;
}

std::vector<uint8_t> EncodeAnimation(const AnimationPlan& plan, std::string& error) {
  auto fail = [&error](std::string why) {
    error = std::move(why);
    return std::vector<uint8_t>{};
  };
  const int type = plan.bodyType;
  const size_t n = plan.frames.size();
  if (type != 1 && type != 2 && type != 3) return fail("the type must be 1, 2 or 3");
  // The frame count is stored in 16 bits, hence at most 65535.
  if (n == 0 || n > 65535) return fail("an animation needs 1 to 65535 frames");
  const int w = plan.frames[0].width, h = plan.frames[0].height;

  // Each frame's rectangle in frame 0's picture, and its group.
  struct Placed {
    int x, y, w, h, group;
  };
  // Every frame starts as the whole picture in group 0; each type 2 group then takes over the
  // frames from its first one on, later groups overriding earlier ones.
  std::vector<Placed> placed(n, Placed{0, 0, w, h, 0});
  int groupCount = 1;
  if (type == 2) {
    int previous = 0;
    for (const GroupPlan& g : plan.groups) {
      // With 6 frames and groups at 2 and 4, frames 0-1 stay whole in group 0, 2-3 go to group 1
      // and 4-5 to group 2, making groupCount 3.
      if (g.firstFrame <= previous || g.firstFrame >= static_cast<int>(n))
        return fail("groups must start at increasing frames after frame 0");
      if (g.w <= 0 || g.h <= 0) return fail("a group rectangle needs a width and height");
      previous = g.firstFrame;
      for (size_t f = static_cast<size_t>(g.firstFrame); f < n; ++f)
        placed[f] = {g.x, g.y, g.w, g.h, groupCount};
      ++groupCount;
    }
  }
  for (size_t f = 0; f < n; ++f) {
    const Pixels& p = plan.frames[f];
    // A frame may come at its rectangle's size or at the whole picture's size; in the second case
    // its rectangle is cut out below.
    const bool own = p.width == placed[f].w && p.height == placed[f].h;
    const bool whole = p.width == w && p.height == h;
    if (!own && !whole) return fail("frame " + std::to_string(f) + " is of another size");
  }

  std::vector<SequencePlan> sequences = plan.sequences;
  // Without given sequences, one per group lists that group's frames; types other than 2 have one
  // group and get one sequence of all frames.
  if (sequences.empty()) {
    for (int g = 0; g < groupCount; ++g) {
      SequencePlan s;
      for (size_t f = 0; f < n; ++f)
        if (type != 2 || placed[f].group == g) s.frames.push_back(static_cast<int>(f));
      sequences.push_back(s);
    }
  }
  if (type == 2 && static_cast<int>(sequences.size()) < groupCount)
    return fail("type 2 needs a sequence for every group");
  std::vector<uint8_t> block;
  for (const SequencePlan& s : sequences) {
    if (s.frames.size() > 65535) return fail("a sequence has too many frames");
    // A sequence is stored as its mode in the high byte of a 16-bit value, its frame count, then
    // each frame number: mode 2 with frames 0, 1 gives 00 02 02 00 00 00 01 00.
    AppendU16(block, static_cast<uint32_t>(s.mode & 255) << 8);
    AppendU16(block, static_cast<uint32_t>(s.frames.size()));
    for (int f : s.frames) {
      if (f < 0 || f >= static_cast<int>(n)) return fail("a sequence names a missing frame");
      AppendU16(block, static_cast<uint32_t>(f));
    }
  }
  // Type 2 stores its group count in the header, the other types their number of sequences.
  const int storedGroups = type == 2 ? groupCount : static_cast<int>(sequences.size());

  std::vector<std::vector<uint8_t>> data(n);
  for (size_t f = 0; f < n; ++f) {
    const Pixels& p = plan.frames[f];
    const Placed& r = placed[f];
    std::vector<uint8_t> pixels;
    if (p.width == r.w && p.height == r.h) {
      pixels = p.bgra;
    } else {  // cut the group's rectangle out of a whole-picture frame
      pixels.assign(static_cast<size_t>(r.w) * r.h * 4, 0);
      for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
          const int sx = r.x + x, sy = r.y + y;
          // Parts of the rectangle outside frame 0's area stay zero, that is transparent black.
          if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
          std::memcpy(&pixels[(static_cast<size_t>(y) * r.w + x) * 4],
                      &p.bgra[(static_cast<size_t>(sy) * w + sx) * 4], 4);
        }
    }
    const size_t count = static_cast<size_t>(r.w) * r.h;
    std::vector<uint8_t>& d = data[f];
    // Type 2 frame data starts with the rectangle as four 32-bit values and the group number in
    // one byte.
    if (type == 2) {
      AppendU32(d, static_cast<uint32_t>(r.x));
      AppendU32(d, static_cast<uint32_t>(r.y));
      AppendU32(d, static_cast<uint32_t>(r.w));
      AppendU32(d, static_cast<uint32_t>(r.h));
      d.push_back(static_cast<uint8_t>(r.group));
    }
    // Type 1 keeps frame 0 as raw three-byte pixels without alpha; every other frame uses
    // component runs.
    if (type == 1 && f == 0) {
      for (size_t i = 0; i < count; ++i) d.insert(d.end(), &pixels[i * 4], &pixels[i * 4] + 3);
    } else {
      std::vector<uint8_t> runs = EncodeComponentRuns(pixels.data(), count);
      d.insert(d.end(), runs.begin(), runs.end());
    }
  }

  std::vector<uint8_t> b = Header(type, w, h, false);
  // The header grows to 66 bytes; bytes 54, 55, 60 and 61 stay zero.
  b.resize(66, 0);
  PutU16(b, 56, static_cast<uint32_t>(storedGroups));
  PutU16(b, 58, static_cast<uint32_t>(n));
  PutU32(b, 62, static_cast<uint32_t>(block.size()));
  // One 32-bit offset per frame follows byte 66, then the sequence block, then the frame data: 2
  // frames and a 12-byte block put frame 0's data at 66 + 8 + 12 = 86.
  uint64_t at = 66 + 4 * n + block.size();
  PutU32(b, 10, static_cast<uint32_t>(at));  // the first frame's data
  for (const std::vector<uint8_t>& d : data) {
    // Each offset is checked before it is stored, so a frame starting past 32 bits fails instead
    // of being cut off.
    if (at > 0xFFFFFFFFu) return fail("the animation is larger than 4 GiB");
    AppendU32(b, static_cast<uint32_t>(at));
    at += d.size();
  }
  b.insert(b.end(), block.begin(), block.end());
  for (const std::vector<uint8_t>& d : data) b.insert(b.end(), d.begin(), d.end());
  PutU32(b, 2, static_cast<uint32_t>(b.size()));
  return b;
}

}  // namespace shiori::tool

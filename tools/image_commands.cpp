// image info | to-png | from-png | anim | compare. Pictures are read as the engine
// reads them (gfx/image_set.h), so what to-png writes is what the system
// screens would show; a .cmp file (or any file that only makes sense
// unpacked) is unpacked first.
#include "tools/image_commands.h"

#include <cstring>
#include <optional>

#include "gfx/animation_sequences.h"
#include "gfx/decode_bitmap_body.h"
#include "gfx/image_format.h"
#include "gfx/image_set.h"
#include "platform/png_file.h"
#include "res/huffman.h"
#include "tools/image_compare.h"
#include "tools/image_encode.h"
#include "tools/tool.h"
#include "tools/tool_io.h"

namespace shiori::tool {
namespace {

// The one usage text shown for any malformed image command line; each subcommand's parser falls
// back to it.
constexpr char kImageUsage[] =
    "usage: shiori-tool image info FILE\n"
    "       shiori-tool image to-png FILE OUT.png [--frame K | --sheet]\n"
    "       shiori-tool image from-png IN.png OUT --type 32|248|24|8 [--cmp]\n"
    "       shiori-tool image anim OUT --type 1|2|3 --frames A.png B.png ... "
    "[--seq MODE:F,F,...]... [--group FIRST:X,Y,W,H]... [--cmp]\n"
    "       shiori-tool image compare A.png B.png [--tolerance N] [--diff OUT.png]";

// Only s is folded to lower case and tail is used as given, so ".cmp" matches "BG.CMP" while a
// tail of ".CMP" would match nothing.
bool EndsWithIgnoringCase(const std::string& s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char c = s[s.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != tail[i]) return false;
  }
  return true;
}

// The picture file as the engine would decode it: unpacked when it is a
// .cmp, or when it is no picture as it stands but unpacks into one.
std::optional<std::vector<uint8_t>> ReadPicture(const std::string& path, std::ostream& err) {
  std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path);
  if (!bytes) {
    Fail(err, kExitBadData, "cannot read " + path);
    return std::nullopt;
  }
  // A .cmp is always tried unpacked first; any other file only when its raw bytes do not parse as
  // a picture header.
  if (EndsWithIgnoringCase(path, ".cmp") || !ParseImageHeader(*bytes)) {
    std::vector<uint8_t> unpacked;
    // The unpacked bytes are used only if they decode cleanly and parse as a picture; otherwise
    // the raw bytes get their own chance below, so a .cmp that is already unpacked still reads.
    if (HuffmanDecode(*bytes, unpacked).status == HuffmanStatus::kOk && ParseImageHeader(unpacked))
      return unpacked;
  }
  if (!ParseImageHeader(*bytes)) {
    Fail(err, kExitBadData, path + ": not a picture the engine can read");
    return std::nullopt;
  }
  return bytes;
}

// Names each body type for info; any other value prints "unknown".
const char* Describe(int type) {
  switch (type) {
    case kBodyStacked:
      return "animation, stacked frames (frame 0 raw)";
    case kBodyGrouped:
      return "animation, frames in groups";
    case kBodyStackedRl:
      return "animation, stacked frames";
    case kBodyIndexed:
      return "indexed BMP body";
    case kBodyRgb:
      return "24-bit BMP body";
    case kBodyRunLength:
      return "component run-length with alpha";
    case kBodyIndexedAlpha:
      return "indexed run-length with alpha";
  }
  return "unknown";
}

int Info(const std::string& path, std::ostream& out, std::ostream& err) {
  std::optional<std::vector<uint8_t>> file = ReadPicture(path, err);
  if (!file) return kExitBadData;
  // ReadPicture returns only bytes whose header parses, so this optional always holds a value
  // here.
  const ImageHeader h = *ParseImageHeader(*file);
  // The indexed body with alpha is reported as 248, the number from-png's --type takes for it;
  // other types print their own value.
  out << "type " << (h.bodyType == kBodyIndexedAlpha ? 248 : h.bodyType) << " ("
      << Describe(h.bodyType) << ")\n";
  out << "size " << h.width << " x " << h.height;
  // Row order is only told for the plain BMP bodies; run-length and animation bodies print just
  // their size.
  if (h.bodyType == kBodyIndexed || h.bodyType == kBodyRgb)
    out << (h.bottomUp ? " (rows bottom-up)" : " (rows top-down)");
  out << "\n";
  // A frame count of 0 marks a still picture, reported as one frame with no sequences or groups
  // listed.
  const bool animation = h.frameCount > 0;
  out << "frames " << (animation ? h.frameCount : 1) << "\n";
  out << "groups " << h.groupCount << "\n";
  if (!animation) return kExitOk;
  int count = 0;
  // Sequences are fetched by number from 0 until FindSequence returns nothing for the next one.
  while (std::optional<SequenceView> s = FindSequence(h.sequences, count)) {
    out << "sequence " << count << ": " << (s->mode == kPlayOnce ? "once" : "loop") << " ";
    for (int i = 0; i < s->Count(); ++i) out << (i ? "," : "") << s->Frame(i);
    out << "\n";
    ++count;
  }
  if (h.bodyType == kBodyGrouped) {
    // Group rectangles are known only after decoding the whole set, so the grouped body is decoded
    // here just to list them.
    ImageSet set;
    DecodeImageSet(set, *file);
    for (size_t g = 0; g < set.groupRects.size(); ++g) {
      const PixelRect& r = set.groupRects[g];
      out << "group " << g << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h << "\n";
    }
  }
  return kExitOk;
}

int ToPng(const std::vector<std::string>& args, std::ostream& err) {
  if (args.size() < 2) return Fail(err, kExitUsage, kImageUsage);
  int frame = 0;
  bool sheet = false;
  // Options start after FILE and OUT; an unknown word, or --frame with no value after it, ends in
  // the usage text.
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--sheet") {
      sheet = true;
    } else if (args[i] == "--frame" && i + 1 < args.size()) {
      try {
        frame = std::stoi(args[++i]);
      } catch (...) {
        return Fail(err, kExitUsage, "--frame needs a number");
      }
    } else {
      return Fail(err, kExitUsage, kImageUsage);
    }
  }
  std::optional<std::vector<uint8_t>> file = ReadPicture(args[0], err);
  if (!file) return kExitBadData;
  const ImageHeader h = *ParseImageHeader(*file);
  const std::string& outPath = args[1];

  // A .msk with an indexed body bypasses DecodeImageSet: each index value is written as a grey
  // level (B, G and R set to it, alpha 255), so level 128 becomes an opaque mid-grey pixel.
  if (EndsWithIgnoringCase(args[0], ".msk") && h.bodyType == kBodyIndexed) {
    // A mask's levels as grey, at the file's own size.
    std::vector<uint8_t> plane(static_cast<size_t>(h.width) * h.height);
    DecodeIndexRows(*file, h, plane.data());
    std::vector<uint8_t> grey(plane.size() * 4);
    for (size_t i = 0; i < plane.size(); ++i) {
      std::memset(&grey[i * 4], plane[i], 3);
      grey[i * 4 + 3] = 255;
    }
    if (!platform::WritePng(outPath, grey.data(), h.width, h.height, h.width * 4, true))
      return Fail(err, kExitBadData, "cannot write " + outPath);
    return kExitOk;
  }

  ImageSet set;
  DecodeImageSet(set, *file);
  const int frames = set.frameCount;
  // Frames count from 0 in the decoded set; a still picture has one frame, so only --frame 0 is
  // accepted for it.
  if (frame < 0 || frame >= frames)
    return Fail(err, kExitUsage, "there is no frame " + std::to_string(frame));
  bool written = false;
  if (set.bodyType == kBodyGrouped) {
    if (sheet) {  // every frame under the one before, left-aligned
      // The sheet is as wide as the widest frame and as tall as all frames together: frames of
      // 40x10 and 30x20 give a 40x30 sheet, the right edge of narrower rows left zero.
      int width = 0, height = 0;
      for (int f = 0; f < frames; ++f) {
        width = std::max(width, set.frames[f].w);
        height += set.frames[f].h;
      }
      // Sides are at least 1, so a set whose frames are all empty still yields a 1x1 picture
      // rather than a zero-sized one.
      std::vector<uint8_t> all(static_cast<size_t>(std::max(width, 1)) * std::max(height, 1) * 4);
      int y = 0;
      for (int f = 0; f < frames; ++f) {
        const FrameBlock& b = set.frames[f];
        // y carries on across frames, so each frame's first row lands directly under the previous
        // frame's last.
        for (int row = 0; row < b.h; ++row, ++y)
          std::memcpy(&all[static_cast<size_t>(y) * width * 4], &b.pixels[row * b.w * 4],
                      static_cast<size_t>(b.w) * 4);
      }
      written = platform::WritePng(outPath, all.data(), std::max(width, 1), std::max(height, 1),
                                   std::max(width, 1) * 4, true);
    } else {
      const FrameBlock& b = set.frames[frame];
      // A grouped frame with no width has no pixels, so it is refused rather than written as an
      // empty PNG.
      if (b.w == 0) return Fail(err, kExitBadData, "frame " + std::to_string(frame) + " is empty");
      written = platform::WritePng(outPath, b.pixels.data(), b.w, b.h, b.w * 4, true);
    }
  } else {
    // Other bodies decode into one picture with the frames stacked, each h.height rows tall: frame
    // K starts at row K * h.height (frame 2 of a 100-row animation at row 200), and --sheet writes
    // the whole stack.
    const int rows = sheet ? set.picture.Height() : h.height;
    written = platform::WritePng(outPath, set.picture.Row(sheet ? 0 : frame * h.height),
                                 set.picture.Width(), rows, set.picture.pitch, true);
  }
  if (!written) return Fail(err, kExitBadData, "cannot write " + outPath);
  return kExitOk;
}

std::optional<Pixels> ReadPngPixels(const std::string& path, std::ostream& err) {
  platform::PngImage png;
  // The pixel limit is applied by ReadPng while reading; sides above kMaxImageSide are refused
  // separately below, as they cannot be stored.
  if (!platform::ReadPng(path, png, kMaxImagePixels)) {
    Fail(err, kExitBadData, "cannot read " + path + " as PNG");
    return std::nullopt;
  }
  if (png.width > kMaxImageSide || png.height > kMaxImageSide) {
    Fail(err, kExitBadData, path + ": sides of more than 32767 pixels cannot be stored");
    return std::nullopt;
  }
  return Pixels{png.width, png.height, std::move(png.pixels)};
}

int WriteOutput(const std::string& path, std::vector<uint8_t> bytes, bool pack, std::ostream& err) {
  // --cmp packs the finished bytes with the same Huffman coding as the huff command, which
  // ReadPicture unpacks again.
  if (pack) bytes = HuffmanEncode(bytes);
  if (!WriteFileAtomically(path, bytes)) return Fail(err, kExitBadData, "cannot write " + path);
  return kExitOk;
}

int FromPng(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() < 2) return Fail(err, kExitUsage, kImageUsage);
  int type = 0;
  bool pack = false;
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--cmp") {
      pack = true;
    } else if (args[i] == "--type" && i + 1 < args.size()) {
      const std::string& t = args[++i];
      // Only the four listed spellings are accepted; any other value becomes -1 and a missing
      // --type leaves 0, both refused below with one message.
      type = t == "32" ? 32 : t == "248" ? 248 : t == "24" ? 24 : t == "8" ? 8 : -1;
    } else {
      return Fail(err, kExitUsage, kImageUsage);
    }
  }
  if (type <= 0) return Fail(err, kExitUsage, "--type must be 32, 248, 24 or 8");
  std::optional<Pixels> picture = ReadPngPixels(args[0], err);
  if (!picture) return kExitBadData;
  EncodedImage image = EncodeStill(*picture, type);
  // More than 256 distinct colours in an indexed type were reduced to a palette; this goes to out,
  // not err, because the file is still written.
  if (image.quantised) {
    out << args[1] << ": " << image.colours << " colours quantised to a palette of 256\n";
  }
  return WriteOutput(args[1], std::move(image.bytes), pack, err);
}

// "MODE:F,F,..." (mode 2 plays once) or "FIRST:X,Y,W,H".
std::optional<std::vector<int>> Numbers(const std::string& text, char first) {
  std::vector<int> values;
  size_t at = 0;
  // The first value ends at `first`, the rest at commas: "2:0,1,2" gives {2, 0, 1, 2}, and text
  // without `first` gives one value. A trailing separator leaves an empty last part, which stoi
  // rejects.
  while (at <= text.size()) {
    size_t end = text.find(values.empty() ? first : ',', at);
    if (end == std::string::npos) end = text.size();
    try {
      size_t used = 0;
      const std::string part = text.substr(at, end - at);
      values.push_back(std::stoi(part, &used));
      // stoi stops at the first non-digit, so "3x" would give 3; comparing used with the part's
      // length rejects such leftovers.
      if (used != part.size()) return std::nullopt;
    } catch (...) {
      return std::nullopt;
    }
    at = end + 1;
  }
  return values;
}

int Anim(const std::vector<std::string>& args, std::ostream& err) {
  if (args.empty()) return Fail(err, kExitUsage, kImageUsage);
  AnimationPlan plan;
  plan.bodyType = 0;
  bool pack = false;
  std::vector<std::string> frameFiles;
  // args[0] is OUT; options may come in any order and repeat, each --seq or --group adding one
  // entry.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--cmp") {
      pack = true;
    } else if (a == "--type" && i + 1 < args.size()) {
      const std::string& t = args[++i];
      plan.bodyType = t == "1" ? 1 : t == "2" ? 2 : t == "3" ? 3 : 0;
    } else if (a == "--frames") {
      // --frames takes every following argument up to the next one starting with "--", so a frame
      // file's name cannot begin with "--".
      while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
        frameFiles.push_back(args[++i]);
    } else if (a == "--seq" && i + 1 < args.size()) {
      std::optional<std::vector<int>> v = Numbers(args[++i], ':');
      // A sequence needs its mode and at least one frame: "1:0,1" is mode 1 with frames 0 and 1.
      if (!v || v->size() < 2) return Fail(err, kExitUsage, "--seq takes MODE:F,F,...");
      plan.sequences.push_back({(*v)[0], std::vector<int>(v->begin() + 1, v->end())});
    } else if (a == "--group" && i + 1 < args.size()) {
      std::optional<std::vector<int>> v = Numbers(args[++i], ':');
      // For example "3:10,20,64,48" is a group starting at frame 3 whose rectangle sits at 10,20
      // and is 64 wide, 48 high.
      if (!v || v->size() != 5) return Fail(err, kExitUsage, "--group takes FIRST:X,Y,W,H");
      plan.groups.push_back({(*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4]});
    } else {
      return Fail(err, kExitUsage, kImageUsage);
    }
  }
  if (plan.bodyType == 0) return Fail(err, kExitUsage, "--type must be 1, 2 or 3");
  // EncodeAnimation reads groups only for type 2, so for other types they are refused here rather
  // than silently dropped.
  if (!plan.groups.empty() && plan.bodyType != 2)
    return Fail(err, kExitUsage, "--group is for type 2 only");
  // Frame files are read only after every option has been checked; the first unreadable one ends
  // the command.
  for (const std::string& f : frameFiles) {
    std::optional<Pixels> p = ReadPngPixels(f, err);
    if (!p) return kExitBadData;
    plan.frames.push_back(std::move(*p));
  }
  std::string error;
  std::vector<uint8_t> bytes = EncodeAnimation(plan, error);
  // EncodeAnimation signals failure with empty bytes and its reason in error; these come from the
  // plan on the command line, hence a usage exit.
  if (bytes.empty()) return Fail(err, kExitUsage, error);
  return WriteOutput(args[0], std::move(bytes), pack, err);
}

}  // namespace

int RunImageCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return Fail(err, kExitUsage, kImageUsage);
  // Everything after the subcommand name is passed on; info alone demands exactly one remaining
  // argument, else the usage text follows.
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "info" && rest.size() == 1) return Info(rest[0], out, err);
  if (args[0] == "to-png") return ToPng(rest, err);
  if (args[0] == "from-png") return FromPng(rest, out, err);
  if (args[0] == "anim") return Anim(rest, err);
  if (args[0] == "compare") return CompareImages(rest, out, err);
  return Fail(err, kExitUsage, kImageUsage);
}

}  // namespace shiori::tool

/*
 * Runs the `text` subcommands. Render and fonts are handled here with the engine's antialiased
 * font over the system glyph source; extract and insert are passed on without the subcommand word.
 * Render parses its options and converts the text and face name strictly to Shift-JIS. It then
 * adds up the advance width code by code, draws onto a heap canvas wider than that sum, and writes
 * only the measured rectangle as a PNG. The renderer's messages go to a stream through a message
 * box that prints them instead of opening a window.
 */
#include "tools/text_commands.h"

#include <cstdlib>

#include "gfx/anti_font.h"
#include "gfx/blit.h"
#include "platform/glyph_source.h"
#include "platform/message_box.h"
#include "platform/png_file.h"
#include "platform/text_encoding.h"
#include "tools/text_extract.h"
#include "tools/text_insert.h"
#include "tools/tool.h"
#include "tools/tool_io.h"

namespace shiori::tool {
namespace {

// Printed on an unknown option, a wrong count of positional arguments or an unknown subcommand, so
// it covers every form this group accepts.
constexpr char kTextUsage[] =
    "usage: shiori-tool text render [--face NAME] [--size N] [--colour RRGGBB] TEXT OUT.png\n"
    "       shiori-tool text fonts\n"
    "       shiori-tool text extract GAMEDIR -o GAME.pot\n"
    "       shiori-tool text insert GAMEDIR --po GAME.xx.po --out NEWDIR [--wrap-words]";
// The settings' default face and size.
constexpr char kDefaultFace[] = "ＭＳ ゴシック";
constexpr int kDefaultSize = 20;

// The renderer's messages, as the engine would show them, on the error stream.
class StreamMessageBox final : public platform::IMessageBox {
 public:
  // Keeps only a reference, so the stream must outlive the box; in both uses the box is a local of
  // a function that is given the stream.
  explicit StreamMessageBox(std::ostream& err) : err_(err) {}
  int Show(platform::IWindow*, std::string_view text, std::string_view caption,
           uint32_t flags) override {
    // Caption and text arrive in Shift-JIS, as the renderer holds them, and are converted to UTF-8
    // for the terminal; the window argument is ignored.
    err_ << "[" << platform::SjisToUtf8(caption) << "] " << platform::SjisToUtf8(text) << "\n";
    // No one answers, so the renderer gets whatever DefaultAnswer picks from the flags and carries
    // on.
    return platform::DefaultAnswer(flags);
  }

 private:
  std::ostream& err_;
};

// True only when the whole string is a number in `base`: empty text is refused, and trailing
// characters such as the 'x' of "12x" leave `end` short of the terminator. strtol also accepts
// leading blanks and a sign, and `value` is written even on failure, so callers check the range
// themselves.
bool ParseInt(const std::string& text, int base, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, base);
  return *end == '\0';
}

// args[0] is "render" itself, so options start at index 1. An option given as the last argument
// has no value and falls into the "--" branch, which prints the usage.
int Render(const std::vector<std::string>& args, std::ostream& err) {
  std::string face = kDefaultFace;
  long size = kDefaultSize;
  long rgb = 0xFFFFFF;
  std::vector<std::string> positional;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--face" && hasValue) {
      face = args[++i];
    } else if (a == "--size" && hasValue) {
      if (!ParseInt(args[++i], 10, size) || size < 1 || size > 1000)
        return Fail(err, kExitUsage, "--size needs a number from 1 to 1000");
    } else if (a == "--colour" && hasValue) {
      // The length is checked on args[i + 1] before `i` moves on, so "FFF" and "1FFFFFF" fail
      // before parsing, and ParseInt then requires all six characters to be hex digits.
      if (args[i + 1].size() != 6 || !ParseInt(args[++i], 16, rgb))
        return Fail(err, kExitUsage, "--colour needs six hex digits (RRGGBB)");
    } else if (a.rfind("--", 0) == 0) {
      return Fail(err, kExitUsage, kTextUsage);
    } else {
      positional.push_back(a);
    }
  }
  // Exactly TEXT and OUT.png; any option value was already consumed above.
  if (positional.size() != 2) return Fail(err, kExitUsage, kTextUsage);
  std::string text, sjisFace;
  size_t bad = 0;
  // `bad` is a 0-based byte offset, reported as 1-based.
  if (!platform::Utf8ToSjisStrict(positional[0], text, bad))
    return Fail(
        err, kExitBadData,
        "TEXT: byte " + std::to_string(bad + 1) + " starts a character with no Shift-JIS form");
  if (!platform::Utf8ToSjisStrict(face, sjisFace, bad))
    return Fail(err, kExitBadData, "--face: the name has no Shift-JIS form");

  std::unique_ptr<platform::IGlyphSource> glyphs = platform::CreateSystemGlyphSource();
  StreamMessageBox box(err);
  CAntiFont font(*glyphs, box);
  if (!font.Initialise()) return Fail(err, kExitBadData, "out of memory");
  ScreenText screen;
  // The size is already checked to be 1 to 1000, so the narrowing cast cannot overflow.
  font.SetScreenFont(sjisFace, screen, static_cast<int>(size));

  // As wide as the advances and as high as the size; drawn on a canvas with
  // room for the last glyph's whole bitmap, then cut.
  int count = 0, width = 0;
  uint32_t code = 0;
  // NextTextCode returns the bytes one code takes, and 0 ends the loop. Codes above 0xFF advance a
  // whole cell and single-byte codes half a cell plus one: with a cell width of 20, "あa" measures
  // 20 + 11 = 31.
  for (size_t at = 0; int taken = NextTextCode(text, at, code); at += static_cast<size_t>(taken)) {
    ++count;
    width += code > 0xFF ? font.cellWidth() : font.cellWidth() / 2 + 1;
  }
  // No code was read, so there is nothing to measure or draw.
  if (count == 0) return Fail(err, kExitUsage, "TEXT is empty");
  CBuffer canvas;
  // The extra GlyphWidth(cellWidth) + 1 columns keep the last glyph's full bitmap from being
  // clipped, and one spare row is added below the size.
  if (Create(canvas, BufferStorage::kHeap, width + GlyphWidth(font.cellWidth()) + 1,
             font.size() + 1, nullptr) != kBufferOk)
    return Fail(err, kExitBadData, "the text is too long to draw");
  FillColour(canvas, 0, 0, canvas.Width(), canvas.Height(), 0);
  // Reorders RRGGBB into the 0x00BBGGRR order of a COLORREF: --colour FF8000 becomes 0x000080FF.
  const uint32_t colorref =
      static_cast<uint32_t>((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
  font.DrawString(text, count, 0, 0, colorref, canvas);
  // Only `width` columns and `font.size()` rows are written, which cuts away the canvas margin;
  // the canvas pitch keeps each row's stride correct.
  const bool written =
      platform::WritePng(positional[1], canvas.pixels, width, font.size(), canvas.pitch, false);
  // Released before the result is checked, so the buffer is freed on success and on failure alike.
  Release(canvas);
  if (!written) return Fail(err, kExitBadData, "cannot write " + positional[1]);
  return kExitOk;
}

int Fonts(std::ostream& out) {
  std::unique_ptr<platform::IGlyphSource> glyphs = platform::CreateSystemGlyphSource();
  // Here the renderer's messages go to the output stream, next to the list.
  StreamMessageBox box(out);
  CAntiFont font(*glyphs, box);
  // Must run before FontCount and FontName, which read what it found.
  font.EnumerateFonts();
  for (int i = 0; i < font.FontCount(); ++i) {
    std::string name;
    font.FontName(i, name);
    out << platform::SjisToUtf8(name) << "\t" << font.FontFile(i) << "\n";
  }
  return kExitOk;
}

}  // namespace

// args[0] is the subcommand. Render is given the whole vector and skips index 0 itself, while
// extract and insert get a copy without it. Fonts is taken only when it stands alone.
int RunTextCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && args[0] == "render") return Render(args, err);
  if (args.size() == 1 && args[0] == "fonts") return Fonts(out);
  if (!args.empty() && args[0] == "extract")
    return RunTextExtract(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
  if (!args.empty() && args[0] == "insert")
    return RunTextInsert(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
  return Fail(err, kExitUsage, kTextUsage);
}

}  // namespace shiori::tool

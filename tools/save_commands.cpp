/*
 * Implements the save tool's "show" and "check" commands. The slot file is read through the
 * platform file service up to the slot size limit, then parsed with table sizes that are large
 * enough for any game. "check" reports only that the parse succeeded. "show" prints every part of
 * the parsed image as "section: key = value" lines through Printer. Strings in the file are
 * Shift-JIS, so each one is converted to UTF-8 and escaped so that every value stays on its own
 * line. Failures are written to the error stream with a bad-data or usage exit code.
 */
#include "tools/save_commands.h"

#include <cstdio>

#include "platform/posix_file_service.h"
#include "platform/text_encoding.h"
#include "save/save_image.h"
#include "save/save_slot.h"
#include "tools/tool.h"
#include "tools/tool_io.h"

namespace shiori::tool {
namespace {

// Big enough for any game's tables, so that only a damaged file is refused
// (windows, sprites, scene buttons, gauges, choices).
constexpr save::SaveTableSizes kAnyGame{256, 4096, 4096, 4096, 15};

// Reported when the parser says the slot was never saved, as opposed to a damaged file, which has
// its own reason.
constexpr char kNoGame[] = "the slot holds no game";

// A text of the file in UTF-8, on one line: control bytes are written as
// \xNN (and a backslash as \\) so that a message's line breaks stay visible.
std::string Text(const std::string& sjis) {
  // Escaping runs on the UTF-8 bytes after conversion, so bytes of 0x80 and above (every byte of a
  // multibyte character) pass through unchanged.
  std::string out;
  for (char c : platform::SjisToUtf8(sjis)) {
    const auto byte = static_cast<unsigned char>(c);
    // A line break 0x0A becomes the four characters \x0A. The buffer of 8 holds those four and the
    // terminator.
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out.append(escaped);
    } else if (c == '\\') {
      out.append("\\\\");
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string Quoted(const std::string& sjis) {
  return std::string("\"").append(Text(sjis)).append("\"");
}

std::string Hex(int32_t value) {
  // The cast to unsigned prints negative values as their 32-bit pattern, so -1 is shown as
  // 0xFFFFFFFF.
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

std::string At(int32_t x, int32_t y) {
  // Coordinates as "x,y", for example "10,-4".
  return std::to_string(x).append(",").append(std::to_string(y));
}

std::string Indexed(const char* section, size_t index) {
  // Section names with an index, for example Indexed("window", 2) gives "window[2]".
  return std::string(section).append("[").append(std::to_string(index)).append("]");
}

// One line "section: key = value".
class Printer {
 public:
  explicit Printer(std::ostream& out) : out_(out) {}
  void Line(const std::string& section, const std::string& key, const std::string& value) {
    // An empty value prints "key =" with no trailing space.
    out_ << section << ": " << key << (value.empty() ? " =" : " = ") << value << "\n";
  }
  void Line(const std::string& section, const std::string& key, int32_t value) {
    Line(section, key, std::to_string(value));
  }

 private:
  std::ostream& out_;
};

// "%name", "!name", "$name" or "*name"; any other type as "name (type N)".
std::string TypedName(const save::SavedVariable& v) {
  // The type value itself is written as the one-character prefix, so only these four types print
  // in marker form. Any other type is spelled out with its number.
  switch (v.type) {
    case save::kSavedInt:
    case save::kSavedFloat:
    case save::kSavedText:
    case save::kSavedContainer:
      return std::string(1, static_cast<char>(v.type)).append(Text(v.name));
    default:
      return Text(v.name).append(" (type ").append(std::to_string(v.type)).append(")");
  }
}

std::string ValueOf(const save::SavedVariable& v) {
  switch (v.type) {
    case save::kSavedInt:
      return std::to_string(v.intValue);
    case save::kSavedFloat:
      return FloatText(v.floatValue);
    case save::kSavedText:
      return Quoted(v.text);
    case save::kSavedContainer:
      // A container shows only its element count here. ShowVariables prints the elements on the
      // lines that follow.
      return std::to_string(v.elements.size()).append(" elements");
    default:
      return "no value";
  }
}

// A container's elements follow it, one to a line: "*q[0] %que = 1".
void ShowVariables(Printer& p, const char* section, const std::vector<save::SavedVariable>& list) {
  for (const save::SavedVariable& v : list) {
    const std::string name = TypedName(v);
    p.Line(section, name, ValueOf(v));
    // Only one level is expanded: each element is printed with ValueOf, so a container nested
    // inside a container shows just its count.
    for (size_t i = 0; i < v.elements.size(); ++i) {
      const save::SavedVariable& e = v.elements[i];
      p.Line(
          section,
          std::string(name).append("[").append(std::to_string(i)).append("] ").append(TypedName(e)),
          ValueOf(e));
    }
  }
}

std::string StackEntry(const save::SavedStackEntry& e) {
  // The entry's name decides which fields are meaningful. "jsb" shows section and line, "gsb" also
  // shows file and local label, "wh" shows only a line, and any other name prints "-".
  if (e.name == "jsb")
    return std::string("section ")
        .append(Text(e.section))
        .append(", line ")
        .append(std::to_string(e.line));
  if (e.name == "gsb")
    return std::string("file ")
        .append(Text(e.file))
        .append(", section ")
        .append(Text(e.section))
        .append(", line ")
        .append(std::to_string(e.line))
        .append(", local label ")
        .append(Text(e.localLabel));
  if (e.name == "wh") return std::string("line ").append(std::to_string(e.line));
  return "-";
}

std::string Icon(const save::SavedIcon& icon, bool page) {
  std::string text = Text(icon.name);
  // Only a page icon can follow the text. A click icon is passed page=false, so it always shows
  // its coordinates.
  if (page && icon.followText) {
    text.append(" after the text");
  } else {
    text.append(" at ").append(At(icon.x, icon.y));
  }
  return text.append(", last frame ").append(std::to_string(icon.lastFrame));
}

void ShowWindows(Printer& p, const std::vector<save::SavedWindow>& windows) {
  for (size_t i = 0; i < windows.size(); ++i) {
    const save::SavedWindow& w = windows[i];
    const std::string section = Indexed("window", i);
    // Only entries 1 to 4 of fixed are printed, as place and size. Entry 0 is not shown.
    p.Line(section, "place", At(w.fixed[1], w.fixed[2]));
    p.Line(section, "size",
           std::to_string(w.fixed[3]).append("x").append(std::to_string(w.fixed[4])));
    // The frame and both icons are tested before they are dereferenced, so each line appears only
    // when the window has that part.
    if (w.frame)
      p.Line(section, "frame",
             Text(w.frame->name).append(" at ").append(At(w.frame->x, w.frame->y)));
    if (w.pageIcon) p.Line(section, "page icon", Icon(*w.pageIcon, true));
    if (w.clickIcon) p.Line(section, "click icon", Icon(*w.clickIcon, false));
    for (size_t k = 0; k < w.buttons.size(); ++k) {
      const save::SavedWindowButton& b = w.buttons[k];
      std::string value = Text(b.picture)
                              .append(" at ")
                              .append(At(b.x, b.y))
                              .append(", word ")
                              .append(Quoted(b.word));
      // The hover picture and its position are added only when a hover picture is named.
      if (!b.hover.empty())
        value.append(", hover ")
            .append(Text(b.hover))
            .append(" at ")
            .append(At(b.hoverX, b.hoverY));
      p.Line(section, Indexed("button", k), value);
    }
  }
}

void ShowImage(const save::SaveImage& s, std::ostream& out) {
  // Sections are printed in a fixed order: position, header, text, sound, state, stack, variables,
  // constants, choices, windows, sprites, screen, filter, scene buttons, gauges.
  Printer p(out);
  p.Line("position", "file", Text(s.file));
  p.Line("position", "section", Text(s.section));
  p.Line("position", "local label", Text(s.localLabel));
  p.Line("position", "line", s.line);
  p.Line("position", "cursor offset", s.cursorOffset);
  p.Line("header", "memo", Quoted(s.memo));
  p.Line("header", "comment", Quoted(s.comment));
  p.Line("header", "speaker", Text(s.speaker));
  p.Line("text", "pending", Quoted(s.pendingText));
  p.Line("text", "assembled", Quoted(s.assembledText));

  p.Line("sound", "music",
         Text(s.musicName)
             .append(", loop ")
             .append(std::to_string(s.musicLoop))
             .append(", lock ")
             .append(std::to_string(s.musicLock)));
  p.Line("sound", "effect",
         Text(s.effectName).append(", mode ").append(std::to_string(s.effectMode)));
  p.Line("sound", "ambience",
         Text(s.ambienceName).append(", loop ").append(std::to_string(s.ambienceLoop)));
  p.Line("state", "colour filter", s.colourFilter);
  p.Line("state", "current window", s.currentWindow);
  p.Line("state", "text mode", s.textMode);
  p.Line("state", "wait state", s.waitState);
  p.Line("state", "text states",
         std::to_string(s.textState1).append(" ").append(std::to_string(s.textState2)));

  for (size_t i = 0; i < s.stack.size(); ++i)
    p.Line(Indexed("stack", i), Text(s.stack[i].name), StackEntry(s.stack[i]));
  ShowVariables(p, "variable", s.variables);
  ShowVariables(p, "constant", s.constants);
  for (size_t i = 0; i < s.choices.size(); ++i) {
    const save::SavedChoice& c = s.choices[i];
    p.Line(Indexed("choice", i), "text",
           Quoted(c.text)
               .append(" at ")
               .append(At(c.x, c.y))
               .append(", size ")
               .append(std::to_string(c.width))
               .append("x")
               .append(std::to_string(c.height)));
  }
  ShowWindows(p, s.windows);
  for (size_t i = 0; i < s.sprites.size(); ++i) {
    const save::SavedSprite& r = s.sprites[i];
    // Sprites without a picture are skipped, but the printed index is still the slot number, so
    // gaps stay visible, for example sprite[0] followed by sprite[3].
    if (r.picture.empty()) continue;
    p.Line(Indexed("sprite", i), "picture",
           Text(r.picture)
               .append(" at ")
               .append(At(r.x, r.y))
               .append(", cells ")
               .append(std::to_string(r.cellsMinusOne + 1))
               .append(", cell ")
               .append(std::to_string(r.cell))
               .append(", layer ")
               .append(std::to_string(r.layerKind))
               .append(", blend ")
               .append(std::to_string(r.blend))
               .append(", anchor ")
               .append(std::to_string(r.anchor))
               .append(", sequence ")
               .append(std::to_string(r.sequence)));
  }

  // Each of the eight screen values gets its own name. The fill colour is shown in hex because it
  // is a colour value.
  p.Line("screen", "raster", s.screen[0]);
  p.Line("screen", "raster kind", s.screen[1]);
  p.Line("screen", "fill colour", Hex(s.screen[2]));
  p.Line("screen", "read text colouring", s.screen[3]);
  p.Line("screen", "right-click button", s.screen[4]);
  p.Line("screen", "falling", s.screen[5]);
  p.Line("screen", "falling amount", s.screen[6]);
  p.Line("screen", "filter", s.screen[7]);
  p.Line("filter", "name", Text(s.filterName));
  p.Line("filter", "parameters",
         std::to_string(s.filterParameters[0])
             .append(" ")
             .append(std::to_string(s.filterParameters[1])));
  for (size_t i = 0; i < s.sceneButtons.size(); ++i) {
    const save::SavedSceneButton& b = s.sceneButtons[i];
    if (b.picture.empty()) continue;  // an unused place, which a load skips
    p.Line(Indexed("scene button", i), "picture",
           Text(b.picture)
               .append(" at ")
               .append(At(b.x, b.y))
               .append(", caption ")
               .append(Quoted(b.caption))
               .append(" at ")
               .append(At(b.captionX, b.captionY)));
  }
  for (size_t i = 0; i < s.gauges.size(); ++i) {
    std::string units;
    // The gauge units are joined with single spaces. A gauge with no units prints "units =".
    for (int32_t unit : s.gauges[i])
      units.append(units.empty() ? "" : " ").append(std::to_string(unit));
    p.Line(Indexed("gauge", i), "units", units);
  }
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Exactly a subcommand and a path are accepted. Anything else returns the usage exit code.
  if (args.size() != 2 || (args[0] != "show" && args[0] != "check"))
    return Fail(err, kExitUsage, "usage: shiori-tool save show|check FILE");
  const std::string& path = args[1];

  std::vector<uint8_t> bytes;
  // Reading is capped at the slot size limit. A larger file is reported together with the limit,
  // and every other failed status is reported as unreadable.
  switch (platform::PosixFileService().ReadSmallFile(path, save::kSlotFileLimit, bytes)) {
    case platform::FileReadStatus::kOk:
      break;
    case platform::FileReadStatus::kTooLarge:
      return Fail(err, kExitBadData,
                  std::string(path)
                      .append(": is larger than ")
                      .append(std::to_string(save::kSlotFileLimit))
                      .append(" bytes"));
    default:
      return Fail(err, kExitBadData, std::string("cannot read ").append(path));
  }

  save::SaveImage image;
  std::string why;
  // Parsing uses kAnyGame, so a file is refused only when it is damaged, not because it belongs to
  // a game with smaller tables.
  switch (save::ParseSaveImage(bytes, kAnyGame, image, &why)) {
    case save::ParseResult::kNotSaved:
      return Fail(err, kExitBadData, std::string(path).append(": ").append(kNoGame));
    case save::ParseResult::kDamaged:
      return Fail(err, kExitBadData, std::string(path).append(": ").append(why));
    case save::ParseResult::kOk:
      break;
  }
  // "check" runs the same full parse as "show", so "ok" means that show would also succeed.
  if (args[0] == "check") {
    out << path << ": ok\n";
  } else {
    ShowImage(image, out);
  }
  return kExitOk;
}

}  // namespace shiori::tool

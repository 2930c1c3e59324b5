#include "tools/game_text.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "platform/full_width.h"
#include "platform/text_encoding.h"
#include "script/lexer.h"
#include "script/read_line.h"
#include "script/script_engine.h"
#include "tools/argument_list.h"
#include "tools/script_files.h"

namespace shiori::tool {
namespace {

class NoScripts : public script::IScriptSource {
 public:
  ScriptFile FindScript(std::string_view) override { return {}; }
};

bool IsLead(char c) {
  return script::IsLeadByte(static_cast<uint8_t>(c));
}

bool IsNameByte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Where each logical line the reader gives begins and ends, by the physical
// line it begins on: the last physical line it takes, and whether it ends
// where a physical line ends. Two logical lines from one physical line (a
// line cut short) are not rewritable.
struct Extent {
  uint32_t last = 0;
  bool seen = false;
  bool whole = false;
};

// Indexed by the physical line a logical line begins on.
std::vector<Extent> LogicalExtents(const std::vector<uint8_t>& text, int textMode, SilentBox& box) {
  const size_t end = std::find(text.begin(), text.end(), uint8_t{0}) - text.begin();
  std::vector<size_t> starts{0};  // byte offset of each physical line
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\r' && i + 1 < end && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n') starts.push_back(i + 1);
  }
  script::ScriptReporter reporter(box);
  script::LineReader reader(text, textMode, reporter);
  std::vector<Extent> extents(starts.size() + 2);
  std::string line;
  while (reader.ReadLine(line)) {
    const size_t at = reader.cursor();
    auto next = std::lower_bound(starts.begin(), starts.end(), at);
    Extent e;
    e.seen = true;
    if (next != starts.end() && *next == at) {
      e.last = static_cast<uint32_t>(next - starts.begin());  // the line before the next one
      e.whole = at > 0 && (text[at - 1] == '\n' || text[at - 1] == '\r');
    } else {
      e.last = static_cast<uint32_t>(next - starts.begin());
      e.whole = at >= end;
    }
    const uint32_t first = reader.lineStart();
    if (first >= extents.size()) continue;
    // Two logical lines from one physical line (a line cut short): neither
    // is whole.
    if (extents[first].seen) e.whole = false;
    extents[first] = e;
  }
  // A logical line that starts where another was cut off is not whole either.
  uint32_t previousLast = 0;
  for (uint32_t first = 0; first < extents.size(); ++first) {
    Extent& e = extents[first];
    if (!e.seen) continue;
    if (first <= previousLast) e.whole = false;
    previousLast = std::max(previousLast, e.last);
  }
  return extents;
}

// The text areas each window is given by a literal wnd(N, TXT, ...) in any
// script: lines a page and characters a line; -1 stands for every window.
using Areas = std::map<int, std::set<std::pair<int, int>>>;

void GatherAreas(const script::ScriptEngine& engine, Areas& areas) {
  for (script::ScriptNode* n = engine.lineList.head; n != nullptr; n = n->next) {
    if (!script::NodeString(*n).starts_with("wnd(")) continue;
    const std::string line(script::NodeString(*n));
    SilentBox box;
    script::ScriptReporter reporter(box);
    const ArgumentList args = ReadArgumentList(line.c_str() + 3, engine.constantList, reporter);
    constexpr int32_t kText = 4;  // TXT
    if (args.Number(1) != kText) continue;
    const std::optional<int32_t> window = args.Number(0);
    if (!window) continue;
    if (args.Number(6) && args.Number(7))
      areas[*window].insert({*args.Number(6), *args.Number(7)});
    else
      areas[*window].insert({0, 0});
  }
}

void SetArea(const Areas& areas, GameText& t) {
  if (t.window < 0) return;
  std::set<std::pair<int, int>> found;
  for (int key : {t.window, -1}) {
    auto it = areas.find(key);
    if (it != areas.end()) found.insert(it->second.begin(), it->second.end());
  }
  if (found.size() != 1) return;
  t.linesPerPage = found.begin()->first;
  t.charsPerLine = found.begin()->second;
}

// The text modes each script is loaded in, as far as the scripts say: START
// in the engine's first mode (0), a script named by ^go or ^gsb in the mode
// the last literal mode(N) above the jump set, or the mode its own script
// was loaded in. Only mode 2 reads lines otherwise (each physical text line
// a line of its own), so the modes are kept as 0 and 2; a mode that is not a
// literal may be either.
std::vector<std::set<int>> LoadModes(
    const std::vector<GameScript>& scripts,
    const std::vector<std::unique_ptr<script::ScriptEngine>>& engines) {
  std::map<std::string, size_t> byName;
  for (size_t i = 0; i < scripts.size(); ++i) byName[Lower(scripts[i].stem)] = i;
  std::vector<std::set<int>> modes(scripts.size());
  if (auto start = byName.find("start"); start != byName.end()) modes[start->second].insert(0);
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < scripts.size(); ++i) {
      const std::set<int> from = modes[i].empty() ? std::set<int>{0} : modes[i];
      for (int first : from) {
        std::set<int> current{first};
        for (script::ScriptNode* n = engines[i]->lineList.head; n != nullptr; n = n->next) {
          const std::string_view view = script::NodeString(*n);
          if (!view.starts_with("mode(") && !view.starts_with("^go(") && !view.starts_with("^gsb("))
            continue;
          const std::string line(view);
          if (line.starts_with("mode(")) {
            SilentBox quiet;
            script::ScriptReporter reporter(quiet);
            const std::optional<int32_t> mode =
                ReadArgumentList(line.c_str() + 4, engines[i]->constantList, reporter).Number(0);
            current = mode ? std::set<int>{*mode == 2 ? 2 : 0} : std::set<int>{0, 2};
          } else if (line.starts_with("^go(") || line.starts_with("^gsb(")) {
            const char* cursor = line.c_str() + line.find('(') + 1;
            if (*cursor == '.' || *cursor == '$') continue;
            SilentBox quiet;
            script::ScriptReporter reporter(quiet);
            const std::string target(script::ReadName(cursor, reporter).view());
            auto it = byName.find(Lower(platform::SjisToUtf8(target)));
            if (it == byName.end()) continue;
            for (int mode : current) changed = modes[it->second].insert(mode).second || changed;
          }
        }
      }
    }
  }
  return modes;
}

}  // namespace

std::string TextContext(const GameText& text) {
  return text.kind == TextKind::kLine ? ReadableText(text.speaker) : std::string();
}

std::vector<GameScript> CollectGameText(const std::string& gameDir) {
  ResourceLookup lookup(gameDir);
  lookup.OpenArchives("", false);
  std::vector<GameScript> scripts;
  Areas areas;
  std::vector<std::unique_ptr<script::ScriptEngine>> engines;
  SilentBox box;
  NoScripts none;
  for (const std::string& stem : AllStems(gameDir, lookup)) {
    Found found = FindOne(lookup, stem);
    if (!found.ok) continue;
    GameScript s;
    s.stem = stem;
    s.where = found.where;
    s.source = found.file.source;
    s.text = std::move(found.file.text);
    auto engine = std::make_unique<script::ScriptEngine>(none, box);
    engine->BuildLines(s.text);
    GatherAreas(*engine, areas);
    scripts.push_back(std::move(s));
    engines.push_back(std::move(engine));
  }
  const std::vector<std::set<int>> modes = LoadModes(scripts, engines);
  for (size_t i = 0; i < scripts.size(); ++i) {
    GameScript& s = scripts[i];
    if (modes[i] == std::set<int>{2}) {
      s.textMode = 2;
      engines[i]->textMode = 2;
      engines[i]->BuildLines(s.text);
    } else if (modes[i].count(2) != 0) {
      s.textMode = -1;
    }
    const script::ScriptEngine& engine = *engines[i];
    const std::vector<Extent> extents = LogicalExtents(s.text, s.textMode == 2 ? 2 : 0, box);
    int window = -1;
    size_t index = 0;
    for (script::ScriptNode* n = engine.lineList.head; n != nullptr; n = n->next, ++index) {
      const std::string_view line = script::NodeString(*n);
      if (line.empty()) continue;
      GameText t;
      t.line = engine.physicalLines[index];
      if (t.line < extents.size() && extents[t.line].seen) {
        const Extent& extent = extents[t.line];
        t.lastLine = extent.last;
        // A script read in both modes has its lines where they are in
        // either only when a text keeps to one physical line.
        t.rewritable =
            extent.whole && t.lastLine >= t.line && (s.textMode >= 0 || t.lastLine == t.line);
      }
      t.window = window;
      const char first = line[0];
      if (first == '>') {
        const std::string_view number = line.substr(1);
        const bool literal = !number.empty() && number.size() < 6 &&
                             std::all_of(number.begin(), number.end(), script::IsDigit);
        window = literal ? std::stoi(std::string(number)) : -1;
      } else if (IsLead(first) || first == '\\' || first == '@' || first == '[') {
        std::string_view body = line;
        if (first == '[') {
          const size_t close = line.find(']');
          if (close == std::string_view::npos) continue;
          t.speaker = std::string(line.substr(1, close - 1));
          body = line.substr(close + 1);
        }
        if (body.empty()) continue;
        t.kind = TextKind::kLine;
        t.sjis = std::string(body);
        SetArea(areas, t);
        s.texts.push_back(std::move(t));
      } else if (first == '/') {
        // "/A/B//": the choices between the slashes.
        size_t choice = 0;
        for (size_t at = 1; at < line.size();) {
          const size_t slash = std::min(line.find('/', at), line.size());
          if (slash > at) {
            GameText c = t;
            c.kind = TextKind::kChoice;
            c.choice = choice;
            c.sjis = std::string(line.substr(at, slash - at));
            SetArea(areas, c);
            s.texts.push_back(std::move(c));
          }
          ++choice;
          at = slash + 1;
        }
      } else if (line.starts_with("btnset(")) {
        SilentBox quiet;
        script::ScriptReporter reporter(quiet);
        const std::string copy(line);
        const ArgumentList args = ReadArgumentList(copy.c_str() + 6, engine.constantList, reporter);
        const std::optional<std::string> caption = args.Text(4);
        if (!caption || caption->empty() || !args.Text(1)) continue;
        t.kind = TextKind::kCaption;
        t.window = -1;
        t.sjis = *caption;
        s.texts.push_back(std::move(t));
      }
    }
  }
  return scripts;
}

std::string ReadableText(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() * 3 / 2);
  // Each character through the code page's table (a converter costs more
  // than the text of a line).
  auto put = [&](char32_t u) {
    if (u == 0) u = 0xFFFD;
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  };
  size_t i = 0;
  while (i < sjis.size()) {
    const char c = sjis[i];
    if (IsLead(c) && i + 1 < sjis.size()) {
      put(platform::SjisCodeToUnicode(static_cast<uint8_t>(c) << 8 |
                                      static_cast<uint8_t>(sjis[i + 1])));
      i += 2;
      continue;
    }
    if ((c == '\\' || c == '@') && i + 1 < sjis.size()) {
      const char e = sjis[i + 1];
      i += 2;
      if (e == 'n' || e == 'N') {
        out += '\n';
      } else {
        out += '\\';
        out += e;
        if (e == 'c' || e == 'C' || e == 's' || e == 'S') {
          while (i < sjis.size() && IsNameByte(sjis[i])) out += sjis[i++];
        }
      }
    } else {
      const auto b = static_cast<uint8_t>(c);
      put(b < 0x80 ? b : platform::SjisCodeToUnicode(b));
      ++i;
    }
  }
  return out;
}

bool EngineText(std::string_view utf8, TextKind kind, std::string& sjis, std::string& bad) {
  sjis.clear();
  bad.clear();
  std::set<std::string> missing;
  auto two = [&](uint32_t code) {
    sjis += static_cast<char>(code >> 8);
    sjis += static_cast<char>(code & 0xFF);
  };
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c == '\n') {
      if (kind == TextKind::kLine)
        sjis += "\\n";
      else
        missing.insert("a line break");
      ++i;
    } else if (c == '\\' && kind == TextKind::kLine && i + 1 < utf8.size() &&
               std::string_view("nNpPfFiI0123456789cCsS").find(utf8[i + 1]) !=
                   std::string_view::npos) {
      const char e = utf8[i + 1];
      sjis += '\\';
      sjis += e;
      i += 2;
      if (e == 'c' || e == 'C' || e == 's' || e == 'S') {
        if (i < utf8.size() && utf8[i] == '{') {
          const size_t close = utf8.find('}', i);
          const size_t stop = close == std::string_view::npos ? utf8.size() : close;
          for (size_t k = i + 1; k < stop; ++k) {
            if (IsNameByte(utf8[k]))
              sjis += utf8[k];
            else
              missing.insert(std::string(1, utf8[k]) + " in an escape's name");
          }
          i = close == std::string_view::npos ? stop : close + 1;
        } else {
          while (i < utf8.size() && IsNameByte(utf8[i])) sjis += utf8[i++];
        }
      }
    } else if (c < 0x80) {
      const uint32_t code = platform::FullWidthForm(static_cast<char>(c));
      if (code != 0) {
        two(code);
      } else {
        missing.insert(c == '\t' ? "a tab" : "a control character");
      }
      ++i;
    } else {
      size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      length = std::min(length, utf8.size() - i);
      const std::string_view character = utf8.substr(i, length);
      std::string converted;
      size_t offset = 0;
      // Half-width katakana have one-byte forms, which the windows do not type.
      if (platform::Utf8ToSjisStrict(character, converted, offset) && converted.size() == 2 &&
          IsLead(converted[0])) {
        sjis += converted;
      } else {
        missing.insert(std::string(character));
      }
      i += length;
    }
  }
  for (const std::string& m : missing) {
    if (!bad.empty()) bad += ", ";
    bad += m.size() > 1 && m.find(' ') != std::string::npos ? m : "\"" + m + "\"";
  }
  return missing.empty();
}

}  // namespace shiori::tool

#include "tools/text_insert.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "app/install/setup_file.h"
#include "res/arc_writer.h"
#include "res/huffman.h"
#include "res/resource_lookup.h"
#include "scene/message_draw.h"
#include "script/read_line.h"
#include "tools/argument_list.h"
#include "tools/game_text.h"
#include "tools/po_file.h"
#include "tools/script_files.h"
#include "tools/script_lint.h"
#include "tools/tool.h"
#include "tools/tool_io.h"

namespace shiori::tool {
namespace {

constexpr char kInsertUsage[] =
    "usage: shiori-tool text insert GAMEDIR --po GAME.xx.po --out NEWDIR [--wrap-words]";

// A script's physical lines, each with its line end, as the reader splits
// them (CR LF, LF or CR).
struct PhysicalLine {
  std::string text;
  std::string end;
};

std::vector<PhysicalLine> SplitLines(const std::vector<uint8_t>& bytes) {
  std::vector<PhysicalLine> lines(1);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (c == '\r' || c == '\n') {
      lines.back().end = c;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') lines.back().end += bytes[++i];
      lines.emplace_back();
    } else {
      lines.back().text += c;
    }
  }
  if (lines.back().text.empty() && lines.size() > 1) lines.pop_back();
  return lines;
}

std::string LeadingBlanks(const std::string& line) {
  return line.substr(0, line.find_first_not_of(" \t"));
}

// Replaces the second string literal of a btnset line (its caption) with
// `caption`; false when the line does not hold two.
bool ReplaceCaption(std::string& line, const std::string& caption) {
  int literal = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (script::IsLeadByte(static_cast<uint8_t>(line[i]))) {
      ++i;
      continue;
    }
    if (line[i] != '"' && line[i] != '\'') continue;
    const char* body = line.c_str() + i + 1;
    const char* end = StringLiteralEnd(body);
    if (end == nullptr) return false;
    const size_t close = static_cast<size_t>(end - line.c_str()) - 1;  // the closing quote
    if (++literal == 2) {
      std::string replaced = line.substr(0, i);
      replaced.append(1, '"').append(caption).append(line, close, std::string::npos);
      line = std::move(replaced);
      return true;
    }
    i = close;
  }
  return false;
}

std::string Reference(const std::string& where, uint32_t line) {
  return where + ":" + std::to_string(line);
}

bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

// The path a script is written to in the new game, in the form it came in;
// archive members go into a new SCR.AOS.
std::string OutputName(const GameScript& s) {
  return s.source == ScriptFile::Source::kPlainText ? "txt/" + s.stem + ".TXT"
                                                    : "SCR/" + s.stem + ".scr";
}

// Whether a script line holds a speaker's [name] alone (blanks and a comment
// aside): the text then begins on the next line, where it must stay (a text
// right after the name must begin with a two-byte character).
bool NameAlone(const std::string& line) {
  const size_t open = line.find_first_not_of(" \t");
  if (open == std::string::npos || line[open] != '[') return false;
  const size_t close = line.find(']', open);
  if (close == std::string::npos) return false;
  const size_t rest = line.find_first_not_of(" \t", close + 1);
  return rest == std::string::npos || line[rest] == '#';
}

// The game's SCR.AOS again, each member that is a script of `packed` (by its
// name in small letters) replaced. False with `error` when it cannot be read
// or built.
bool RebuildScriptArchive(const std::string& game,
                          const std::map<std::string, std::vector<uint8_t>>& packed,
                          std::vector<uint8_t>& archive, std::string& error) {
  ResourceLookup lookup(game);
  lookup.OpenArchives("", false);
  CArc& scr = lookup.archive(ArcKind::kScr);
  std::vector<ArcMemberBytes> members;
  for (int i = 0; i < scr.Count(); ++i) {
    const ArcEntry entry = scr.Entry(i);
    ArcMemberBytes member{std::string(entry.name), {}};
    auto it = packed.find(Lower(Utf8(member.name)));
    if (it != packed.end()) {
      member.bytes = it->second;
    } else {
      member.bytes.resize(entry.size);
      if (!scr.SeekEntry(i) ||
          scr.Read(member.bytes.data(), entry.size) != static_cast<int64_t>(entry.size)) {
        error = "SCR.AOS: member " + Utf8(member.name) + " cannot be read";
        return false;
      }
    }
    members.push_back(std::move(member));
  }
  archive = BuildArchive(members, &error);
  return !archive.empty();
}

struct Translation {
  std::string text;  // UTF-8
  bool used = false;
};

}  // namespace

int LinesNeeded(std::string_view sjis, bool speaker, int linesPerPage, int charsPerLine,
                bool wrapWords) {
  int most = 0;
  bool firstPage = true;
  size_t at = 0;
  while (at <= sjis.size()) {
    // A page ends at "\f"; "\i" ends what is shown.
    size_t end = at;
    bool last = true;
    while (end < sjis.size()) {
      if (script::IsLeadByte(static_cast<uint8_t>(sjis[end]))) {
        end += 2;
        continue;
      }
      if ((sjis[end] == '\\' || sjis[end] == '@') && end + 1 < sjis.size()) {
        const char e = static_cast<char>(sjis[end + 1] | 0x20);
        if (e == 'f') {
          last = false;
          break;
        }
        if (e == 'i') break;
        end += 2;
        continue;
      }
      ++end;
    }
    MessageWindow w;
    w.charsPerLine = charsPerLine;
    w.linesPerPage = 1 << 20;  // counted, not folded back to the top
    w.wrapWords = wrapWords;
    w.Home();
    if (firstPage && speaker && linesPerPage > 1) w.line = 1;
    int needed = w.line;
    LayOutText(sjis.substr(at, std::min(end, sjis.size()) - at), w, 1, 1,
               [&](uint32_t) { needed = std::max(needed, w.line + 1); });
    most = std::max(most, needed);
    firstPage = false;
    if (last) break;
    at = end + 2;
  }
  return most;
}

int RunTextInsert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string game, poPath, outDir;
  bool wrapWords = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--po" && i + 1 < args.size()) {
      poPath = args[++i];
    } else if (args[i] == "--out" && i + 1 < args.size()) {
      outDir = args[++i];
    } else if (args[i] == "--wrap-words") {
      wrapWords = true;
    } else if (game.empty() && !args[i].starts_with("-")) {
      game = args[i];
    } else {
      return Fail(err, kExitUsage, kInsertUsage);
    }
  }
  if (game.empty() || poPath.empty() || outDir.empty()) return Fail(err, kExitUsage, kInsertUsage);

  std::vector<PoEntry> entries;
  std::string error;
  if (!ReadPo(poPath, entries, error)) return Fail(err, kExitBadData, error);
  std::map<std::pair<std::string, std::string>, Translation> translations;
  for (PoEntry& e : entries) {
    if (e.fuzzy || e.translation.empty()) continue;
    translations[{e.context, e.id}].text = std::move(e.translation);
  }
  std::vector<GameScript> scripts = CollectGameText(game);
  if (scripts.empty()) return Fail(err, kExitBadData, game + ": no scripts found");

  // Every translation converted first: one that cannot be stored refuses the
  // whole insertion, before anything is written.
  struct Change {
    const GameText* text;
    std::string sjis;
  };
  std::vector<std::vector<Change>> changes(scripts.size());
  std::vector<std::string> refused, notes;
  size_t total = 0;
  for (size_t k = 0; k < scripts.size(); ++k) {
    for (const GameText& t : scripts[k].texts) {
      ++total;
      auto it = translations.find({TextContext(t), ReadableText(t.sjis)});
      if (it == translations.end()) continue;
      it->second.used = true;
      std::string sjis, bad;
      if (!EngineText(it->second.text, t.kind, sjis, bad)) {
        refused.push_back(Reference(scripts[k].where, t.line) +
                          ": error: the translation has characters with no two-byte Shift-JIS "
                          "form: " +
                          bad);
        continue;
      }
      if (!t.rewritable) {
        notes.push_back(Reference(scripts[k].where, t.line) +
                        (scripts[k].textMode < 0
                             ? ": warning: the script is loaded in text mode 2 and in another, "
                               "which read a text over several lines differently; the original "
                               "is kept"
                             : ": warning: the text shares its line with another; the original "
                               "is kept"));
        continue;
      }
      changes[k].push_back({&t, std::move(sjis)});
    }
  }
  if (!refused.empty()) {
    for (const std::string& r : refused) out << r << '\n';
    return Fail(err, kExitBadData,
                std::to_string(refused.size()) + " translations refused; nothing was written");
  }

  size_t translated = 0;
  std::set<std::string> translatedPlaces;                // FILE:LINE of each text replaced
  std::map<std::string, std::vector<uint8_t>> archived;  // packed, by member name in small letters
  for (size_t k = 0; k < scripts.size(); ++k) {
    GameScript& s = scripts[k];
    std::vector<PhysicalLine> lines = SplitLines(s.text);
    // The changes of one logical line together (a choice block's choices).
    std::map<uint32_t, std::vector<const Change*>> byLine;
    for (const Change& c : changes[k]) byLine[c.text->line].push_back(&c);
    for (const auto& [first, group] : byLine) {
      const GameText& t = *group.front()->text;
      if (t.lastLine > lines.size() || first == 0) continue;
      std::string& head = lines[first - 1].text;
      uint32_t commentFrom = first + 1;
      if (t.kind == TextKind::kLine && !t.speaker.empty() && t.lastLine > first &&
          NameAlone(head)) {
        // The name stays alone on its line; the text goes on the next.
        std::string& body = lines[first].text;
        body = LeadingBlanks(body).append(group.front()->sjis);
        commentFrom = first + 2;
      } else if (t.kind == TextKind::kLine) {
        std::string rebuilt = LeadingBlanks(head);
        if (!t.speaker.empty()) rebuilt.append("[").append(t.speaker).append("]");
        head = rebuilt.append(group.front()->sjis);
      } else if (t.kind == TextKind::kChoice) {
        // Rebuilt from the stored block, its choices replaced.
        std::vector<std::string> pieces;
        for (const GameText& other : s.texts) {
          if (other.line != first || other.kind != TextKind::kChoice) continue;
          if (pieces.size() <= other.choice) pieces.resize(other.choice + 1);
          pieces[other.choice] = other.sjis;
        }
        for (const Change* c : group) pieces[c->text->choice] = c->sjis;
        std::string block = "/";
        for (const std::string& p : pieces) block.append(p).append("/");
        head = LeadingBlanks(head).append(block).append("/");
      } else if (!ReplaceCaption(head, group.front()->sjis)) {
        notes.push_back(Reference(s.where, first) +
                        ": warning: the caption is not a literal; the original is kept");
        continue;
      }
      // The other physical lines of the text stay, as comments: every line
      // keeps its number.
      for (uint32_t n = commentFrom; n <= t.lastLine; ++n) {
        std::string comment = "#";
        lines[n - 1].text = comment.append(lines[n - 1].text);
      }
      translated += group.size();
      translatedPlaces.insert(Reference(s.where, first));
      for (const Change* c : group) {
        const GameText& ct = *c->text;
        if (ct.kind != TextKind::kLine || ct.linesPerPage <= 0 || ct.charsPerLine <= 0) continue;
        const int needed =
            LinesNeeded(c->sjis, !ct.speaker.empty(), ct.linesPerPage, ct.charsPerLine, wrapWords);
        if (needed > ct.linesPerPage)
          notes.push_back(Reference(s.where, ct.line) + ": warning: the translation needs " +
                          std::to_string(needed) + " lines in window " + std::to_string(ct.window) +
                          ", which has " + std::to_string(ct.linesPerPage) + " lines of " +
                          std::to_string(ct.charsPerLine) + " characters");
      }
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(s.text.size() + 64);
    for (const PhysicalLine& l : lines) {
      bytes.insert(bytes.end(), l.text.begin(), l.text.end());
      bytes.insert(bytes.end(), l.end.begin(), l.end.end());
    }
    if (s.source != ScriptFile::Source::kPlainText) bytes = HuffmanEncode(bytes);
    if (s.source == ScriptFile::Source::kArchiveMember) {
      archived[Lower(s.stem) + ".scr"] = std::move(bytes);
      continue;
    }
    const std::string path = outDir + "/" + OutputName(s);
    if (!MakeFolders(path.substr(0, path.rfind('/'))) || !WriteFileAtomically(path, bytes))
      return Fail(err, kExitBadData, "cannot write " + path);
  }
  if (!archived.empty()) {
    std::vector<uint8_t> archive;
    if (!RebuildScriptArchive(game, archived, archive, error))
      return Fail(err, kExitBadData, error);
    if (!MakeFolders(outDir) || !WriteFileAtomically(outDir + "/SCR.AOS", archive))
      return Fail(err, kExitBadData, "cannot write " + outDir + "/SCR.AOS");
  }
  if (wrapWords) {
    // The game's own setup file with word wrapping switched on.
    std::optional<std::vector<uint8_t>> setup = ReadFileBytes(game + "/setup.ini");
    if (!setup) return Fail(err, kExitBadData, "cannot read " + game + "/setup.ini");
    std::string text(setup->begin(), setup->end());
    if (ReadIniValue(text, "Shiori", "WordWrap") != std::optional<std::string>("1")) {
      if (!text.empty() && text.back() != '\n') text += "\r\n";
      text += "[Shiori]\r\nWordWrap=1\r\n";
    }
    if (!MakeFolders(outDir) ||
        !WriteFileAtomically(outDir + "/setup.ini", std::vector<uint8_t>(text.begin(), text.end())))
      return Fail(err, kExitBadData, "cannot write " + outDir + "/setup.ini");
  }

  for (const auto& [key, t] : translations) {
    if (!t.used)
      notes.push_back(poPath + ": warning: no text of the game is \"" + key.second + "\"" +
                      (key.first.empty() ? "" : " (" + key.first + ")"));
  }
  for (const std::string& n : notes) out << n << '\n';
  // The new scripts as the game will read them: the lint's errors, and its
  // warnings at the translated texts (a variable or voice escape mistyped).
  // Its own measure of the text's length is left to the one above, which
  // knows the word wrapping.
  std::ostringstream lintOut, lintErr;
  bool lintErrors = false;
  RunScriptLint({outDir}, lintOut, lintErr);
  // Into a folder of scripts alone, every picture, sound and voice is
  // missing: those findings only count where the whole game is.
  bool wholeGame = true;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(game, ignored))
    wholeGame = wholeGame && std::filesystem::exists(
                                 std::filesystem::path(outDir) / entry.path().filename(), ignored);
  std::istringstream findings(lintOut.str());
  for (std::string line; std::getline(findings, line);) {
    const bool isError = line.find(": error: ") != std::string::npos;
    const std::string place = line.substr(0, line.find(": "));
    if (isError || (translatedPlaces.count(place) != 0 &&
                    line.find(": warning: text needs ") == std::string::npos &&
                    (wholeGame || line.find(" not found (") == std::string::npos))) {
      out << line << '\n';
      lintErrors = lintErrors || isError;
    }
  }
  out << translated << " of " << total << " texts translated; " << scripts.size()
      << " scripts written to " << outDir << '\n';
  return lintErrors ? kExitBadData : kExitOk;
}

}  // namespace shiori::tool

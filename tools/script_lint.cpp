#include "tools/script_lint.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "gfx/load_graphic.h"
#include "platform/text_encoding.h"
#include "res/loose_files.h"
#include "res/resource_lookup.h"
#include "res/sound_names.h"
#include "script/command_names.h"
#include "script/keyword_names.h"
#include "script/lexer.h"
#include "script/script_engine.h"
#include "script/script_source.h"
#include "tools/script_files.h"
#include "tools/tool.h"
#include "tools/tool_io.h"

namespace shiori::tool {
namespace {

using script::ScriptEngine;

using script::kKeywordNames;
// The interpreter reads at most this many name characters of a command.
constexpr size_t kCommandNameBytes = 32;

struct Finding {
  size_t file;  // index into the scripts linted, in the order they are printed
  uint32_t line;
  bool error;
  std::string message;  // UTF-8

  auto Key() const { return std::tie(file, line, error, message); }
  bool operator<(const Finding& other) const { return Key() < other.Key(); }
};

// A script's lines as the loader stored them (Shift-JIS), with the physical
// line each began on.
struct Script {
  std::string where;
  bool ok = false;
  bool damaged = false;  // there, but a packed text that does not decode whole
  std::vector<std::string> lines;
  std::vector<uint32_t> physical;
  std::set<std::string> sections;
};

std::string Quoted(std::string_view sjis) {
  return "\"" + Utf8(sjis) + "\"";
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

class Linter {
 public:
  explicit Linter(const std::string& gameDir) : lookup_(gameDir), source_(lookup_) {
    lookup_.OpenArchives("", false);
    engine_ = std::make_unique<ScriptEngine>(source_, box_);
  }

  ResourceLookup& lookup() { return lookup_; }

  // Loads the script `stemUtf8` with the engine's own loader (once).
  const Script& Load(const std::string& stemUtf8) {
    auto [it, added] = scripts_.try_emplace(stemUtf8);
    Script& s = it->second;
    if (!added) return s;
    Found found = FindOne(lookup_, stemUtf8);
    s.where = found.where;
    s.ok = found.ok;
    s.damaged = found.file.source != ScriptFile::Source::kNone && !found.ok;
    if (!s.ok) return s;
    // Every built script has its "::END" label (the loader adds one), so the
    // load never swaps in the default script for want of "::START".
    engine_->LoadScript(platform::Utf8ToSjis(stemUtf8), "END");
    for (script::ScriptNode* n = engine_->lineList.head; n != nullptr; n = n->next) {
      std::string_view text = script::NodeString(*n);
      s.lines.emplace_back(text);
      if (StartsWith(text, "::")) s.sections.emplace(text.substr(2));
    }
    s.physical = engine_->physicalLines;
    return s;
  }

  void Lint(size_t fileIndex, const std::string& stemUtf8);

  std::vector<Finding> Findings() const {
    return std::vector<Finding>(findings_.begin(), findings_.end());
  }

 private:
  enum class Block { kIf, kSw, kWh };
  struct Open {
    Block kind;
    uint32_t line;  // physical
    bool sawElse = false;
  };

  void Add(uint32_t line, bool error, std::string message) {
    findings_.insert({file_, line, error, std::move(message)});
  }
  void Error(uint32_t line, std::string message) { Add(line, true, std::move(message)); }
  void Warning(uint32_t line, std::string message) { Add(line, false, std::move(message)); }

  void StartSection(const Script& s, size_t index);
  void EndSection();
  void Keyword(std::string_view line, uint32_t at);
  void Jump(std::string_view keyword, const char* cursor, uint32_t at);
  void Close(Block kind, std::string_view keyword, uint32_t at);
  void Command(std::string_view line, uint32_t at);
  void Resources(std::string_view name, const char* cursor, uint32_t at);
  bool PictureExists(const std::string& sjisName);

  ResourceLookup lookup_;
  script::ResourceScriptSource source_;
  SilentBox box_;
  std::unique_ptr<ScriptEngine> engine_;
  std::map<std::string, Script> scripts_;
  std::set<Finding> findings_;
  std::map<std::string, bool> pictures_;
  std::map<std::pair<int, std::string>, bool> sounds_;

  // The script being linted.
  size_t file_ = 0;
  std::string stemSjis_;
  const Script* script_ = nullptr;
  std::set<std::string> localLabels_;
  std::vector<Open> blocks_;
};

const char* BlockOpener(int kind) {
  static const char* const kNames[] = {"^if", "^sw", "^wh"};
  return kNames[kind];
}
const char* BlockCloser(int kind) {
  static const char* const kNames[] = {"^endi", "^ends", "^endw"};
  return kNames[kind];
}

void Linter::Lint(size_t fileIndex, const std::string& stemUtf8) {
  file_ = fileIndex;
  stemSjis_ = platform::Utf8ToSjis(stemUtf8);
  const Script& s = Load(stemUtf8);
  script_ = &s;
  if (!s.ok) {
    Error(0, s.damaged ? "the packed script does not unpack whole" : "no such script");
    return;
  }
  blocks_.clear();
  StartSection(s, 0);
  for (size_t i = 0; i < s.lines.size(); ++i) {
    const std::string& line = s.lines[i];
    const uint32_t at = s.physical[i];
    const auto first = static_cast<unsigned char>(line.empty() ? '\0' : line[0]);
    if (StartsWith(line, "::")) {
      EndSection();
      StartSection(s, i + 1);
    } else if (first == '^') {
      Keyword(line, at);
    } else if (script::IsNameChar(static_cast<char>(first))) {
      Command(line, at);
    }
    // Text, choices, labels, window selections and assignments need no check
    // here; other first bytes the interpreter passes over.
  }
  EndSection();
}

// The local labels of the section whose first line (after its "::" line)
// is lines[from]: up to the next section label.
void Linter::StartSection(const Script& s, size_t from) {
  localLabels_.clear();
  for (size_t i = from; i < s.lines.size() && !StartsWith(s.lines[i], "::"); ++i) {
    if (StartsWith(s.lines[i], ":")) localLabels_.insert(s.lines[i].substr(1));
  }
}

void Linter::EndSection() {
  for (const Open& open : blocks_) {
    const int kind = static_cast<int>(open.kind);
    Error(open.line, std::string(BlockOpener(kind)) + " is not closed by " + BlockCloser(kind) +
                         " before the section ends");
  }
  blocks_.clear();
}

void Linter::Keyword(std::string_view line, uint32_t at) {
  std::string word;
  size_t n = 1;
  while (n < line.size() && script::IsNameChar(line[n])) word += line[n++];
  const char* cursor = line.data() + n;
  const int keyword =
      word.size() <= script::kKeywordMaxChars ? script::FindWord(kKeywordNames, word) : -1;
  if (keyword < 0) {
    Error(at, "unknown keyword \"^" + Utf8(word) + "\"");
    return;
  }
  auto innermost = [&]() -> Open* { return blocks_.empty() ? nullptr : &blocks_.back(); };
  auto inside = [&](Block kind, const char* alone) {
    Open* top = innermost();
    if (top != nullptr && top->kind == kind) return top;
    std::string message = "^" + word + " " + alone;
    if (top != nullptr)
      message += " (the innermost open block is the " +
                 std::string(BlockOpener(static_cast<int>(top->kind))) + " on line " +
                 std::to_string(top->line) + ")";
    Error(at, message);
    return static_cast<Open*>(nullptr);
  };
  if (word == "jp" || word == "jsb" || word == "go" || word == "gsb") {
    Jump(word, cursor, at);
  } else if (word == "if") {
    blocks_.push_back({Block::kIf, at});
  } else if (word == "elif" || word == "else") {
    if (Open* top = inside(Block::kIf, "is not inside an ^if block")) {
      if (top->sawElse) {
        Error(at, "^" + word + " after the ^else of the ^if on line " + std::to_string(top->line) +
                      " is never reached");
      }
      if (word == "else") top->sawElse = true;
    }
  } else if (word == "endi") {
    Close(Block::kIf, word, at);
  } else if (word == "sw") {
    blocks_.push_back({Block::kSw, at});
  } else if (word == "case" || word == "df") {
    inside(Block::kSw, "is not inside an ^sw block");
  } else if (word == "ends") {
    Close(Block::kSw, word, at);
  } else if (word == "wh") {
    blocks_.push_back({Block::kWh, at});
  } else if (word == "endw") {
    Close(Block::kWh, word, at);
  } else if (word == "cont" || word == "brk") {
    bool inLoop = std::any_of(blocks_.begin(), blocks_.end(),
                              [](const Open& o) { return o.kind == Block::kWh; });
    if (!inLoop) Error(at, "^" + word + " is not inside a ^wh loop");
  }
}

void Linter::Close(Block kind, std::string_view keyword, uint32_t at) {
  const std::string closer = "^" + std::string(keyword);
  const char* opener = BlockOpener(static_cast<int>(kind));
  auto match =
      std::find_if(blocks_.rbegin(), blocks_.rend(), [&](const Open& o) { return o.kind == kind; });
  if (match == blocks_.rend()) {
    Error(at, closer + " without an open " + opener);
    return;
  }
  // The blocks opened inside the one closed here are left open.
  const size_t keep = static_cast<size_t>(blocks_.rend() - match) - 1;
  for (size_t i = blocks_.size() - 1; i > keep; --i) {
    const int inner = static_cast<int>(blocks_[i].kind);
    Error(blocks_[i].line, std::string(BlockOpener(inner)) + " is not closed by " +
                               BlockCloser(inner) + " before the " + closer + " on line " +
                               std::to_string(at) + " closes the " + opener + " on line " +
                               std::to_string(blocks_[keep].line));
  }
  blocks_.resize(keep);
}

// ^jp/^jsb to a local label; ^go/^gsb to a script, a section of one, or a
// section of this script. Targets held in `$` variables are known only when
// the game runs.
void Linter::Jump(std::string_view keyword, const char* cursor, uint32_t at) {
  script::ScriptReporter& reporter = engine_->reporter();
  const std::string word = "^" + std::string(keyword);
  if (*cursor == '(') ++cursor;
  if (*cursor == '$') return;
  if (keyword == "jp" || keyword == "jsb") {
    std::string label(script::ReadName(cursor, reporter).view());
    if (localLabels_.count(label) == 0)
      Error(at, word + " to " + Quoted(":" + label) + ": no such local label in this section");
    return;
  }
  std::string file;
  std::string section = "START";
  if (*cursor != '.') {
    file = script::ReadName(cursor, reporter).view();
    if (*cursor != ')' && *cursor != '.') {
      Error(at, word + " needs (stem), (stem.section) or (.section)");
      return;
    }
  }
  if (*cursor == '.') {
    ++cursor;
    section = script::ReadName(cursor, reporter).view();
  }
  if (file.empty()) {
    if (script_->sections.count(section) == 0)
      Error(at, word + " to " + Quoted("." + section) + ": this script has no section " +
                    Quoted("::" + section));
    return;
  }
  // Load may add to scripts_, which keeps references to its elements valid.
  const Script& target = Load(Utf8(file));
  if (!target.ok) {
    Error(at, word + " to script " + Quoted(file) + ": " +
                  (target.damaged ? "its packed text does not unpack whole"
                                  : "no such script (txt/" + Utf8(file) + ".TXT, SCR/" +
                                        Utf8(file) + ".scr or SCR.AOS)"));
  } else if (target.sections.count(section) == 0) {
    Error(at, word + " to " + Quoted(file + "." + section) + ": script " + Quoted(file) +
                  " has no section " + Quoted("::" + section));
  }
}

void Linter::Command(std::string_view line, uint32_t at) {
  size_t length = 0;
  while (length < line.size() && length < kCommandNameBytes && script::IsNameChar(line[length]))
    ++length;
  const std::string_view name = line.substr(0, length);
  if (script::FindWord(script::kCommandNames, name) >= 0) {
    Resources(name, line.data() + length, at);
  } else if (script::FindNode(engine_->macroList, name) == nullptr) {
    Error(at, "unknown command or macro \"" + Utf8(name) + "\"");
  }
}

// The argument in slot `slot` when the script writes it as a string
// literal, read as the engine's argument reader reads the list.
std::optional<std::string> LiteralArgument(const char* cursor, int slot,
                                           const script::ScriptList& constants,
                                           script::ScriptReporter& reporter) {
  if (*cursor != '(') return std::nullopt;
  ++cursor;
  for (int index = 0;;) {
    script::SkipBlanks(cursor);
    const char c = *cursor;
    if (c == ')' || c == '\0') return std::nullopt;
    if (c == ',') {
      ++cursor;
      continue;
    }
    std::optional<std::string> literal;
    if (c == '!' || c == '$' || c == '%') {
      ++cursor;
      script::ReadName(cursor, reporter);
    } else if (c == '"' || c == '\'') {
      ++cursor;
      literal = std::string(script::ReadString(cursor, reporter).view());
    } else if (script::IsDigit(c) || c == '-' || c == '~') {
      script::ReadNumber(cursor, reporter);
    } else {
      script::NameText constant = script::ReadName(cursor, reporter);
      // An unknown constant ends the list for the engine as well.
      if (constant.size == 0 || script::FindNode(constants, constant.view()) == nullptr)
        return std::nullopt;
    }
    if (index++ == slot) return literal;
  }
}

void Linter::Resources(std::string_view name, const char* cursor, uint32_t at) {
  enum Kind { kPicture = -1 };
  struct Use {
    const char* command;
    int slot;
    int kind;  // kPicture or a SoundKind
    const char* what;
  };
  static constexpr Use kUses[] = {
      {"bgon", 0, kPicture, "picture"},
      {"cgon", 0, kPicture, "picture"},
      {"chon", 1, kPicture, "picture"},
      {"bgmon", 0, static_cast<int>(SoundKind::kBgm), "music"},
      {"envon", 0, static_cast<int>(SoundKind::kEnv), "ambience"},
      {"seon", 0, static_cast<int>(SoundKind::kSe), "sound effect"},
  };
  const Use* use = std::find_if(std::begin(kUses), std::end(kUses),
                                [&](const Use& u) { return name == u.command; });
  if (use == std::end(kUses)) return;
  std::optional<std::string> resource =
      LiteralArgument(cursor, use->slot, engine_->constantList, engine_->reporter());
  if (!resource || resource->empty()) return;
  const std::string shown = std::string(name) + ": " + use->what + " " + Quoted(*resource);
  if (use->kind == kPicture) {
    if (PictureExists(*resource)) return;
    const std::string tried = resource->find('.') != std::string::npos
                                  ? Utf8(*resource)
                                  : Utf8(*resource) + ".abm, .bmp or .cmp";
    Warning(at, shown + " not found (" + tried + " in grp/ or GRP.AOS)");
    return;
  }
  const auto kind = static_cast<SoundKind>(use->kind);
  auto [it, added] = sounds_.try_emplace({use->kind, *resource}, false);
  if (added) {
    it->second =
        lookup_.FindSound(kind, *resource, box_, nullptr).where != SoundLocation::Where::kNotFound;
  }
  if (it->second) return;
  const SoundNames names = MakeSoundNames(*resource);
  const char* place = kind == SoundKind::kBgm ? "bgm/ or BGM.AOS" : "se/ or SE.AOS";
  Warning(at, shown + " not found (" + Utf8(names.ogg) + " or " + Utf8(names.wav) + " in " + place +
                  ")");
}

// The picture search of the engine's loader: each of its file names as a
// loose file under grp/, then as a GRP.AOS member.
bool Linter::PictureExists(const std::string& sjisName) {
  auto [it, added] = pictures_.try_emplace(sjisName, false);
  if (!added) return it->second;
  const std::vector<std::string> candidates = PictureFileNames(sjisName);
  CArc& grp = lookup_.archive(ArcKind::kGrp);
  for (const std::string& candidate : candidates) {
    if (FindLooseFile(lookup_.gameDir(), "grp\\" + candidate) || grp.SizeOf(candidate) >= 0) {
      it->second = true;
      break;
    }
  }
  return it->second;
}

// A JSON string: UTF-8 kept, quotes, backslashes and control bytes escaped.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (b < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

int RunScriptLint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  bool json = false;
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    if (a == "--json") {
      json = true;
    } else if (StartsWith(a, "--")) {
      rest.clear();
      break;
    } else if (rest.empty() || std::find(rest.begin() + 1, rest.end(), a) == rest.end()) {
      rest.push_back(a);  // a stem named twice is linted once
    }
  }
  if (rest.empty())
    return Fail(err, kExitUsage, "usage: shiori-tool script lint GAMEDIR [NAME...] [--json]");
  Linter linter(rest[0]);
  const std::vector<std::string> all = AllStems(rest[0], linter.lookup());
  if (all.empty() && rest.size() == 1)
    return Fail(err, kExitBadData, rest[0] + ": no scripts found");
  // Every script of the game is loaded, whichever are linted: the macros any
  // of them defines can be called from all.
  for (const std::string& stem : all) linter.Load(stem);
  const std::vector<std::string> stems =
      rest.size() > 1 ? std::vector<std::string>(rest.begin() + 1, rest.end()) : all;
  for (size_t i = 0; i < stems.size(); ++i) linter.Lint(i, stems[i]);

  bool errors = false;
  for (const Finding& f : linter.Findings()) {
    errors = errors || f.error;
    const std::string& where = linter.Load(stems[f.file]).where;
    const char* severity = f.error ? "error" : "warning";
    if (json) {
      out << "{\"file\":" << JsonString(where) << ",\"line\":" << f.line << ",\"severity\":\""
          << severity << "\",\"message\":" << JsonString(f.message) << "}\n";
    } else {
      out << where << ':' << f.line << ": " << severity << ": " << f.message << '\n';
    }
  }
  return errors ? kExitBadData : kExitOk;
}

}  // namespace shiori::tool

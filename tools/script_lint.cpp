#include "tools/script_lint.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_set>

#include "gfx/load_graphic.h"
#include "platform/text_encoding.h"
#include "res/loose_files.h"
#include "res/resource_lookup.h"
#include "res/sjis_name.h"
#include "res/sound_names.h"
#include "scene/message_draw.h"
#include "script/command_table.h"
#include "script/keyword_names.h"
#include "script/lexer.h"
#include "script/script_engine.h"
#include "script/script_source.h"
#include "tools/gallery_lint.h"
#include "tools/script_encoding_check.h"
#include "tools/script_files.h"
#include "tools/script_line_check.h"
#include "tools/script_stats.h"
#include "tools/tool.h"
#include "tools/tool_io.h"
#include "tools/voice_files.h"

namespace shiori::tool {
namespace {

using script::ScriptEngine;

using script::kKeywordNames;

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
  // The lines, each a view of `storage` followed there by a NUL (the
  // engine's readers take NUL-terminated lines).
  std::string storage;
  std::vector<std::string_view> lines;
  std::vector<uint32_t> physical;
  // The lines the interpreter runs come first; then the bodies of the
  // macros the script defines, each a range of `lines` ("^endm" last).
  size_t runLines = 0;
  std::vector<std::pair<size_t, size_t>> macros;
  std::set<std::string> sections;
  std::string text;  // the file's text as read (unpacked)
};

// What a resource named by a script is: these, or a SoundKind.
constexpr int kPictureKind = -2;
constexpr int kVoiceKind = -1;

class Linter {
 public:
  explicit Linter(const std::string& gameDir) : lookup_(gameDir), source_(lookup_) {
    OpenArchivesWithVoices(lookup_);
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
    s.text.assign(found.file.text.begin(), found.file.text.end());
    // Every built script has its "::END" label (the loader adds one), so the
    // load never swaps in the default script for want of "::START".
    engine_->LoadScript(platform::Utf8ToSjis(stemUtf8), "END");
    std::vector<size_t> ends;
    // The lines hold no more than the text and a NUL each (the loader's own
    // "::END" aside): one allocation.
    s.storage.reserve(engine_->scriptText.size() + engine_->lineList.count + 16);
    auto keep = [&](std::string_view text) {
      s.storage.append(text).push_back('\0');
      ends.push_back(s.storage.size() - 1);
    };
    for (script::ScriptNode* n = engine_->lineList.head; n != nullptr; n = n->next) {
      std::string_view text = script::NodeString(*n);
      keep(text);
      if (text.starts_with("::")) s.sections.emplace(text.substr(2));
    }
    s.physical = engine_->physicalLines;
    s.runLines = ends.size();
    for (const script::ScriptEngine::MacroText& macro : engine_->macroTexts) {
      const size_t first = ends.size();
      for (const std::string& line : macro.lines) keep(line);
      s.physical.insert(s.physical.end(), macro.physical.begin(), macro.physical.end());
      s.macros.emplace_back(first, ends.size());
    }
    s.lines.reserve(ends.size());
    for (size_t i = 0, start = 0; i < ends.size(); start = ends[i++] + 1)
      s.lines.emplace_back(s.storage.data() + start, ends[i] - start);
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
  void AddAll(uint32_t line, LineFindings& found) {
    for (LineFinding& f : found) Add(line, f.error, std::move(f.message));
    found.clear();
  }
  void Warning(uint32_t line, std::string message) { Add(line, false, std::move(message)); }

  void LintLines(const Script& s, size_t first, size_t last);
  void StartSection(const Script& s, size_t from, size_t last);
  void EndSection();
  void Keyword(std::string_view line, uint32_t at);
  void Jump(std::string_view keyword, const char* cursor, uint32_t at);
  void Close(Block kind, std::string_view keyword, uint32_t at);
  void Command(std::string_view line, uint32_t at);
  void Resources(std::string_view name, const ArgumentList& list, uint32_t at);
  void Resource(std::string_view command, int kind, const char* what, const std::string& sjisName,
                uint32_t at);
  void StringAssignment(std::string_view line, uint32_t at);
  bool PictureExists(const std::string& sjisName);

  // Variables, containers and windows: what every script of the game and
  // every macro body declares, gathered once before the first script is
  // linted.
  enum class Use { kRead, kAssign, kArgument, kText };
  struct Declared {
    char kind;  // '%', '!', '$', or 'q', 's', 'p' for que, stack, pool
    std::string where;
    bool mixed = false;  // declared with more than one kind
  };
  void Gather();
  // Where a declaration is: a script's line.
  struct Place {
    std::string_view file;
    uint32_t line;
    std::string Text() const { return std::string(file) + ":" + std::to_string(line); }
  };
  void GatherLine(std::string_view line, const Place& where);
  void Declare(std::string_view name, char kind, const Place& where);
  void Variables(const char* cursor, Use first, Use rest, uint32_t at);
  void Variable(char sign, const std::string& name, Use use, uint32_t at);
  void Container(std::string_view command, const ArgumentList& list, uint32_t at);
  void Text(std::string_view line, uint32_t at);
  void TextFits(std::string_view line, uint32_t at);

  ResourceLookup lookup_;
  script::ResourceScriptSource source_;
  SilentBox box_;
  std::unique_ptr<ScriptEngine> engine_;
  std::map<std::string, Script> scripts_;
  std::set<Finding> findings_;
  std::map<std::string, bool> pictures_;
  std::map<std::pair<int, std::string>, bool> sounds_;
  VoiceFiles voices_{lookup_};
  // The cv() prefix of the voices of `\c` escapes, as the script has set it
  // so far; unset when it was not set by a literal.
  std::optional<std::string> voicePrefix_;

  // The script being linted.
  size_t file_ = 0;
  std::string stemSjis_;
  const Script* script_ = nullptr;
  std::set<std::string> localLabels_;
  std::vector<Open> blocks_;
  LineFindings lineFindings_;
  int window_ = -1;  // the window the last literal ">N" selected, else -1

  bool gathered_ = false;
  std::map<std::string, Declared, std::less<>> declared_;
  std::set<std::string> globals_;
  // False when a que, stack or pool names its container by a variable.
  bool containersKnown_ = true;
  // The text areas (lines a page, characters a line) each window is given
  // by a literal wnd(N, TXT, ...); -1 stands for every window. False when
  // a window's number is not a literal.
  std::map<int, std::set<std::pair<int, int>>> textAreas_;
  bool windowsKnown_ = true;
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
  if (!gathered_) Gather();
  for (EncodingFinding& f : CheckScriptEncoding(s.text)) Add(f.line, f.error, std::move(f.message));
  voicePrefix_ = std::string();  // each script is read on its own, from an empty prefix
  LintLines(s, 0, s.runLines);
  // A macro's body is checked as written in the script, as its own section:
  // the window it types into is not known.
  for (const auto& [first, last] : s.macros) LintLines(s, first, last);
}

void Linter::LintLines(const Script& s, size_t first, size_t last) {
  blocks_.clear();
  window_ = -1;
  StartSection(s, first, last);
  for (size_t i = first; i < last; ++i) {
    const std::string_view line = s.lines[i];
    const uint32_t at = s.physical[i];
    const auto kind = static_cast<unsigned char>(line.empty() ? '\0' : line[0]);
    if (line.starts_with("::")) {
      EndSection();
      StartSection(s, i + 1, last);
    } else if (kind == '^') {
      Keyword(line, at);
      Variables(line.data(), Use::kRead, Use::kRead, at);
      CheckStringsClosed(line.data(), lineFindings_);
    } else if (kind == '$' || kind == '%') {
      Variables(line.data(), Use::kAssign, Use::kRead, at);
      CheckStringsClosed(line.data(), lineFindings_);
      if (kind == '%') {
        CheckIntegerAssignment(line.data(), engine_->reporter(), lineFindings_);
      } else {
        StringAssignment(line, at);
      }
    } else if (kind == '!') {
      Warning(at, QuotedUtf8(line) + ": a \"!\" assignment has no effect (a float takes a value " +
                      "only from var, def or global)");
    } else if (kind == '>') {
      const bool literal = line.size() > 1 && line.size() < 6 &&
                           std::all_of(line.begin() + 1, line.end(), script::IsDigit);
      window_ = literal ? std::stoi(std::string(line.substr(1))) : -1;
      Variables(line.data() + 1, Use::kRead, Use::kRead, at);
    } else if (kind == '\\' || kind == '@' || kind == '[' || script::IsLeadChar(line[0])) {
      Text(line, at);
    } else if (script::IsNameChar(static_cast<char>(kind))) {
      Command(line, at);
      CheckStringsClosed(line.data(), lineFindings_);
    }
    AddAll(at, lineFindings_);
    // Choices and labels need no check here; other first bytes the
    // interpreter passes over.
  }
  EndSection();
}

// The local labels of the section whose first line (after its "::" line)
// is lines[from]: up to the next section label or lines[last].
void Linter::StartSection(const Script& s, size_t from, size_t last) {
  localLabels_.clear();
  for (size_t i = from; i < last && !s.lines[i].starts_with("::"); ++i) {
    if (s.lines[i].starts_with(":")) localLabels_.emplace(s.lines[i].substr(1));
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
  switch (keyword) {
    case script::kJp:
    case script::kJsb:
    case script::kGo:
    case script::kGsb:
      Jump(word, cursor, at);
      break;
    case script::kIf:
      blocks_.push_back({Block::kIf, at});
      CheckCondition(word, cursor, engine_->reporter(), lineFindings_);
      break;
    case script::kElif:
    case script::kElse:
      if (Open* top = inside(Block::kIf, "is not inside an ^if block")) {
        if (top->sawElse) {
          Error(at, "^" + word + " after the ^else of the ^if on line " +
                        std::to_string(top->line) + " is never reached");
        }
        if (keyword == script::kElse) top->sawElse = true;
      }
      if (keyword == script::kElif)
        CheckCondition(word, cursor, engine_->reporter(), lineFindings_);
      break;
    case script::kEndi:
      Close(Block::kIf, word, at);
      break;
    case script::kSw:
      blocks_.push_back({Block::kSw, at});
      break;
    case script::kCase:
    case script::kDf:
      inside(Block::kSw, "is not inside an ^sw block");
      break;
    case script::kEnds:
      Close(Block::kSw, word, at);
      break;
    case script::kWh:
      blocks_.push_back({Block::kWh, at});
      CheckCondition(word, cursor, engine_->reporter(), lineFindings_);
      break;
    case script::kEndw:
      Close(Block::kWh, word, at);
      break;
    case script::kCont:
    case script::kBrk:
      if (std::none_of(blocks_.begin(), blocks_.end(),
                       [](const Open& o) { return o.kind == Block::kWh; }))
        Error(at, "^" + word + " is not inside a ^wh loop");
      break;
    default:
      break;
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
      Error(at, word + " to " + QuotedUtf8(":" + label) + ": no such local label in this section");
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
      Error(at, word + " to " + QuotedUtf8("." + section) + ": this script has no section " +
                    QuotedUtf8("::" + section));
    return;
  }
  // Load may add to scripts_, which keeps references to its elements valid.
  const Script& target = Load(Utf8(file));
  if (!target.ok) {
    Error(at, word + " to script " + QuotedUtf8(file) + ": " +
                  (target.damaged ? "its packed text does not unpack whole"
                                  : "no such script (txt/" + Utf8(file) + ".TXT, SCR/" +
                                        Utf8(file) + ".scr or SCR.AOS)"));
  } else if (target.sections.count(section) == 0) {
    Error(at, word + " to " + QuotedUtf8(file + "." + section) + ": script " + QuotedUtf8(file) +
                  " has no section " + QuotedUtf8("::" + section));
  }
}

void Linter::Command(std::string_view line, uint32_t at) {
  size_t length = 0;
  while (length < line.size() && length < script::kCommandNameBytes &&
         script::IsNameChar(line[length]))
    ++length;
  const std::string_view name = line.substr(0, length);
  if (const int number = script::CommandNumber(name); number >= 0) {
    const char* cursor = line.data() + length;
    const ArgumentList list = ReadArgumentList(cursor, engine_->constantList, engine_->reporter());
    CheckArguments(name, script::CommandAt(number), cursor, list, lineFindings_);
    Resources(name, list, at);
    if (name == "cv") voicePrefix_ = list.Text(0);
    Container(name, list, at);
    if (name == "var" || name == "def") return;  // declarations (gathered)
    if (name == "global") {
      // The global's own name is no variable; a value may be one.
      while (*cursor != '\0' && *cursor != ',') ++cursor;
    }
    Variables(cursor, Use::kArgument, Use::kArgument, at);
  } else if (script::FindNode(engine_->macroList, name) == nullptr) {
    Error(at, "unknown command or macro \"" + Utf8(name) + "\"");
  }
}

// `$name`, "=" or "+=", then `$` variables and literals joined by '+'.
void Linter::StringAssignment(std::string_view line, uint32_t at) {
  const char* cursor = line.data() + 1;
  const script::NameText target = script::ReadName(cursor, engine_->reporter());
  std::string_view written;
  const int op = script::ReadOperator(cursor, &written);
  if (target.size > 0 && (op == script::kOpAssign || op == script::kOpAddAssign)) return;
  Error(at, QuotedUtf8(line) + ": " +
                (target.size == 0 || op < 0
                     ? std::string("no string assignment ($name = or +=)")
                     : QuotedUtf8(written) + " does not assign a string (= " + "or += do)") +
                "; the engine changes nothing");
}

void Linter::Resources(std::string_view name, const ArgumentList& list, uint32_t at) {
  struct ResourceUse {
    const char* command;
    int slot;
    int kind;
    const char* what;
    // The slot holds a name only when slot `modeSlot` is a literal from
    // `modeFirst` to `modeLast` (a window's property, a transition's kind).
    int modeSlot = -1;
    int modeFirst = 0;
    int modeLast = 0;
    const char* suffix = "";  // added to the name by the command
  };
  static constexpr ResourceUse kUses[] = {
      {"bgon", 0, kPictureKind, "picture"},
      {"cgon", 0, kPictureKind, "picture"},
      {"chon", 1, kPictureKind, "picture"},
      {"bmp", 0, kPictureKind, "picture"},
      {"btnset", 1, kPictureKind, "button picture"},
      {"ud", 1, kPictureKind, "mask", 0, 2, 2, ".msk"},                 // OL_MASK
      {"wnd", 2, kPictureKind, "window picture", 1, 6, 9},              // FRM, FP, PP, BTN
      {"wnd", 6, kPictureKind, "window picture", 1, 9, 9},              // BTN's hover picture
      {"wbl", 1, kPictureKind, "backlog picture", 0, 6, 6},             // its frame
      {"wbl", 1, kPictureKind, "backlog picture", 0, 9, 9},             // a button
      {"filter", 1, kPictureKind, "overlay picture", 0, 1, 1, ".abm"},  // filter(1, NAME, ...)
      {"bgmon", 0, static_cast<int>(SoundKind::kBgm), "music"},
      {"envon", 0, static_cast<int>(SoundKind::kEnv), "ambience"},
      {"seon", 0, static_cast<int>(SoundKind::kSe), "sound effect"},
      {"cvon", 0, kVoiceKind, "voice"},
  };
  for (const ResourceUse& use : kUses) {
    if (name != use.command) continue;
    if (use.modeSlot >= 0) {
      const std::optional<int32_t> mode = list.Number(static_cast<size_t>(use.modeSlot));
      if (!mode || *mode < use.modeFirst || *mode > use.modeLast) continue;
    }
    const std::optional<std::string> resource = list.Text(static_cast<size_t>(use.slot));
    if (!resource || resource->empty()) continue;
    Resource(name, use.kind, use.what, *resource + use.suffix, at);
  }
}

// One resource named by a literal: a warning when the engine's lookup
// cannot find it (the engine shows a message and goes on).
void Linter::Resource(std::string_view command, int kind, const char* what,
                      const std::string& sjisName, uint32_t at) {
  // The text only for a finding: most names are found.
  auto shown = [&] { return std::string(command) + ": " + what + " " + QuotedUtf8(sjisName); };
  if (kind == kPictureKind) {
    if (PictureExists(sjisName)) return;
    const std::string tried = sjisName.find('.') != std::string::npos
                                  ? Utf8(sjisName)
                                  : Utf8(sjisName) + ".abm, .bmp or .cmp";
    Warning(at, shown() + " not found (" + tried + " in grp/ or GRP.AOS)");
    return;
  }
  if (kind == kVoiceKind) {
    if (voices_.Exists(sjisName)) return;
    const SoundNames names = MakeSoundNames(sjisName);
    Warning(at, shown() + " not found (" + Utf8(names.ogg) + " or " + Utf8(names.wav) +
                    " in cv/ or CV.AOS)");
    return;
  }
  const auto sound = static_cast<SoundKind>(kind);
  auto [it, added] = sounds_.try_emplace({kind, sjisName}, false);
  if (added) {
    it->second =
        lookup_.FindSound(sound, sjisName, box_, nullptr).where != SoundLocation::Where::kNotFound;
  }
  if (it->second) return;
  const SoundNames names = MakeSoundNames(sjisName);
  const char* place = sound == SoundKind::kBgm ? "bgm/ or BGM.AOS" : "se/ or SE.AOS";
  Warning(at, shown() + " not found (" + Utf8(names.ogg) + " or " + Utf8(names.wav) + " in " +
                  place + ")");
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

const char* KindName(char kind) {
  switch (kind) {
    case '%':
      return "an integer";
    case '!':
      return "a float";
    case '$':
      return "a string";
    case 'q':
      return "a que";
    case 's':
      return "a stack";
    default:
      return "a pool";
  }
}

// The variables the engine makes itself; `cv` is made by the cv command.
bool EngineVariable(std::string_view name) {
  return name == "reg" || name == "dbg" || name == "bgm" || name == "cv";
}

void Linter::Declare(std::string_view name, char kind, const Place& where) {
  if (name.empty()) return;
  auto it = declared_.find(name);
  if (it == declared_.end()) {
    declared_.emplace(std::string(name), Declared{kind, where.Text()});
  } else if (it->second.kind != kind) {
    it->second.mixed = true;
  }
}

// Declarations, globals and text areas from every script of the game,
// macro bodies included (they declare when the macro runs).
void Linter::Gather() {
  gathered_ = true;
  for (const auto& [stem, s] : scripts_) {
    for (size_t i = 0; i < s.lines.size(); ++i) GatherLine(s.lines[i], {s.where, s.physical[i]});
  }
}

// `line` ends at a NUL (the readers need one).
void Linter::GatherLine(std::string_view line, const Place& where) {
  script::ScriptReporter& reporter = engine_->reporter();
  const char* cursor = line.data();
  std::string name;
  while (script::IsNameChar(*cursor)) name += *cursor++;
  if (name == "var") {
    // As the command reads it: sign, name, and a comma between.
    while (*cursor != '\0') {
      const char sign = *cursor++;
      script::NameText declared = script::ReadName(cursor, reporter);
      if (sign == '%' || sign == '!' || sign == '$') Declare(declared.view(), sign, where);
      if (*cursor == ',') ++cursor;
    }
  } else if (name == "def") {
    script::NameText declared = script::ReadName(cursor, reporter);
    script::SkipBlanks(cursor);
    char kind = '$';
    if (*cursor != '"') {
      script::NumberText number = script::ReadNumber(cursor, reporter);
      kind = script::IsFloatText(number.view()) ? '!' : '%';
    }
    Declare(declared.view(), kind, where);
  } else if (name == "que" || name == "stack" || name == "pool") {
    const std::optional<std::string> container =
        ReadArgumentList(cursor, engine_->constantList, reporter).Text(0);
    if (container) {
      Declare(*container, name[0] == 'q' ? 'q' : name[0] == 's' ? 's' : 'p', where);
    } else {
      containersKnown_ = false;
    }
  } else if (name == "global") {
    if (*cursor == '(') ++cursor;
    script::SkipBlanks(cursor);
    if (*cursor != '\0') ++cursor;  // the sign
    globals_.insert(std::string(script::ReadName(cursor, reporter).view()));
  } else if (name == "wnd") {
    const ArgumentList args = ReadArgumentList(cursor, engine_->constantList, reporter);
    constexpr int32_t kText = 4;  // TXT
    if (args.Number(1) != kText) return;
    const std::optional<int32_t> window = args.Number(0);
    if (!window || *window < -1) {
      windowsKnown_ = false;
    } else if (args.Number(6) && args.Number(7)) {
      textAreas_[*window].insert({*args.Number(6), *args.Number(7)});
    } else {
      textAreas_[*window].insert({0, 0});  // not known
    }
  }
}

// Each `%name`, `!name` and `$name` from `cursor` on: the first is taken as
// `first` (the target of an assignment), the others as `rest`. A `%` or
// `!` after a value is an operator (modulo, "!=").
void Linter::Variables(const char* cursor, Use first, Use rest, uint32_t at) {
  script::ScriptReporter& reporter = engine_->reporter();
  Use use = first;
  bool afterValue = false;
  while (*cursor != '\0') {
    const char c = *cursor;
    if (c == '"' || c == '\'') {
      ++cursor;
      script::ReadString(cursor, reporter);
      afterValue = true;
    } else if (script::IsLeadChar(c) && cursor[1] != '\0') {
      cursor += 2;
      afterValue = true;
    } else if ((c == '%' || c == '!' || c == '$') && !afterValue &&
               (script::IsNameChar(cursor[1]) || script::IsLeadChar(cursor[1]))) {
      ++cursor;
      Variable(c, std::string(script::ReadName(cursor, reporter).view()), use, at);
      use = rest;
      afterValue = true;
    } else {
      afterValue = script::IsNameChar(c) || c == ')';
      ++cursor;
    }
  }
}

void Linter::Variable(char sign, const std::string& name, Use use, uint32_t at) {
  if (name.empty() || EngineVariable(name)) return;
  // The message text only for a finding: most uses are fine.
  auto shown = [&] { return QuotedUtf8((use == Use::kText ? "\\s" : std::string(1, sign)) + name); };
  const bool number = sign != '$' && use != Use::kText;
  auto it = declared_.find(name);
  if (it == declared_.end()) {
    if (globals_.count(name) != 0) return;
    std::string effect;
    switch (use) {
      case Use::kRead:
        effect = number ? "the engine reads it as 0" : "the engine reads it as an empty string";
        break;
      case Use::kAssign:
        effect = "the engine drops the assignment";
        break;
      case Use::kArgument:
        effect = number ? "the engine shows a message and passes 0"
                        : "the engine shows a message and passes an empty string";
        break;
      case Use::kText:
        effect = "the text shows nothing in its place";
        break;
    }
    Warning(at, shown() + ": " + QuotedUtf8(name) +
                    " is declared by no var in any script of the game; " + effect);
    return;
  }
  const Declared& declared = it->second;
  const char wanted = use == Use::kText ? '$' : sign;
  if (declared.mixed || declared.kind == wanted) return;
  std::string message = shown() + ": " + QuotedUtf8(name) + " is declared " + KindName(declared.kind) +
                        " (" + declared.where + "), not " + KindName(wanted);
  if (use == Use::kText) message += "; the text shows nothing in its place";
  Warning(at, message);
}

// enque/deque (a que's), push/pop (a stack's) and pick/insp/delp/swap (a
// pool's) on a container named by a literal. enque and push add at the end
// and deque and pop take from either end of any container, so a pool filled
// and emptied with them is no fault.
void Linter::Container(std::string_view command, const ArgumentList& list, uint32_t at) {
  char kind = 0;
  if (command == "enque" || command == "deque") {
    kind = 'q';
  } else if (command == "push" || command == "pop") {
    kind = 's';
  } else if (command == "pick" || command == "insp" || command == "delp" || command == "swap") {
    kind = 'p';
  } else {
    return;
  }
  const std::optional<std::string> name = list.Text(0);
  if (!name) return;
  const std::string shown = std::string(command) + ": " + QuotedUtf8(*name);
  auto it = declared_.find(*name);
  if (it == declared_.end()) {
    if (containersKnown_)
      Error(at, shown + " is declared by no que, stack or pool in any script of the game; the " +
                    "engine shows a message and the line has no effect");
    return;
  }
  const Declared& declared = it->second;
  if (declared.mixed) return;
  const char has = declared.kind;
  if (has == '%' || has == '!' || has == '$') {
    Error(at, shown + " is declared " + KindName(has) + " (" + declared.where +
                  "), not a container; the engine shows a message and the line has no effect");
  } else if (has != kind && has != 'p') {
    // The engine lets any container take these (pop on a que takes its last
    // element): a surprise more than a fault.
    Warning(at, shown + " is declared " + KindName(has) + " (" + declared.where + "), but " +
                    std::string(command) + " is " + KindName(kind) + "'s command");
  }
}

// A text line: the string variables its `\s` escapes show, and whether it
// fits the window it is typed into.
void Linter::Text(std::string_view line, uint32_t at) {
  for (size_t i = 0; i < line.size();) {
    const auto b = static_cast<unsigned char>(line[i]);
    if (IsSjisLeadByte(b) && i + 1 < line.size()) {
      i += 2;
    } else if ((b == '\\' || b == '@') && i + 1 < line.size()) {
      const char e = line[i + 1];
      size_t end = i + 2;
      if (e == 's' || e == 'S' || e == 'c' || e == 'C') {
        while (end < line.size() && IsEscapeNameByte(line[end])) ++end;
      }
      if ((e == 's' || e == 'S') && end > i + 2)
        Variable('$', std::string(line.substr(i + 2, end - i - 2)), Use::kText, at);
      if ((e == 'c' || e == 'C') && end > i + 2 && voicePrefix_) {
        const std::string_view voice = line.substr(i + 2, end - i - 2);
        Resource("\\c" + std::string(voice), kVoiceKind, "voice",
                 *voicePrefix_ + std::string(voice), at);
      }
      i = end;
    } else {
      ++i;
    }
  }
  TextFits(line, at);
}

// Lays the text out as the window types it, from the top of a page: a
// character past the last of a line goes to the next line (unless it may
// not begin one), `\n` starts a line, a speaker's name takes the first
// line, and `\f`, `\i` and any other escape end what is shown. A text that
// needs more lines than the page has is typed on over its top lines.
// `\s` adds what its variable holds, unknown here: the count is the least.
void Linter::TextFits(std::string_view line, uint32_t at) {
  if (window_ < 0 || !windowsKnown_) return;
  std::set<std::pair<int, int>> areas;
  for (int key : {window_, -1}) {
    auto it = textAreas_.find(key);
    if (it != textAreas_.end()) areas.insert(it->second.begin(), it->second.end());
  }
  if (areas.size() != 1) return;
  // Plain names: a lambda below uses them (older compilers cannot capture
  // structured bindings).
  const int lines = areas.begin()->first;
  const int chars = areas.begin()->second;
  if (lines <= 0 || chars <= 0) return;
  int row = 0;
  int column = 0;
  int needed = 0;
  bool speaker = false;
  auto place = [&](uint32_t code) {
    if (column >= chars && !MayNotBeginLine(code)) {
      ++row;
      column = 0;
    }
    ++column;
    needed = std::max(needed, row + 1);
  };
  for (size_t i = 0; i < line.size();) {
    const auto b = static_cast<unsigned char>(line[i]);
    if (IsSjisLeadByte(b) && i + 1 < line.size()) {
      place(b << 8 | static_cast<unsigned char>(line[i + 1]));
      i += 2;
    } else if (b == '[') {
      const size_t close = line.find(']', i);
      i = close == std::string_view::npos ? line.size() : close + 1;
      speaker = lines > 1;
      row = speaker ? 1 : 0;
      column = 0;
    } else if ((b == '\\' || b == '@') && i + 1 < line.size()) {
      const char e = line[i + 1];
      i += 2;
      const char k = static_cast<char>(e >= 'A' && e <= 'Z' ? e + 32 : e);
      if (e >= '0' && e <= '9') {
        place(0x4000u | static_cast<unsigned char>(e));
      } else if (k == 'n') {
        ++row;
        column = 0;
      } else if (k == 'c' || k == 's') {
        while (i < line.size() && IsEscapeNameByte(line[i])) ++i;
      } else if (k != 'p') {
        break;
      }
    } else {
      ++i;
    }
  }
  if (needed <= lines) return;
  std::string message = "text needs " + std::to_string(needed) + " lines in window " +
                        std::to_string(window_) + ", which has " + std::to_string(lines) +
                        " lines of " + std::to_string(chars) + " characters";
  if (speaker) message += " (the first for the speaker's name)";
  Warning(at, message + "; the rest is typed over its top lines");
}

}  // namespace

int RunScriptLint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  bool json = false;
  bool stats = false;
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    if (a == "--json") {
      json = true;
    } else if (a == "--stats") {
      stats = true;
    } else if (a.starts_with("--")) {
      rest.clear();
      break;
    } else if (rest.empty() || std::find(rest.begin() + 1, rest.end(), a) == rest.end()) {
      rest.push_back(a);  // a stem named twice is linted once
    }
  }
  if (rest.empty())
    return Fail(err, kExitUsage,
                "usage: shiori-tool script lint GAMEDIR [NAME...] [--json] [--stats]");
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
  auto print = [&](const std::string& where, uint32_t line, bool error,
                   const std::string& message) {
    errors = errors || error;
    const char* severity = error ? "error" : "warning";
    if (json) {
      out << "{\"file\":" << JsonString(where) << ",\"line\":" << line << ",\"severity\":\""
          << severity << "\",\"message\":" << JsonString(message) << "}\n";
    } else {
      out << where << ':' << line << ": " << severity << ": " << message << '\n';
    }
  };
  for (const Finding& f : linter.Findings())
    print(linter.Load(stems[f.file]).where, f.line, f.error, f.message);
  // The galleries' lists belong to the whole game: checked when it is
  // linted whole, after its scripts, in record order.
  if (rest.size() == 1) {
    for (const GalleryFinding& f : LintGalleryLists(linter.lookup()))
      print(f.where, 0, f.error, f.message);
  }
  if (stats) PrintScriptStats(CollectScriptStats(rest[0], stems), json, out);
  return errors ? kExitBadData : kExitOk;
}

}  // namespace shiori::tool

#include "tools/script_commands.h"

#include <dirent.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/text_encoding.h"
#include "res/huffman.h"
#include "res/resource_lookup.h"
#include "script/script_engine.h"
#include "script/script_messages.h"
#include "tools/tool.h"
#include "tools/tool_io.h"

namespace shiori::tool {
namespace {

using script::ScriptEngine;

// The tool shows no boxes: messages are printed where they arise.
class SilentBox : public platform::IMessageBox {
 public:
  int Show(platform::IWindow*, std::string_view, std::string_view, uint32_t) override {
    return platform::kIdOk;
  }
};

// A source that hands the engine one text already found.
class OneScript : public script::IScriptSource {
 public:
  ScriptFile FindScript(std::string_view) override { return {}; }
};

std::string Utf8(std::string_view sjis) {
  return platform::SjisToUtf8(sjis);
}

// A message on one line: its line breaks shown as "\n".
std::string OneLine(std::string_view sjis) {
  std::string text = Utf8(sjis);
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

// Where a script was found, for the messages: the path inside the game folder.
std::string SourceName(const ScriptFile& file, const std::string& stemUtf8) {
  switch (file.source) {
    case ScriptFile::Source::kPlainText:
      return "txt/" + stemUtf8 + ".TXT";
    case ScriptFile::Source::kPackedFile:
      return "SCR/" + stemUtf8 + ".scr";
    case ScriptFile::Source::kArchiveMember:
      return "SCR.AOS/" + stemUtf8 + ".SCR";
    case ScriptFile::Source::kNone:
      break;
  }
  return stemUtf8;
}

// One script as the engine would find it; `ok` when it reads whole.
struct Found {
  ScriptFile file;
  std::string where;
  bool ok = false;
};

Found FindOne(ResourceLookup& lookup, const std::string& stemUtf8) {
  Found found;
  found.file = lookup.FindScript(platform::Utf8ToSjis(stemUtf8));
  found.where = SourceName(found.file, stemUtf8);
  found.ok =
      found.file.source != ScriptFile::Source::kNone && found.file.status == HuffmanStatus::kOk;
  return found;
}

std::string MissingMessage(const std::string& stemUtf8) {
  return std::string("[") + Utf8(script::kCaptionError) + "] " +
         OneLine(script::FormatSjis(script::kMsgScriptMissing, {platform::Utf8ToSjis(stemUtf8)}));
}

// Every stem the game folder holds: txt/*.TXT, SCR/*.scr and the SCR.AOS
// members *.SCR (folders and extensions in any letter case), once each.
std::vector<std::string> AllStems(const std::string& gameDir, ResourceLookup& lookup) {
  std::map<std::string, std::string> byLowerName;  // a stem in any case is one script
  auto add = [&](const std::string& stemUtf8) { byLowerName.emplace(Lower(stemUtf8), stemUtf8); };
  auto scanFolder = [&](const std::string& folder, const std::string& extension) {
    DIR* game = ::opendir(gameDir.c_str());
    if (game == nullptr) return;
    while (dirent* d = ::readdir(game)) {
      if (Lower(d->d_name) != folder) continue;
      if (DIR* inner = ::opendir((gameDir + "/" + d->d_name).c_str())) {
        while (dirent* f = ::readdir(inner)) {
          std::string name = f->d_name;
          if (name.size() > extension.size() &&
              Lower(name.substr(name.size() - extension.size())) == extension) {
            add(name.substr(0, name.size() - extension.size()));
          }
        }
        ::closedir(inner);
      }
    }
    ::closedir(game);
  };
  scanFolder("txt", ".txt");
  scanFolder("scr", ".scr");
  CArc& archive = lookup.archive(ArcKind::kScr);
  for (int i = 0; i < archive.Count(); ++i) {
    std::string name = Utf8(archive.Entry(i).name);
    if (name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".scr") {
      add(name.substr(0, name.size() - 4));
    }
  }
  std::vector<std::string> stems;
  for (auto& [lower, stem] : byLowerName) stems.push_back(stem);
  return stems;
}

// Builds the lines of `text` as the engine does, printing each message as
// "where:line: [caption] text"; the number of messages printed.
int BuildAndReport(ScriptEngine& engine, const Found& found, std::ostream& out) {
  int count = 0;
  engine.onBuildMessage = [&](uint32_t line, std::string_view text, std::string_view caption) {
    out << found.where << ':' << line << ": [" << Utf8(caption) << "] " << OneLine(text) << '\n';
    ++count;
  };
  engine.BuildLines(found.file.text);
  engine.onBuildMessage = nullptr;
  return count;
}

int Lines(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2)
    return Fail(err, kExitUsage, "usage: shiori-tool script lines GAMEDIR NAME");
  ResourceLookup lookup(args[0]);
  lookup.OpenArchives("", false);
  Found found = FindOne(lookup, args[1]);
  if (!found.ok) return Fail(err, kExitBadData, found.where + ": " + MissingMessage(args[1]));
  SilentBox box;
  OneScript none;
  ScriptEngine engine(none, box);
  BuildAndReport(engine, found, err);
  int32_t number = 1;
  for (script::ScriptNode* n = engine.lineList.head; n != nullptr; n = n->next, ++number) {
    out << number << '\t' << Utf8(script::NodeString(*n)) << '\n';
  }
  for (script::ScriptNode* n = engine.labelList.head; n != nullptr; n = n->next) {
    out << "label\t" << Utf8(n->Name()) << '\t' << script::NodeInt(*n) << '\n';
  }
  for (script::ScriptNode* n = engine.macroList.head; n != nullptr; n = n->next) {
    out << "macro\t" << Utf8(n->Name()) << '\t' << script::NodeChildren(*n)->count << '\n';
  }
  return kExitOk;
}

// Beyond the engine's own messages, two faults the engine passes over in
// silence are worth an author's attention: a text without "::END" (often a
// choice block without its closing "//" that swallowed the rest), and a
// section defined twice (the first is used).
int CheckStructure(const ScriptEngine& engine, const Found& found, std::ostream& out) {
  int count = 0;
  std::map<std::string, int32_t> firstSection;
  int32_t number = 1;
  for (script::ScriptNode* n = engine.lineList.head; n != nullptr; n = n->next, ++number) {
    std::string_view text = script::NodeString(*n);
    bool addedEnd = !engine.sawEndLine && n == engine.lineList.tail;
    if (text.substr(0, 2) != "::" || addedEnd) continue;
    auto [it, added] = firstSection.emplace(std::string(text.substr(2)), number);
    if (!added) {
      out << found.where << ':' << engine.physicalLines[number - 1] << ": [check] section \""
          << Utf8(text.substr(2)) << "\" is defined again; the one on line "
          << engine.physicalLines[it->second - 1] << " is used\n";
      ++count;
    }
  }
  if (!engine.sawEndLine) {
    size_t last = engine.physicalLines.size() >= 2 ? engine.physicalLines.size() - 2 : 0;
    out << found.where << ':' << engine.physicalLines[last]
        << ": [check] no \"::END\" line: the script ends where its text ends, after the line "
           "beginning here\n";
    ++count;
  }
  return count;
}

int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty())
    return Fail(err, kExitUsage, "usage: shiori-tool script check GAMEDIR [NAME...]");
  ResourceLookup lookup(args[0]);
  lookup.OpenArchives("", false);
  std::vector<std::string> stems(args.begin() + 1, args.end());
  if (stems.empty()) stems = AllStems(args[0], lookup);
  if (stems.empty()) return Fail(err, kExitBadData, args[0] + ": no scripts found");
  int messages = 0;
  for (const std::string& stem : stems) {
    Found found = FindOne(lookup, stem);
    if (!found.ok) {
      out << found.where << ": " << MissingMessage(stem) << '\n';
      ++messages;
      continue;
    }
    // A fresh engine per script: macros of one file do not clash with another's.
    SilentBox box;
    OneScript none;
    ScriptEngine engine(none, box);
    messages += BuildAndReport(engine, found, out);
    messages += CheckStructure(engine, found, out);
  }
  return messages > 0 ? kExitBadData : kExitOk;
}

int PackOrUnpack(const std::vector<std::string>& args, std::ostream& err) {
  bool pack = args[0] == "pack";
  if (args.size() != 3) {
    return Fail(err, kExitUsage,
                pack ? "usage: shiori-tool script pack IN.TXT OUT.scr"
                     : "usage: shiori-tool script unpack IN.scr OUT.TXT");
  }
  std::optional<std::vector<uint8_t>> in = ReadFileBytes(args[1]);
  if (!in) return Fail(err, kExitBadData, "cannot read " + args[1]);
  std::vector<uint8_t> result;
  if (pack) {
    result = HuffmanEncode(*in);
    if (result.empty()) return Fail(err, kExitBadData, args[1] + ": too large to pack");
  } else {
    HuffmanResult r = HuffmanDecode(*in, result);
    if (r.status != HuffmanStatus::kOk) {
      return Fail(err, kExitBadData,
                  args[1] + ": not a valid packed script (" + std::to_string(r.decoded) + " of " +
                      std::to_string(r.declared) + " bytes decoded)");
    }
  }
  if (!WriteFileAtomically(args[2], result)) {
    return Fail(err, kExitBadData, "cannot write " + args[2]);
  }
  return kExitOk;
}

}  // namespace

int RunScriptCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty()) {
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "lines") return Lines(rest, out, err);
    if (args[0] == "check") return Check(rest, out, err);
    if (args[0] == "pack" || args[0] == "unpack") return PackOrUnpack(args, err);
  }
  return Fail(err, kExitUsage, "usage: shiori-tool script lines|check|pack|unpack ...");
}

}  // namespace shiori::tool

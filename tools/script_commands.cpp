/*
 * Runs the `script` subcommands. RunScriptCommand picks one by its first argument. `lines` and
 * `check` open the game folder through ResourceLookup, find each script by stem with FindOne, and
 * build it in a fresh ScriptEngine that has a SilentBox and a source that finds nothing.
 * BuildAndReport prints the engine's build messages as they arise. `check` adds the structural
 * findings of CheckStructure, and its exit code turns on whether anything was printed. `pack` and
 * `unpack` run the Huffman coder over one file and write the result.
 */
#include "tools/script_commands.h"

#include <map>

#include "platform/text_encoding.h"
#include "res/huffman.h"
#include "res/resource_lookup.h"
#include "script/script_engine.h"
#include "script/script_messages.h"
#include "tools/script_files.h"
#include "tools/script_lint.h"
#include "tools/tool.h"
#include "tools/tool_io.h"

namespace shiori::tool {
namespace {

using script::ScriptEngine;

// A source that hands the engine one text already found.
class OneScript : public script::IScriptSource {
 public:
  // Any name the engine asks for yields an empty ScriptFile; the text to build is handed in
  // through BuildLines instead.
  ScriptFile FindScript(std::string_view) override { return {}; }
};

// Builds the lines of `text` as the engine does, printing each message as
// "where:line: [caption] text"; the number of messages printed.
int BuildAndReport(ScriptEngine& engine, const Found& found, std::ostream& out) {
  int count = 0;
  // The callback captures `out`, `found` and `count` by reference, so it is reset to null after
  // the build; otherwise the engine would keep references that outlive this call.
  engine.onBuildMessage = [&](uint32_t line, std::string_view text, std::string_view caption) {
    out << found.where << ':' << line << ": [" << Utf8(caption) << "] " << OneLine(text) << '\n';
    ++count;
  };
  // Messages arrive during this call, and each one bumps `count`.
  engine.BuildLines(found.file.text);
  engine.onBuildMessage = nullptr;
  return count;
}

// Takes GAMEDIR and NAME; a script that is missing or fails to decode ends with kExitBadData
// before anything is built.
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
  // Build messages go to `err`, so `out` carries only the three listings below.
  BuildAndReport(engine, found, err);
  // Logical lines are numbered from 1 in list order; then each label is listed with its node's
  // integer, and each macro with its child count.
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
  // Maps a section name (the text after "::") to the logical number of its first line; emplace
  // keeps that first entry, so a repeat gets added=false and `it->second` still points at the
  // first.
  std::map<std::string, int32_t> firstSection;
  int32_t number = 1;
  for (script::ScriptNode* n = engine.lineList.head; n != nullptr; n = n->next, ++number) {
    std::string_view text = script::NodeString(*n);
    // Without a seen "::END", the list's last line is skipped here so it is never taken for a
    // section; the missing end is reported once below instead.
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
    // Points at the entry before the last: with 10 entries this reads index 8; with fewer than two
    // it reads index 0.
    size_t last = engine.physicalLines.size() >= 2 ? engine.physicalLines.size() - 2 : 0;
    out << found.where << ':' << engine.physicalLines[last]
        << ": [check] no \"::END\" line: the script ends where its text ends, after the line "
           "beginning here\n";
    ++count;
  }
  return count;
}

// With no names after GAMEDIR, every stem AllStems finds is checked; any printed message, even one
// about a missing script, makes the exit kExitBadData.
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
    // A missing script counts as one message, and the other scripts are still checked.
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

// Gets the whole argument list, verb included, so the paths are args[1] and args[2] and exactly
// three entries are required.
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
    // HuffmanEncode signals an input it cannot pack by returning nothing.
    result = HuffmanEncode(*in);
    if (result.empty()) return Fail(err, kExitBadData, args[1] + ": too large to pack");
  } else {
    // On failure the message shows how many of the declared bytes decoded, which tells a cut file
    // from a corrupt one.
    HuffmanResult r = HuffmanDecode(*in, result);
    if (r.status != HuffmanStatus::kOk) {
      return Fail(err, kExitBadData,
                  args[1] + ": not a valid packed script (" + std::to_string(r.decoded) + " of " +
                      std::to_string(r.declared) + " bytes decoded)");
    }
  }
  // Reached only when reading and coding both succeeded, since each failure returns first.
  if (!WriteFileAtomically(args[2], result)) {
    return Fail(err, kExitBadData, "cannot write " + args[2]);
  }
  return kExitOk;
}

}  // namespace

// `rest` drops the verb for the commands that take GAMEDIR first; pack and unpack get `args`
// whole. An empty or unknown verb prints the usage.
int RunScriptCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty()) {
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "lines") return Lines(rest, out, err);
    if (args[0] == "check") return Check(rest, out, err);
    if (args[0] == "lint") return RunScriptLint(rest, out, err);
    if (args[0] == "pack" || args[0] == "unpack") return PackOrUnpack(args, err);
  }
  return Fail(err, kExitUsage, "usage: shiori-tool script lines|check|lint|pack|unpack ...");
}

}  // namespace shiori::tool

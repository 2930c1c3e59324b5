// LoadScript and the preprocessing of a script text into the line, label
// and macro lists.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "script/command_table.h"
#include "script/script_engine.h"
#include "script/script_messages.h"

namespace shiori::script {
namespace {

// Far more lines than any game script has (the longest known run to about a
// hundred thousand); a text that would make more stops there, so that a
// hostile file of line breaks cannot ask for unbounded memory.
constexpr int32_t kMaxStoredLines = 1'000'000;
// Local labels are looked for only in lines numbered below this.
constexpr int32_t kLocalLabelLineLimit = 65536;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

struct NumberName {
  char text[16];
  std::string_view view;
  NumberName(const NumberName&) = delete;
  explicit NumberName(int32_t n) {
    auto [end, ec] = std::to_chars(text, text + sizeof text, n);
    view = std::string_view(text, static_cast<size_t>(end - text));
  }
};

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

void SetPositionName(char (&field)[kPositionNameBytes], std::string_view name) {
  size_t n = std::min(name.size(), kPositionNameBytes - 1);
  std::memcpy(field, name.data(), n);
  std::memset(field + n, 0, kPositionNameBytes - n);
}

ScriptEngine::ScriptEngine(IScriptSource& source, platform::IMessageBox& box,
                           platform::IWindow* owner)
    : source_(source), reporter_(box, owner) {
  reporter_.SetListener([this](std::string_view text, std::string_view caption) {
    if (building_ == nullptr || !onBuildMessage) return;
    onBuildMessage(macroLine_ != 0 ? macroLine_ : building_->physicalLine(), text, caption);
  });
  lineBuffer_.reserve(kLineBufferBytes);
  InitialiseConstants(constantList);
}

int ScriptEngine::LoadScript(std::string_view stem, std::string_view label) {
  ScriptFile file = source_.FindScript(stem);
  // A packed script that does not decode whole is as good as missing.
  if (file.source == ScriptFile::Source::kNone || file.status != HuffmanStatus::kOk) {
    ReportMissingScript(stem);
    std::span<const uint8_t> fallback = Bytes(kDefaultScript);
    scriptText.assign(fallback.begin(), fallback.end());
    scriptSource = ScriptFile::Source::kNone;
  } else {
    scriptText = std::move(file.text);
    scriptSource = file.source;
  }
  BuildLines(scriptText);

  if (label.empty()) label = "START";
  ScriptNode* found = FindNode(labelList, label);
  if (found == nullptr) {
    reporter_.Show(FormatSjis(kMsgLabelMissing, {label, stem}), kCaptionError);
    std::span<const uint8_t> fallback = Bytes(kDefaultScript);
    scriptText.assign(fallback.begin(), fallback.end());
    scriptSource = ScriptFile::Source::kNone;
    BuildLines(scriptText);
    found = FindNode(labelList, "START");
  }
  // The interpreter advances before it executes: the position after the
  // label makes the second line after it the first to run. (Past the last
  // line there is no node: currentLine is then null.)
  root.lineNumber = NodeInt(*found) + 1;
  root.currentLine = FindLine(root.lineNumber);
  BuildLocalLabels();
  return 1;
}

bool ScriptEngine::HasScript(std::string_view stem) {
  ScriptFile file = source_.FindScript(stem);
  return file.source != ScriptFile::Source::kNone && file.status == HuffmanStatus::kOk;
}

void ScriptEngine::ReportMissingScript(std::string_view stem) {
  reporter_.Show(FormatSjis(kMsgScriptMissing, {stem}), kCaptionError);
}

namespace {
// A defined macro's lines equal these.
bool SameBody(const ScriptNode& macro, const std::vector<std::string>& body) {
  const ScriptNode* line = macro.tag == kTagList ? NodeChildren(macro)->head : nullptr;
  for (const std::string& text : body) {
    if (line == nullptr || NodeString(*line) != text) return false;
    line = line->next;
  }
  return line == nullptr;
}
}  // namespace

void ScriptEngine::BuildLines(std::span<const uint8_t> text) {
  FreeList(lineList);
  lineIndex_.clear();
  FreeList(labelList);
  FreeList(localLabelList);
  physicalLines.clear();
  macroTexts.clear();
  sawEndLine = false;
  storedLines_ = 0;

  LineReader reader(text, textMode, reporter_);
  building_ = &reader;
  int32_t n = 1;
  while (storedLines_ < kMaxStoredLines && reader.ReadLine(lineBuffer_)) {
    if (StartsWith(lineBuffer_, "^macro")) {
      // ^macro("NAME"): the name starts at the ninth byte and runs to the
      // first '"' or ')'.
      std::string_view rest = lineBuffer_.size() > 8 ? std::string_view(lineBuffer_).substr(8) : "";
      std::string name(rest.substr(0, std::min(rest.find('"'), rest.find(')'))));
      macroLine_ = reader.lineStart();
      DefineMacro(name, reader);
      macroLine_ = 0;
      continue;
    }
    NumberName number(n);
    lineIndex_.push_back(AppendString(lineList, number.view, lineBuffer_));
    physicalLines.push_back(reader.lineStart());
    ++storedLines_;
    if (StartsWith(lineBuffer_, "::")) {
      AppendInt(labelList, std::string_view(lineBuffer_).substr(2), n);
      if (lineBuffer_ == "::END") {
        sawEndLine = true;
        break;
      }
    }
    ++n;
  }
  // A script without its "::END" ends where its text ends: the lists end
  // with the line the interpreter must not pass all the same.
  if (!sawEndLine) {
    NumberName number(n);
    lineIndex_.push_back(AppendString(lineList, number.view, "::END"));
    AppendInt(labelList, "END", n);
    physicalLines.push_back(reader.physicalLine());
  }
  building_ = nullptr;
}

void ScriptEngine::DefineMacro(std::string_view name, LineReader& reader) {
  std::string macroName(name);
  if (StartsWith(name, "$")) {
    // The name is the value of a string variable; a name that is no string
    // variable stays as written.
    const ScriptNode* variable = FindNode(root.variableList, name.substr(1));
    if (variable != nullptr && variable->tag == kTagString) macroName = NodeString(*variable);
  }
  // The body is read whole whether the definition is taken or refused: its
  // lines never take line numbers, so a script's numbering depends on its
  // text alone (saves and the return lines of ^gsb rely on it).
  std::vector<std::string> body;
  MacroText& text = macroTexts.emplace_back();
  while (storedLines_ < kMaxStoredLines && reader.ReadLine(lineBuffer_)) {
    body.push_back(lineBuffer_);
    text.physical.push_back(reader.lineStart());
    ++storedLines_;
    if (StartsWith(lineBuffer_, "^endm")) break;
  }
  text.lines = body;
  if (FindWord(kCommandNames, macroName) >= 0) {
    reporter_.Show(FormatSjis(kMsgMacroIsCommand, {macroName}), kCaptionMacroName);
    return;
  }
  if (const ScriptNode* defined = FindNode(macroList, macroName)) {
    // The same definition loaded again (a script loaded anew, as ^ret does)
    // is no mistake; another body under the name is, and the first stays.
    if (!SameBody(*defined, body))
      reporter_.Show(FormatSjis(kMsgMacroDefined, {macroName}), kCaptionMacroName);
    return;
  }
  ScriptList& list = *NodeChildren(*AppendChildList(macroList, macroName));
  int32_t k = 1;
  for (const std::string& line : body) {
    NumberName number(k++);
    AppendString(list, number.view, line);
  }
}

void ScriptEngine::BuildLocalLabels() {
  FreeList(localLabelList);
  int32_t number = root.lineNumber;
  for (ScriptNode* node = root.currentLine; node != nullptr && number < kLocalLabelLineLimit;
       node = node->next, ++number) {
    std::string_view text = NodeString(*node);
    if (StartsWith(text, "::")) break;
    if (StartsWith(text, ":")) AppendInt(localLabelList, text.substr(1), number);
  }
}

ScriptNode* ScriptEngine::FindLine(int32_t number) const {
  if (number < 1 || static_cast<size_t>(number) > lineIndex_.size()) return nullptr;
  return lineIndex_[static_cast<size_t>(number) - 1];
}

int32_t ScriptEngine::Evaluate(const char*& cursor) {
  return script::Evaluate(cursor, Scope());
}

int ScriptEngine::EvaluateCondition(const char*& cursor) {
  return script::EvaluateCondition(cursor, Scope());
}

void ScriptEngine::ParseArguments(const char*& cursor) {
  script::ParseArguments(cursor, args, root.variableList, constantList, reporter_);
}

}  // namespace shiori::script

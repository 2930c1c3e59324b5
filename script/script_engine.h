// The script engine's tables and the loader that fills them.
//
// LoadScript finds a script (through an IScriptSource), splits it into
// numbered logical lines (ReadLine), takes macro definitions out of the
// text, indexes the section labels and positions the root context after
// the label asked for. The evaluators of the lexer work on the lines it
// stores, reading the root context's variables and the named constants.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/arguments.h"
#include "script/evaluate.h"
#include "script/read_line.h"
#include "script/script_node.h"
#include "script/script_reporter.h"
#include "script/script_source.h"

namespace shiori::script {

// Stems, sections and local labels are kept in fields of this size.
inline constexpr size_t kPositionNameBytes = 32;

// The interpreter's position and tables. The root context lives as long as
// the engine; a macro call makes a child context (of which only the fields
// up to `child` are used).
struct ScriptContext {
  ScriptList controlStack;
  ScriptList variableList;
  char currentFile[kPositionNameBytes] = {};
  int32_t lineNumber = 0;
  char* textStart = nullptr;
  char* workCursor = nullptr;
  ScriptNode* currentLine = nullptr;
  ScriptNode* keyNode = nullptr;
  std::unique_ptr<ScriptContext> child;
  ScriptList labelList{true};
  ScriptList localLabelList{true};
  ScriptList constantList{true};
  char currentSection[kPositionNameBytes] = {};
  char currentLocalLabel[kPositionNameBytes] = {};

  // ---- A macro call's context runs the macro's body instead of lineList:
  // its lines, found by number in one step, and the control stack's depth
  // at the call (what the body leaves open is removed when it ends).
  const ScriptList* body = nullptr;
  std::vector<ScriptNode*> bodyIndex;
  size_t stackDepthAtCall = 0;
};

// Copies `name` into a position field, cut to fit with its NUL.
void SetPositionName(char (&field)[kPositionNameBytes], std::string_view name);

// The text that stands in for a script that cannot be found.
inline constexpr char kDefaultScript[] = "::START\r\n^ret\r\n::END\r\n";

class ScriptEngine {
 public:
  ScriptEngine(IScriptSource& source, platform::IMessageBox& box,
               platform::IWindow* owner = nullptr);

  // Loads `stem` and positions the root context after its section `label`:
  // lineNumber = the label's line + 1, currentLine = that line's node. A
  // missing script or label shows its message and runs the default script
  // from START. Rebuilds lineList, labelList and localLabelList; macroList
  // keeps what earlier loads defined. Always 1.
  int LoadScript(std::string_view stem, std::string_view label = "START");
  // Whether LoadScript would find `stem` (and, packed, decode it whole).
  bool HasScript(std::string_view stem);
  // The message LoadScript shows for a script it cannot find.
  void ReportMissingScript(std::string_view stem);

  // Stores `text` as the script: lines, section labels and macros, as
  // LoadScript does after finding the text. The lists end with an "::END"
  // line even when the text has none (it then ends where its text ends).
  void BuildLines(std::span<const uint8_t> text);
  // Reads a macro body from `reader` into macroList under `name`, unless the
  // name is a command name or already defined (message; the body is then
  // left to be read as ordinary lines).
  void DefineMacro(std::string_view name, LineReader& reader);
  // Rebuilds localLabelList from the lines after `currentLine` up to the
  // next section label.
  void BuildLocalLabels();
  // The node of line `number`, or null: the node FindNode(lineList, "number")
  // gives, in one step.
  ScriptNode* FindLine(int32_t number) const;

  // The evaluators over the root variables and the named constants.
  int32_t Evaluate(const char*& cursor);
  int EvaluateCondition(const char*& cursor);
  void ParseArguments(const char*& cursor);

  ScriptReporter& reporter() { return reporter_; }

  // ---- Tables shared by the whole script engine.
  ScriptContext root;
  // Lines are found by number through `lineIndex_` (FindLine) rather than
  // a name index: the names are the numbers 1, 2, ... in order.
  ScriptList lineList;
  ScriptList macroList{true};
  ScriptList& labelList = root.labelList;
  ScriptList& localLabelList = root.localLabelList;
  ScriptList& constantList = root.constantList;
  ArgumentSlots args;
  // 2: every physical text line stays a line of its own. Read while lines
  // are normalised, so a change takes effect for scripts loaded after it.
  int textMode = 0;
  // The text of the script last loaded.
  std::vector<uint8_t> scriptText;
  // Where the script last loaded came from (kNone: the default script).
  ScriptFile::Source scriptSource = ScriptFile::Source::kNone;

  // ---- For tools: where stored lines and messages come from in the text.
  // The physical line (from 1) on which each stored line began; entry i is
  // line i + 1.
  std::vector<uint32_t> physicalLines;
  // The macro definitions of the last text built, taken or refused: their
  // body lines as written (the "^endm" line last) with the physical line
  // each began on.
  struct MacroText {
    std::vector<std::string> lines;
    std::vector<uint32_t> physical;
  };
  std::vector<MacroText> macroTexts;
  // Whether the last text built had its own "::END" line.
  bool sawEndLine = false;
  // Told of every message shown while lines are built, with the physical
  // line it concerns.
  std::function<void(uint32_t physicalLine, std::string_view text, std::string_view caption)>
      onBuildMessage;

 private:
  EvalScope Scope() { return EvalScope{root.variableList, reporter_}; }

  IScriptSource& source_;
  ScriptReporter reporter_;
  // The physical line messages point to while lines are built, else null.
  const LineReader* building_ = nullptr;
  // The physical line of the ^macro line while its definition is read.
  uint32_t macroLine_ = 0;
  // Lines stored by the current build, macro bodies included.
  int32_t storedLines_ = 0;
  std::string lineBuffer_;
  // lineIndex_[n - 1] is the node of line n.
  std::vector<ScriptNode*> lineIndex_;
};

}  // namespace shiori::script

// The control keywords: jumps, subroutines, conditionals, switches, loops.
//
// Blocks are not compiled: a keyword that must skip code scans forward,
// counting nesting of its own kind of block. Lines are found by number in
// one step (the line index), so a jump never scans the script. A scan that
// reaches the end of the script without its closing keyword reports it and
// leaves the context on its last line, so nothing runs past "::END".
#include <string>

#include "script/interpreter.h"
#include "script/interpreter_messages.h"
#include "script/keyword_names.h"
#include "script/lexer.h"
#include "script/script_messages.h"

namespace shiori::script {
namespace {

constexpr const auto& kKeywords = kKeywordNames;
// The block kinds SkipBlock knows: opening and closing keyword.
struct BlockKind {
  int open;
  int close;
};
constexpr BlockKind kIfBlock{kIf, kEndi};
constexpr BlockKind kSwBlock{kSw, kEnds};
constexpr BlockKind kWhBlock{kWh, kEndw};

// The keyword a line starts with ("^name"), or -1. `after`, when given,
// receives the cursor after the name. Names longer than any keyword are
// none, without reading them whole.
int KeywordOf(const char* text, const char** after = nullptr) {
  if (text == nullptr || text[0] != '^') return -1;
  char word[8];
  size_t n = 0;
  const char* cursor = text + 1;
  while (IsNameChar(*cursor)) {
    if (n == sizeof word - 1) return -1;
    word[n++] = *cursor++;
  }
  if (after != nullptr) *after = cursor;
  return FindWord(kKeywords, std::string_view(word, n));
}

const char* LineText(const ScriptNode* node) {
  return node == nullptr ? nullptr : NodeString(*node).data();
}

// ---- Positions in the running context's list (lineList, or a macro body).
class Flow {
 public:
  Flow(Interpreter& in, ScriptContext& context)
      : in_(in), context_(context), root_(&context == &in.engine.root) {}

  ScriptNode* LineAt(int32_t n) const {
    if (!root_) {
      if (n < 1 || static_cast<size_t>(n) > context_.bodyIndex.size()) return nullptr;
      return context_.bodyIndex[static_cast<size_t>(n) - 1];
    }
    return in_.engine.FindLine(n);
  }
  int32_t LastLine() const {
    return root_ ? static_cast<int32_t>(in_.engine.lineList.count)
                 : static_cast<int32_t>(context_.bodyIndex.size());
  }
  void PositionAt(int32_t n) {
    context_.lineNumber = n;
    context_.currentLine = LineAt(n);
  }
  void Marker(const char* kind) {
    std::string marker = kind + std::to_string(context_.lineNumber);
    SetPositionName(context_.currentLocalLabel, marker);
  }
  // The first line at or after `from` that starts with '^', or 0.
  int32_t NextKeywordLine(int32_t from) const {
    for (int32_t n = from; n <= LastLine(); ++n) {
      const char* text = LineText(LineAt(n));
      if (text != nullptr && text[0] == '^') return n;
    }
    return 0;
  }
  // Reports a block left open and leaves the context on its last line.
  void Unclosed(int open, int close, int32_t openLine) {
    context_.lineNumber = openLine;
    in_.ReportAt(context_, FormatSjis(kMsgBlockUnclosed, {kKeywords[open], kKeywords[close]}),
                 kCaptionDebug);
    PositionAt(LastLine());
  }

  // From line `from` on (that line included), the line that closes a block
  // of `kind` opened before `from`; with `alternatives`, an `else` or `elif`
  // of the same level ends the search too. Nesting is counted, not
  // recursed, so deep nesting cannot exhaust the stack. 0 at the end.
  int32_t SkipBlock(int32_t from, BlockKind kind, bool alternatives) const {
    int depth = 0;
    for (int32_t n = NextKeywordLine(from); n != 0; n = NextKeywordLine(n + 1)) {
      const int keyword = KeywordOf(LineText(LineAt(n)));
      if (keyword == kind.open) {
        ++depth;
      } else if (keyword == kind.close) {
        if (depth == 0) return n;
        --depth;
      } else if (alternatives && depth == 0 && (keyword == kElse || keyword == kElif)) {
        return n;
      }
    }
    return 0;
  }

  // The condition after "(" at `cursor`.
  bool Condition(const char* cursor) {
    if (*cursor == '(') ++cursor;
    return in_.engine.EvaluateCondition(cursor) != 0;
  }

  Interpreter& in_;
  ScriptContext& context_;
  bool root_;
};

ScriptList& Stack(Interpreter& in) {
  return in.engine.root.controlStack;
}

// The innermost `wh` entry the running code may end: above the nearest
// subroutine frame, and above what a macro call found on the stack.
ScriptNode* FindLoop(Interpreter& in, const ScriptContext& context) {
  ScriptList& stack = Stack(in);
  size_t position = stack.count;
  const size_t floor = &context == &in.engine.root ? 0 : context.stackDepthAtCall;
  for (ScriptNode* entry = stack.tail; entry != nullptr && position > floor;
       entry = entry->prev, --position) {
    std::string_view name = entry->Name();
    if (name == "wh") return entry;
    if (name == "jsb" || name == "gsb") return nullptr;
  }
  return nullptr;
}

// The string a `$name` argument names (running context, then root).
std::string StringVariable(Interpreter& in, const ScriptContext& context, const char*& cursor) {
  NameText name = ReadName(cursor, in.engine.reporter());
  const ScriptNode* variable = FindAssignable(in, context, name.view());
  return variable == nullptr ? std::string() : std::string(NodeString(*variable));
}

// The local label of `jp` and `jsb`: a name, or `$` and a string variable.
std::string LabelArgument(Interpreter& in, const ScriptContext& context, const char* cursor) {
  if (*cursor == '(') ++cursor;
  if (*cursor == '$') {
    ++cursor;
    return StringVariable(in, context, cursor);
  }
  return std::string(ReadName(cursor, in.engine.reporter()).view());
}

struct Target {
  std::string file;  // empty: the current file
  std::string section;
};

// A target: stem, stem.section, .section or `$` and a string variable
// holding one of those. False for a stem followed by neither ')' nor '.'.
bool TargetArgument(Interpreter& in, const ScriptContext& context, const char* cursor,
                    Target& target) {
  if (*cursor == '(') ++cursor;
  if (*cursor == '$') {
    ++cursor;
    std::string value = StringVariable(in, context, cursor);
    const size_t dot = value.find('.');
    if (dot == std::string::npos) {
      target.file = value;
      target.section = "START";
    } else {
      target.file = value.substr(0, dot);
      target.section = value.substr(dot + 1);
    }
    return !(target.file.empty() && target.section.empty());
  }
  ScriptReporter& reporter = in.engine.reporter();
  if (*cursor != '.') {
    target.file = std::string(ReadName(cursor, reporter).view());
    if (*cursor == ')') {
      target.section = "START";
      return true;
    }
    if (*cursor != '.') return false;
  }
  ++cursor;
  target.section = std::string(ReadName(cursor, reporter).view());
  return true;
}

// Enters a section: of another file through LoadScript, else of the current
// one by its label. The position is left on the label line.
void EnterSection(Interpreter& in, const Target& target) {
  ScriptEngine& engine = in.engine;
  ScriptContext& root = engine.root;
  const ScriptNode* label =
      target.file.empty() ? FindNode(engine.labelList, target.section) : nullptr;
  if (label == nullptr) {
    // Another file, or a section the current file does not have (LoadScript
    // reports it and runs the default script).
    const std::string file = target.file.empty() ? std::string(root.currentFile) : target.file;
    SetPositionName(root.currentFile, file);
    SetPositionName(root.currentSection, target.section);
    SetPositionName(root.currentLocalLabel, "");
    engine.LoadScript(file, target.section);
    Flow(in, root).PositionAt(root.lineNumber - 1);
    in.host.RecordReadPosition(root);
    return;
  }
  const int32_t line = NodeInt(*label);
  // The local labels are those after the label line, up to the next section.
  Flow flow(in, root);
  flow.PositionAt(line + 1);
  engine.BuildLocalLabels();
  flow.PositionAt(line);
  SetPositionName(root.currentSection, target.section);
  SetPositionName(root.currentLocalLabel, "");
}

// Moves to a local label of the current section; false (reported) when the
// section has none of that name.
bool ToLocalLabel(Interpreter& in, ScriptContext& context, const std::string& label) {
  const ScriptNode* found = FindNode(in.engine.localLabelList, label);
  if (found == nullptr) {
    in.ReportAt(context, FormatSjis(kMsgLocalLabelMissing, {label}), kCaptionDebug);
    return false;
  }
  Flow(in, context).PositionAt(NodeInt(*found));
  SetPositionName(context.currentLocalLabel, label);
  return true;
}

void Jp(Interpreter& in, ScriptContext& context, const char* cursor) {
  if (!ToLocalLabel(in, context, LabelArgument(in, context, cursor))) return;
  // A jump leaves loops and local subroutines, but not the file's caller.
  PopTo(Stack(in), FindNode(Stack(in), "gsb") != nullptr ? "gsb" : "top");
}

void Go(Interpreter& in, ScriptContext& context, const char* cursor) {
  Target target;
  if (!TargetArgument(in, context, cursor, target)) {
    in.Report(kMsgGoBadTarget, kCaptionScriptError);
    return;
  }
  EnterSection(in, target);
  PopTo(Stack(in), "top");
}

void Jsb(Interpreter& in, ScriptContext& context, const char* cursor) {
  const std::string label = LabelArgument(in, context, cursor);
  if (FindNode(in.engine.localLabelList, label) == nullptr) {
    in.ReportAt(context, FormatSjis(kMsgLocalLabelMissing, {label}), kCaptionDebug);
    return;
  }
  ScriptList& frame = *NodeChildren(*AppendChildList(Stack(in), "jsb"));
  AppendString(frame, "jsb", context.currentSection);
  AppendInt(frame, "jsb", context.lineNumber);
  ToLocalLabel(in, context, label);
}

void Gsb(Interpreter& in, ScriptContext& context, const char* cursor) {
  Target target;
  if (!TargetArgument(in, context, cursor, target)) {
    in.ReportAt(context, kMsgGsbBadTarget, kCaptionScriptError);
    return;
  }
  ScriptList& frame = *NodeChildren(*AppendChildList(Stack(in), "gsb"));
  AppendString(frame, "gsb", context.currentFile);
  AppendString(frame, "gsb", context.currentSection);
  AppendInt(frame, "gsb", context.lineNumber);
  AppendString(frame, "gsb", context.currentLocalLabel);
  EnterSection(in, target);
}

void Ret(Interpreter& in, ScriptContext& context, const char*) {
  ScriptList& stack = Stack(in);
  ScriptNode* frame = stack.tail;
  while (frame != nullptr && frame->Name() != "jsb" && frame->Name() != "gsb") frame = frame->prev;
  Flow flow(in, context);
  if (frame == nullptr) {
    // The script has nowhere to go back to: it ends here, on its last line.
    in.Report(kMsgRetWithoutFrame, kCaptionDebug);
    flow.PositionAt(flow.LastLine());
    return;
  }
  const bool local = frame->Name() == "jsb";
  PopTo(stack, frame->Name());
  const ScriptList& saved = *NodeChildren(*frame);
  if (local) {
    const int32_t line = saved.tail != nullptr ? NodeInt(*saved.tail) : 0;
    UnlinkNode(stack, frame);
    SetPositionName(context.currentLocalLabel, "");
    flow.PositionAt(line);
    return;
  }
  std::string values[4];
  int32_t line = 0;
  int i = 0;
  for (const ScriptNode* v = saved.head; v != nullptr && i < 4; v = v->next, ++i) {
    if (i == 2) {
      line = NodeInt(*v);
    } else {
      values[i] = std::string(NodeString(*v));
    }
  }
  UnlinkNode(stack, frame);
  SetPositionName(context.currentFile, values[0]);
  SetPositionName(context.currentSection, values[1]);
  SetPositionName(context.currentLocalLabel, values[3]);
  // The calling file is loaded again, even when it is the current one.
  in.engine.LoadScript(values[0], values[1]);
  SetPositionName(context.currentLocalLabel, values[3]);
  in.host.RecordReadPosition(context);
  flow.PositionAt(line);
}

void If(Interpreter& in, ScriptContext& context, const char* cursor) {
  Flow flow(in, context);
  flow.Marker("^if");
  if (flow.Condition(cursor)) return;
  const int32_t ifLine = context.lineNumber;
  int32_t n = context.lineNumber + 1;
  for (;;) {
    n = flow.NextKeywordLine(n);
    if (n == 0) return flow.Unclosed(kIf, kEndi, ifLine);
    const char* after = nullptr;
    int keyword = KeywordOf(LineText(flow.LineAt(n)), &after);
    if (keyword == kIf) {
      // A nested conditional is skipped whole; its outer-level end or
      // alternative is handled here.
      n = flow.SkipBlock(n, kIfBlock, true);
      if (n == 0) return flow.Unclosed(kIf, kEndi, ifLine);
      keyword = KeywordOf(LineText(flow.LineAt(n)), &after);
    }
    if (keyword == kEndi || keyword == kElse) {
      flow.PositionAt(n);
      flow.Marker("^if");
      return;
    }
    if (keyword == kElif) {
      flow.PositionAt(n);
      flow.Marker("^if");
      if (flow.Condition(after)) return;
    }
    ++n;
  }
}

// `elif` or `else` reached after a branch ran: to the end of the block.
void ElseReached(Interpreter& in, ScriptContext& context, const char*) {
  Flow flow(in, context);
  const int32_t n = flow.SkipBlock(context.lineNumber + 1, kIfBlock, false);
  if (n == 0) return flow.Unclosed(kIf, kEndi, context.lineNumber);
  flow.PositionAt(n);
  flow.Marker("^if");
}

void Endi(Interpreter& in, ScriptContext& context, const char*) {
  Flow(in, context).Marker("^if");
}

void Sw(Interpreter& in, ScriptContext& context, const char* cursor) {
  Flow flow(in, context);
  flow.Marker("^sw");
  if (*cursor == '(') ++cursor;
  const char sign = *cursor;
  if (sign != '$' && sign != '%') return;
  ++cursor;
  NameText name = ReadName(cursor, in.engine.reporter());
  const ScriptNode* subject = FindAssignable(in, context, name.view());
  if (subject == nullptr) return;
  const std::string text(sign == '$' ? NodeString(*subject) : std::string_view());
  const int32_t number = NodeInt(*subject);

  const int32_t swLine = context.lineNumber;
  int32_t n = context.lineNumber + 1;
  for (;;) {
    n = flow.NextKeywordLine(n);
    if (n == 0) return flow.Unclosed(kSw, kEnds, swLine);
    const char* after = nullptr;
    const int keyword = KeywordOf(LineText(flow.LineAt(n)), &after);
    bool taken = keyword == kEnds || keyword == kDf;
    if (keyword == kCase) {
      if (*after == '(') ++after;
      if (sign == '$') {
        if (*after == '"') ++after;
        taken = ReadString(after, in.engine.reporter()).view() == text;
      } else {
        taken = NumberValue(ReadNumber(after, in.engine.reporter()).view()) == number;
      }
    } else if (keyword == kSw) {
      n = flow.SkipBlock(n + 1, kSwBlock, false);
      if (n == 0) return flow.Unclosed(kSw, kEnds, swLine);
    }
    if (taken) {
      flow.PositionAt(n);
      flow.Marker("^sw");
      return;
    }
    ++n;
  }
}

// `case` or `df` reached after a case body ran: to the end of the switch.
void CaseReached(Interpreter& in, ScriptContext& context, const char*) {
  Flow flow(in, context);
  const int32_t n = flow.SkipBlock(context.lineNumber + 1, kSwBlock, false);
  if (n == 0) return flow.Unclosed(kSw, kEnds, context.lineNumber);
  flow.PositionAt(n);
  flow.Marker("^sw");
}

void Ends(Interpreter& in, ScriptContext& context, const char*) {
  Flow(in, context).Marker("^sw");
}

// Leaves the loop whose `wh` line is `whLine`: on to the line after its `endw`.
void LeaveLoop(Flow& flow, int32_t whLine) {
  const int32_t end = flow.SkipBlock(whLine + 1, kWhBlock, false);
  if (end == 0) return flow.Unclosed(kWh, kEndw, whLine);
  flow.PositionAt(end);
}

void Wh(Interpreter& in, ScriptContext& context, const char* cursor) {
  Flow flow(in, context);
  const int32_t line = context.lineNumber;
  if (flow.Condition(cursor)) {
    AppendInt(Stack(in), "wh", line);
    return;
  }
  LeaveLoop(flow, line);
}

// The condition of the `wh` line `whLine`, read again.
bool LoopHolds(Flow& flow, int32_t whLine) {
  const char* after = nullptr;
  if (KeywordOf(LineText(flow.LineAt(whLine)), &after) != kWh) return false;
  return flow.Condition(after);
}

// `endw` and `cont`: back to the `wh` line while the condition holds.
void NextIteration(Interpreter& in, ScriptContext& context, int keyword) {
  ScriptNode* loop = FindLoop(in, context);
  if (loop == nullptr) {
    in.ReportAt(context, FormatSjis(kMsgLoopMissing, {kKeywords[keyword]}), kCaptionDebug);
    return;
  }
  PopTo(Stack(in), "wh");
  const int32_t here = context.lineNumber;
  const int32_t whLine = NodeInt(*loop);
  Flow flow(in, context);
  flow.PositionAt(whLine);
  if (LoopHolds(flow, whLine)) return;
  UnlinkNode(Stack(in), loop);
  if (keyword == kEndw) {
    flow.PositionAt(here);
  } else {
    LeaveLoop(flow, whLine);
  }
}

void Endw(Interpreter& in, ScriptContext& context, const char*) {
  NextIteration(in, context, kEndw);
}

void Cont(Interpreter& in, ScriptContext& context, const char*) {
  NextIteration(in, context, kCont);
}

void Brk(Interpreter& in, ScriptContext& context, const char*) {
  ScriptNode* loop = FindLoop(in, context);
  if (loop == nullptr) {
    in.ReportAt(context, FormatSjis(kMsgLoopMissing, {kKeywords[kBrk]}), kCaptionDebug);
    return;
  }
  PopTo(Stack(in), "wh");
  UnlinkNode(Stack(in), loop);
  Flow flow(in, context);
  const int32_t end = flow.SkipBlock(context.lineNumber + 1, kWhBlock, false);
  if (end == 0) return flow.Unclosed(kWh, kEndw, context.lineNumber);
  flow.PositionAt(end);
}

using KeywordHandler = void (*)(Interpreter&, ScriptContext&, const char*);
constexpr KeywordHandler kHandlers[] = {
    Jp, Go,          Jsb,         Gsb,  Ret, If,   ElseReached, ElseReached, Endi,
    Sw, CaseReached, CaseReached, Ends, Wh,  Cont, Brk,         Endw};

}  // namespace

void Keyword(Interpreter& in, ScriptContext& context, const char* line) {
  const char* cursor = nullptr;
  const int keyword = KeywordOf(line, &cursor);
  if (keyword < 0 || keyword >= static_cast<int>(std::size(kHandlers))) return;
  if (keyword <= kRet && &context != &in.engine.root) {
    // Jumps and subroutines belong to the script file: a macro body that
    // jumps ends its macro calls, and the jump is made from the calling line.
    in.EndMacros();
    kHandlers[keyword](in, in.engine.root, cursor);
    return;
  }
  kHandlers[keyword](in, context, cursor);
}

bool IsMacroEnd(const char* line) {
  return KeywordOf(line) == kEndm;
}

}  // namespace shiori::script

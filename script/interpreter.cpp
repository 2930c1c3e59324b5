// The interpreter proper: the reset and run steps, ExecuteLine with its
// line-kind dispatch, the command table and macro calls.
#include "script/interpreter.h"

#include <cstring>
#include <string>

#include "common/skip_state.h"
#include "common/wait_state.h"
#include "script/interpreter_messages.h"
#include "script/lexer.h"
#include "script/script_messages.h"

namespace shiori::script {
namespace {

// Macro calls nest at most this deep; each level is a context of its own.
constexpr size_t kMaxMacroDepth = 256;

// What each slot does until something else is installed.
void NoEffect(Interpreter&, void*) {}

bool IsTextStart(unsigned char b) {
  return b == '\\' || b == '[' || b == '@' || (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}

}  // namespace

Interpreter::Interpreter(ScriptEngine& e, IScriptHost& h, EngineFlags& f)
    : engine(e), host(h), flags(f) {
  for (Slot& slot : table_) slot = {NoEffect, nullptr};
  RegisterVariableCommands(*this);
  RegisterGeneralCommands(*this);
}

void Interpreter::SetHandler(int number, CommandHandler handler, void* user) {
  if (number < 0 || number >= kCommandSlots) return;
  table_[number] = {handler != nullptr ? handler : NoEffect, user};
}

CommandHandler Interpreter::HandlerAt(int number) const {
  if (number < 0 || number >= kCommandSlots || table_[number].handler == NoEffect) return nullptr;
  return table_[number].handler;
}

void Interpreter::Start() {
  ScriptContext& root = engine.root;
  root.child.reset();
  FreeList(root.variableList);
  FreeList(root.controlStack);
  // `reg` is always the first variable.
  AppendString(root.variableList, "reg", "");
  AppendInt(root.variableList, "dbg", 0);
  AppendString(root.variableList, "bgm", "");
  AppendInt(root.controlStack, "top", 0);
  SetPositionName(root.currentFile, "START");
  SetPositionName(root.currentSection, "START");
  SetPositionName(root.currentLocalLabel, "");
  LoadSection("START");
  resetPending = true;
}

void Interpreter::LoadSection(std::string_view file) {
  // LoadScript leaves the position on the line after the label and a step
  // advances before it runs, so the first line run here is the second line
  // after ::START. Games were written against that (their START and TITLE
  // scripts keep a line there that never ran); jumps, unlike this, move back
  // onto the label line and run the line right after it.
  engine.LoadScript(file, "START");
}

void Interpreter::Step() {
  if (resetPending) {
    ResetStep();
  } else {
    RunStep();
  }
}

void Interpreter::ResetStep() {
  host.ResetScene();
  flags.skipState = kSkipAllowed;
  flags.waitState = 0;
  if (flags.textMode == 0) {
    saveAllowed = 1;
    loadAllowed = 1;
  }
  resetPending = false;
}

void Interpreter::RunStep() {
  if (flags.waitState == kWaitTime) {
    const bool skipping = IsSkipping(flags.skipState);
    if (skipping || host.Now() - waitStart >= waitDuration) {
      flags.waitState = 0;
      waitStart = 0;
      waitDuration = 0;
    } else {
      flags.stepToggle = 0;
    }
  }
  host.TextWaitStep();
  // A script that has ended asks for no more frames.
  if (flags.waitState != 0 || Ended()) return;
  flags.stepToggle = 1;
  ExecuteLine(Innermost());
  if (Ended()) flags.stepToggle = 0;
}

bool Interpreter::Ended() const {
  const ScriptContext& root = engine.root;
  return !root.child && (root.currentLine == nullptr || root.currentLine == engine.lineList.tail);
}

ScriptContext& Interpreter::Innermost() {
  ScriptContext* context = &engine.root;
  while (context->child) context = context->child.get();
  return *context;
}

ScriptContext* Interpreter::ParentOf(const ScriptContext& context) {
  for (ScriptContext* c = &engine.root; c->child; c = c->child.get())
    if (c->child.get() == &context) return c;
  return nullptr;
}

void Interpreter::EndMacro(ScriptContext& parent) {
  if (!parent.child) return;
  ScriptList& stack = engine.root.controlStack;
  while (stack.count > parent.child->stackDepthAtCall && stack.tail != nullptr)
    UnlinkNode(stack, stack.tail);
  parent.child.reset();
}

void Interpreter::EndMacros() {
  EndMacro(engine.root);
}

void Interpreter::ExecuteLine(ScriptContext& context) {
  flags.runAgain = 1;
  const bool root = &context == &engine.root;
  ScriptNode* next = nullptr;
  if (root) {
    // The last line is "::END": the script stands there for good.
    if (context.currentLine != nullptr && context.currentLine != engine.lineList.tail)
      next = context.currentLine->next;
    if (next == nullptr) {
      flags.runAgain = 0;
      return;
    }
  } else {
    next = context.currentLine != nullptr ? context.currentLine->next
           : context.lineNumber == 0      ? context.body->head
                                          : nullptr;
    if (next == nullptr) {
      // A body without its "^endm" line ends where its lines end.
      EndMacro(*ParentOf(context));
      return;
    }
  }
  ++context.lineNumber;
  context.currentLine = next;
  if (root) host.RecordReadPosition(context);

  const char* line = NodeString(*next).data();
  ++linesExecuted;
  host.LineExecuted(context, line);

  const unsigned char first = static_cast<unsigned char>(line[0]);
  if (IsTextStart(first)) {
    host.TextLine(line);
    flags.runAgain = 0;
  } else if (first == '\0') {
    host.EmptyLine();
  } else if (first == '$') {
    StringAssignment(*this, context, line + 1);
  } else if (first == '%') {
    IntegerAssignment(*this, context, line + 1);
  } else if (first == '/') {
    host.ChoiceBlock(line);
    flags.runAgain = 0;
  } else if (first == ':') {
    if (line[1] != ':') SetPositionName(context.currentLocalLabel, line + 1);
  } else if (first == '>') {
    host.SelectWindow(line);
  } else if (first == '^') {
    if (!root && IsMacroEnd(line)) {
      // The call is complete: the caller goes on after its calling line.
      EndMacro(*ParentOf(context));
    } else {
      Keyword(*this, context, line);
    }
  } else if (IsNameChar(static_cast<char>(first))) {
    RunCommand(context, line);
  }

  // Reaching "::END" ends the run; however long a script runs without
  // waiting, the frame loop gets its turn.
  if (Ended()) flags.runAgain = 0;
  if (flags.runAgain == 0) {
    linesThisRun_ = 0;
  } else if (++linesThisRun_ >= maxLinesPerFrame) {
    linesThisRun_ = 0;
    flags.runAgain = 0;
  }
}

void Interpreter::RunCommand(ScriptContext& context, const char* line) {
  const char* cursor = line;
  size_t length = 0;
  while (length < kCommandNameBytes && IsNameChar(cursor[length])) ++length;
  const std::string_view name(line, length);
  cursor += length;

  const int number = CommandNumber(name);
  if (number < 0) {
    if (ScriptNode* macro = FindNode(engine.macroList, name)) {
      CallMacro(context, *macro);
    } else {
      ReportAt(context, FormatSjis(kMsgUnknownCommand, {name}), kCaptionDebug);
    }
    return;
  }
  const uint8_t around = CommandAt(number).flags;
  if (around & kEndsRun) flags.runAgain = 0;
  if (around & kSetsScenePending) flags.scenePending = 1;
  if (around & kStartsTransition) {
    flags.scenePending = 0;
    flags.faded = 0;
  }
  if (number < 128) {
    workCursor = cursor;
  } else {
    engine.ParseArguments(cursor);
  }
  table_[number].handler(*this, table_[number].user);
}

void Interpreter::CallMacro(ScriptContext& context, ScriptNode& macro) {
  size_t depth = 0;
  for (const ScriptContext* c = &engine.root; c->child; c = c->child.get()) ++depth;
  if (depth >= kMaxMacroDepth) {
    ReportAt(context, FormatSjis(kMsgMacroTooDeep, {macro.Name()}), kCaptionDebug);
    return;
  }
  auto child = std::make_unique<ScriptContext>();
  child->body = NodeChildren(macro);
  for (ScriptNode* n = child->body->head; n != nullptr; n = n->next) child->bodyIndex.push_back(n);
  // The body starts before its first line: the first step runs line 1.
  child->lineNumber = 0;
  child->stackDepthAtCall = engine.root.controlStack.count;
  // The macro's name stands where a file's name would (messages, trace).
  SetPositionName(child->currentFile, macro.Name());
  if (child->body->head == nullptr) return;
  context.child = std::move(child);
}

void Interpreter::Report(std::string_view text, std::string_view caption) {
  engine.reporter().Show(text, caption);
}

void Interpreter::ReportAt(const ScriptContext& context, std::string_view text,
                           std::string_view caption) {
  std::string message(text);
  message += "\n";
  message += FormatSjis(kMsgAtLine, {context.currentFile, std::to_string(context.lineNumber)});
  Report(message, caption);
}

ScriptNode& Interpreter::Reg() {
  ScriptList& variables = engine.root.variableList;
  // A loaded game may lack it; a `reg` is made again in front of the list.
  if (variables.head == nullptr || variables.head->Name() != "reg") {
    AppendString(variables, "reg", "");
    ScriptNode* reg = variables.tail;
    if (reg != variables.head) {
      reg->prev->next = nullptr;
      variables.tail = reg->prev;
      reg->prev = nullptr;
      reg->next = variables.head;
      variables.head->prev = reg;
      variables.head = reg;
      if (variables.index) (*variables.index)[reg->Name()] = reg;
    }
  }
  return *variables.head;
}

void Interpreter::SetRegInt(int32_t value) {
  SetNodeInt(Reg(), value);
}

void Interpreter::SetRegString(std::string_view value) {
  SetNodeString(Reg(), value);
}

void Interpreter::SetRegFrom(const ScriptNode& value) {
  switch (value.tag) {
    case kTagString:
      SetRegString(NodeString(value));
      break;
    case kTagFloat: {
      SetRegInt(NodeInt(value));
      Reg().tag = kTagFloat;
      break;
    }
    default:
      SetRegInt(NodeInt(value));
      break;
  }
}

}  // namespace shiori::script

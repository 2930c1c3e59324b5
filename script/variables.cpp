// Variables and containers: the assignment lines and the commands 0-16
// (nop, debug, def, var, array, que, stack, pool, enque, deque, push, pop,
// pick, insp, delp, swap, global).
//
// Declarations always add to the root list; assignments look in the
// running context's list first. Every command here reads the raw rest of
// its line from the work cursor.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "script/interpreter.h"
#include "script/interpreter_messages.h"
#include "script/lexer.h"
#include "script/script_messages.h"

namespace shiori::script {
namespace {

// The longest string an assignment builds (its working buffers are 64 KiB).
constexpr size_t kAssignBytes = 65535;

// Declarations, the debug command, the containers and the globals' sources look only in this list,
// whichever context is running.
ScriptList& RootVariables(Interpreter& in) {
  return in.engine.root.variableList;
}

std::string Decimal(int32_t value) {
  return std::to_string(value);
}

void WriteInt(ScriptNode& node, int32_t value) {
  // Integer, float and string values all hold at least four bytes; the
  // value is stored as the engine stores it, whatever the node's tag.
  if (node.tag == kTagList || node.tag == kTagBlock || node.value == nullptr) return;
  std::memcpy(node.value, &value, 4);
}

// ---- debug
void Debug(Interpreter& in, void*) {
  // Debug is silent unless the root variable dbg exists and is non-zero and the argument starts
  // with '('. It reads from a copy of the work cursor.
  const ScriptNode* dbg = FindNode(RootVariables(in), "dbg");
  const char* cursor = in.workCursor;
  if (dbg == nullptr || NodeInt(*dbg) == 0 || *cursor != '(') return;
  ++cursor;
  SkipBlanks(cursor);
  ScriptReporter& reporter = in.engine.reporter();
  std::string message;
  if (*cursor == '"') {
    ++cursor;
    message = std::string(ReadString(cursor, reporter).view());
  } else if (*cursor == '!' || *cursor == '$' || *cursor == '%') {
    // The sign byte is only skipped. The variable's own tag picks the message, whatever sign was
    // written.
    ++cursor;
    NameText name = ReadName(cursor, reporter);
    const ScriptNode* variable = FindNode(RootVariables(in), name.view());
    if (variable == nullptr) {
      message = FormatSjis(kMsgDebugUndeclared, {name.view()});
    } else if (variable->tag == kTagInt) {
      message = FormatSjis(kMsgDebugInt, {name.view(), Decimal(NodeInt(*variable))});
    } else if (variable->tag == kTagFloat) {
      char text[64];
      std::snprintf(text, sizeof text, "%f", static_cast<double>(NodeFloat(*variable)));
      message = FormatSjis(kMsgDebugFloat, {name.view(), text});
    } else if (variable->tag == kTagString) {
      message = FormatSjis(kMsgDebugString, {name.view(), NodeString(*variable)});
    } else {
      message = FormatSjis(kMsgDebugContainer, {name.view()});
    }
  } else {
    // Anything other than a quote or a sign is read as a number and shown in decimal.
    message = Decimal(NumberValue(ReadNumber(cursor, reporter).view()));
  }
  in.Report(message, kCaptionDebugCommand);
}

// ---- def
void Def(Interpreter& in, void*) {
  ScriptReporter& reporter = in.engine.reporter();
  const char* cursor = in.workCursor;
  NameText name = ReadName(cursor, reporter);
  ScriptList& root = RootVariables(in);
  // A name already in the root list is reported, and the existing value is left unchanged.
  if (FindNode(root, name.view()) != nullptr) {
    in.Report(FormatSjis(kMsgDefRedeclared, {name.view()}), kCaptionDebug);
    return;
  }
  SkipBlanks(cursor);
  if (*cursor == '"') {
    ++cursor;
    AppendString(root, name.view(), ReadString(cursor, reporter).view());
    return;
  }
  NumberText number = ReadNumber(cursor, reporter);
  // IsFloatText chooses between a float node and an integer node. The string form needs the
  // opening quote at the cursor.
  if (IsFloatText(number.view())) {
    AppendFloat(root, name.view(), FloatValue(number.view()));
  } else {
    AppendInt(root, name.view(), NumberValue(number.view()));
  }
}

// ---- var
void Var(Interpreter& in, void*) {
  ScriptReporter& reporter = in.engine.reporter();
  ScriptList& root = RootVariables(in);
  const char* cursor = in.workCursor;
  // Each round takes the sign byte, so the loop always reaches the NUL.
  while (*cursor != '\0') {
    const char sign = *cursor++;
    NameText name = ReadName(cursor, reporter);
    if (sign == kTagFloat || sign == kTagString || sign == kTagInt) {
      if (FindNode(root, name.view()) != nullptr)
        in.Report(FormatSjis(kMsgVarRedeclared, {name.view()}), kCaptionDebug);
      // A redeclaration is reported, yet the new zero or empty node is still appended. Name
      // lookups keep returning the earlier node.
      AppendNode(root, name.view(), sign, nullptr);
    } else {
      // A sign that is not `!`, `$` or `%` is reported, and nothing is added for that name.
      in.Report(FormatSjis(kMsgVarBadSign, {name.view()}), kCaptionDebug);
    }
    if (*cursor == ',') ++cursor;
  }
}

void ParseHere(Interpreter& in) {
  // A copy of the cursor is parsed, so workCursor itself stays at the start of the arguments.
  const char* cursor = in.workCursor;
  in.engine.ParseArguments(cursor);
}

// An array declaration only parses its arguments; nothing is stored.
void Array(Interpreter& in, void*) {
  ParseHere(in);
}

// ---- que, stack, pool and the commands that fill and empty them.
struct ContainerKind {
  const char* elementName;
  const char* redeclared;
  const char* undeclared;
};
constexpr ContainerKind kQueue{"que", kMsgQueRedeclared, kMsgQueUndeclared};
constexpr ContainerKind kStack{"stack", kMsgStackRedeclared, kMsgStackUndeclared};
constexpr ContainerKind kPool{"pool", kMsgPoolRedeclared, kMsgQueUndeclared};

// The slot's type code becomes the element's tag, and the slot's value bytes are passed as
// AppendNode's value. Every element is named after its container kind.
void AppendElement(ScriptList& elements, const ContainerKind& kind, const ArgumentSlots& args,
                   int slot) {
  AppendNode(elements, kind.elementName, static_cast<char>(args.type[slot]),
             args.value[slot].data());
}

void CreateContainer(Interpreter& in, const ContainerKind& kind) {
  ParseHere(in);
  const ArgumentSlots& args = in.engine.args;
  ScriptList& root = RootVariables(in);
  std::string_view name = args.String(0);
  // A name already in the root list is reported, and the existing variable is left as it is.
  if (FindNode(root, name) != nullptr) {
    in.Report(FormatSjis(kind.redeclared, {name}), kCaptionDebug);
    return;
  }
  if (args.type[1] == kArgNone) return;
  // The container is a `*` node in the root list, and argument slot 1 becomes its first element.
  // NodeChildren cannot be null here, because AppendChildList always creates a `*` node.
  AppendElement(*NodeChildren(*AppendChildList(root, name)), kind, args, 1);
}

void Que(Interpreter& in, void*) {
  CreateContainer(in, kQueue);
}
void Stack(Interpreter& in, void*) {
  CreateContainer(in, kStack);
}
void Pool(Interpreter& in, void*) {
  CreateContainer(in, kPool);
}

// The container named by slot 0, or null after the kind's message.
ScriptList* NamedContainer(Interpreter& in, const ContainerKind& kind) {
  std::string_view name = in.engine.args.String(0);
  ScriptNode* variable = FindNode(RootVariables(in), name);
  if (variable == nullptr) {
    in.Report(FormatSjis(kind.undeclared, {name}), kCaptionDebug);
    return nullptr;
  }
  ScriptList* elements = NodeChildren(*variable);
  if (elements == nullptr) {
    // Only a container holds elements: the line has no effect.
    in.ReportAt(in.Innermost(), FormatSjis(kMsgNotContainer, {name}), kCaptionDebug);
  }
  return elements;
}

void Append(Interpreter& in, const ContainerKind& kind) {
  ParseHere(in);
  ScriptList* elements = NamedContainer(in, kind);
  if (elements == nullptr) return;
  const ArgumentSlots& args = in.engine.args;
  // Slots from 1 up to the first empty slot are appended at the tail in the order written. For
  // example, three values after the name add three elements.
  for (int slot = 1; slot < kArgumentSlots && args.type[slot] != kArgNone; ++slot)
    AppendElement(*elements, kind, args, slot);
}

void Remove(Interpreter& in, const ContainerKind& kind, bool fromHead) {
  ParseHere(in);
  ScriptList* elements = NamedContainer(in, kind);
  if (elements == nullptr) return;
  if (elements->empty()) {
    // Nothing to take: `reg` keeps its value.
    in.ReportAt(in.Innermost(), FormatSjis(kMsgContainerEmpty, {in.engine.args.String(0)}),
                kCaptionDebug);
    return;
  }
  // A queue gives up its head, so the first element in is the first out. A stack gives up its
  // tail, so the last element in is the first out.
  ScriptNode* element = fromHead ? elements->head : elements->tail;
  // The element is copied into `reg` before UnlinkNode frees it.
  in.SetRegFrom(*element);
  UnlinkNode(*elements, element);
}

void Enque(Interpreter& in, void*) {
  Append(in, kQueue);
}
void Push(Interpreter& in, void*) {
  Append(in, kStack);
}
void Deque(Interpreter& in, void*) {
  Remove(in, kQueue, true);
}
void Pop(Interpreter& in, void*) {
  Remove(in, kStack, false);
}

// ---- global
struct GlobalValue {
  char tag = kTagInt;
  int32_t intValue = 0;
  float floatValue = 0;
  std::string text;
};

// The value after "sign name,": false when the sign has no type (message).
bool ReadGlobalValue(Interpreter& in, char sign, std::string_view name, const char*& cursor,
                     GlobalValue& value) {
  ScriptReporter& reporter = in.engine.reporter();
  ScriptList& root = RootVariables(in);
  // The source must carry the given sign. A name not found in the root list is reported and gives
  // null, which the caller turns into 0 or "". The cursor moves past the name in either case.
  auto variable = [&](char wanted) -> const ScriptNode* {
    if (*cursor != wanted) return nullptr;
    ++cursor;
    NameText source = ReadName(cursor, reporter);
    const ScriptNode* found = FindNode(root, source.view());
    if (found == nullptr) in.Report(kMsgGlobalArgMissing, kCaptionDebug);
    return found;
  };
  switch (sign) {
    case kTagInt:
      if (*cursor == '%') {
        const ScriptNode* source = variable('%');
        value.intValue = source ? NodeInt(*source) : 0;
      } else {
        value.intValue = NumberValue(ReadNumber(cursor, reporter).view());
      }
      return true;
    case kTagFloat:
      if (*cursor == '%') {
        const ScriptNode* source = variable('%');
        // A `%` source is read as an integer and converted; for example, a value of 3 gives 3.0.
        value.floatValue = source ? static_cast<float>(NodeInt(*source)) : 0.0f;
      } else {
        value.floatValue = FloatValue(ReadNumber(cursor, reporter).view());
      }
      return true;
    case kTagString:
      if (*cursor == '$') {
        const ScriptNode* source = variable('$');
        value.text = source ? std::string(NodeString(*source)) : std::string();
      } else {
        // This skips the opening quote; ReadString then takes the text.
        if (*cursor != '\0') ++cursor;  // the opening quote
        value.text = std::string(ReadString(cursor, reporter).view());
      }
      return true;
    default:
      in.Report(FormatSjis(kMsgGlobalNoType, {name}), kCaptionDebug);
      return false;
  }
}

void StoreGlobal(ScriptNode& node, const GlobalValue& value) {
  // A string replaces the node's block and retags it `$`, whatever the node held before.
  if (value.tag == kTagString) {
    SetNodeString(node, value.text);
    return;
  }
  // An integer or a float: the node takes the sign's type (a string node
  // written with a number becomes a number node).
  if (node.tag != kTagInt && node.tag != kTagFloat) {
    SetNodeString(node, "");
  }
  // Example: an existing `%` global written with `!` becomes a float node, and its 4-byte block is
  // reused.
  node.tag = value.tag;
  if (value.tag == kTagInt) {
    std::memcpy(node.value, &value.intValue, 4);
  } else {
    std::memcpy(node.value, &value.floatValue, 4);
  }
}

void Global(Interpreter& in, void*) {
  ScriptReporter& reporter = in.engine.reporter();
  const char* cursor = in.workCursor;
  if (*cursor != '\0') ++cursor;  // the opening parenthesis
  SkipBlanks(cursor);
  // The sign decides the value's type. The NUL is not stepped over, so the cursor never leaves the
  // string.
  const char sign = *cursor;
  if (sign != '\0') ++cursor;
  NameText name = ReadName(cursor, reporter);

  GlobalValue value;
  value.tag = sign;
  // With no value, the default is stored: 0, 0.0 or "". Any other character after the name ends
  // the command silently.
  if (*cursor == ')') {
    if (sign != kTagInt && sign != kTagFloat && sign != kTagString) {
      in.Report(FormatSjis(kMsgGlobalNoType, {name.view()}), kCaptionDebug);
      return;
    }
  } else if (*cursor == ',') {
    ++cursor;
    if (!ReadGlobalValue(in, sign, name.view(), cursor, value)) return;
  } else {
    return;
  }

  ScriptNode* global = FindNode(in.globalList, name.view());
  // The read form is a `%` sign with the value -1. A missing global gives -1 in `reg`.
  if (sign == kTagInt && value.intValue == -1) {
    // The read form: the global, of whatever type, into `reg`.
    if (global != nullptr) {
      in.SetRegFrom(*global);
    } else {
      in.SetRegInt(-1);
    }
    return;
  }
  // Writing an existing global first puts its old value in `reg`, then overwrites it, possibly
  // with a new type.
  if (global != nullptr) {
    in.SetRegFrom(*global);
    StoreGlobal(*global, value);
  } else {
    if (value.tag == kTagString) {
      AppendString(in.globalList, name.view(), value.text);
    } else if (value.tag == kTagFloat) {
      AppendFloat(in.globalList, name.view(), value.floatValue);
    } else {
      AppendInt(in.globalList, name.view(), value.intValue);
    }
    // A new global leaves -1 in `reg`, the same as a read of a missing one.
    in.SetRegInt(-1);
  }
  // The globals are saved after every write; the read form returned above without saving.
  in.host.SaveGlobals(in.globalList);
}

// Commands that take their arguments and do nothing.
void DoesNothing(Interpreter&, void*) {}

}  // namespace

// Outside the root context, the context's own list is searched first and the root list second. The
// root context is searched only once. The result is null when neither list has the name.
ScriptNode* FindAssignable(Interpreter& in, const ScriptContext& context, std::string_view name) {
  if (&context != &in.engine.root) {
    if (ScriptNode* local = FindNode(context.variableList, name)) return local;
  }
  return FindNode(in.engine.root.variableList, name);
}

// The value is built from `$name` and quoted parts joined by '+'. For example, with t holding
// "cd", the parts "ab" + $t give "abcd". A part naming an unknown variable adds nothing. Operators
// other than = and += leave the target unchanged.
void StringAssignment(Interpreter& in, ScriptContext& context, const char* cursor) {
  ScriptReporter& reporter = in.engine.reporter();
  NameText name = ReadName(cursor, reporter);
  ScriptNode* target = FindAssignable(in, context, name.view());
  const int op = ReadOperator(cursor);
  std::string value;
  for (;;) {
    if (*cursor == '$') {
      ++cursor;
      NameText source = ReadName(cursor, reporter);
      if (const ScriptNode* part = FindAssignable(in, context, source.view()))
        value += NodeString(*part);
    } else if (*cursor == '"') {
      ++cursor;
      value += ReadString(cursor, reporter).view();
    } else {
      break;
    }
    // The value is capped at 65535 bytes after each part, so a long chain cannot outgrow the limit
    // between parts.
    if (value.size() > kAssignBytes) value.resize(kAssignBytes);
    if (*cursor != '+') break;
    ++cursor;
  }
  // The line has been read to its end; a missing target just stores nothing.
  if (target == nullptr) return;
  if (op == kOpAssign) {
    SetNodeString(*target, value);
  } else if (op == kOpAddAssign) {
    // += appends to the current string, and the joined result is capped again.
    std::string joined(NodeString(*target));
    joined += value;
    if (joined.size() > kAssignBytes) joined.resize(kAssignBytes);
    SetNodeString(*target, joined);
  }
}

void IntegerAssignment(Interpreter& in, ScriptContext& context, const char* cursor) {
  ScriptReporter& reporter = in.engine.reporter();
  NameText name = ReadName(cursor, reporter);
  ScriptNode* target = FindAssignable(in, context, name.view());
  std::string_view written;
  const int op = ReadOperator(cursor, &written);
  // Comparison operators are reported and change nothing. Any other operator not listed returns
  // before the expression is evaluated.
  switch (op) {
    case kOpEqual:
    case kOpNotEqual:
    case kOpLessEqual:
    case kOpGreaterEqual:
    case kOpLess:
    case kOpGreater:
      in.Report(FormatSjis(kMsgBadOperator, {written}), kCaptionVom);
      return;
    case kOpAddAssign:
    case kOpSubAssign:
    case kOpMulAssign:
    case kOpDivAssign:
    case kOpModAssign:
    case kOpPowAssign:
    case kOpAndAssign:
    case kOpOrAssign:
    case kOpXorAssign:
    case kOpNotAssign:
    case kOpAssign:
      break;
    default:
      return;  // the plain operators change nothing
  }
  // The expression is evaluated before the target check, so it is read even when the target is
  // undeclared.
  const int32_t value = in.engine.Evaluate(cursor);
  if (target == nullptr) return;
  // Arithmetic wraps at 32 bits, as the processor's does.
  const uint32_t a = static_cast<uint32_t>(NodeInt(*target));
  const uint32_t b = static_cast<uint32_t>(value);
  int32_t result = 0;
  switch (op) {
    case kOpAddAssign:
      // Example: 2147483647 with 1 added wraps to -2147483648.
      result = static_cast<int32_t>(a + b);
      break;
    case kOpSubAssign:
      result = static_cast<int32_t>(a - b);
      break;
    case kOpMulAssign:
      result = static_cast<int32_t>(a * b);
      break;
    case kOpDivAssign:
    case kOpModAssign: {
      const bool divide = op == kOpDivAssign;
      // Dividing by zero is reported; a division then gives 1 and a remainder gives 0.
      if (value == 0) {
        reporter.Show(kMsgZeroDivision, kCaptionZeroDivision);
        result = divide ? 1 : 0;
      } else if (value == -1) {
        // INT32_MIN / -1 overflows: it wraps to itself, with remainder 0.
        result = divide ? static_cast<int32_t>(0u - a) : 0;
      } else {
        // C++ division truncates toward zero, so -7 / 2 is -3 and -7 % 2 is -1.
        result = divide ? NodeInt(*target) / value : NodeInt(*target) % value;
      }
      break;
    }
    case kOpPowAssign:
      // The power is computed in double and then truncated. For example, a target of 2 with value
      // 10 gives pow(2, 10) = 1024.0.
      result = TruncateToInt(std::pow(static_cast<double>(NodeInt(*target)), value));
      break;
    case kOpAndAssign:
      result = static_cast<int32_t>(a & b);
      break;
    case kOpOrAssign:
      result = static_cast<int32_t>(a | b);
      break;
    case kOpXorAssign:
      result = static_cast<int32_t>(a ^ b);
      break;
    case kOpNotAssign:
      // This form ignores the target's old value; for example, a value of 5 stores -6.
      result = static_cast<int32_t>(~b);
      break;
    default:
      // The plain assignment stores the evaluated value as it is.
      result = value;
      break;
  }
  // WriteInt leaves list and block targets unchanged.
  WriteInt(*target, result);
}

void RegisterVariableCommands(Interpreter& in) {
  // Each array index is its command number. Commands 0 and 12 to 15 (nop, pick, insp, delp, swap)
  // take their arguments and do nothing, and 16 is global.
  constexpr CommandHandler handlers[] = {DoesNothing, Debug,    Def,      Var,      Array, Que,
                                         Stack,    Pool,     Enque,    Deque,    Push,  Pop,
                                         DoesNothing, DoesNothing, DoesNothing, DoesNothing, Global};
  for (int i = 0; i < static_cast<int>(std::size(handlers)); ++i) in.SetHandler(i, handlers[i]);
}

}  // namespace shiori::script

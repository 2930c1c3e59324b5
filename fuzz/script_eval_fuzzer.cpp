// Fuzzes the evaluators with arbitrary code lines: Evaluate, EvaluateCondition
// and ParseArguments over a few variables of every tag. None may read past
// the line's end, and every argument slot stays terminated.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "script/script_engine.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

class NoBox : public shiori::platform::IMessageBox {
 public:
  int Show(shiori::platform::IWindow*, std::string_view, std::string_view, uint32_t) override {
    return 1;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace shiori::script;
  shiori::script::MemoryScriptSource source;
  NoBox box;
  ScriptEngine engine(source, box);
  ScriptList& vars = engine.root.variableList;
  AppendInt(vars, "a", 7);
  AppendFloat(vars, "f", 1.5f);
  AppendString(vars, "s", "abc");
  AppendString(vars, "e", "");
  AppendString(vars, "long", std::string(600, 'x'));
  AppendChildList(vars, "q");
  AppendString(engine.constantList, "STR", "constant");
  AppendChildList(engine.constantList, "BAD");

  // The line as a NUL-terminated copy in a block of exactly its size, so a
  // read past the end is caught.
  std::string line(reinterpret_cast<const char*>(data), size);
  const char* begin = line.c_str();
  const char* end = begin + std::strlen(begin);

  const char* cursor = begin;
  engine.Evaluate(cursor);
  Check(cursor >= begin && cursor <= end);
  cursor = begin;
  int holds = engine.EvaluateCondition(cursor);
  Check((holds == 0 || holds == 1) && cursor >= begin && cursor <= end);
  cursor = begin;
  engine.ParseArguments(cursor);
  Check(cursor >= begin && cursor <= end);
  for (int i = 0; i < kArgumentSlots; ++i) {
    Check(engine.args.value[i][kArgumentSlotBytes - 1] == '\0');
    int32_t type = engine.args.type[i];
    Check(type == kArgNone || type == kArgInt || type == kArgFloat || type == kArgString);
  }
  return 0;
}

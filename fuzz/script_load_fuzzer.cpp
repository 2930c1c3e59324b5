// Fuzzes script preprocessing with arbitrary bytes as a script text: ReadLine
// for every line kind, macros, labels and the positioning of LoadScript. The
// first byte picks the text mode and the label asked for.
#include <cstddef>
#include <cstdint>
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

class BytesSource : public shiori::script::IScriptSource {
 public:
  BytesSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  shiori::ScriptFile FindScript(std::string_view) override {
    shiori::ScriptFile file;
    file.source = shiori::ScriptFile::Source::kPlainText;
    file.text.assign(data_, data_ + size_);
    return file;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace shiori::script;
  uint8_t control = size > 0 ? data[0] : 0;
  BytesSource source(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
  NoBox box;
  ScriptEngine engine(source, box);
  engine.textMode = control % 3;
  const char* labels[] = {"START", "END", "A", ""};
  // Twice: the second load meets the macros of the first.
  for (int round = 0; round < 2; ++round) {
    Check(engine.LoadScript("FUZZ", labels[(control >> 2) % 4]) == 1);
    Check(engine.lineList.tail != nullptr && NodeString(*engine.lineList.tail) == "::END");
    Check(engine.physicalLines.size() == engine.lineList.count);
    for (ScriptNode* n = engine.lineList.head; n != nullptr; n = n->next) {
      Check(NodeString(*n).size() <= kLineBufferBytes);
    }
    for (ScriptNode* label = engine.labelList.head; label != nullptr; label = label->next) {
      ScriptNode* line = engine.FindLine(NodeInt(*label));
      Check(line != nullptr && NodeString(*line).substr(0, 2) == "::");
    }
    Check(engine.root.currentLine == engine.FindLine(engine.root.lineNumber));
  }
  return 0;
}

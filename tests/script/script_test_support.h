// Helpers for the script tests: texts are written in UTF-8 here and turned
// into the engine's Shift-JIS, and message boxes are recorded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_services.h"
#include "platform/text_encoding.h"
#include "script/script_engine.h"

namespace shiori::script::testkit {

inline std::string Sjis(std::string_view utf8) {
  return platform::Utf8ToSjis(utf8);
}
inline std::string Utf8(std::string_view sjis) {
  return platform::SjisToUtf8(sjis);
}

inline std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A message box that records quietly.
struct QuietBox : platform::headless::HeadlessMessageBox {
  QuietBox() { SetEcho(false); }
};

// An engine over scripts held in memory.
struct EngineFixture {
  QuietBox box;
  MemoryScriptSource source;
  ScriptEngine engine{source, box};

  // Adds a script given in UTF-8.
  void Script(const std::string& stem, std::string_view utf8) { source.Set(stem, Sjis(utf8)); }
  // Every stored line, in UTF-8.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (ScriptNode* n = engine.lineList.head; n != nullptr; n = n->next) {
      lines.push_back(Utf8(NodeString(*n)));
    }
    return lines;
  }
};

}  // namespace shiori::script::testkit

// Finding a game's scripts the way the engine does, for the `script`
// commands: one script by its stem, or every stem the game folder holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_box.h"
#include "res/resource_lookup.h"

namespace shiori::tool {

// The tools show no boxes: messages are printed where they arise.
class SilentBox : public platform::IMessageBox {
 public:
  int Show(platform::IWindow*, std::string_view, std::string_view, uint32_t) override {
    return platform::kIdOk;
  }
};

std::string Utf8(std::string_view sjis);
// A Shift-JIS text in double quotes, in UTF-8: how findings show names.
std::string QuotedUtf8(std::string_view sjis);
// A message on one line: its line breaks shown as "\n".
std::string OneLine(std::string_view sjis);
// ASCII letters made small.
std::string Lower(std::string text);

// One script as the engine would find it; `ok` when it reads whole.
// `where` is its path inside the game folder (txt/NAME.TXT, SCR/NAME.scr,
// SCR.AOS/NAME.SCR), or the stem alone when there is none.
struct Found {
  ScriptFile file;
  std::string where;
  bool ok = false;
};
Found FindOne(ResourceLookup& lookup, const std::string& stemUtf8);

// The engine's message for a script that is missing or damaged, on one line.
std::string MissingMessage(const std::string& stemUtf8);

// Every stem the game folder holds: txt/*.TXT, SCR/*.scr and the SCR.AOS
// members *.SCR (folders and extensions in any letter case), once each, in
// the order of their small-letter forms.
std::vector<std::string> AllStems(const std::string& gameDir, ResourceLookup& lookup);

}  // namespace shiori::tool

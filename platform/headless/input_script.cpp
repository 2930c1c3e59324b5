#include "platform/headless/input_script.h"

#include <charconv>
#include <optional>

#include "platform/messages.h"

namespace shiori::platform::headless {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::optional<int64_t> Number(std::string_view word) {
  bool negative = false;
  if (!word.empty() && word[0] == '-') {
    negative = true;
    word.remove_prefix(1);
  }
  int base = 10;
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    word.remove_prefix(2);
  }
  if (word.empty() || word.size() > 16) return std::nullopt;
  int64_t value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return negative ? -value : value;
}

std::optional<uint32_t> KeyCode(std::string_view word) {
  if (word == "escape") return kVkEscape;
  if (word == "alt") return kVkMenu;
  if (word == "enter") return kVkReturn;
  auto n = Number(word);
  if (n && *n >= 0 && *n <= 255) return static_cast<uint32_t>(*n);
  return std::nullopt;
}

}  // namespace

InputScript ParseInputScript(std::string_view text) {
  InputScript script;
  int lineNo = 0;
  uint32_t last = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    auto words = Words(line);
    if (words.empty()) continue;
    auto fail = [&](std::string_view what) {
      script.events.clear();
      script.error = "line " + std::to_string(lineNo) + ": " + std::string(what);
      return script;
    };
    auto at = Number(words[0]);
    if (!at || *at < 0 || *at > 0xFFFFFFFFll) return fail("expected a time in milliseconds");
    if (static_cast<uint32_t>(*at) < last) return fail("events must be in time order");
    last = static_cast<uint32_t>(*at);
    if (words.size() < 2) return fail("expected an event after the time");
    ScriptedEvent ev;
    ev.at = last;
    std::string_view verb = words[1];
    size_t argc = words.size() - 2;
    auto arg = [&](size_t i) { return Number(words[2 + i]); };
    if (verb == "close" && argc == 0) {
      ev.action = ScriptedAction::kClose;
    } else if (verb == "activate" && argc == 0) {
      ev.action = ScriptedAction::kActivate;
    } else if (verb == "deactivate" && argc == 0) {
      ev.action = ScriptedAction::kDeactivate;
    } else if (verb == "minimise" && argc == 0) {
      ev.action = ScriptedAction::kMinimise;
    } else if (verb == "restore" && argc == 0) {
      ev.action = ScriptedAction::kRestore;
    } else if (verb == "key-up" && argc == 1) {
      auto key = KeyCode(words[2]);
      if (!key) return fail("unknown key");
      ev.message = *key == kVkMenu ? kWmSysKeyUp : kWmKeyUp;
      ev.wParam = *key;
    } else if (verb == "wheel" && argc == 1) {
      auto delta = arg(0);
      if (!delta || *delta < -32768 || *delta > 32767) return fail("wheel delta out of range");
      ev.message = kWmMouseWheel;
      ev.wParam = MakeWParam(0, static_cast<uint32_t>(static_cast<int16_t>(*delta)) & 0xFFFF);
    } else if (verb == "command" && argc == 1) {
      auto id = arg(0);
      if (!id || *id < 0 || *id > 0xFFFF) return fail("command id out of range");
      ev.message = kWmCommand;
      ev.wParam = static_cast<uintptr_t>(*id);
    } else if (verb == "message" && argc >= 1 && argc <= 3) {
      auto id = arg(0);
      if (!id || *id < 0 || *id > 0xFFFFFFFFll) return fail("bad message id");
      ev.message = static_cast<uint32_t>(*id);
      if (argc >= 2) {
        auto w = arg(1);
        if (!w) return fail("bad wParam");
        ev.wParam = static_cast<uintptr_t>(*w);
      }
      if (argc >= 3) {
        auto l = arg(2);
        if (!l) return fail("bad lParam");
        ev.lParam = static_cast<intptr_t>(*l);
      }
    } else {
      return fail("unknown event or wrong number of arguments: " + std::string(verb));
    }
    script.events.push_back(ev);
  }
  return script;
}

}  // namespace shiori::platform::headless

/*
 * Parses a line-based script of "at FRAME EVENT ..." lines into ScriptedEvents sorted by frame.
 * Each line is cut at '#', except the text of type and compose, split into words and checked. Taps
 * and clicks expand into a down event and an up event kTapFrames later. At the first bad line,
 * parsing stops, the events are cleared and error holds "LINE: message", so a script loads whole
 * or not at all.
 */
#include "platform/headless/input_script.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/key_table.h"

namespace shiori::platform::headless {
namespace {

// Splits on spaces, tabs and carriage returns and drops empty words, so CRLF files and repeated
// blanks parse like plain ones.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  auto space = [&](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (i < line.size()) {
    while (i < line.size() && space(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !space(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Accepts an optional sign and a 0x prefix, so "-0x10" gives -16. Values beyond int64 fail through
// from_chars' error code.
std::optional<int64_t> Number(std::string_view word) {
  bool negative = false;
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
    negative = word[0] == '-';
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
  // Trailing characters, as in "12px", make the word invalid rather than reading 12.
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

InputScript ParseInputScript(std::string_view text) {
  InputScript script;
  int lineNo = 0;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // The last line needs no newline, and a trailing newline leaves an empty text that ends the
    // loop.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    // The uncut line is kept because type and compose take their text from it, '#' included.
    const std::string_view raw = line;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto words = Words(line);
    if (words.empty()) continue;
    // Lines are numbered from 1, blank lines and comment lines included.
    auto fail = [&](const std::string& what) {
      script.events.clear();
      script.error = std::to_string(lineNo) + ": " + what;
      return script;
    };
    if (words[0] != "at") return fail("expected 'at FRAME EVENT'");
    if (words.size() < 3) return fail("expected a frame and an event after 'at'");
    const auto frame = Number(words[1]);
    // Frames run from 1 up to 2^40.
    if (!frame || *frame < 1 || *frame > (int64_t{1} << 40))
      return fail("the frame must be a number from 1");
    const std::string_view verb = words[2];
    const size_t argc = words.size() - 3;
    auto arg = [&](size_t i) { return Number(words[3 + i]); };
    auto expect = [&](size_t n) { return argc == n; };

    ScriptedEvent ev;
    ev.frame = static_cast<uint64_t>(*frame);
    // The one or two events from this line are collected here and added to the script only if the
    // whole line parses.
    std::vector<ScriptedEvent> out;
    auto coordinates = [&](ScriptedEvent& e) {
      const auto x = arg(0), y = arg(1);
      // Both coordinates must fit in a signed 16-bit range.
      if (!x || !y || *x < -32768 || *x > 32767 || *y < -32768 || *y > 32767) return false;
      e.x = static_cast<int>(*x);
      e.y = static_cast<int>(*y);
      return true;
    };

    if (verb == "key" || verb == "key-down" || verb == "key-up") {
      if (argc < 1) return fail("expected a key name");
      // Key names may hold spaces ("Left Ctrl").
      std::string name(words[3]);
      for (size_t i = 4; i < words.size(); ++i) {
        name += ' ';
        name += words[i];
      }
      const auto code = ScanCodeFromName(name);
      if (!code) return fail("unknown key '" + name + "'");
      ev.scanCode = *code;
      if (verb == "key-up") {
        ev.action = ScriptedAction::kKeyUp;
        out.push_back(ev);
      } else {
        ev.action = ScriptedAction::kKeyDown;
        out.push_back(ev);
        if (verb == "key") {
          ev.action = ScriptedAction::kKeyUp;
          // "at 5 key A" presses at frame 5 and releases at frame 5 + kTapFrames.
          ev.frame += kTapFrames;
          out.push_back(ev);
        }
      }
    } else if (verb == "move") {
      if (!expect(2) || !coordinates(ev)) return fail("expected 'move X Y'");
      ev.action = ScriptedAction::kMove;
      out.push_back(ev);
    } else if (verb == "click" || verb == "rclick") {
      if (!expect(2) || !coordinates(ev)) return fail("expected '" + std::string(verb) + " X Y'");
      ev.button = verb == "click" ? 0 : 1;
      ev.action = ScriptedAction::kButtonDown;
      out.push_back(ev);
      ev.action = ScriptedAction::kButtonUp;
      ev.frame += kTapFrames;
      out.push_back(ev);
    } else if (verb == "press") {
      // The left button held from here (a drag), until `release`.
      if (!expect(2) || !coordinates(ev)) return fail("expected 'press X Y'");
      ev.button = 0;
      ev.action = ScriptedAction::kButtonDown;
      out.push_back(ev);
    } else if (verb == "release") {
      if (!expect(0)) return fail("'release' takes no arguments");
      ev.button = 0;
      ev.action = ScriptedAction::kButtonUp;
      out.push_back(ev);
    } else if (verb == "wheel") {
      const auto delta = expect(1) ? arg(0) : std::nullopt;
      if (!delta || *delta < -32768 || *delta > 32767 || *delta == 0)
        return fail("expected 'wheel DELTA' with a non-zero delta");
      ev.action = ScriptedAction::kWheel;
      ev.delta = static_cast<int>(*delta);
      out.push_back(ev);
    } else if (verb == "close" || verb == "activate" || verb == "deactivate" ||
               verb == "minimise" || verb == "restore" || verb == "maximise") {
      if (!expect(0)) return fail("'" + std::string(verb) + "' takes no arguments");
      ev.action = verb == "close"        ? ScriptedAction::kClose
                  : verb == "activate"   ? ScriptedAction::kActivate
                  : verb == "deactivate" ? ScriptedAction::kDeactivate
                  : verb == "minimise"   ? ScriptedAction::kMinimise
                  : verb == "maximise"   ? ScriptedAction::kMaximise
                                         : ScriptedAction::kRestore;
      out.push_back(ev);
    } else if (verb == "answer") {
      const std::string_view word = argc == 1 ? words[3] : std::string_view{};
      // ok, cancel, yes and no become 1, 2, 6 and 7. Anything else, or a wrong argument count,
      // gives 0 and fails.
      const int answer = word == "ok" ? 1 : word == "cancel" ? 2 : word == "yes" ? 6 : word == "no" ? 7 : 0;
      if (answer == 0) return fail("expected 'answer ok|cancel|yes|no'");
      ev.action = ScriptedAction::kAnswer;
      ev.delta = answer;
      out.push_back(ev);
    } else if (verb == "type" || verb == "compose") {
      // The text is the rest of the line as written, after one blank: its
      // spaces count and '#' is a character of it, not a comment.
      std::string_view rest =
          raw.substr(static_cast<size_t>(verb.data() - raw.data()) + verb.size());
      if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
      // A '#' or other character right after the verb, with no blank, gives empty text.
      if (!rest.empty() && rest[0] != ' ' && rest[0] != '\t') rest = {};  // "type#..."
      if (!rest.empty()) rest.remove_prefix(1);
      // Only type needs text; compose accepts an empty string.
      if (verb == "type" && rest.empty()) return fail("expected 'type TEXT'");
      ev.action = verb == "type" ? ScriptedAction::kType : ScriptedAction::kCompose;
      ev.text = std::string(rest);
      out.push_back(ev);
    } else if (verb == "command" || verb == "message") {
      const bool command = verb == "command";
      if (command ? !expect(1) : (argc < 1 || argc > 3))
        return fail(command ? "expected 'command ID'" : "expected 'message ID [W [L]]'");
      const auto id = arg(0);
      // A command ID must fit 16 bits and is posted as message 0x0111 with the ID as wParam;
      // message IDs may use 32 bits.
      if (!id || *id < 0 || *id > (command ? 0xFFFF : 0xFFFFFFFFll))
        return fail("bad message or command number");
      ev.action = ScriptedAction::kMessage;
      ev.message = command ? 0x0111 : static_cast<uint32_t>(*id);
      if (command) ev.wParam = static_cast<uintptr_t>(*id);
      if (!command && argc >= 2) {
        const auto w = arg(1);
        if (!w) return fail("bad wParam");
        // A negative wParam wraps around to its unsigned pattern.
        ev.wParam = static_cast<uintptr_t>(*w);
      }
      if (!command && argc == 3) {
        const auto l = arg(2);
        if (!l) return fail("bad lParam");
        ev.lParam = static_cast<intptr_t>(*l);
      }
      out.push_back(ev);
    } else {
      return fail("unknown event '" + std::string(verb) + "'");
    }
    script.events.insert(script.events.end(), out.begin(), out.end());
  }
  // The sort is needed because tap releases fall on later frames than their own line. Being
  // stable, it keeps events of the same frame in file order, so two lines for frame 3 apply as
  // written.
  std::stable_sort(
      script.events.begin(), script.events.end(),
      [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
  return script;
}

}  // namespace shiori::platform::headless

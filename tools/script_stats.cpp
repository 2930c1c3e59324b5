#include "tools/script_stats.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "platform/text_encoding.h"
#include "res/resource_lookup.h"
#include "res/sjis_name.h"
#include "save/system_settings.h"
#include "scene/message_draw.h"
#include "scene/message_text.h"
#include "script/command_table.h"
#include "script/lexer.h"
#include "script/script_engine.h"
#include "script/script_source.h"
#include "tools/script_files.h"
#include "tools/tool_io.h"
#include "tools/voice_files.h"

namespace shiori::tool {
namespace {

// A choice block holds at most this many choices (the window's slots).
constexpr uint64_t kChoiceSlots = 15;
// The text summary lists at most this many voices not found.
constexpr size_t kMissingVoicesShown = 20;

// The first bytes that make a line text for the interpreter.
bool IsTextStart(uint8_t b) {
  return b == '\\' || b == '[' || b == '@' || (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}
bool IsEscape(char c) {
  return c == '\\' || c == '@';
}
size_t NameEnd(std::string_view text, size_t at) {
  while (at < text.size() && IsEscapeNameByte(text[at])) ++at;
  return at;
}
char LowerChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// One text line read as the message window assembles it: what it shows and
// where it stops, the speaker, its waits and the voices it plays.
struct TextLine {
  std::optional<std::string> speaker;  // Shift-JIS, the first [name]
  uint64_t characters = 0;             // double-byte characters
  uint64_t counted = 0;                // what the auto timer counts: plus \0-\9
  uint64_t waits = 1;                  // \p, \f and the end of the text
  std::vector<std::string> voices;     // the names after \c
};

TextLine ReadTextLine(std::string_view line) {
  TextLine t;
  for (size_t i = 0; i < line.size();) {
    const auto b = static_cast<uint8_t>(line[i]);
    if (IsSjisLeadByte(b) && i + 1 < line.size()) {
      ++t.characters;
      ++t.counted;
      i += 2;
      continue;
    }
    if (IsEscape(line[i]) && i + 1 < line.size()) {
      const char e = LowerChar(line[i + 1]);
      i += 2;
      if (e >= '0' && e <= '9') {
        ++t.counted;
      } else if (e == 'n') {
      } else if (e == 'p') {
        ++t.waits;
      } else if (e == 'i') {
        break;  // the rest shows at once; the text ends here
      } else if (e == 'f') {
        ++t.waits;
        break;
      } else if (e == 'c' || e == 's') {
        const size_t end = NameEnd(line, i);
        if (e == 'c') t.voices.emplace_back(line.substr(i, end - i));
        i = end;
      } else {
        break;  // an unknown escape ends the text
      }
      continue;
    }
    if (line[i] == '[') {
      size_t close = line.find(']', i);
      if (close == std::string_view::npos) close = line.size();
      if (!t.speaker) t.speaker = std::string(line.substr(i + 1, close - i - 1));
      i = close == line.size() ? close : close + 1;
      continue;
    }
    ++i;
  }
  return t;
}

// The choices of a "/a/b/c//" block as the window counts them: the parts up
// to the first empty one, at most one per slot.
uint64_t CountChoices(std::string_view block) {
  uint64_t count = 0;
  size_t at = !block.empty() && block[0] == '/' ? 1 : 0;
  while (at <= block.size() && count < kChoiceSlots) {
    const size_t slash = block.find('/', at);
    if (block.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at)
            .empty())
      break;
    ++count;
    if (slash == std::string_view::npos) break;
    at = slash + 1;
  }
  return count;
}

// The string literal a command's first argument is written as, if it is.
std::optional<std::string> FirstLiteral(std::string_view rest, script::ScriptReporter& reporter) {
  if (rest.size() < 2 || rest[0] != '(' || (rest[1] != '"' && rest[1] != '\'')) return std::nullopt;
  const char* cursor = rest.data() + 2;
  return std::string(script::ReadString(cursor, reporter).view());
}

// The time auto mode gives one text at the default settings: the typing
// (nothing at speed 3) overlaps the first deadline, which runs from the
// text's start; each later wait of the text gets the deadline again.
uint64_t TextMs(const TextLine& t, const SystemSettings& s) {
  const int64_t byText = int64_t{s.autoPerCharMs} * static_cast<int64_t>(t.counted) +
                         int64_t{s.autoBaseSeconds} * 1000;
  const auto deadline = static_cast<uint64_t>(
      std::max<int64_t>(std::max(byText, int64_t{s.autoMinSeconds} * 1000), 0));
  const uint64_t typing = s.textSpeed >= 0 && s.textSpeed < kShowAtOnceSpeed
                              ? t.counted * kCharacterInterval[static_cast<size_t>(s.textSpeed)]
                              : 0;
  return std::max(typing, deadline) + (t.waits - 1) * deadline;
}

class Collector {
 public:
  explicit Collector(const std::string& gameDir) : lookup_(gameDir), source_(lookup_) {
    OpenArchivesWithVoices(lookup_);
    engine_ = std::make_unique<script::ScriptEngine>(source_, box_);
  }

  void Read(const std::string& stemUtf8);
  ScriptStats Finish();

 private:
  void Text(std::string_view line, const std::string& where, uint32_t at);
  void Command(std::string_view line, const std::string& where, uint32_t at);
  void Voice(const std::string& sjisName, const std::string& where, uint32_t at);

  ResourceLookup lookup_;
  script::ResourceScriptSource source_;
  SilentBox box_;
  std::unique_ptr<script::ScriptEngine> engine_;
  const SystemSettings defaults_{};
  ScriptStats stats_;
  std::map<std::optional<std::string>, SpeakerStats> speakers_;  // by Shift-JIS name
  VoiceFiles voices_{lookup_};
  std::map<std::string, size_t> missingIndex_;
  // The cv() prefix as the script has set it so far; unset when the
  // argument was not a literal.
  std::optional<std::string> prefix_;
};

void Collector::Read(const std::string& stemUtf8) {
  const Found found = FindOne(lookup_, stemUtf8);
  if (!found.ok) return;
  ++stats_.scripts;
  engine_->LoadScript(platform::Utf8ToSjis(stemUtf8), "END");
  prefix_ = std::string();  // the script is read on its own, from an empty prefix
  size_t index = 0;
  for (script::ScriptNode* n = engine_->lineList.head; n != nullptr; n = n->next, ++index) {
    const std::string_view line = script::NodeString(*n);
    const uint32_t at = index < engine_->physicalLines.size() ? engine_->physicalLines[index] : 0;
    const auto first = static_cast<uint8_t>(line.empty() ? '\0' : line[0]);
    if (IsTextStart(first)) {
      Text(line, found.where, at);
    } else if (first == '/') {
      ++stats_.choiceBlocks;
      stats_.choices += CountChoices(line);
    } else if (script::IsNameChar(static_cast<char>(first))) {
      Command(line, found.where, at);
    }
  }
}

void Collector::Text(std::string_view line, const std::string& where, uint32_t at) {
  const TextLine t = ReadTextLine(line);
  ++stats_.textLines;
  stats_.characters += t.characters;
  SpeakerStats& speaker = speakers_[t.speaker];
  if (speaker.lines == 0) {
    speaker.narration = !t.speaker;
    if (t.speaker) speaker.name = Utf8(*t.speaker);
  }
  ++speaker.lines;
  speaker.characters += t.characters;
  stats_.readingMs += TextMs(t, defaults_);
  if (t.voices.empty()) return;
  ++stats_.voicedTextLines;
  for (const std::string& name : t.voices) {
    if (prefix_) {
      Voice(*prefix_ + name, where, at);
    } else {
      ++stats_.voicesUnchecked;
    }
  }
}

void Collector::Command(std::string_view line, const std::string& where, uint32_t at) {
  size_t length = 0;
  while (length < line.size() && length < script::kCommandNameBytes &&
         script::IsNameChar(line[length]))
    ++length;
  const std::string_view name = line.substr(0, length);
  if (name != "cv" && name != "cvon") return;
  const std::optional<std::string> literal = FirstLiteral(line.substr(length), engine_->reporter());
  if (name == "cv") {
    prefix_ = literal;
    return;
  }
  ++stats_.cvonLines;
  if (literal) {
    Voice(*literal, where, at);
  } else {
    ++stats_.voicesUnchecked;
  }
}

void Collector::Voice(const std::string& sjisName, const std::string& where, uint32_t at) {
  if (voices_.Exists(sjisName)) return;
  auto [missing, first] = missingIndex_.try_emplace(sjisName, stats_.missingVoices.size());
  if (first) stats_.missingVoices.push_back({Utf8(sjisName), where + ":" + std::to_string(at), 0});
  ++stats_.missingVoices[missing->second].uses;
}

ScriptStats Collector::Finish() {
  for (auto& [sjis, speaker] : speakers_) stats_.speakers.push_back(speaker);
  // Most characters first; on a tie named speakers by name, narration last.
  std::stable_sort(stats_.speakers.begin(), stats_.speakers.end(),
                   [](const SpeakerStats& a, const SpeakerStats& b) {
                     if (a.characters != b.characters) return a.characters > b.characters;
                     return !a.narration && b.narration;
                   });
  return std::move(stats_);
}

std::string Clock(uint64_t ms) {
  const uint64_t seconds = (ms + 500) / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%llu:%02llu:%02llu",
                static_cast<unsigned long long>(seconds / 3600),
                static_cast<unsigned long long>(seconds / 60 % 60),
                static_cast<unsigned long long>(seconds % 60));
  return text;
}

// What the reading time assumes, in words.
std::string Assumptions() {
  const SystemSettings s{};
  std::string speed = "text speed " + std::to_string(s.textSpeed);
  if (s.textSpeed >= 0 && s.textSpeed < kShowAtOnceSpeed) {
    speed += " (" + std::to_string(kCharacterInterval[static_cast<size_t>(s.textSpeed)]) +
             " ms a character)";
  } else {
    speed += " (text shown at once)";
  }
  return speed + ", auto mode " + std::to_string(s.autoPerCharMs) + " ms a character + " +
         std::to_string(s.autoBaseSeconds) + " s a wait (at least " +
         std::to_string(s.autoMinSeconds) +
         " s); voice lengths, choices, commands and effects take no time";
}

}  // namespace

ScriptStats CollectScriptStats(const std::string& gameDir,
                               const std::vector<std::string>& stemsUtf8) {
  Collector collector(gameDir);
  for (const std::string& stem : stemsUtf8) collector.Read(stem);
  return collector.Finish();
}

void PrintScriptStats(const ScriptStats& s, bool json, std::ostream& out) {
  const uint64_t voiced = s.voicedTextLines + s.cvonLines;
  if (json) {
    out << "{\"stats\":{\"scripts\":" << s.scripts << ",\"textLines\":" << s.textLines
        << ",\"characters\":" << s.characters << ",\"speakers\":[";
    for (size_t i = 0; i < s.speakers.size(); ++i) {
      const SpeakerStats& sp = s.speakers[i];
      out << (i ? "," : "") << "{\"speaker\":" << (sp.narration ? "null" : JsonString(sp.name))
          << ",\"lines\":" << sp.lines << ",\"characters\":" << sp.characters << "}";
    }
    out << "],\"choiceBlocks\":" << s.choiceBlocks << ",\"choices\":" << s.choices
        << ",\"voicedLines\":" << voiced << ",\"voicedTextLines\":" << s.voicedTextLines
        << ",\"cvonLines\":" << s.cvonLines << ",\"voicesUnchecked\":" << s.voicesUnchecked
        << ",\"missingVoices\":[";
    for (size_t i = 0; i < s.missingVoices.size(); ++i) {
      const MissingVoice& v = s.missingVoices[i];
      out << (i ? "," : "") << "{\"name\":" << JsonString(v.name)
          << ",\"first\":" << JsonString(v.where) << ",\"uses\":" << v.uses << "}";
    }
    out << "],\"readingMs\":" << s.readingMs << ",\"assumes\":" << JsonString(Assumptions())
        << "}}\n";
    return;
  }
  out << "stats: " << s.scripts << " scripts, " << s.textLines << " text lines, " << s.characters
      << " characters, " << s.choiceBlocks << " choice blocks (" << s.choices << " choices)\n";
  for (const SpeakerStats& sp : s.speakers) {
    out << "  " << (sp.narration ? "(narration)" : sp.name) << ": " << sp.lines << " lines, "
        << sp.characters << " characters\n";
  }
  out << "voiced lines: " << voiced << " (" << s.voicedTextLines << " text lines with \\c, "
      << s.cvonLines << " cvon)";
  if (s.voicesUnchecked > 0) out << ", " << s.voicesUnchecked << " voices named at run time";
  out << "; voices not found: " << s.missingVoices.size() << "\n";
  // A game without its voice archive would list every voice: the text shows
  // the first ones, --json all of them.
  for (size_t i = 0; i < s.missingVoices.size() && i < kMissingVoicesShown; ++i) {
    const MissingVoice& v = s.missingVoices[i];
    out << "  " << v.name << " (" << v.where << ", used " << v.uses << "x)\n";
  }
  if (s.missingVoices.size() > kMissingVoicesShown)
    out << "  ... and " << s.missingVoices.size() - kMissingVoicesShown
        << " more (--json lists all)\n";
  out << "reading time: " << Clock(s.readingMs) << " (" << s.readingMs << " ms) at "
      << Assumptions() << "\n";
}

}  // namespace shiori::tool

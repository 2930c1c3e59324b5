#include "tools/dat_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "platform/text_encoding.h"
#include "save/atomic_file.h"
#include "save/global_file.h"
#include "save/read_marks_file.h"
#include "save/system_file.h"
#include "tools/tool.h"
#include "tools/tool_io.h"

namespace shiori::tool {
namespace {

using platform::SjisToUtf8;

enum class DatKind { kUnknown, kSystem, kGlobal, kReadMarks };

// By the file name, ignoring case, so that copies kept aside as
// "global.dat.bad" are recognised too.
DatKind KindOf(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name.starts_with(save::kSystemFileName)) return DatKind::kSystem;
  if (name.starts_with(save::kGlobalFileName)) return DatKind::kGlobal;
  if (name.starts_with(save::kReadMarksFileName)) return DatKind::kReadMarks;
  return DatKind::kUnknown;
}

size_t LimitOf(DatKind kind) {
  switch (kind) {
    case DatKind::kSystem:
      return save::kSystemFileSize;
    case DatKind::kGlobal:
      return save::kGlobalFileMax;
    default:
      return save::kReadMarksFileMax;
  }
}

std::string FloatText(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

void ShowSystem(const SystemSettings& s, std::ostream& out) {
  auto line = [&out](const char* name, const std::string& value) {
    out << name << std::string(20 - std::min<size_t>(19, std::char_traits<char>::length(name)), ' ')
        << value << "\n";
  };
  auto number = [&line](const char* name, int32_t v) { line(name, std::to_string(v)); };
  number("displayMode", s.displayMode);
  number("musicOn", s.musicOn);
  number("voiceOn", s.voiceOn);
  number("effectsOn", s.effectsOn);
  number("noScreenEffects", s.noScreenEffects);
  number("musicAttenuation", s.musicAttenuation);
  number("voiceAttenuation", s.voiceAttenuation);
  number("effectsAttenuation", s.effectsAttenuation);
  number("textSpeed", s.textSpeed);
  number("antiAliasedText", s.antiAliasedText);
  number("skipReadOnly", s.skipReadOnly);
  line("fontName", SjisToUtf8(s.fontName));
  number("fontSize", s.fontSize);
  number("fadeOption", s.fadeOption);
  number("duckingOption", s.duckingOption);
  number("stopVoiceOnAdvance", s.stopVoiceOnAdvance);
  number("voiceFilter", s.voiceFilter);
  number("autoMode", s.autoMode);
  number("autoPerCharMs", s.autoPerCharMs);
  number("autoBaseSeconds", s.autoBaseSeconds);
  number("autoMinSeconds", s.autoMinSeconds);
  number("autoNoWait", s.autoNoWait);
  number("windowOpacity", s.windowOpacity);
  number("pointerGlide", s.pointerGlide);
  number("contentVariant", s.contentVariant);
  // The speaker tables, sixteen speakers to a line.
  auto table = [&out](const char* name, const std::array<int32_t, kSpeakerCount>& values) {
    for (int first = 0; first < kSpeakerCount; first += 16) {
      out << name << "[" << first << "-" << first + 15 << "]";
      for (int i = first; i < first + 16; ++i) out << " " << values[i];
      out << "\n";
    }
  };
  table("speakerAttenuation", s.speakerAttenuation);
  table("speakerOn", s.speakerOn);
}

void ShowGlobals(const save::GlobalList& list, std::ostream& out) {
  for (const save::GlobalVariable& g : list) {
    out << static_cast<char>(g.type) << SjisToUtf8(g.name) << " = ";
    switch (g.type) {
      case save::GlobalType::kInt:
        out << g.intValue;
        break;
      case save::GlobalType::kFloat:
        out << FloatText(g.floatValue);
        break;
      case save::GlobalType::kString:
        out << "\"" << SjisToUtf8(g.stringValue) << "\"";
        break;
    }
    out << "\n";
  }
}

void ShowReadMarks(const std::vector<save::ReadMark>& marks, std::ostream& out) {
  for (const save::ReadMark& m : marks) out << SjisToUtf8(m.key) << "\t" << m.line << "\n";
}

}  // namespace

int RunDatCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2 || (args[0] != "show" && args[0] != "check"))
    return Fail(err, kExitUsage, "usage: shiori-tool dat show|check FILE");
  const std::string& path = args[1];
  const DatKind kind = KindOf(path);
  if (kind == DatKind::kUnknown)
    return Fail(err, kExitUsage,
                path + ": the name must start with system.dat, global.dat or readal.dat");

  std::vector<uint8_t> bytes;
  switch (save::ReadSmallFile(path, LimitOf(kind), bytes)) {
    case save::ReadStatus::kOk:
      break;
    case save::ReadStatus::kTooLarge:
      return Fail(err, kExitBadData,
                  path + ": is larger than " + std::to_string(LimitOf(kind)) + " bytes");
    default:
      return Fail(err, kExitBadData, "cannot read " + path);
  }

  SystemSettings settings;
  save::GlobalList globals;
  std::vector<save::ReadMark> marks;
  std::string why;
  std::string summary;
  switch (kind) {
    case DatKind::kSystem:
      why = save::ParseSystemFile(bytes, settings);
      summary = "settings";
      break;
    case DatKind::kGlobal:
      why = save::ParseGlobalFile(bytes, globals);
      summary = std::to_string(globals.size()) + " globals";
      break;
    default:
      why = save::ParseReadMarksFile(bytes, marks);
      summary = std::to_string(marks.size()) + " read marks";
      break;
  }
  if (!why.empty()) return Fail(err, kExitBadData, path + ": " + why);

  if (args[0] == "check") {
    out << path << ": ok, " << summary << "\n";
  } else if (kind == DatKind::kSystem) {
    ShowSystem(settings, out);
  } else if (kind == DatKind::kGlobal) {
    ShowGlobals(globals, out);
  } else {
    ShowReadMarks(marks, out);
  }
  return kExitOk;
}

}  // namespace shiori::tool

/*
 * Runs `dat show`, `dat check` and `dat settings`. RunDatCommand takes the file kind from the file
 * name, reads the file under that kind's size limit, parses it with the save library's parser for
 * that kind, and then prints either a one-line summary or the parsed contents through the matching
 * Show function. `dat settings` works the other way round: it starts from a default
 * SystemSettings, overrides the entries named through kNamedSettings, builds the file and writes
 * it atomically. kNamedSettings serves both printing and setting, so a name added there can be
 * both shown and set.
 */
#include "tools/dat_commands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "platform/posix_file_service.h"
#include "platform/text_encoding.h"
#include "save/global_file.h"
#include "save/read_marks_file.h"
#include "save/system_file.h"
#include "tools/tool.h"
#include "tools/tool_io.h"

namespace shiori::tool {
namespace {

using platform::SjisToUtf8;

// kUnknown means the name starts with none of the three file names; RunDatCommand refuses it
// before reading anything.
enum class DatKind { kUnknown, kSystem, kGlobal, kReadMarks };

// By the file name, ignoring case, so that copies kept aside as
// "global.dat.bad" are recognised too.
DatKind KindOf(const std::string& path) {
  // The name is lowercased before the prefix tests, so differently cased copies are classified the
  // same way.
  std::string name = std::filesystem::path(path).filename().string();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name.starts_with(save::kSystemFileName)) return DatKind::kSystem;
  if (name.starts_with(save::kGlobalFileName)) return DatKind::kGlobal;
  if (name.starts_with(save::kReadMarksFileName)) return DatKind::kReadMarks;
  return DatKind::kUnknown;
}

// The byte limit passed to the read; every kind other than system and global uses the read-marks
// maximum.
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

// The single-number settings by the names `dat show` prints and
// `dat settings` takes, in the file's order of showing.
struct NamedSetting {
  const char* name;
  // A pointer to member lets one table drive both ShowSystem, which reads s.*field, and
  // WriteSettings, which assigns settings.*field.
  int32_t SystemSettings::*field;
};
constexpr NamedSetting kNamedSettings[] = {
    {"displayMode", &SystemSettings::displayMode},
    {"musicOn", &SystemSettings::musicOn},
    {"voiceOn", &SystemSettings::voiceOn},
    {"effectsOn", &SystemSettings::effectsOn},
    {"noScreenEffects", &SystemSettings::noScreenEffects},
    {"musicAttenuation", &SystemSettings::musicAttenuation},
    {"voiceAttenuation", &SystemSettings::voiceAttenuation},
    {"effectsAttenuation", &SystemSettings::effectsAttenuation},
    {"textSpeed", &SystemSettings::textSpeed},
    {"antiAliasedText", &SystemSettings::antiAliasedText},
    {"skipReadOnly", &SystemSettings::skipReadOnly},
    {"fontSize", &SystemSettings::fontSize},
    {"fadeOption", &SystemSettings::fadeOption},
    {"duckingOption", &SystemSettings::duckingOption},
    {"stopVoiceOnAdvance", &SystemSettings::stopVoiceOnAdvance},
    {"voiceFilter", &SystemSettings::voiceFilter},
    {"autoMode", &SystemSettings::autoMode},
    {"autoPerCharMs", &SystemSettings::autoPerCharMs},
    {"autoBaseSeconds", &SystemSettings::autoBaseSeconds},
    {"autoMinSeconds", &SystemSettings::autoMinSeconds},
    {"autoNoWait", &SystemSettings::autoNoWait},
    {"windowOpacity", &SystemSettings::windowOpacity},
    {"pointerGlide", &SystemSettings::pointerGlide},
    {"contentVariant", &SystemSettings::contentVariant},
};

void ShowSystem(const SystemSettings& s, std::ostream& out) {
  auto line = [&out](const char* name, const std::string& value) {
    // The value starts after 20 characters: "textSpeed" (9) gets 11 spaces and
    // "effectsAttenuation" (18) gets 2; a name of 19 or more characters still gets at least one
    // space.
    out << name << std::string(20 - std::min<size_t>(19, std::char_traits<char>::length(name)), ' ')
        << value << "\n";
  };
  for (const NamedSetting& n : kNamedSettings) {
    line(n.name, std::to_string(s.*n.field));
    // fontName is a string and has no place in the integer table, so it is printed right after
    // skipReadOnly.
    if (n.field == &SystemSettings::skipReadOnly) line("fontName", SjisToUtf8(s.fontName));
  }
  // The speaker tables, sixteen speakers to a line.
  auto table = [&out](const char* name, const std::array<int32_t, kSpeakerCount>& values) {
    for (int first = 0; first < kSpeakerCount; first += 16) {
      // For example, the second line of a table reads "speakerOn[16-31]" followed by sixteen
      // values.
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
    // The type is printed as its character value in front of the name.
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

// dat settings OUT [NAME=VALUE...]: a system.dat of the engine's defaults
// with the named numbers changed, e.g. the text speed a game ships with.
int WriteSettings(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  SystemSettings settings;
  // args[1] is the output path; every later argument must be one NAME=VALUE pair.
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    const size_t eq = a.find('=');
    const std::string name = a.substr(0, eq);
    const NamedSetting* found = nullptr;
    // A name that matches nothing leaves `found` null.
    for (const NamedSetting& n : kNamedSettings)
      if (name == n.name) found = &n;
    int32_t value = 0;
    // Without '=', `first` points at the end, so from_chars sees an empty range and the test below
    // rejects the argument.
    const char* first = a.data() + (eq == std::string::npos ? a.size() : eq + 1);
    const char* last = a.data() + a.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // "textSpeed=3" is accepted with 3; "textSpeed=3x" fails on end != last, "textSpeed=" fails on
    // first == last, and an unknown name fails on found. When a name is repeated, its last value
    // wins.
    if (!found || eq == std::string::npos || ec != std::errc() || end != last || first == last)
      return Fail(err, kExitUsage, "'" + a + "' is not NAME=NUMBER of a setting dat show prints");
    settings.*found->field = value;
  }
  // A build that gives no bytes and a failed write both end with the bad-data exit code.
  const std::optional<std::vector<uint8_t>> bytes = save::BuildSystemFile(settings);
  if (!bytes || !WriteFileAtomically(args[1], *bytes))
    return Fail(err, kExitBadData, "cannot write " + args[1]);
  out << args[1] << ": settings written\n";
  return kExitOk;
}

}  // namespace

int RunDatCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // `settings` is tested first because it takes any number of arguments from two up, while show
  // and check take exactly two.
  if (args.size() >= 2 && args[0] == "settings") return WriteSettings(args, out, err);
  if (args.size() != 2 || (args[0] != "show" && args[0] != "check"))
    return Fail(err, kExitUsage,
                "usage: shiori-tool dat show|check FILE\n"
                "       shiori-tool dat settings OUT [NAME=VALUE...]");
  const std::string& path = args[1];
  const DatKind kind = KindOf(path);
  if (kind == DatKind::kUnknown)
    return Fail(err, kExitUsage,
                path + ": the name must start with system.dat, global.dat or readal.dat");

  std::vector<uint8_t> bytes;
  // An oversized file is refused before any parsing; a read status other than ok or too-large is
  // reported as unreadable.
  switch (platform::PosixFileService().ReadSmallFile(path, LimitOf(kind), bytes)) {
    case platform::FileReadStatus::kOk:
      break;
    case platform::FileReadStatus::kTooLarge:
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
  // Each parser returns an empty reason on success; `summary` counts what was parsed, for `check`
  // to print.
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

  // `check` prints only the summary line, and `show` prints only the contents.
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

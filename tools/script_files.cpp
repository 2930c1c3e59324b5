/*
 * Helpers for the script commands. They turn the engine's Shift-JIS text into UTF-8 for printing,
 * find one script by its UTF-8 stem and name where it came from, and list every stem the game
 * folder holds. FindOne converts the stem to Shift-JIS for the lookup, while `where`, the messages
 * and the listed stems stay in UTF-8. AllStems merges the loose folders and the SCR archive,
 * ignoring letter case.
 */
#include "tools/script_files.h"

#include <dirent.h>

#include <map>

#include "platform/text_encoding.h"
#include "res/huffman.h"
#include "script/script_messages.h"

namespace shiori::tool {
namespace {

// Where a script was found, for the messages: the path inside the game folder.
std::string SourceName(const ScriptFile& file, const std::string& stemUtf8) {
  // The path follows the kind of source the lookup reported; kNone falls through to the bare stem.
  switch (file.source) {
    case ScriptFile::Source::kPlainText:
      return "txt/" + stemUtf8 + ".TXT";
    case ScriptFile::Source::kPackedFile:
      return "SCR/" + stemUtf8 + ".scr";
    case ScriptFile::Source::kArchiveMember:
      return "SCR.AOS/" + stemUtf8 + ".SCR";
    case ScriptFile::Source::kNone:
      break;
  }
  return stemUtf8;
}

}  // namespace

std::string Utf8(std::string_view sjis) {
  return platform::SjisToUtf8(sjis);
}

std::string QuotedUtf8(std::string_view sjis) {
  // Appended: GCC 12 -O3 misjudges a sum that starts with a literal and a
  // temporary.
  return std::string("\"").append(Utf8(sjis)).append("\"");
}

// Line breaks become the two characters backslash and n, and carriage returns are dropped, so
// "a\r\nb" prints as a\nb on one line.
std::string OneLine(std::string_view sjis) {
  std::string text = Utf8(sjis);
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

// Only ASCII A–Z changes; every other byte, including the bytes of multibyte characters, stays as
// it is.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

Found FindOne(ResourceLookup& lookup, const std::string& stemUtf8) {
  Found found;
  found.file = lookup.FindScript(platform::Utf8ToSjis(stemUtf8));
  found.where = SourceName(found.file, stemUtf8);
  // A script needs both a source and a clean Huffman status, so a damaged packed script counts as
  // not found.
  found.ok =
      found.file.source != ScriptFile::Source::kNone && found.file.status == HuffmanStatus::kOk;
  return found;
}

std::string MissingMessage(const std::string& stemUtf8) {
  // Appended piece by piece: GCC 12 misjudges a sum of temporaries (-Wrestrict).
  std::string message = "[";
  message.append(Utf8(script::kCaptionError)).append("] ");
  message.append(
      OneLine(script::FormatSjis(script::kMsgScriptMissing, {platform::Utf8ToSjis(stemUtf8)})));
  return message;
}

std::vector<std::string> AllStems(const std::string& gameDir, ResourceLookup& lookup) {
  // emplace keeps the first spelling seen for a key. The txt folder is scanned first, so its
  // spelling wins, and the result comes out sorted by the small-letter key.
  std::map<std::string, std::string> byLowerName;  // a stem in any case is one script
  auto add = [&](const std::string& stemUtf8) { byLowerName.emplace(Lower(stemUtf8), stemUtf8); };
  auto scanFolder = [&](const std::string& folder, const std::string& extension) {
    // The game folder is reopened for each scan, and folder names are compared in small letters,
    // so "TXT" and "txt" both match.
    DIR* game = ::opendir(gameDir.c_str());
    if (game == nullptr) return;
    while (dirent* d = ::readdir(game)) {
      if (Lower(d->d_name) != folder) continue;
      if (DIR* inner = ::opendir((gameDir + "/" + d->d_name).c_str())) {
        while (dirent* f = ::readdir(inner)) {
          std::string name = f->d_name;
          // The name must be longer than the extension, so a file named only ".txt" adds no empty
          // stem; "A01.TXT" adds "A01".
          if (name.size() > extension.size() &&
              Lower(name.substr(name.size() - extension.size())) == extension) {
            add(name.substr(0, name.size() - extension.size()));
          }
        }
        ::closedir(inner);
      }
    }
    ::closedir(game);
  };
  scanFolder("txt", ".txt");
  scanFolder("scr", ".scr");
  CArc& archive = lookup.archive(ArcKind::kScr);
  for (int i = 0; i < archive.Count(); ++i) {
    // Archive entry names are Shift-JIS and are converted before the extension test.
    std::string name = Utf8(archive.Entry(i).name);
    if (name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".scr") {
      add(name.substr(0, name.size() - 4));
    }
  }
  std::vector<std::string> stems;
  for (auto& [lower, stem] : byLowerName) stems.push_back(stem);
  return stems;
}

}  // namespace shiori::tool

// PO and POT files (GNU gettext's catalogues), so that a game's text goes to
// translators in the format their editors and platforms read, and comes
// back the same way: translators' files are read by GNU gettext's own
// reader (libgettextpo); templates are written in gettext's layout.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace shiori::tool {

// One message: all strings UTF-8.
struct PoEntry {
  std::string context;  // msgctxt; empty for none
  std::string id;       // msgid, never empty
  std::string translation;
  std::string comment;  // the comment for translators ("#." lines)
  std::vector<std::pair<std::string, size_t>> references;  // file, line
  bool fuzzy = false;
};

// Writes a catalogue template: the header, then `entries` in their order
// (translations left empty). False with `error` set when it cannot.
bool WritePoTemplate(const std::string& path, const std::vector<PoEntry>& entries,
                     std::string& error);

// Reads the messages of a catalogue (the header and obsolete entries left
// out). False with `error` (file:line: message) on a syntax fault.
bool ReadPo(const std::string& path, std::vector<PoEntry>& entries, std::string& error);

}  // namespace shiori::tool

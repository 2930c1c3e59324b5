/*
 * Finds mounted optical discs by reading /proc/mounts whole and keeping the mount points of its
 * iso9660 and udf entries. ParseOpticalMounts takes the table text itself, apart from the file
 * reading.
 */
#include "platform/optical_drives.h"

#include <fstream>
#include <sstream>

namespace shiori::platform {
namespace {

std::string Unescape(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // Only a backslash followed by three octal digits is decoded, with the first digit at most 3
    // so the value fits a byte: "\040" gives 32, a space. Anything else is copied as is.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
      if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
        out += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

}  // namespace

std::vector<std::string> ParseOpticalMounts(std::string_view table) {
  std::vector<std::string> mounts;
  while (!table.empty()) {
    const size_t nl = table.find('\n');
    std::string_view line = table.substr(0, nl);
    table = nl == std::string_view::npos ? std::string_view() : table.substr(nl + 1);
    // device mountpoint fstype options dump pass
    std::string_view fields[3];
    size_t count = 0;
    size_t i = 0;
    // Only the first three whitespace-separated fields are split out. Lines with fewer fields,
    // such as blank ones, are skipped.
    while (count < 3 && i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      const size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
      if (i > start) fields[count++] = line.substr(start, i - start);
    }
    if (count < 3) continue;
    if (fields[2] == "iso9660" || fields[2] == "udf") mounts.push_back(Unescape(fields[1]));
  }
  return mounts;
}

std::vector<std::string> SystemOpticalDrives::MountPoints() const {
  std::ifstream in("/proc/mounts");
  // An unreadable table means no drives.
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  return ParseOpticalMounts(text.str());
}

}  // namespace shiori::platform

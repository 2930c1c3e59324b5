#include "tools/gallery_commands.h"

#include <charconv>
#include <string_view>

#include "platform/text_encoding.h"
#include "res/gallery_list.h"
#include "tools/tool.h"
#include "tools/tool_io.h"

namespace shiori::tool {
namespace {

// "1 record", "3 records".
std::string RecordsText(size_t n) {
  return std::to_string(n) + (n == 1 ? " record" : " records");
}

constexpr char kGalleryUsage[] =
    "usage: shiori-tool gallery show FILE\n"
    "       shiori-tool gallery make OUT --from LIST.txt";

// gallery show FILE: one record a line (index, name, group, scene, and the
// flag and the unused value when they are not 0), the counts, then the
// groups as the gallery forms them, runs of consecutive records.
int ShowList(const std::string& path, std::ostream& out, std::ostream& err) {
  const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path);
  if (!bytes) return Fail(err, kExitBadData, "cannot read " + path);
  GalleryList list;
  std::string why;
  if (!ParseGalleryList(*bytes, list, &why)) return Fail(err, kExitBadData, path + ": " + why);
  for (size_t i = 0; i < list.records.size(); ++i) {
    const GalleryRecord& r = list.records[i];
    out << i << '\t' << platform::SjisToUtf8(r.name) << "\tgroup " << r.group << "\tscene "
        << r.scene;
    if (r.extra != 0) out << "\textra " << r.extra;
    if (r.unlocked != 0) out << "\tflag " << r.unlocked;
    out << '\n';
  }
  out << RecordsText(list.records.size()) << ", group count " << list.groupCount << '\n';
  for (size_t i = 0; i < list.records.size();) {
    size_t end = i + 1;
    while (end < list.records.size() && list.records[end].group == list.records[i].group) ++end;
    out << "group " << list.records[i].group << ": " << RecordsText(end - i) << '\n';
    i = end;
  }
  return kExitOk;
}

bool ReadGalleryNumber(std::string_view text, int32_t& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// gallery make OUT --from LIST.txt: one record a line, "NAME GROUP SCENE"
// (UTF-8; blank lines and lines starting with '#' skipped). The gallery
// shows group G as thumbnail G % 9 of page G / 9 and counts its thumbnails
// by the group count, so groups are numbered 0, 1, 2... in the order of the
// file, a group's records together, and the count written is the last
// group + 1.
int MakeList(const std::string& outPath, const std::string& listPath, std::ostream& out,
             std::ostream& err) {
  const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(listPath);
  if (!bytes) return Fail(err, kExitBadData, "cannot read " + listPath);
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // an editor's byte-order mark
  GalleryList list;
  size_t lineNumber = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    auto bad = [&](const std::string& what) {
      return Fail(err, kExitBadData, listPath + ":" + std::to_string(lineNumber) + ": " + what);
    };
    std::vector<std::string_view> fields;
    for (size_t i = 0; i < line.size();) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
      if (j > i) fields.push_back(line.substr(i, j - i));
      i = j;
    }
    if (fields.empty() || fields[0].starts_with('#')) continue;
    GalleryRecord record;
    if (fields.size() != 3 || !ReadGalleryNumber(fields[1], record.group) ||
        !ReadGalleryNumber(fields[2], record.scene))
      return bad("expected NAME GROUP SCENE");
    const std::string nameUtf8(fields[0]);
    size_t badOffset = 0;
    if (!platform::Utf8ToSjisStrict(nameUtf8, record.name, badOffset))
      return bad("name \"" + nameUtf8 + "\" has a character with no Shift-JIS form");
    if (record.name.size() > kGalleryNameBytes - 1)
      return bad("name \"" + nameUtf8 + "\" is " + std::to_string(record.name.size()) +
                 " bytes in Shift-JIS; at most " + std::to_string(kGalleryNameBytes - 1) + " fit");
    const int32_t previous = list.records.empty() ? -1 : list.records.back().group;
    if (record.group != previous && record.group != previous + 1)
      return bad("group " + std::to_string(record.group) + " after " +
                 (previous < 0 ? std::string("none") : "group " + std::to_string(previous)) +
                 ": groups are numbered 0, 1, 2... in order, a group's records together");
    if (record.group >= kGalleryMaxGroups)
      return bad("group " + std::to_string(record.group) + ": at most " +
                 std::to_string(kGalleryMaxGroups) + " groups");
    if (list.records.size() == static_cast<size_t>(kGalleryMaxRecords))
      return bad("more than " + std::to_string(kGalleryMaxRecords) + " records");
    list.records.push_back(std::move(record));
  }
  list.groupCount = list.records.empty() ? 0 : list.records.back().group + 1;
  if (!WriteFileAtomically(outPath, BuildGalleryList(list)))
    return Fail(err, kExitBadData, "cannot write " + outPath);
  out << outPath << ": " << RecordsText(list.records.size()) << ", " << list.groupCount
      << " groups\n";
  return kExitOk;
}

}  // namespace

int RunGalleryCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 2 && args[0] == "show") return ShowList(args[1], out, err);
  if (args.size() == 4 && args[0] == "make" && args[2] == "--from")
    return MakeList(args[1], args[3], out, err);
  return Fail(err, kExitUsage, kGalleryUsage);
}

}  // namespace shiori::tool

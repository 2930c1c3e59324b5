/*
 * Lays out and builds AOS archives. PlanArchive checks every name, then writes a zeroed header and
 * directory and the absolute file position of each member in the order given. BuildArchive runs
 * that plan over members held in memory and appends their bytes in the same order, which is what
 * makes the planned positions true.
 */
#include "res/arc_writer.h"

#include <cstring>

#include "res/arc_format.h"
#include "res/sjis_name.h"

namespace shiori {

ArcLayout PlanArchive(const std::vector<ArcMemberPlan>& members) {
  ArcLayout layout;
  // For example, three members give a 120-byte directory and a data base of 273 + 120 = 393.
  uint64_t directorySize = static_cast<uint64_t>(members.size()) * kArcEntrySize;
  uint64_t dataBase = kArcHeaderSize + directorySize;
  if (dataBase > UINT32_MAX) {
    layout.error = "too many members";
    return layout;
  }
  for (size_t i = 0; i < members.size(); ++i) {
    const std::string& name = members[i].name;
    // Names that are empty, over 31 bytes or hold a NUL are refused, so every name can end with a
    // NUL inside its 32-byte field.
    if (name.empty() || name.size() > kArcMaxNameLength || name.find('\0') != std::string::npos) {
      layout.error = "member name must be 1 to 31 bytes: " + name;
      return layout;
    }
    // Each name is compared with all earlier ones, so the work grows with the square of the member
    // count.
    for (size_t j = 0; j < i; ++j) {
      if (SjisNamesEqualIgnoringCase(members[j].name, name)) {
        layout.error = "member name repeated: " + name;
        return layout;
      }
    }
  }
  // Zero-filled, so the unused header bytes and each name's tail, including its NUL terminator,
  // stay zero.
  layout.head.assign(kArcHeaderSize + directorySize, 0);
  WriteLe32(layout.head.data() + kArcDataBaseOffset, static_cast<uint32_t>(dataBase));
  WriteLe32(layout.head.data() + kArcDirectorySizeOffset, static_cast<uint32_t>(directorySize));
  uint64_t offset = 0;
  for (size_t i = 0; i < members.size(); ++i) {
    // Every member must end below 4 GiB, where 32-bit readers reach it too.
    if (members[i].size > UINT32_MAX || dataBase + offset + members[i].size > UINT32_MAX) {
      layout.error = "archive larger than 4 GiB at member: " + members[i].name;
      // A refused layout carries no partial head or starts.
      layout.head.clear();
      layout.starts.clear();
      return layout;
    }
    uint8_t* entry = layout.head.data() + kArcHeaderSize + i * kArcEntrySize;
    std::memcpy(entry, members[i].name.data(), members[i].name.size());
    WriteLe32(entry + kArcEntryOffsetField, static_cast<uint32_t>(offset));
    WriteLe32(entry + kArcEntrySizeField, static_cast<uint32_t>(members[i].size));
    // Starts are absolute (data base plus offset), while the entry stores the offset from the data
    // base: members of 10 and 20 bytes after a 353-byte head get entries 0 and 10 and starts 353
    // and 363.
    layout.starts.push_back(dataBase + offset);
    offset += members[i].size;
  }
  return layout;
}

std::vector<uint8_t> BuildArchive(const std::vector<ArcMemberBytes>& members, std::string* error) {
  std::vector<ArcMemberPlan> plan;
  for (const ArcMemberBytes& m : members) plan.push_back({m.name, m.bytes.size()});
  ArcLayout layout = PlanArchive(plan);
  // The caller's error is always overwritten, and left empty on success.
  if (error) *error = layout.error;
  if (!layout.error.empty()) return {};
  std::vector<uint8_t> out = std::move(layout.head);
  for (const ArcMemberBytes& m : members) out.insert(out.end(), m.bytes.begin(), m.bytes.end());
  return out;
}

}  // namespace shiori

/*
 * Reads and writes the galleries' list files: fixed 48-byte records from offset 0, then the group
 * count and the record count as the last eight bytes. ParseGalleryList reads the two counts from
 * the tail, checks them against limits and the file's size, and only then reads the records into a
 * local list, which it moves into `out` on success alone. BuildGalleryList writes the same layout,
 * so building a parsed list gives a file that parses back to an equal list.
 */
#include "res/gallery_list.h"

#include <algorithm>
#include <cstring>

#include "res/sjis_name.h"

namespace shiori {
namespace {

// Assembles little-endian bytes from the highest down, so bytes 01 00 00 00 give 1 and FF FF FF FF
// gives -1.
int32_t ReadInt(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<int32_t>(v);
}

void PutInt(std::vector<uint8_t>& out, size_t at, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

bool Fail(std::string* why, std::string what) {
  if (why) *why = std::move(what);
  return false;
}

}  // namespace

bool ParseGalleryList(std::span<const uint8_t> file, GalleryList& out, std::string* why) {
  // A file shorter than the two trailing counts is refused before any read.
  if (file.size() < 8) return Fail(why, "shorter than its two counts");
  const int32_t groups = ReadInt(file.data() + file.size() - 8);
  const int32_t records = ReadInt(file.data() + file.size() - 4);
  // Checking the record count first keeps the size product below 4096 × 48 bytes, so it cannot
  // overflow.
  if (records < 0 || records > kGalleryMaxRecords)
    return Fail(why, "record count " + std::to_string(records) + " out of range");
  if (groups < 0 || groups > kGalleryMaxGroups)
    return Fail(why, "group count " + std::to_string(groups) + " out of range");
  // The records must fit before the counts.
  if (static_cast<size_t>(records) * kGalleryRecordBytes > file.size() - 8)
    return Fail(why, std::to_string(records) + " records do not fit in " +
                         std::to_string(file.size()) + " bytes");
  GalleryList list;
  list.groupCount = groups;
  list.records.reserve(static_cast<size_t>(records));
  for (int32_t i = 0; i < records; ++i) {
    const uint8_t* r = file.data() + static_cast<size_t>(i) * kGalleryRecordBytes;
    // The NUL must fall within the 32-byte name field, or the record is refused; the name stops at
    // the first NUL.
    const auto* end = static_cast<const uint8_t*>(std::memchr(r, 0, kGalleryNameBytes));
    if (!end) return Fail(why, "record " + std::to_string(i) + ": its name has no end");
    GalleryRecord record;
    record.name.assign(reinterpret_cast<const char*>(r), static_cast<size_t>(end - r));
    record.unlocked = ReadInt(r + 32);
    record.group = ReadInt(r + 36);
    record.extra = ReadInt(r + 40);
    record.scene = ReadInt(r + 44);
    list.records.push_back(std::move(record));
  }
  // `out` is changed only here, after every record parsed.
  out = std::move(list);
  return true;
}

std::vector<uint8_t> BuildGalleryList(const GalleryList& list) {
  // Zero-filled, so each name is padded and NUL-terminated.
  std::vector<uint8_t> out(list.records.size() * kGalleryRecordBytes + 8, 0);
  for (size_t i = 0; i < list.records.size(); ++i) {
    const GalleryRecord& r = list.records[i];
    const size_t at = i * kGalleryRecordBytes;
    // At most 31 bytes are copied, cut at a whole Shift-JIS character, so the field's last byte
    // stays zero.
    const size_t n = SjisCutLength(r.name, kGalleryNameBytes - 1);
    std::copy_n(r.name.begin(), n, out.begin() + static_cast<ptrdiff_t>(at));
    PutInt(out, at + 32, r.unlocked);
    PutInt(out, at + 36, r.group);
    PutInt(out, at + 40, r.extra);
    PutInt(out, at + 44, r.scene);
  }
  PutInt(out, out.size() - 8, list.groupCount);
  // The count is stored as int32; ParseGalleryList accepts no more than kGalleryMaxRecords of
  // them.
  PutInt(out, out.size() - 4, static_cast<int32_t>(list.records.size()));
  return out;
}

}  // namespace shiori

// The galleries' list files (cglistNN.dat, hmlistNN.dat): 48-byte records
// (the entry's name, which is both its picture's stem and the global that
// unlocks it; a flag set at run time; its group; a value the CG gallery
// does not use; the scene number the scene gallery hands to the script),
// then the number of groups and the number of records. A list file is game
// data and read as untrusted: the counts must agree with the file's size
// and limits, and every name must end inside its field.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace shiori {

inline constexpr size_t kGalleryRecordBytes = 48;
inline constexpr size_t kGalleryNameBytes = 32;
// Ten pages of nine thumbnails, each a group of a few pictures at most:
// far more than any game's list holds.
inline constexpr int32_t kGalleryMaxRecords = 4096;
inline constexpr int32_t kGalleryMaxGroups = 90;

struct GalleryRecord {
  std::string name;  // Shift-JIS, at most 31 bytes
  int32_t unlocked = 0;
  int32_t group = 0;
  int32_t extra = 0;
  int32_t scene = 0;
  bool operator==(const GalleryRecord&) const = default;
};

struct GalleryList {
  std::vector<GalleryRecord> records;
  int32_t groupCount = 0;
  bool operator==(const GalleryList&) const = default;
};

// The list in `file`; false, with what is wrong in `why`, when the file is
// damaged (then `out` is left as it was).
bool ParseGalleryList(std::span<const uint8_t> file, GalleryList& out, std::string* why = nullptr);

// The file of `list` (names cut to 31 bytes at a whole character).
std::vector<uint8_t> BuildGalleryList(const GalleryList& list);

}  // namespace shiori

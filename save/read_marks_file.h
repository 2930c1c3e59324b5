// readal.dat: the read-already store on disk, one record per position key
// ("%s,%s,%s" text, the type 37, the highest line), ended by a zero unit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "save/read_marks.h"
#include "save/save_folder.h"

namespace shiori::save {

inline constexpr char kReadMarksFileName[] = "readal.dat";
// The engine builds the file in a buffer of this size.
inline constexpr size_t kReadMarksFileMax = 256 * 1024;

// The file's bytes; nothing when the store cannot be stored: above 256 KiB,
// or a key that is empty or holds a NUL. (A key made by ReadMarkKey always
// has its two commas.)
std::optional<std::vector<uint8_t>> BuildReadMarksFile(const std::vector<ReadMark>& marks);
// Takes a file's bytes into `marks`; the reason when they are refused
// (`marks` is then untouched). An empty file is an empty store.
std::string ParseReadMarksFile(std::span<const uint8_t> bytes, std::vector<ReadMark>& marks);

// Replaces the store with readal.dat's records. On first start an empty
// file is written and the store is left alone; on failure (message shown)
// too.
bool LoadReadMarks(const SaveFolder& folder, ReadMarks& store);
// Records `current` (when given) and writes the store to readal.dat; false
// after the message.
bool SaveReadMarks(const SaveFolder& folder, ReadMarks& store, const ReadPosition* current);

}  // namespace shiori::save

/*
 * Converts between the read-already store and its file's bytes, and loads or saves the file
 * through the shared persistent-file helpers. A record is a NUL-ended key padded to whole units,
 * the type unit '%' and the line; a zero unit ends the list.
 */
#include "save/read_marks_file.h"

#include "save/file_units.h"
#include "save/persistent_messages.h"

namespace shiori::save {

namespace {

constexpr uint8_t kEndUnit[kUnit] = {0, 0, 0, 0};
// Every record holds an integer: the type code of `%`.
constexpr int32_t kIntType = '%';

}  // namespace

std::optional<std::vector<uint8_t>> BuildReadMarksFile(const std::vector<ReadMark>& marks) {
  UnitWriter out;
  for (const ReadMark& m : marks) {
    // An empty key would be stored as the zero unit that ends the list.
    if (m.key.empty() || m.key.find('\0') != std::string::npos) return std::nullopt;
    // A key "a,b,c" takes 8 bytes here, so its whole record is 16.
    out.PaddedString(m.key);
    out.Int(kIntType);
    out.Int(m.line);
    // Keeps room for the closing zero unit, so the finished file never exceeds kReadMarksFileMax.
    if (out.Size() > kReadMarksFileMax - kUnit) return std::nullopt;
  }
  out.Int(0);
  return out.Take();
}

std::string ParseReadMarksFile(std::span<const uint8_t> bytes, std::vector<ReadMark>& marks) {
  if (bytes.size() > kReadMarksFileMax)
    return "is " + std::to_string(bytes.size()) + " bytes long, above the limit of " +
           std::to_string(kReadMarksFileMax);
  std::vector<ReadMark> read;
  UnitReader in(bytes);
  // The file a first start creates is empty: no records and no end unit.
  while (!bytes.empty() && !in.NextUnitIs(kEndUnit)) {
    const std::string at = " at offset " + std::to_string(in.Offset());
    if (in.AtEnd()) return "ends without its zero unit";
    ReadMark m;
    // Until does not move the cursor; the Skip of (n + 4) / 4 units covers key, NUL and padding as
    // PaddedString wrote them.
    if (!in.Until(0, in.Left(), m.key) || !in.Skip((m.key.size() + 4) / kUnit))
      return "has a key running past its end" + at;
    // A unit starting with NUL but not all zero arrives here as an empty key.
    if (m.key.empty()) return "has an empty key" + at;
    int32_t type = 0;
    if (!in.Int(type) || !in.Int(m.line)) return "is cut short in a record" + at;
    if (type != kIntType) return "has a record of type " + std::to_string(type) + at;
    read.push_back(std::move(m));
  }
  // `marks` is assigned only once every record has been read, so a refused file leaves it as it
  // was.
  marks = std::move(read);
  return {};
}

bool LoadReadMarks(const SaveFolder& folder, ReadMarks& store) {
  std::vector<ReadMark> loaded;
  // The empty first-start contents match the file the loop above accepts with no records.
  LoadResult result = LoadPersistentFile(
      folder, kReadMarksFileName, kReadMarksFileMax, {},
      [&loaded](std::span<const uint8_t> bytes) { return ParseReadMarksFile(bytes, loaded); },
      kMsgReadMarksLoadFailed);
  if (result == LoadResult::kLoaded) store.Replace(std::move(loaded));
  return result != LoadResult::kFailed;
}

bool SaveReadMarks(const SaveFolder& folder, ReadMarks& store, const ReadPosition* current) {
  // The current position goes into the store before building, even if the write then fails.
  if (current) store.RecordReadPosition(*current);
  return SavePersistentFile(folder, kReadMarksFileName, BuildReadMarksFile(store.Marks()),
                            kMsgReadMarksSaveFailed);
}

}  // namespace shiori::save

/*
 * Converts between the plain global list and the bytes of global.dat, and loads or saves that file
 * through the shared persistent-file helpers. Each entry is written as a shifted name with end
 * mark and padding, a type unit and a value, then the end tag closes the list; parsing walks the
 * same layout with a bounds-checked reader.
 */
#include "save/global_file.h"

#include <cstring>

#include "save/file_units.h"
#include "save/persistent_messages.h"

namespace shiori::save {

namespace {

// The unit after the last entry; an empty list is stored as this unit alone.
constexpr uint8_t kEndTag[kUnit] = {'R', 'F', 0, 0};
// Names are stored with every byte lowered by this much, ended by 0x9F.
constexpr uint8_t kNameShift = 0x61;
// Names with NUL are refused, so no stored byte is 0x9F (0x9F + 0x61 wraps to 0) and the first
// 0x9F always closes the name.
constexpr uint8_t kNameEnd = 0x9F;

bool KnownType(int32_t type) {
  return type == static_cast<int32_t>(GlobalType::kInt) ||
         type == static_cast<int32_t>(GlobalType::kFloat) ||
         type == static_cast<int32_t>(GlobalType::kString);
}

}  // namespace

bool GlobalVariable::operator==(const GlobalVariable& other) const {
  if (name != other.name || type != other.type) return false;
  switch (type) {
    case GlobalType::kInt:
      return intValue == other.intValue;
    case GlobalType::kFloat:
      // Comparing bits makes a NaN equal to itself, and tells 0.0 from -0.0.
      return std::memcmp(&floatValue, &other.floatValue, sizeof floatValue) == 0;
    case GlobalType::kString:
      return stringValue == other.stringValue;
  }
  return false;
}

std::optional<std::vector<uint8_t>> BuildGlobalFile(const GlobalList& list) {
  UnitWriter out;
  for (const GlobalVariable& g : list) {
    if (g.name.find('\0') != std::string::npos || !KnownType(static_cast<int32_t>(g.type)))
      return std::nullopt;
    const size_t start = out.Size();
    // The subtraction wraps: 'a' (0x61) is stored as 0, 'b' as 1.
    for (char c : g.name) out.Byte(static_cast<uint8_t>(static_cast<uint8_t>(c) - kNameShift));
    out.Byte(kNameEnd);
    // The name always ends with at least one zero byte after its end mark.
    out.Byte(0);
    // A name of n bytes takes (n + 5) / 4 units: n = 2 fills one unit, n = 3 needs two.
    out.PadToUnit();
    // A name starting "ｳｧaa" is stored as "RF", 0, 0 and would end the list.
    if (std::memcmp(out.View().data() + start, kEndTag, kUnit) == 0) return std::nullopt;
    out.Int(static_cast<int32_t>(g.type));
    switch (g.type) {
      case GlobalType::kInt:
        out.Int(g.intValue);
        break;
      case GlobalType::kFloat:
        out.Float(g.floatValue);
        break;
      case GlobalType::kString:
        if (g.stringValue.find('\0') != std::string::npos) return std::nullopt;
        out.PaddedString(g.stringValue);
        break;
    }
    // Checked after each entry, so a list far over the limit stops building early.
    if (out.Size() > kGlobalFileMax) return std::nullopt;
  }
  out.Bytes(std::string_view(reinterpret_cast<const char*>(kEndTag), kUnit));
  if (out.Size() > kGlobalFileMax) return std::nullopt;
  return out.Take();
}

std::string ParseGlobalFile(std::span<const uint8_t> bytes, GlobalList& list) {
  if (bytes.size() > kGlobalFileMax)
    return "is " + std::to_string(bytes.size()) + " bytes long, above the limit of " +
           std::to_string(kGlobalFileMax);
  // Entries collect here and move into `list` only at the end, which is how a refusal leaves
  // `list` untouched.
  GlobalList read;
  UnitReader in(bytes);
  // Anything after the end tag is ignored, as it always was.
  while (!in.NextUnitIs(kEndTag)) {
    // Taken before the entry is read, so each message names the offset where the entry starts.
    const std::string at = " at offset " + std::to_string(in.Offset());
    if (in.AtEnd()) return "ends without the end tag \"RF\"";
    GlobalVariable g;
    std::string stored;
    // Until leaves the cursor at the name's start, so the Skip below steps over name, end mark and
    // padding at once.
    if (!in.Until(kNameEnd, in.Left(), stored)) return "has a name running past its end" + at;
    for (char c : stored) g.name += static_cast<char>(static_cast<uint8_t>(c) + kNameShift);
    if (!in.Skip((stored.size() + 5) / kUnit)) return "has a name running past its end" + at;
    int32_t type = 0;
    if (!in.Int(type)) return "is cut short in an entry" + at;
    if (!KnownType(type)) return "has an unknown type " + std::to_string(type) + at;
    g.type = static_cast<GlobalType>(type);
    bool ok = true;
    switch (g.type) {
      case GlobalType::kInt:
        ok = in.Int(g.intValue);
        break;
      case GlobalType::kFloat:
        ok = in.Float(g.floatValue);
        break;
      case GlobalType::kString:
        // A string of n bytes with its NUL takes (n + 4) / 4 units: 3 bytes fit one unit, 4 need
        // two.
        ok = in.Until(0, in.Left(), g.stringValue) && in.Skip((g.stringValue.size() + 4) / kUnit);
        break;
    }
    if (!ok) return "is cut short in the value of an entry" + at;
    read.push_back(std::move(g));
  }
  list = std::move(read);
  return {};
}

bool LoadGlobals(const SaveFolder& folder, GlobalList& list) {
  // The end tag alone, which is what BuildGlobalFile makes of an empty list, serves as the
  // first-start contents.
  const std::vector<uint8_t> firstStart(std::begin(kEndTag), std::end(kEndTag));
  GlobalList loaded;
  LoadResult result = LoadPersistentFile(
      folder, kGlobalFileName, kGlobalFileMax, firstStart,
      [&loaded](std::span<const uint8_t> bytes) { return ParseGlobalFile(bytes, loaded); },
      kMsgGlobalsLoadFailed);
  // `loaded` reaches `list` only on kLoaded; any other result but kFailed keeps `list` and still
  // returns true.
  if (result == LoadResult::kLoaded) list = std::move(loaded);
  return result != LoadResult::kFailed;
}

bool SaveGlobals(const SaveFolder& folder, const GlobalList& list) {
  return SavePersistentFile(folder, kGlobalFileName, BuildGlobalFile(list), kMsgGlobalsSaveFailed);
}

}  // namespace shiori::save

// global.dat: the persistent global variables that outlive a play (unlocks,
// clear flags). Each entry is a disguised name, a type and a value; the
// list ends with the unit "RF".
//
// The list is kept here in a plain form; the interpreter's global list is
// converted to and from it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "save/save_folder.h"

namespace shiori::save {

inline constexpr char kGlobalFileName[] = "global.dat";
// The engine builds the file in a buffer of this size.
inline constexpr size_t kGlobalFileMax = 64 * 1024;

// The sign characters of the script language are the type codes.
enum class GlobalType : int32_t { kInt = '%', kFloat = '!', kString = '$' };

struct GlobalVariable {
  std::string name;  // Shift-JIS, case-sensitive
  GlobalType type = GlobalType::kInt;
  int32_t intValue = 0;
  float floatValue = 0;
  std::string stringValue;  // Shift-JIS

  static GlobalVariable Int(std::string name, int32_t value) {
    return {std::move(name), GlobalType::kInt, value, 0, {}};
  }
  static GlobalVariable Float(std::string name, float value) {
    return {std::move(name), GlobalType::kFloat, 0, value, {}};
  }
  static GlobalVariable String(std::string name, std::string value) {
    return {std::move(name), GlobalType::kString, 0, 0, std::move(value)};
  }

  // Compares the name, the type and the value of that type (a float by its
  // bits, so that a value read back is the value written).
  bool operator==(const GlobalVariable& other) const;
};
using GlobalList = std::vector<GlobalVariable>;

// The file's bytes; nothing when the list cannot be stored: above 64 KiB, a
// NUL inside a name or string, an unknown type, or a name whose first unit
// would read back as the end tag.
std::optional<std::vector<uint8_t>> BuildGlobalFile(const GlobalList& list);
// Takes a file's bytes into `list`; the reason when they are refused (`list`
// is then untouched).
std::string ParseGlobalFile(std::span<const uint8_t> bytes, GlobalList& list);

// Replaces `list` with the globals of global.dat. On first start the empty
// file is written and `list` is left alone; on failure (message shown) too.
bool LoadGlobals(const SaveFolder& folder, GlobalList& list);
// Writes `list` to global.dat; false after the message.
bool SaveGlobals(const SaveFolder& folder, const GlobalList& list);

}  // namespace shiori::save

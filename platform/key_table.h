// The keys the engine asks about, by their PC keyboard scan code (set 1, with
// 0x80 added for the extended keys), and their portable names. This is the
// one table that links the engine's key numbers to a backend's key codes:
// the names are those SDL gives its scancodes, and scripted input uses them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace shiori::platform {

struct KeyName {
  uint8_t scanCode;
  std::string_view name;
};

std::span<const KeyName> KeyTable();
// Case-insensitive; nullopt for a name the table does not have.
std::optional<uint8_t> ScanCodeFromName(std::string_view name);
std::string_view NameFromScanCode(uint8_t scanCode);

}  // namespace shiori::platform

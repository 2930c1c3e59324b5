/*
 * Maps scan codes to portable key names through one constant table, searched linearly in both
 * directions. ScanCodeFromName compares names ignoring ASCII case, so "escape" and "ESCAPE" both
 * yield 0x01, while NameFromScanCode compares codes exactly. KeyTable exposes the same array as a
 * read-only span, so listings and lookups always agree.
 */
#include "platform/key_table.h"

#include "platform/ascii.h"

#include <array>

namespace shiori::platform {
namespace {

// Entries run in ascending scan-code order, with gaps, and a code without an entry has no name.
// Adding a key means adding one entry here; both lookups and KeyTable pick it up with no other
// change.
constexpr std::array kKeys = {
    KeyName{0x01, "Escape"},
    KeyName{0x02, "1"},
    KeyName{0x03, "2"},
    KeyName{0x04, "3"},
    KeyName{0x05, "4"},
    KeyName{0x06, "5"},
    KeyName{0x07, "6"},
    KeyName{0x08, "7"},
    KeyName{0x09, "8"},
    KeyName{0x0A, "9"},
    KeyName{0x0B, "0"},
    KeyName{0x0C, "-"},
    KeyName{0x0D, "="},
    KeyName{0x0E, "Backspace"},
    KeyName{0x0F, "Tab"},
    KeyName{0x10, "Q"},
    KeyName{0x11, "W"},
    KeyName{0x12, "E"},
    KeyName{0x13, "R"},
    KeyName{0x14, "T"},
    KeyName{0x15, "Y"},
    KeyName{0x16, "U"},
    KeyName{0x17, "I"},
    KeyName{0x18, "O"},
    KeyName{0x19, "P"},
    KeyName{0x1A, "["},
    KeyName{0x1B, "]"},
    KeyName{0x1C, "Return"},
    KeyName{0x1D, "Left Ctrl"},
    KeyName{0x1E, "A"},
    KeyName{0x1F, "S"},
    KeyName{0x20, "D"},
    KeyName{0x21, "F"},
    KeyName{0x22, "G"},
    KeyName{0x23, "H"},
    KeyName{0x24, "J"},
    KeyName{0x25, "K"},
    KeyName{0x26, "L"},
    KeyName{0x27, ";"},
    KeyName{0x28, "'"},
    KeyName{0x29, "`"},
    KeyName{0x2A, "Left Shift"},
    KeyName{0x2B, "\\"},
    KeyName{0x2C, "Z"},
    KeyName{0x2D, "X"},
    KeyName{0x2E, "C"},
    KeyName{0x2F, "V"},
    KeyName{0x30, "B"},
    KeyName{0x31, "N"},
    KeyName{0x32, "M"},
    KeyName{0x33, ","},
    KeyName{0x34, "."},
    KeyName{0x35, "/"},
    KeyName{0x36, "Right Shift"},
    KeyName{0x37, "Keypad *"},
    KeyName{0x38, "Left Alt"},
    KeyName{0x39, "Space"},
    KeyName{0x3B, "F1"},
    KeyName{0x3C, "F2"},
    KeyName{0x3D, "F3"},
    KeyName{0x3E, "F4"},
    KeyName{0x3F, "F5"},
    KeyName{0x40, "F6"},
    KeyName{0x41, "F7"},
    KeyName{0x42, "F8"},
    KeyName{0x43, "F9"},
    KeyName{0x44, "F10"},
    KeyName{0x47, "Keypad 7"},
    KeyName{0x48, "Keypad 8"},
    KeyName{0x49, "Keypad 9"},
    KeyName{0x4A, "Keypad -"},
    KeyName{0x4B, "Keypad 4"},
    KeyName{0x4C, "Keypad 5"},
    KeyName{0x4D, "Keypad 6"},
    KeyName{0x4E, "Keypad +"},
    KeyName{0x4F, "Keypad 1"},
    KeyName{0x50, "Keypad 2"},
    KeyName{0x51, "Keypad 3"},
    KeyName{0x52, "Keypad 0"},
    KeyName{0x53, "Keypad ."},
    KeyName{0x57, "F11"},
    KeyName{0x58, "F12"},
    KeyName{0x9C, "Keypad Enter"},
    KeyName{0x9D, "Right Ctrl"},
    KeyName{0xB5, "Keypad /"},
    KeyName{0xB8, "Right Alt"},
    KeyName{0xC7, "Home"},
    KeyName{0xC8, "Up"},
    KeyName{0xC9, "PageUp"},
    KeyName{0xCB, "Left"},
    KeyName{0xCD, "Right"},
    KeyName{0xCF, "End"},
    KeyName{0xD0, "Down"},
    KeyName{0xD1, "PageDown"},
    KeyName{0xD2, "Insert"},
    KeyName{0xD3, "Delete"},
};

}  // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const KeyName> KeyTable() {
  return kKeys;
}

// The first entry whose name matches wins: "left ctrl" gives 0x1D, and a name the table lacks
// falls through to nullopt.
std::optional<uint8_t> ScanCodeFromName(std::string_view name) {
  for (const KeyName& k : kKeys)
    if (EqualIgnoringAsciiCase(k.name, name)) return k.scanCode;
  return std::nullopt;
}

// A code with no entry, such as 0x3A, returns an empty view.
std::string_view NameFromScanCode(uint8_t scanCode) {
  for (const KeyName& k : kKeys)
    if (k.scanCode == scanCode) return k.name;
  return {};
}

}  // namespace shiori::platform

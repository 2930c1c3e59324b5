// system.dat: the player's settings, 1,292 bytes of 32-bit units with the
// font name packed in the middle (a longer name moves every later field).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "save/save_folder.h"
#include "save/system_settings.h"

namespace shiori::save {

inline constexpr char kSystemFileName[] = "system.dat";
inline constexpr size_t kSystemFileSize = 1292;

// The file's bytes; nothing when the font name cannot be stored (over 31
// bytes, or holding a NUL).
std::optional<std::vector<uint8_t>> BuildSystemFile(const SystemSettings& settings);
// Takes a file's bytes into `settings`; the reason when they are refused
// (`settings` is then untouched).
std::string ParseSystemFile(std::span<const uint8_t> bytes, SystemSettings& settings);

// Reads system.dat into `settings` and its font size into
// `currentTextSize`. On first start the defaults are written and taken. On
// failure (message shown) both stay as they were. True when taken.
bool LoadSystemSettings(const SaveFolder& folder, SystemSettings& settings, int& currentTextSize);
// Writes `settings` to system.dat; false after the message.
bool SaveSystemSettings(const SaveFolder& folder, const SystemSettings& settings);

}  // namespace shiori::save

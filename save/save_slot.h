// The slot files of saved games in the save folder: the file image and its
// thumbnail, read and written whole under the folder's lock.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "save/save_folder.h"

namespace shiori::save {

// No slot file of ours comes near this; a larger one is not read.
inline constexpr size_t kSlotFileLimit = 16u << 20;

// Writes the slot's image and then, when given, its thumbnail; each
// replaces its file whole (a failed or interrupted write leaves the old
// file as it was). False when either could not be written: an image
// written before a thumbnail failed stays written.
bool WriteSlotFiles(const SaveFolder& folder, int slot, std::span<const uint8_t> image,
                    std::span<const uint8_t> thumbnail);

enum class SlotReadStatus { kOk, kMissing, kFailed };
// Reads the whole slot file. kFailed when it cannot be read (or is larger
// than any slot file can be); the file itself is never moved or changed.
SlotReadStatus ReadSlotFile(const SaveFolder& folder, int slot, std::vector<uint8_t>& out);

}  // namespace shiori::save

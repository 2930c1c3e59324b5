// Whole-file reads and crash-safe replacement of the small persistent files.
// The caller holds the save folder's lock (save/folder_lock.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace shiori::save {

enum class ReadStatus { kOk, kMissing, kTooLarge, kFailed };

// Reads the whole file into `out`. A file above `limit` bytes is not read
// (kTooLarge): no reader of ours needs more, and a huge file must not make
// us allocate without bound.
ReadStatus ReadSmallFile(const std::string& path, size_t limit, std::vector<uint8_t>& out);

// Replaces `path` with `bytes`: they go to a new file in the same folder,
// which is flushed to disk and then renamed over `path`. Whatever happens
// (crash, power cut, full disk), `path` holds either its old bytes or the
// new ones, never a mixture or a cut file. False when the new bytes could
// not be written; `path` is then untouched. Temporary files left by an
// earlier process that died mid-write are removed first.
bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes);

// Moves a file the engine refuses out of the way, to `path`.bad (or
// `path`.2.bad, ... when that exists), so that the next save does not
// destroy what the player had. The new path, or empty when it stayed.
std::string KeepAside(const std::string& path);

}  // namespace shiori::save

// The save folder as the persistent-file readers and writers see it: where
// it is, how its files are read and replaced, and where their failure
// messages go. Every file is read or replaced whole under the folder's lock,
// so that a second process never sees one half-way.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace shiori::platform {
class IFileService;
class IMessageBox;
class IWindow;
}  // namespace shiori::platform

namespace shiori::save {

struct SaveFolder {
  std::string path;  // the folder `save` (RunOptions::saveDir)
  platform::IFileService& files;
  platform::IMessageBox& messageBox;
  platform::IWindow* owner = nullptr;  // the main window, when there is one
  // How long a file operation waits for another process to let go of the
  // folder before it gives up with its message.
  std::chrono::milliseconds lockTimeout{2000};

  std::string FilePath(const char* name) const;
};

enum class LoadResult {
  kLoaded,   // the file was read and taken
  kCreated,  // there was none; the first-start content was written
  kFailed,   // the message was shown; nothing was taken
};

// Checks and takes a file's bytes; an explanation of the fault when it
// refuses them (then it must have changed nothing).
using FileParser = std::function<std::string(std::span<const uint8_t>)>;

// Reads `name` under the folder lock. A missing file is created with
// `firstStart`. A file the parser refuses, or one above `limit` bytes, is
// kept aside as a .bad file, and the load fails with `loadMessage`.
LoadResult LoadPersistentFile(const SaveFolder& folder, const char* name, size_t limit,
                              std::span<const uint8_t> firstStart, const FileParser& parse,
                              const char* loadMessage);

// Replaces `name` with `image` under the folder lock. With no image (the
// state cannot be written in the file's layout) or on any failure the file
// stays as it was and `saveMessage` is shown.
bool SavePersistentFile(const SaveFolder& folder, const char* name,
                        const std::optional<std::vector<uint8_t>>& image, const char* saveMessage);

}  // namespace shiori::save

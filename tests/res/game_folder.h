// A throw-away game folder for lookup and tool tests: loose files and
// archives written on disk, removed again at the end of the test.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "res/arc_writer.h"

namespace shiori::res_testing {

// Each instance owns a fresh folder under the system temp directory, named from the process id and
// a per-process counter. Folders from parallel test processes and several folders in one test
// therefore never share a path. Copying is deleted so that exactly one object deletes the folder.
class GameFolder {
 public:
  GameFolder() {
    // A static atomic counter gives successive objects in one process distinct names, even when
    // they are built on different threads.
    static std::atomic<int> serial{0};
    root_ = std::filesystem::temp_directory_path() /
            ("shiori-game-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    // Clears anything left at this path by an earlier process that had the same pid, so each test
    // starts from an empty folder.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~GameFolder() { std::filesystem::remove_all(root_); }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  std::string root() const { return root_.string(); }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

  void Write(const std::string& relative, std::string_view bytes) const {
    std::filesystem::path p = root_ / relative;
    // Creates missing parent folders so nested names such as "grp/Sub/Face.bmp" can be written
    // directly. An existing file is truncated and replaced.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  void WriteArchive(const std::string& relative, const std::vector<ArcMemberBytes>& members) const {
    Write(relative, BuildArchive(members));
  }
  // Removing a file that does not exist returns without error, so a test can remove a file it
  // never wrote.
  void Remove(const std::string& relative) const { std::filesystem::remove(root_ / relative); }

 private:
  std::filesystem::path root_;
};

}  // namespace shiori::res_testing

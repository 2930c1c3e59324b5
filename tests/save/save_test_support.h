// A throw-away save folder with a recording message box, and byte helpers
// for the persistent-file tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_services.h"
#include "platform/posix_file_service.h"
#include "save/save_folder.h"

namespace shiori::save::testkit {

using Bytes = std::vector<uint8_t>;

class SaveDir {
 public:
  SaveDir() {
    std::string pattern = ::testing::TempDir() + "/shiori-save-XXXXXX";
    path_ = mkdtemp(pattern.data());
    box_.SetEcho(false);
  }
  ~SaveDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  SaveDir(const SaveDir&) = delete;
  SaveDir& operator=(const SaveDir&) = delete;

  // The folder as the readers and writers see it; a short lock wait keeps
  // the lock tests quick.
  SaveFolder Folder() {
    return SaveFolder{path_, files_, box_, nullptr, std::chrono::milliseconds(50)};
  }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

  std::optional<Bytes> Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    return Bytes(text.begin(), text.end());
  }
  void Write(const std::string& name, const Bytes& bytes) const {
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // Names in the folder, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // "[caption] text" of every message box so far (UTF-8).
  std::vector<std::string> Boxes() const { return box_.Lines(); }
  platform::headless::HeadlessMessageBox& box() { return box_; }
  platform::IFileService& files() { return files_; }

 private:
  std::string path_;
  platform::PosixFileService files_;
  platform::headless::HeadlessMessageBox box_;
};

// The 32-bit little-endian unit at `offset`.
inline int32_t UnitAt(const Bytes& bytes, size_t offset) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes.at(offset + i)) << (8 * i);
  return static_cast<int32_t>(v);
}

// Builds file images by hand, independently of the writers under test.
struct ImageBuilder {
  Bytes bytes;
  ImageBuilder& Unit(int32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  ImageBuilder& Raw(std::initializer_list<uint8_t> raw) {
    bytes.insert(bytes.end(), raw);
    return *this;
  }
  ImageBuilder& Text(std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  Bytes Take() { return std::move(bytes); }
};

}  // namespace shiori::save::testkit

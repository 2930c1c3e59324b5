// Mounted optical discs, which stand for the CD-ROM drives a game's installer
// and voice archive may live on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shiori::platform {

class IOpticalDrives {
 public:
  virtual ~IOpticalDrives() = default;
  // Mount folders of the discs now present, in a stable order.
  virtual std::vector<std::string> MountPoints() const = 0;
};

// The iso9660 and udf mounts of a mount table (the text of /proc/mounts), in
// table order, with the table's octal escapes (\040 for a space) undone.
std::vector<std::string> ParseOpticalMounts(std::string_view mountTable);

class SystemOpticalDrives : public IOpticalDrives {
 public:
  std::vector<std::string> MountPoints() const override;
};

class ListedOpticalDrives : public IOpticalDrives {
 public:
  std::vector<std::string> MountPoints() const override { return mounts_; }
  void Set(std::vector<std::string> mounts) { mounts_ = std::move(mounts); }

 private:
  std::vector<std::string> mounts_;
};

}  // namespace shiori::platform

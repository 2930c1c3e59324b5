// Handing a document or a web address to the desktop's default program.
#pragma once

#include <string>
#include <vector>

namespace shiori::platform {

class IDesktop {
 public:
  virtual ~IDesktop() = default;
  // Opens `target` (UTF-8: a path or an address) with the desktop's default
  // handler; false when it could not be handed over.
  virtual bool Open(const std::string& target) = 0;
};

// The real one: `xdg-open TARGET`, started and not waited for.
class XdgDesktop final : public IDesktop {
 public:
  bool Open(const std::string& target) override;
};

// Headless runs and tests: what would have been opened.
class RecordingDesktop final : public IDesktop {
 public:
  bool Open(const std::string& target) override {
    opened.push_back(target);
    return true;
  }
  std::vector<std::string> opened;
};

}  // namespace shiori::platform

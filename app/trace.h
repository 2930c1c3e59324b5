// A debug channel: when enabled, engine code records what it did as short
// lines ("input: cancel"), which --trace prints and tests read.
#pragma once

#include <string>
#include <vector>

namespace shiori {

class TraceLog {
 public:
  void Enable(bool on) { enabled_ = on; }
  bool Enabled() const { return enabled_; }
  void Add(const char* channel, const std::string& what) {
    if (enabled_) lines_.push_back(std::string(channel) + ": " + what);
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  bool enabled_ = false;
  std::vector<std::string> lines_;
};

}  // namespace shiori

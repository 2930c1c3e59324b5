// The lock that lets only one copy of the engine run.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace shiori::platform {

class IInstanceLock {
 public:
  virtual ~IInstanceLock() = default;
  // True when this process now holds the lock of that name; false when
  // another holder has it.
  virtual bool Acquire(std::string_view name) = 0;
  virtual void Release() = 0;
};

// System-wide: an exclusive advisory lock (flock) on a file of that name in
// `folder` (the user's runtime folder by default). The system drops it when
// the process ends, however it ends.
class FileInstanceLock : public IInstanceLock {
 public:
  explicit FileInstanceLock(std::string folder = DefaultFolder());
  ~FileInstanceLock() override { Release(); }
  bool Acquire(std::string_view name) override;
  void Release() override;

  // $XDG_RUNTIME_DIR, else a per-user folder under the temporary folder.
  static std::string DefaultFolder();

 private:
  std::string folder_;
  int fd_ = -1;
};

// Within this process only, for headless runs that must not meet a real game
// or each other across processes.
class ProcessInstanceLock : public IInstanceLock {
 public:
  ~ProcessInstanceLock() override { Release(); }
  bool Acquire(std::string_view name) override;
  void Release() override;

 private:
  std::string held_;
};

}  // namespace shiori::platform

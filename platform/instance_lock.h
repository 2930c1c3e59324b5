// The lock that lets only one copy of the engine run.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/file_service.h"

namespace shiori::platform {

class IInstanceLock {
 public:
  virtual ~IInstanceLock() = default;
  // True when this process now holds the lock of that name; false when
  // another holder has it.
  virtual bool Acquire(std::string_view name) = 0;
  virtual void Release() = 0;
};

// System-wide: the file service's lock on a file of that name in `folder`
// (the user's runtime folder by default). The system drops it when the
// process ends, however it ends.
class FileInstanceLock : public IInstanceLock {
 public:
  explicit FileInstanceLock(IFileService& files, std::string folder = DefaultFolder());
  ~FileInstanceLock() override { Release(); }
  bool Acquire(std::string_view name) override;
  void Release() override;

  // $XDG_RUNTIME_DIR, else a per-user folder under the temporary folder.
  static std::string DefaultFolder();

 private:
  IFileService& files_;
  std::string folder_;
  std::unique_ptr<IFileLock> held_;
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

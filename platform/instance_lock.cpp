/*
 * Two instance locks: FileInstanceLock has the file service lock a file named after the lock in
 * its folder, which reaches across processes, while ProcessInstanceLock claims the name in one
 * mutex-guarded set shared by the whole process. Release undoes Acquire, and the destructors call
 * it.
 */
#include "platform/instance_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace shiori::platform {

std::string FileInstanceLock::DefaultFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return runtime;
  std::string folder = "/tmp/shiori-" + std::to_string(getuid());
  mkdir(folder.c_str(), 0700);
  return folder;
}

FileInstanceLock::FileInstanceLock(IFileService& files, std::string folder)
    : files_(files), folder_(std::move(folder)) {}

bool FileInstanceLock::Acquire(std::string_view name) {
  // While a lock is held, any name reports success and no new lock is taken.
  if (held_) return true;
  held_ = files_.TryLockFile(folder_ + "/" + std::string(name));
  return held_ != nullptr;
}

void FileInstanceLock::Release() {
  held_.reset();
}

namespace {
std::mutex heldMutex;
std::set<std::string>& HeldNames() {
  static std::set<std::string> names;
  return names;
}
}  // namespace

bool ProcessInstanceLock::Acquire(std::string_view name) {
  std::lock_guard lock(heldMutex);
  // Once a name is held, only that same name succeeds again.
  if (!held_.empty()) return held_ == name;
  if (!HeldNames().insert(std::string(name)).second) return false;
  held_ = name;
  return true;
}

void ProcessInstanceLock::Release() {
  std::lock_guard lock(heldMutex);
  if (held_.empty()) return;
  HeldNames().erase(held_);
  held_.clear();
}

}  // namespace shiori::platform

#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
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

FileInstanceLock::FileInstanceLock(std::string folder) : folder_(std::move(folder)) {}

bool FileInstanceLock::Acquire(std::string_view name) {
  if (fd_ >= 0) return true;
  const std::string path = folder_ + "/" + std::string(name);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void FileInstanceLock::Release() {
  if (fd_ < 0) return;
  flock(fd_, LOCK_UN);
  close(fd_);
  fd_ = -1;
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

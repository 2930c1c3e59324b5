/*
 * Keeps a path both whole and in parts. The whole is rebuilt from the parts only when the result
 * fits within kMaxPathLength; otherwise the parts are put back from the whole.
 */
#include "app/path_holder.h"

#include <climits>

namespace shiori {

#ifdef _WIN32
const size_t kMaxPathLength = 260;
#else
const size_t kMaxPathLength = PATH_MAX - 1;
#endif

namespace {
bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}
}  // namespace

// drive_ is always left empty. The folder keeps its trailing separator, and the extension starts
// at the name's last dot: "a/b.tar.gz" gives dir "a/", name "b.tar" and ext ".gz".
void PathHolder::Split(std::string_view path) {
  drive_.clear();
  size_t slash = path.find_last_of("/\\");
  const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  dir_ = std::string(path.substr(0, nameStart));
  const std::string_view file = path.substr(nameStart);
  const size_t dot = file.find_last_of('.');
  if (dot == std::string_view::npos) {
    name_ = std::string(file);
    ext_.clear();
  } else {
    name_ = std::string(file.substr(0, dot));
    ext_ = std::string(file.substr(dot));
  }
}

void PathHolder::Set(std::string_view path) {
  full_ = std::string(path);
  Split(full_);
}

int PathHolder::Join() {
  std::string joined = drive_ + dir_ + name_ + ext_;
  // On overflow, splitting full_ again undoes whatever part the caller had just changed, so the
  // holder stays consistent.
  if (joined.size() > kMaxPathLength) {
    Split(full_);
    return 0;
  }
  full_ = std::move(joined);
  return 1;
}

int PathHolder::AppendFolder(std::string_view name) {
  // A separator is added on both sides as needed: dir "a" plus "b" gives "a/b/".
  if (!dir_.empty() && !IsSeparator(dir_.back())) dir_ += '/';
  dir_ += name;
  if (name.empty() || !IsSeparator(name.back())) dir_ += '/';
  return Join();
}

int PathHolder::SetFileName(std::string_view path) {
  // Only the name and extension of path are kept; its folder part is dropped.
  PathHolder other;
  other.Set(path);
  name_ = other.name_;
  ext_ = other.ext_;
  if (!ext_.empty() && ext_.front() != '.') ext_ = "." + ext_;
  return Join();
}

}  // namespace shiori

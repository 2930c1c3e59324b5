// PathHolder: a path and its parts (drive, folder with its trailing
// separator, file name, extension with its dot), as the engine composes
// paths. Host paths use '/'; there is no drive on this platform.
#pragma once

#include <string>
#include <string_view>

namespace shiori {

// The longest path the platform accepts: 260 on Windows, PATH_MAX - 1 here.
extern const size_t kMaxPathLength;

class PathHolder {
 public:
  // Stores the path and splits it into its parts.
  void Set(std::string_view path);
  // Adds a folder to the folder part and rejoins; the holder is unchanged (and
  // the result 0) when the path would grow past kMaxPathLength.
  int AppendFolder(std::string_view name);
  // Takes the file name and extension of `path` (an extension without a dot
  // gets one) and rejoins; unchanged (0) when too long.
  int SetFileName(std::string_view path);
  // Rebuilds the full path from the parts; when it would be too long, the
  // parts are restored from the full path and the result is 0.
  int Join();

  std::string Folder() const { return drive_ + dir_; }
  std::string FileName() const { return name_ + ext_; }
  const std::string& Full() const { return full_; }
  const std::string& Drive() const { return drive_; }
  const std::string& Dir() const { return dir_; }
  const std::string& Name() const { return name_; }
  const std::string& Ext() const { return ext_; }

 private:
  void Split(std::string_view path);

  std::string full_;
  std::string drive_;
  std::string dir_;
  std::string name_;
  std::string ext_;
};

}  // namespace shiori

// Runs shiori-tool in the test process and keeps what it said.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tools/tool.h"
#include "tools/tool_io.h"

namespace shiori::tool_testing {

struct ToolRun {
  int code;
  std::string out;
  std::string err;
};

inline ToolRun Tool(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int code = tool::RunTool(args, out, err);
  return {code, out.str(), err.str()};
}

// A file's bytes as text; "<none>" when it cannot be read.
inline std::string FileText(const std::string& path) {
  auto bytes = tool::ReadFileBytes(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

}  // namespace shiori::tool_testing

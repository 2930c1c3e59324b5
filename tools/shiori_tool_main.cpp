// shiori-tool's entry: everything happens in RunTool.
#include <iostream>

#include "tools/tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::ios::sync_with_stdio(false);
  int code = shiori::tool::RunTool(args, std::cout, std::cerr);
  std::cout.flush();
  return code;
}

// The command line of the engine.
#pragma once

#include <string>
#include <vector>

#include "app/app_base.h"

namespace shiori {

struct CommandLine {
  RunOptions run;
  bool headless = false;
  std::string inputScript;
  std::vector<std::string> failPoints;
  std::string audioOut;
  bool showHelp = false;
  bool showVersion = false;
  // Empty when the line is good; otherwise one line saying what is wrong.
  std::string error;
};

// `exeFolder` is the default game folder.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& exeFolder);
const char* UsageText();

}  // namespace shiori

// The command line of busyroad.
#pragma once

#include <string>
#include <vector>

#include "platform/app/app_module.h"

namespace platform {

struct CommandLine {
  AppOptions options;
  bool help = false;
  std::string error;  // set when the command line is not valid; the process exits with 2
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace platform

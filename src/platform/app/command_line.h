// The command line of busyroad.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/app/app_module.h"

namespace platform {

struct CommandLine {
  AppOptions options;
  bool help = false;
  std::string error;  // set when the command line is not valid; the process exits with 2
};

// An option the game adds to the engine's (registered before the command line is read): it takes
// one value, which AppOptions::Option(name) gives back. check returns an error text for a value
// it refuses ("" when the value is fine); the command line then exits with 2. An empty value is
// refused before check is asked.
struct GameOption {
  std::string name;  // "--driver"
  std::string help;  // "NAME  with --autoplay: the driver to choose"
  std::function<std::string(const std::string&)> check;
  // An engine flag the option means nothing without ("--autoplay"), or "": given without it, the
  // command line is refused.
  std::string needs;
};
// A name that is not an option name ("--...") or that the game took already is refused with an
// error line; the engine's own options are read first, so a game option never hides one.
void RegisterGameOption(GameOption option);

CommandLine ParseCommandLine(const std::vector<std::string>& args);
// The engine's options, then the game's.
std::string UsageText();

}  // namespace platform

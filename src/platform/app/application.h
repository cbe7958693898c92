// The application: command line, main loop, headless runner and the run's report.
#pragma once

namespace platform {
// Parses the command line, runs the game and returns the process exit code.
int RunApplication(int argc, char** argv);
}  // namespace platform

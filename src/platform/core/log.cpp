/*
 * Write is the single path for a line: it counts errors, echoes to stderr while the echo is on,
 * then calls the listeners in the order they were added. The count, the echo flag and the list are
 * process-wide and have no lock.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <vector>

namespace platform::Log {
namespace {
struct Listener {
  int id;
  Sink sink;
};
// A local static is built on first use, so a listener can be added while other globals are still
// being initialised.
std::vector<Listener>& Listeners() {
  static std::vector<Listener> listeners;
  return listeners;
}
int g_nextId = 0;
int g_errors = 0;
bool g_echo = true;
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Dev: return "[dev] ";
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}
}  // namespace

int AddListener(Sink sink) {
  Listeners().push_back({++g_nextId, std::move(sink)});
  return g_nextId;
}
void RemoveListener(int id) {
  auto& l = Listeners();
  for (auto it = l.begin(); it != l.end(); ++it) {
    if (it->id == id) {
      l.erase(it);
      return;
    }
  }
}
void ClearListeners() { Listeners().clear(); }
int ErrorCount() { return g_errors; }
void ResetErrorCount() { g_errors = 0; }
void SetEcho(bool on) { g_echo = on; }

void Write(LogLevel level, std::string_view line) {
  if (level == LogLevel::Error) ++g_errors;
  if (g_echo) {
    // The length is passed along because a string_view need not end in a null.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
  }
  for (auto& l : Listeners()) l.sink(level, line);
}

}  // namespace platform::Log

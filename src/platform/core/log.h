// Two logs: the development log (silent in release builds) and the platform log for errors.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace platform {

template <typename... Args>
std::string StrCat(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

enum class LogLevel { Dev, Info, Warning, Error };

namespace Log {
// Where lines go; by default stderr. Tests and the runner may listen.
using Sink = std::function<void(LogLevel, std::string_view)>;
// Returns an id for RemoveListener.
int AddListener(Sink sink);
void RemoveListener(int id);
void ClearListeners();
void Write(LogLevel level, std::string_view line);
// Number of error-level lines written since start (or the last reset).
int ErrorCount();
void ResetErrorCount();
// Silences the plain stderr echo (tests that expect errors).
void SetEcho(bool on);

#ifdef NDEBUG
inline constexpr bool kDevLogEnabled = false;
#else
inline constexpr bool kDevLogEnabled = true;
#endif

// Development diagnostics: writes nothing in release builds.
template <typename... Args>
void Dev(const Args&... args) {
  if constexpr (kDevLogEnabled) Write(LogLevel::Dev, StrCat(args...));
}
template <typename... Args>
void Info(const Args&... args) {
  Write(LogLevel::Info, StrCat(args...));
}
template <typename... Args>
void Warning(const Args&... args) {
  Write(LogLevel::Warning, StrCat(args...));
}
// The platform log: errors always get out.
template <typename... Args>
void Error(const Args&... args) {
  Write(LogLevel::Error, StrCat(args...));
}
}  // namespace Log

}  // namespace platform

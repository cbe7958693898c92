// The development log of the game: silent in release builds, so nothing here reaches players.
#pragma once

#include "platform/core/log.h"

namespace shell::EditorDebug {

template <typename... Args>
void Log(const Args&... args) {
  platform::Log::Dev(args...);
}
template <typename... Args>
void Warning(const Args&... args) {
  if constexpr (platform::Log::kDevLogEnabled) platform::Log::Warning(args...);
}
template <typename... Args>
void Error(const Args&... args) {
  if constexpr (platform::Log::kDevLogEnabled)
    platform::Log::Write(platform::LogLevel::Warning, platform::StrCat("(dev) ", args...));
}

}  // namespace shell::EditorDebug

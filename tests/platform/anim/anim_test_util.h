// Helpers shared by the animation tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/skeleton_data.h"
#include "platform/core/log.h"

namespace platform {

inline constexpr float kDeg = 3.14159265358979f / 180.0f;

inline void ExpectNear(Vector2 got, Vector2 want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

// Collects error lines while it lives and keeps them off stderr.
class LogCapture {
 public:
  LogCapture() {
    Log::ClearListeners();
    Log::SetEcho(false);
    Log::AddListener([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
      else other.emplace_back(line);
    });
  }
  ~LogCapture() {
    Log::ClearListeners();
    Log::SetEcho(true);
  }
  std::vector<std::string> errors;
  std::vector<std::string> other;
};

// Parses test data that must load without errors.
inline std::shared_ptr<SkeletonData> ParseQuiet(const char* json) {
  LogCapture log;
  auto data = SkeletonData::Parse(json, "test");
  EXPECT_TRUE(log.errors.empty()) << (log.errors.empty() ? "" : log.errors.front());
  return data;
}

}  // namespace platform

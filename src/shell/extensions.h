// Small geometric helpers shared by many parts of the game.
#pragma once

#include <vector>

#include "platform/math/vector.h"

namespace shell::Extensions {

// sequenceLength template indices in 0..maxIndex: a shuffled order of all of them, repeated as
// often as the length needs. The shuffle makes maxIndex + 1 random swaps.
std::vector<int> GenerateIndexSequence(int maxIndex, int sequenceLength);

// Time to travel along a path (or between two points) at moveSpeed.
float CalculateMoveTime(const std::vector<platform::Vector3>& path, float moveSpeed);
float CalculateMoveTime(platform::Vector3 start, platform::Vector3 end, float moveSpeed);
float CalculateMoveTime(platform::Vector2 start, platform::Vector2 end, float moveSpeed);

// A viewport point (0..1) as a position relative to the centre of a canvas of the given size.
platform::Vector3 ViewportToCanvasPosition(platform::Vector2 canvasSize, platform::Vector3 viewportPosition);

// The way a figure at point faces when it goes to nextPoint: left (-1, 0, 0) when nextPoint lies at
// or to the right of point, else right (1, 0, 0).
platform::Vector3 GetViewSide(platform::Vector3 point, platform::Vector3 nextPoint);

inline platform::Vector2 AddVector(platform::Vector2 a, platform::Vector2 b) { return a + b; }
inline platform::Vector3 AddVector(platform::Vector3 a, platform::Vector3 b) { return a + b; }
inline bool AccuracyAchieved(platform::Vector3 position, platform::Vector3 target, float accuracy) {
  return platform::Vector3::Distance(position, target) < accuracy;
}

}  // namespace shell::Extensions

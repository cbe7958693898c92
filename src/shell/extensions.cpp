/*
 * Free functions that turn points, paths and index ranges into travel times, canvas positions,
 * facing directions and shuffled orders; none keeps state of its own, though the shuffle draws
 * from platform::Random.
 */
#include "shell/extensions.h"

#include <algorithm>
#include <utility>

#include "platform/core/random.h"

namespace shell::Extensions {

using platform::Vector2;
using platform::Vector3;

std::vector<int> GenerateIndexSequence(int maxIndex, int sequenceLength) {
  std::vector<int> result;
  // A maxIndex of -1 or less leaves nothing to pick from; returning here also keeps i % m below
  // from dividing by zero.
  int m = maxIndex + 1;
  if (m <= 0 || sequenceLength <= 0) return result;
  std::vector<int> order(static_cast<size_t>(m));
  for (int i = 0; i < m; ++i) order[static_cast<size_t>(i)] = i;
  for (int i = 0; i < m; ++i) {
    int a = platform::Random::Range(0, m);
    int b = platform::Random::Range(0, m);
    std::swap(order[static_cast<size_t>(a)], order[static_cast<size_t>(b)]);
  }
  result.reserve(static_cast<size_t>(sequenceLength));
  // With m = 3, an order of 2, 0, 1 and a length of 5, this gives 2, 0, 1, 2, 0.
  for (int i = 0; i < sequenceLength; ++i) result.push_back(order[static_cast<size_t>(i % m)]);
  return result;
}

float CalculateMoveTime(const std::vector<Vector3>& path, float moveSpeed) {
  float length = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) length += Vector3::Distance(path[i - 1], path[i]);
  return moveSpeed != 0.0f ? length / moveSpeed : 0.0f;
}

float CalculateMoveTime(Vector3 start, Vector3 end, float moveSpeed) {
  return moveSpeed != 0.0f ? Vector3::Distance(start, end) / moveSpeed : 0.0f;
}

float CalculateMoveTime(Vector2 start, Vector2 end, float moveSpeed) {
  return moveSpeed != 0.0f ? Vector2::Distance(start, end) / moveSpeed : 0.0f;
}

Vector3 ViewportToCanvasPosition(Vector2 canvasSize, Vector3 viewportPosition) {
  // On an 800 by 600 canvas, (0.75, 0.5) becomes (200, 0, 0).
  return {(viewportPosition.x - 0.5f) * canvasSize.x, (viewportPosition.y - 0.5f) * canvasSize.y, 0.0f};
}

Vector3 GetViewSide(Vector3 point, Vector3 nextPoint) {
  return nextPoint.x >= point.x ? Vector3{-1, 0, 0} : Vector3{1, 0, 0};
}

}  // namespace shell::Extensions

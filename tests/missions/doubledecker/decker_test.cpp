// Where the double-decker's passengers may ride: to one of the next stops within the travel
// distance, never beyond the last stop, never to a stop with the landmark of the one they board at
// (the pictures repeat when there are fewer landmarks than stops), and nobody boards at the last.
#include <gtest/gtest.h>

#include <vector>

#include "missions/doubledecker/decker.h"

namespace missions::doubledecker {
namespace {

TEST(DeckerRoute, DestinationsAreTheNextStopsWithinReach) {
  struct Case {
    std::vector<int> landmarks;
    int stop, travel;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {{4, 1, 5, 0, 2, 3}, 0, 2, {1, 5}},  // the next two
      {{4, 1, 5, 0, 2, 3}, 3, 2, {2, 3}},
      {{4, 1, 5, 0, 2, 3}, 4, 2, {3}},  // the stop before the last: only the last
      {{4, 1, 5, 0, 2, 3}, 5, 2, {}},   // the last: nowhere to go
      {{4, 1, 5, 0, 2, 3}, 0, 1, {1}},
      {{4, 1, 5, 0, 2, 3}, 0, 0, {1}},  // a travel distance below one still reaches the next stop
      {{0, 1, 2, 0, 1, 2}, 1, 2, {2, 0}},
      {{0, 1, 0, 1, 0, 1}, 0, 2, {1}},  // never the picture of the stop boarded at
      {{0, 0, 1, 1, 2, 2}, 1, 2, {1}},  // repeated pictures are offered once
      {{2}, 0, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stop " + std::to_string(c.stop) + " travel " + std::to_string(c.travel));
    EXPECT_EQ(DeckerGenerationRule::Destinations(c.landmarks, c.stop, c.travel), c.expected);
  }
}

}  // namespace
}  // namespace missions::doubledecker

/*
 * Checks the Extensions helpers: random index sequences are tested by rules that must hold
 * whatever the seed, while move times and view positions are compared with fixed values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/random.h"
#include "shell/extensions.h"

using namespace platform;
using namespace shell;

namespace {

TEST(ExtensionsTest, IndexSequenceIsAShuffledOrderRepeated) {
  Random::InitState(5);
  // The first argument is the highest index, not a count: 4 gives the five indices 0 to 4, and 12
  // entries make two rounds and two more.
  std::vector<int> seq = Extensions::GenerateIndexSequence(4, 12);
  ASSERT_EQ(seq.size(), 12u);
  std::vector<int> first(seq.begin(), seq.begin() + 5);
  std::vector<int> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));                   // every index once
  for (size_t i = 5; i < seq.size(); ++i) EXPECT_EQ(seq[i], seq[i % 5]);  // then the same order
  EXPECT_TRUE(Extensions::GenerateIndexSequence(-1, 3).empty());
  EXPECT_EQ(Extensions::GenerateIndexSequence(0, 3), (std::vector<int>{0, 0, 0}));
}

TEST(ExtensionsTest, IndexSequenceUsesEachIndexOnceBeforeAnyRepeatsForEverySeed) {
  struct Case {
    int maxIndex, length;
  };
  // Case{3, 2} is shorter than its round of 4, so only 2 distinct entries are expected and the
  // repeat loop does not run.
  for (Case c : {Case{2, 4}, Case{0, 4}, Case{3, 2}, Case{4, 11}}) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      Random::InitState(seed);
      std::vector<int> s = Extensions::GenerateIndexSequence(c.maxIndex, c.length);
      ASSERT_EQ(static_cast<int>(s.size()), c.length);
      int period = c.maxIndex + 1;
      std::set<int> first(s.begin(), s.begin() + std::min(period, c.length));
      EXPECT_EQ(static_cast<int>(first.size()), std::min(period, c.length)) << "no repeat within the first round";
      for (int i = period; i < c.length; ++i) EXPECT_EQ(s[static_cast<size_t>(i)], s[static_cast<size_t>(i - period)]);
      for (int v : s) EXPECT_TRUE(v >= 0 && v <= c.maxIndex);
    }
  }
  EXPECT_TRUE(Extensions::GenerateIndexSequence(-1, 4).empty()) << "no templates: no sequence";
}

TEST(ExtensionsTest, MoveTimesAndViewSides) {
  // Path length over speed: 5 + 6 = 11, and 11 / 2 = 5.5.
  EXPECT_FLOAT_EQ(Extensions::CalculateMoveTime({{0, 0}, {3, 4}, {3, 10}}, 2.0f), 5.5f);
  EXPECT_FLOAT_EQ(Extensions::CalculateMoveTime(Vector2{0, 0}, Vector2{0, 3}, 1.5f), 2.0f);
  // Equal x values give -1; a second x below the first gives 1.
  EXPECT_EQ(Extensions::GetViewSide({0, 0}, {0, 5}), (Vector3{-1, 0, 0}));
  EXPECT_EQ(Extensions::GetViewSide({2, 0}, {1, 0}), (Vector3{1, 0, 0}));
  // The canvas origin is its centre: 1 * 800 - 400 = 400 and 0 * 600 - 300 = -300.
  EXPECT_EQ(Extensions::ViewportToCanvasPosition({800, 600}, {1, 0, 0}), (Vector3{400, -300, 0}));
}

}  // namespace

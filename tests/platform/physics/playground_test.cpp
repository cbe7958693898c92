// The physics playground as a whole: the cart crosses the hills and both zones, the events come
// in order, and the same seed gives the same run (state hash after 10,000 steps, events).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_test_util.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "playgrounds/physics_playground.h"
#include "playgrounds/playgrounds.h"

namespace {
using namespace platform;

// Gives an empty string both when the key is absent and when its value is not a string, so callers
// cannot tell the two apart.
std::string Field(const ReportEvent& e, const std::string& key) {
  for (const ReportField& f : e.fields) {
    if (f.key == key && std::holds_alternative<std::string>(f.value)) return std::get<std::string>(f.value);
  }
  return "";
}

struct PlaygroundRun {
  uint64_t hash = 0;
  std::vector<std::string> events;  // "t name zone object"
  float cartX = 0, worstTilt = 0;
};

PlaygroundRun RunPlayground(uint64_t seed, int frames, float dt) {
  playgrounds::RegisterScenes();
  Report::Clear();
  Random::InitState(seed);
  PlaygroundRun r;
  {
    World world;
    EXPECT_TRUE(world.LoadScene("PhysicsPlayground"));
    GameObject* cart = world.Find("Cart");
    EXPECT_NE(cart, nullptr);
    for (int i = 0; i < frames; ++i) {
      world.Frame(dt);
      r.worstTilt = std::max(r.worstTilt, std::fabs(cart->transform().rotation()));
    }
    r.cartX = cart->transform().position().x;
    r.hash = world.GetSubsystem<Physics2D>().StateHash();
  }
  for (const ReportEvent& e : Report::Events()) {
    if (e.name.rfind("zone_", 0) != 0) continue;
    r.events.push_back(std::to_string(e.t) + " " + e.name + " " + Field(e, "zone") + " " + Field(e, "object"));
  }
  return r;
}

TEST(PhysicsPlayground, CartDrivesThroughBothZonesInOneMinute) {
  PlaygroundRun r = RunPlayground(1, 3600, 1.0f / 60.0f);
  EXPECT_GT(r.cartX, 200.0f);
  EXPECT_LT(r.worstTilt, 60.0f);  // it never rolled over
  std::vector<std::string> cart;
  for (const std::string& e : r.events) {
    if (e.find(" Cart") != std::string::npos) cart.push_back(e.substr(e.find(' ') + 1));
  }
  std::vector<std::string> expected = {"zone_enter ZoneA Cart", "zone_exit ZoneA Cart", "zone_enter ZoneB Cart",
                                       "zone_exit ZoneB Cart"};
  EXPECT_EQ(cart, expected);
}

TEST(PhysicsPlayground, SameSeedGivesTheSameStateAfterTenThousandSteps) {
  PlaygroundRun a = RunPlayground(7, 10000, 0.02f);
  PlaygroundRun b = RunPlayground(7, 10000, 0.02f);
  EXPECT_EQ(a.hash, b.hash);
  // The strings include the times, so the events must match in time as well as in order.
  EXPECT_EQ(a.events, b.events);
  // Without this, two runs that reported nothing would pass as equal.
  EXPECT_FALSE(a.events.empty());
  PlaygroundRun c = RunPlayground(8, 200, 0.02f);
  // Seed 7 is run again because hashes compare only at the same step count, and a was taken after
  // 10,000.
  PlaygroundRun d = RunPlayground(7, 200, 0.02f);
  EXPECT_NE(c.hash, d.hash);  // the seed shapes the hills
}

// Pinned: the same numbers in every build (optimised or not, sanitizers or not, any compiler that
// keeps to IEEE arithmetic without contraction). A change here means the simulation changed: if
// that was meant, put the new values in and say so in the commit.
TEST(PhysicsPlayground, TheStateAfterTenThousandStepsIsThePinnedOne) {
  PlaygroundRun r = RunPlayground(7, 10000, 0.02f);
  constexpr uint64_t kPinnedHash = 0xaef6319012bd72c2ull;
  EXPECT_EQ(r.hash, kPinnedHash) << "state hash 0x" << std::hex << r.hash;
  const std::vector<std::string> pinned = {"0.020000 zone_enter ZoneA Crate 1",  "8.960000 zone_enter ZoneA Crate 0",
                                           "9.100000 zone_enter ZoneA Cart",     "10.240000 zone_exit ZoneA Crate 1",
                                           "10.380000 zone_exit ZoneA Crate 0",  "11.040000 zone_exit ZoneA Cart",
                                           "40.459999 zone_enter ZoneB Crate 5", "40.579999 zone_enter ZoneB Cart",
                                           "41.879999 zone_exit ZoneB Crate 5",  "42.559999 zone_exit ZoneB Cart"};
  EXPECT_EQ(r.events, pinned);
}

}  // namespace

// The school bus's road: three bus stops and then the school; the eight seat numbers are dealt
// afresh each time the road is laid, each once, two or three children to a stop; a stop laid
// after all eight exist gets nobody.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "level/level_scenes.h"
#include "missions/kit/character_queue.h"
#include "missions/schoolbus/school_bus.h"
#include "missions/schoolbus/school_bus_scene.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "shell/session_data.h"

namespace missions::schoolbus {
namespace {

using namespace platform;

TEST(SchoolBusRoad, EightChildrenOverThreeStopsEachSeatNumberOnceThenTheSchool) {
  RegisterMission();
  level::RegisterLevelScenes();
  for (int seed : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    shell::SessionData::Reset();
    Random::InitState(static_cast<uint64_t>(seed));
    World w;
    w.MakeCurrent();
    ASSERT_TRUE(w.LoadScene("SchoolBus"));
    for (int i = 0; i < 3; ++i) w.Frame(1.0f / 60.0f);
    BusGenerationRule* rule = w.FindObjectOfType<BusGenerationRule>(true);
    ASSERT_TRUE(rule);
    ASSERT_EQ(rule->stops.size(), 4u);
    std::multiset<int> seats;
    for (size_t s = 0; s < 3; ++s) {
      auto* tile = dynamic_cast<BusStopTile*>(rule->stops[s]);
      ASSERT_TRUE(tile && tile->queue) << "stop " << s << " is a bus stop";
      kit::CharacterQueue* q = tile->queue.Get();
      EXPECT_GE(q->Waiting(), 2);
      EXPECT_LE(q->Waiting(), 3);
      for (auto* c : q->All()) seats.insert(q->WishOf(c));
    }
    EXPECT_EQ(dynamic_cast<BusStopTile*>(rule->stops[3]), nullptr) << "the last is the school";
    EXPECT_EQ(seats, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(rule->avaliablePlaces.empty());
    EXPECT_EQ(rule->ExtractRandomPlace(), 0) << "no seat is left to deal";
  }
  shell::SessionData::Reset();
}

}  // namespace
}  // namespace missions::schoolbus

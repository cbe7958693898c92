// The RoadPlayground scene, run without a window: the road is laid, the car drives along it and
// the culling follows, keeping nine tiles on.
#include "platform/core/report.h"
#include "road/road_playground.h"
#include "road_fixture.h"

namespace road::testing {
namespace {

int64_t IntField(const platform::ReportEvent& e, const char* key) {
  for (const platform::ReportField& f : e.fields) {
    if (f.key == key) return std::get<int64_t>(f.value);
  }
  ADD_FAILURE() << "no field " << key << " in " << e.name;
  return -1;
}

TEST_F(RoadTest, PlaygroundLaysTheRoadAndCullsBehindTheCar) {
  RegisterScenes();
  platform::Report::Clear();
  ErrorCounter errors;
  ASSERT_TRUE(world->LoadScene("RoadPlayground"));
  for (int i = 0; i < 60 * 25; ++i) world->Frame(1.0f / 60.0f);

  int laid = 0;
  std::vector<int64_t> centres;
  for (const platform::ReportEvent& e : platform::Report::Events()) {
    if (e.name == "tiles_laid") {
      ++laid;
      EXPECT_GE(IntField(e, "count"), 10);
    } else if (e.name == "culling_shift") {
      centres.push_back(IntField(e, "centre"));
      EXPECT_LE(IntField(e, "active"), 9);
    }
  }
  EXPECT_EQ(laid, 1);
  // The car drives on from the spawn tile (the third): the centre moves one tile at a time,
  // forwards only.
  ASSERT_GE(centres.size(), 3u);
  EXPECT_EQ(centres[0], 3);
  for (size_t i = 1; i < centres.size(); ++i) EXPECT_EQ(centres[i], centres[i - 1] + 1);
  EXPECT_EQ(errors.Count(), 0);
}

}  // namespace
}  // namespace road::testing

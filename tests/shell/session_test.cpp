/*
 * Checks the tables that map keys to asset paths, and the session data that keeps the player's
 * choices and asset handles between scenes. The table tests parse short JSON texts and expect a
 * complete table or an empty one, never a part. The session tests work on static state, so their
 * fixture resets it around each test and points the asset root at a temporary directory with one
 * real file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "shell/asset_tables.h"
#include "shell/session_data.h"

using namespace platform;
using namespace shell;

namespace {

TEST(AssetTableTest, ARepeatedKeyEmptiesTheTable) {
  CarAssetTable table;
  const char* text = R"([{"key": "Taxi", "value": "TaxiRoad"},
                         {"key": "Police", "value": "PoliceRoad"},
                         {"key": "Bike", "value": "BikeRoad"},
                         {"key": "Cola", "value": "ColaRoad"},
                         {"key": "Police", "value": "Again"}])";
  // Four valid entries come before the repeated Police, and they go as well: even Taxi, which was
  // unique, is not found.
  ParseCarAssetTable(text, table, "test");
  EXPECT_TRUE(table.Dictionary().empty());
  EXPECT_FALSE(table[CarType::Taxi].has_value());
}

TEST(AssetTableTest, LooksUpWhatItHolds) {
  CharacterAssetTable table;
  ASSERT_TRUE(ParseCharacterAssetTable(R"([{"key": "Mother", "value": "RoadMother"}])", table, "test"));
  ASSERT_TRUE(table.ContainsKey(CharacterType::Mother));
  EXPECT_EQ(table[CharacterType::Mother]->path, "RoadMother");
  EXPECT_EQ(table[CharacterType::Mother]->kind, AssetKind::Template);
  // A missing key gives an empty optional, so callers must test the result before they use it.
  EXPECT_FALSE(table[CharacterType::Oska].has_value());
}

TEST(AssetTableTest, BrokenFilesGiveEmptyTablesWithAnErrorLine) {
  Log::SetEcho(false);
  // Four different faults: no JSON at all, an object in place of the list, a key that names no
  // car, and a key that is not a string.
  const char* broken[] = {"not json", R"({"key": "Taxi"})", R"([{"key": "Lorry", "value": "x"}])",
                          R"([{"key": 3, "value": "x"}])"};
  for (const char* text : broken) {
    CarAssetTable table;
    int errors = Log::ErrorCount();
    EXPECT_FALSE(ParseCarAssetTable(text, table, "test")) << text;
    EXPECT_GT(Log::ErrorCount(), errors) << text;
    EXPECT_TRUE(table.Dictionary().empty()) << text;
  }
  CarAssetTable missing;
  EXPECT_FALSE(LoadCarAssetTable("no/such/table.json", missing));
  Log::SetEcho(true);
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directories.
    dir = std::filesystem::temp_directory_path() / ("busyroad_session_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a.txt") << "a";
    previousRoot = Assets::Root();
    Assets::SetRoot(dir.string());
    SessionData::Reset();
  }
  void TearDown() override {
    // The reset comes first, while the asset root and the directory that the handles were loaded
    // from are still in place.
    SessionData::Reset();
    Assets::SetRoot(previousRoot);
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::string previousRoot;
};

TEST_F(SessionTest, ClearingTwiceReleasesTheHandlesOnce) {
  SessionData::UICarHandle() = Assets::LoadNow(AssetRef::Text("a.txt"));
  // Both handles refer to the same file, so it counts as unloaded below only if ClearCarData
  // releases both of them.
  SessionData::RoadCharacterHandle() = Assets::LoadNow(AssetRef::Text("a.txt"));
  ASSERT_TRUE(SessionData::UICarHandle().IsValid());
  EXPECT_TRUE(Assets::IsLoaded(AssetRef::Text("a.txt")));
  SessionData::Car().KitsData.push_back({});
  SessionData::Car().CarType = CarType::Taxi;

  SessionData::ClearCarData();
  EXPECT_FALSE(SessionData::UICarHandle().IsValid());
  EXPECT_FALSE(SessionData::RoadCharacterHandle().IsValid());
  EXPECT_FALSE(Assets::IsLoaded(AssetRef::Text("a.txt")));
  EXPECT_TRUE(SessionData::Car().KitsData.empty());
  EXPECT_EQ(SessionData::Car().CarType, CarType::Taxi);  // the choice itself stays
  SessionData::ClearCarData();                           // nothing left to release
  EXPECT_FALSE(SessionData::RoadCharacterHandle().IsValid());
}

// The count starts at 6, so a single finished level makes the review due. After a skip six levels
// are not enough, and the seventh makes it due again.
TEST_F(SessionTest, TheReviewCounter) {
  EXPECT_FALSE(SessionData::IsMustRated());
  SessionData::IncRated();  // the first finished level
  EXPECT_TRUE(SessionData::IsMustRated());
  SessionData::SkipRated();
  for (int level = 1; level <= 6; ++level) {
    SessionData::IncRated();
    EXPECT_FALSE(SessionData::IsMustRated()) << level;
  }
  SessionData::IncRated();
  EXPECT_TRUE(SessionData::IsMustRated());
}

TEST_F(SessionTest, DefaultsAtStartUp) {
  EXPECT_EQ(SessionData::Character().CharacterType, CharacterType::Brom);
  EXPECT_EQ(SessionData::Character().Skin, "original");
  EXPECT_EQ(SessionData::Car().CarType, CarType::MonstrTruck);
  EXPECT_EQ(SessionData::rateCount(), 6);
}

}  // namespace

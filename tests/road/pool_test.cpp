// Pools: the order tiles come out in, growth when empty, random initialisation, refused templates.
#include <algorithm>
#include <set>

#include "road_fixture.h"

namespace road::testing {
namespace {

// Instances carry their template's name, so a list of names shows which template each pooled tile
// came from and in what order.
std::vector<std::string> Names(const std::vector<GenerationTile*>& tiles) {
  std::vector<std::string> out;
  for (GenerationTile* t : tiles) out.push_back(t->gameObject().name);
  return out;
}

class PoolTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    container = Root("Container");
    // FlatTile registers a name once and ignores the length on later calls, so a name reused
    // elsewhere with another length would keep its first one.
    a = FlatTile("PoolA", 10.0f);
    b = FlatTile("PoolB", 11.0f);
    c = FlatTile("PoolC", 12.0f);
    d = FlatTile("PoolD", 13.0f);
  }
  platform::GameObject* container = nullptr;
  std::string a, b, c, d;
};

TEST_F(PoolTest, GetTileHandsOutInPoolOrderThenReturnsInReturnOrder) {
  TilePool pool({a, b, c});
  pool.Initialize(&container->transform());
  ASSERT_EQ(Names(pool.Items), (std::vector<std::string>{a, b, c}));
  for (GenerationTile* t : pool.Items) {
    EXPECT_FALSE(t->gameObject().activeSelf());
    EXPECT_EQ(t->Pool, &pool);
    EXPECT_EQ(t->transform().parent(), &container->transform());
  }
  GenerationTile* first = pool.GetTile();
  EXPECT_EQ(first->gameObject().name, a);
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_EQ(pool.GetTile()->gameObject().name, b);
  // The static call is handed no pool, so the tile's own Pool pointer has to lead back to it. The
  // returned tile goes to the back: taking a and b leaves c, and returning a gives c, a.
  TilePool::PoolTileToPool(first);
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_EQ(Names(pool.Items), (std::vector<std::string>{c, a}));
  EXPECT_EQ(pool.GetTile()->gameObject().name, c);
  EXPECT_EQ(pool.GetTile(), first);
}

TEST_F(PoolTest, EmptyPoolsGrow) {
  struct Case {
    const char* name;
    bool special;
    bool random;
    int made, left;  // instances made by the call, pooled after it
  };
  const Case cases[] = {
      {"ordinary, GetTile", false, false, 1, 0},
      {"ordinary, GetRandomTile", false, true, 1, 0},
      {"special, GetTile", true, false, 4, 3},
      {"special, GetRandomTile", true, true, 4, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SpecialTilePool special({a, b, c, d});
    TilePool ordinary({a, b, c, d});
    TilePool& pool = k.special ? static_cast<TilePool&>(special) : ordinary;
    pool.Initialize(&container->transform());
    while (!pool.Items.empty()) pool.GetTile();
    // Counted after the drain, so the difference holds what this one request makes: one instance
    // for an ordinary pool, four for a special one, which hands out one and keeps three.
    int before = pool.madeCount();
    GenerationTile* t = k.random ? pool.GetRandomTile() : pool.GetTile();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->gameObject().activeSelf());
    EXPECT_EQ(t->Pool, &pool);
    EXPECT_EQ(pool.madeCount() - before, k.made);
    EXPECT_EQ(static_cast<int>(pool.Items.size()), k.left);
  }
}

TEST_F(PoolTest, SpecialPoolRefillsWithOneOfEachTemplate) {
  SpecialTilePool pool({a, b, c, d});
  pool.Initialize(&container->transform());
  while (!pool.Items.empty()) pool.GetTile();
  GenerationTile* t = pool.GetRandomTile();
  std::vector<std::string> names = Names(pool.Items);
  // The request took one tile of the fresh set away, so its name is added back before comparing.
  // Sorting removes the random order.
  names.push_back(t->gameObject().name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{a, b, c, d}));
  EXPECT_EQ(pool.Count(), 4);
}

TEST_F(PoolTest, GetRandomTileTakesAnyPooledTile) {
  TilePool pool({a, b, c});
  std::set<std::string> seen;
  // With even odds, the chance that 40 draws miss one of the three tiles is about 3 * (2/3)^40,
  // under one in a million, and the fixture's fixed seed makes the draws repeatable.
  for (int round = 0; round < 40; ++round) {
    pool.Initialize(&container->transform());
    GenerationTile* t = pool.GetRandomTile();
    seen.insert(t->gameObject().name);
    // Two left in every round also shows that Initialize starts Items afresh: adding to the
    // leftovers would give 4 in the second round.
    EXPECT_EQ(pool.Items.size(), 2u);
    EXPECT_EQ(std::count(pool.Items.begin(), pool.Items.end(), t), 0);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(PoolTest, RandomInitializeMakesAShuffledSequence) {
  struct Case {
    int elements;
    size_t made;
  };
  for (Case k : {Case{-1, 3}, Case{5, 5}, Case{0, 0}, Case{2, 2}}) {
    SCOPED_TRACE(k.elements);
    TilePool pool({a, b, c});
    pool.RandomInitialize(&container->transform(), k.elements);
    std::vector<std::string> names = Names(pool.Items);
    ASSERT_EQ(names.size(), k.made);
    std::set<std::string> firstThree(names.begin(),
                                     names.begin() + static_cast<long>(std::min<size_t>(3, names.size())));
    EXPECT_EQ(firstThree.size(), std::min<size_t>(3, names.size()));
    // The shuffled order repeats as a cycle: with 5 elements, the fourth tile matches the first
    // and the fifth matches the second.
    for (size_t i = 3; i < names.size(); ++i) EXPECT_EQ(names[i], names[i - 3]);
  }
}

TEST_F(PoolTest, TemplatesWithoutRoadOrUnknownAreRefusedOnce) {
  ErrorCounter errors;
  std::string none = NoRoadTile("PoolNoRoad");
  TilePool pool({a, none, "NoSuchTileTemplate", b});
  pool.Initialize(&container->transform());
  EXPECT_EQ(Names(pool.Items), (std::vector<std::string>{a, b}));
  int afterInit = errors.Count();
  EXPECT_GE(afterInit, 2);  // the tile without road, and the unknown template
  // Growing never draws a refused template, so laying "until long enough" always ends.
  for (int i = 0; i < 20; ++i) {
    // The first two calls empty the pool, so the other 18 must grow it from the accepted
    // templates.
    GenerationTile* t = pool.GetTile();
    ASSERT_NE(t, nullptr);
    EXPECT_GT(t->PathLength, 0.0f);
  }
  // An unchanged count means that growing does not report the refused templates a second time.
  EXPECT_EQ(errors.Count(), afterInit);
  // A refused entry keeps its index: if the list closed up to a and b, index 1 would give b.
  EXPECT_EQ(pool.PoolFromList(1), nullptr);

  TilePool onlyBad({none});
  onlyBad.Initialize(&container->transform());
  EXPECT_EQ(onlyBad.GetTile(), nullptr);
  EXPECT_EQ(onlyBad.GetRandomTile(), nullptr);
}

TEST_F(PoolTest, AnEmptyTemplateListHandsOutNothing) {
  TilePool pool;
  pool.Initialize(&container->transform());
  EXPECT_EQ(pool.PoolFromList(0), nullptr);
  EXPECT_EQ(pool.PoolRandomTileFromList(), nullptr);
  EXPECT_EQ(pool.GetTile(), nullptr);
  // This one is not even initialised, so it has neither templates nor a container, and must still
  // answer null.
  SpecialTilePool special;
  EXPECT_EQ(special.GetRandomTile(), nullptr);
}

TEST_F(PoolTest, PoolSetCopiesTemplatesNotInstances) {
  PoolSet set;
  set.pool.tileList = {a, b};
  set.specialPool.tileList = {c};
  set.specialSpawnChance = 0.75f;
  auto* g = MakeGenerator();
  g->poolSet = std::make_shared<PoolSet>(set);
  g->UnpackPools();
  EXPECT_EQ(g->Pool.tileList, set.pool.tileList);
  EXPECT_EQ(g->SpecialPool.tileList, set.specialPool.tileList);
  EXPECT_FLOAT_EQ(g->SpecialSpawnChance, 0.75f);
  // Unpacking brings over names and the chance alone; instances have to wait until the pools are
  // initialised.
  EXPECT_TRUE(g->Pool.Items.empty());
}

}  // namespace
}  // namespace road::testing

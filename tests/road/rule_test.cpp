// Generation rules: start and spawn tiles, special draws, the simple rule's finish.
#include "road_fixture.h"

namespace road::testing {
namespace {

// Runs the simple rule on a finite generator whose tiles are about 60 long, so that expected tile
// counts can be worked out by hand. Make only builds the generator, the rule and the filled pools.
// A test then either calls the generator's Initialize, which goes through the whole laying
// sequence, or unpacks and initializes the pools itself to look at single draws. Results are read
// from the linked chain of laid tiles, beginning at its first node.
class RuleTest : public RoadTest {
 protected:
  // A finite generator on its own object with a simple rule, pools of 60-long tiles.
  void Make(float special = 0.0f) {
    platform::GameObject* go = world->CreateGameObject("Generator");
    g = go->AddComponent<FiniteGenerator>();
    g->leftBoundaryTemplate.clear();
    rule = go->AddComponent<SimpleGeneratorRule>();
    g->generatorRule = rule;
    auto set = std::make_shared<PoolSet>();
    set->pool.tileList = {FlatTile("Rule60a", 60.0f), FlatTile("Rule60b", 60.0f, 1.0f)};
    set->specialPool.tileList = {FlatTile("RuleSpecialA", 60.0f), FlatTile("RuleSpecialB", 60.0f),
                                 FlatTile("RuleSpecialC", 60.0f)};
    set->specialSpawnChance = special;
    g->poolSet = set;
    rule->startTiles.tileList = {FlatTile("RuleStart", 60.0f)};
    rule->spawnTiles.tileList = {FlatTile("RuleSpawn", 60.0f, 0.0f, true)};
    rule->finishTilePool.tileList = {FlatTile("RuleFinish", 60.0f)};
  }
  std::vector<std::string> ChainNames() const {
    std::vector<std::string> out;
    for (TileNode* n = g->GeneratedTiles.First(); n; n = n->next) out.push_back(n->tile->gameObject().name);
    return out;
  }
  FiniteGenerator* g = nullptr;
  SimpleGeneratorRule* rule = nullptr;
};

TEST_F(RuleTest, SimpleRuleLaysTheFinishAtItsPathLengthAndGoesOn) {
  Make();
  g->Initialize();
  // Two start tiles and the spawn tile make 180; one more reaches 200; the finish; then on to 400.
  std::vector<std::string> names = ChainNames();
  // Seven tiles of 60 make 420, the first total that is not below 400. The finish is the fifth, so
  // it begins where four tiles end, at x 240.
  ASSERT_EQ(names.size(), 7u);
  EXPECT_EQ(names[0], "RuleStart");
  EXPECT_EQ(names[1], "RuleStart");
  EXPECT_EQ(names[2], "RuleSpawn");
  EXPECT_EQ(names[4], "RuleFinish");
  EXPECT_EQ(rule->finishTile->gameObject().name, "RuleFinish");
  EXPECT_NEAR(rule->finishTile->transform().position().x, 240.0f, 1e-3f);
  // The tolerance is wider here because Rule60b rises by 1 and its road is about 60.008 long.
  // Three tiles come from the main pool, so at most 0.025 is added.
  EXPECT_NEAR(g->TotalPathLength, 420.0f, 0.1f);
}

TEST_F(RuleTest, StartingTilesNeedAStartPoolAndASpawnPool) {
  struct Case {
    const char* name;
    bool start, spawn;
    int amount;
    size_t laid;
  };
  // Without a start pool even the spawn tile is not laid, so that row expects 0 rather than 1. A
  // zero or negative amount skips the start tiles but still lays the spawn tile.
  const Case cases[] = {
      {"both", true, true, 2, 3},
      {"no spawn pool", true, false, 2, 2},
      {"no start pool", false, true, 2, 0},
      {"no start tiles asked", true, true, 0, 1},
      {"a negative amount", true, true, -3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    // The pools are emptied after Make has filled them and before the rule is initialized, so the
    // rule never sees the full lists.
    if (!c.start) rule->startTiles.tileList.clear();
    if (!c.spawn) rule->spawnTiles.tileList.clear();
    rule->startingTilesAmount = c.amount;
    rule->Initialize(g);
    rule->GenerateStartingTiles();
    EXPECT_EQ(static_cast<size_t>(g->GeneratedTiles.Count()), c.laid);
    EXPECT_EQ(g->FindSpawnTile() != nullptr, c.spawn && c.start);
    // Make creates a new generator for the next row, so the old one is removed at once and does
    // not stay in the world beside it.
    world->DestroyImmediate(&g->gameObject());
  }
}

TEST_F(RuleTest, SpecialChanceDecidesWhatIsLaidOnTheRight) {
  // Chances of 0 and 1 leave nothing to luck, so the outcome of the 30 draws does not depend on
  // the random seed.
  for (float chance : {0.0f, 1.0f}) {
    SCOPED_TRACE(chance);
    Make(chance);
    // The generator's own Initialize is not run here, so the pools have to be unpacked from the
    // set and initialized by hand before the first draw.
    g->UnpackPools();
    g->SpecialPool.Initialize(&g->transform());
    g->Pool.RandomInitialize(&g->transform(), -1);
    rule->Initialize(g);
    for (int i = 0; i < 30; ++i) {
      GenerationTile* t = rule->GenerateRight();
      bool special = t->Pool == &g->SpecialPool;
      EXPECT_EQ(special, chance == 1.0f) << i;
    }
    EXPECT_TRUE(rule->GenerateLeft()->Pool == &g->Pool);  // never special on the left
    world->DestroyImmediate(&g->gameObject());
  }
}

TEST_F(RuleTest, RejectedSpecialDrawsGoBackToTheirPool) {
  Make(1.0f);
  g->UnpackPools();
  g->SpecialPool.Initialize(&g->transform());
  g->Pool.RandomInitialize(&g->transform(), -1);
  rule->Initialize(g);
  for (int i = 0; i < 60; ++i) {
    rule->GenerateRight();
    // Every special tile made is either in the chain or back in the pool.
    int inChain = 0;
    for (TileNode* n = g->GeneratedTiles.First(); n; n = n->next) inChain += n->tile->Pool == &g->SpecialPool;
    // Checked after every draw, so a rejected tile that was neither laid nor returned stops the
    // loop at the draw that lost it.
    ASSERT_EQ(inChain + static_cast<int>(g->SpecialPool.Items.size()), g->SpecialPool.madeCount()) << i;
    for (GenerationTile* t : g->SpecialPool.Items) EXPECT_FALSE(t->gameObject().activeSelf());
  }
  // Without at least one re-draw the balance above would hold without having tested a rejection.
  EXPECT_GT(rule->specialRedraws, 0);
  // With three kinds, two copies of one special tile follow each other only when the re-draws
  // run out, which with these odds does not happen.
  std::vector<std::string> names = ChainNames();
  for (size_t i = 1; i < names.size(); ++i) EXPECT_NE(names[i], names[i - 1]) << i;
}

TEST_F(RuleTest, InitializeLaysAndCullsAroundTheSpawnTile) {
  Make();
  class Spawner : public platform::Component, public IPlayerSpawner {
   public:
    LevelGenerator* g = nullptr;
    FakeCar* car = nullptr;
    // Culling needs a car that already stands on a tile, so the car is put on the spawn tile
    // before culling starts around it.
    void Initialize(Vector3, platform::Transform*, GenerationTile* tile) override {
      car->tile = tile;
      g->InitializeCulling(car, tile);
    }
  };
  auto* spawner = g->gameObject().AddComponent<Spawner>();
  spawner->g = g;
  spawner->car = g->gameObject().AddComponent<FakeCar>();
  // At 60 a tile this takes at least 17 tiles, which leaves many beyond the culling distance to be
  // switched off.
  rule->pathLength = 1000.0f;
  g->cullDistance = 2;
  g->Initialize();
  ASSERT_GT(g->GeneratedTiles.Count(), 10);
  std::vector<int> active;
  int i = 0;
  for (TileNode* n = g->GeneratedTiles.First(); n; n = n->next, ++i) {
    if (n->tile->gameObject().activeSelf()) active.push_back(i);
  }
  // The spawn tile has index 2 and the distance is 2, so indices 0 to 4 stay active.
  EXPECT_EQ(active, Range(0, 4));  // the spawn tile is the third
}

TEST_F(RuleTest, AnInactiveGeneratorDoesNothing) {
  Make();
  g->SetEnabled(false);
  g->Initialize();
  EXPECT_TRUE(g->GeneratedTiles.Empty());
}

}  // namespace
}  // namespace road::testing

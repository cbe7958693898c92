// An obstacle's stages: the first touch breaks the first stage, each later one takes its hit
// points (each hit clamped), the collider follows the stage's height, and once flattened it keeps
// its look, stands in no one's way and is reported destroyed once.
#include <gtest/gtest.h>

#include <memory>

#include "missions/monster/destructable_obj.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace missions::monster {
namespace {

int Events(const char* name) {
  int n = 0;
  for (auto& e : platform::Report::Events()) n += e.name == name ? 1 : 0;
  return n;
}

class DestructableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<platform::World>();
    world->MakeCurrent();
    platform::Report::Clear();
    platform::GameObject* go = world->CreateGameObject("Obstacle");
    go->AddComponent<platform::Rigidbody2D>();
    box = go->AddComponent<platform::BoxCollider2D>(platform::Vector2{3.0f, 2.0f});
    obj = go->AddComponent<DestructableObj>();
    obj->stageHeights = {2.0f, 1.5f, 1.0f, 0.4f};
    for (int i = 0; i < 4; ++i) {
      obj->stageObjects.emplace_back(platform::GameObject::Create("Stage", &go->transform()));
    }
    obj->stageHP = 100;
    obj->minDamage = 5;
    obj->maxDamage = 20;
    world->Frame(1.0f / 60.0f);
  }
  void TearDown() override { world.reset(); }
  int Shown() const {
    for (size_t i = 0; i < obj->stageObjects.size(); ++i) {
      if (obj->stageObjects[i]->activeSelf()) return static_cast<int>(i);
    }
    return -1;
  }

  std::unique_ptr<platform::World> world;
  platform::BoxCollider2D* box = nullptr;
  DestructableObj* obj = nullptr;
};

TEST_F(DestructableTest, StagesBreakByTheirHitPointsAndTheLastStaysFlatAndOutOfTheWay) {
  EXPECT_EQ(Shown(), 0);
  obj->GetDamage(0);  // the first touch, however soft
  EXPECT_EQ(obj->stageIndex, 1);
  EXPECT_EQ(Shown(), 1);
  EXPECT_FLOAT_EQ(box->size().y, 1.5f) << "the collider follows the stage";
  EXPECT_EQ(obj->currentHP, 100);

  struct Hit {
    int given, taken;
  };
  for (Hit h : {Hit{1, 5}, Hit{12, 12}, Hit{500, 20}, Hit{-3, 5}}) {
    int before = obj->currentHP;
    obj->GetDamage(h.given);
    EXPECT_EQ(before - obj->currentHP, h.taken) << "a hit of " << h.given << " is clamped";
  }
  while (obj->stageIndex == 1) obj->GetDamage(20);
  EXPECT_EQ(obj->stageIndex, 2);
  EXPECT_EQ(Events("obstacle_destroyed"), 0);
  while (obj->stageIndex == 2) obj->GetDamage(20);
  EXPECT_TRUE(obj->Destroyed());
  EXPECT_EQ(Shown(), 3);
  EXPECT_FALSE(box->enabled()) << "flattened, it is in no one's way";
  EXPECT_EQ(Events("stage_broken"), 3);
  EXPECT_EQ(Events("obstacle_destroyed"), 1);

  for (int i = 0; i < 50; ++i) obj->GetDamage(20);  // more grinding changes nothing
  EXPECT_EQ(obj->stageIndex, 3);
  EXPECT_GT(obj->currentHP, 0);
  EXPECT_EQ(Events("stage_broken"), 3);
  EXPECT_EQ(Events("obstacle_destroyed"), 1);
}

}  // namespace
}  // namespace missions::monster

// The bush with eyes: only a fast wheel wakes it, and a second fast pass restarts the wait.
#include "characters/eyes.h"
#include "character_fixture.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"

namespace characters::testing {
namespace {

class EyesTest : public CharacterWorld {
 protected:
  void SetUp() override {
    CharacterWorld::SetUp();
    platform::Physics2D::SetGravity({0.0f, 0.0f});
    platform::GameObject* bush = world.CreateGameObject("Bush");
    bush->AddComponent<platform::BoxCollider2D>(Vector2{1.0f, 1.0f})->SetIsTrigger(true);
    eyes = bush->AddComponent<Eyes>();
  }
  // Rolls a body tagged as given through the bush from the left at speed.
  platform::Rigidbody2D* Roll(const char* tag, float speed) {
    platform::GameObject* go = world.CreateGameObject("Roller");
    go->tag = tag;
    go->transform().SetPosition({-2.0f, 0.0f, 0.0f});
    auto* body = go->AddComponent<platform::Rigidbody2D>();
    go->AddComponent<platform::CircleCollider2D>(0.3f);
    body->SetVelocity({speed, 0.0f});
    return body;
  }
  Eyes* eyes = nullptr;
};

TEST_F(EyesTest, OnlyAFastWheelWakesTheBush) {
  struct Case {
    const char* tag;
    float speed;
    bool wakes;
  };
  for (Case k : {Case{"Wheel", 3.0f, false}, Case{"Wheel", 2.0f, false}, Case{"Untagged", 20.0f, false},
                 Case{"Wheel", 20.0f, true}}) {
    SCOPED_TRACE(std::string(k.tag) + " " + std::to_string(k.speed));
    platform::Rigidbody2D* body = Roll(k.tag, k.speed);
    Frames(static_cast<int>(4.0f / k.speed / kDt) + 2);  // right through the bush
    EXPECT_EQ(eyes->BlinkPending(), k.wakes);
    world.DestroyImmediate(&body->gameObject());
  }
}

TEST_F(EyesTest, SecondFastPassRestartsTheWait) {
  platform::Rigidbody2D* first = Roll("Wheel", 20.0f);
  Frames(12);  // through and out
  ASSERT_TRUE(eyes->BlinkPending());
  world.DestroyImmediate(&first->gameObject());
  Frames(100);  // 2 s of the 3
  Roll("Wheel", 20.0f);
  Frames(12);
  Frames(75);  // 3.5 s after the first pass, 1.5 s after the second
  EXPECT_TRUE(eyes->BlinkPending()) << "the second pass restarted the wait";
  Frames(100);
  EXPECT_FALSE(eyes->BlinkPending()) << "blinked 3 s after the second pass";
}

}  // namespace
}  // namespace characters::testing

// Contact callbacks: enter, stay every step, exit; collision data; child colliders reaching the
// body's object; triggers between kinematic and static bodies; exits when a collider is disabled,
// its object deactivated or destroyed; callbacks that destroy what they touch.
#include <gtest/gtest.h>

#include "physics_test_util.h"

namespace {
using namespace platform;
using namespace physics_test;

TEST(Contacts, BallOnGroundEntersStaysAndExitsWithCollisionData) {
  World world;
  GameObject* ground = MakeGround(world, {0, -0.5f}, {20, 1});
  auto* groundRec = ground->AddComponent<Recorder>();
  GameObject* ball = nullptr;
  world.Construct([&] {
    ball = world.CreateGameObject("ball");
    ball->transform().SetPosition({0, 2});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>(0.5f);
  });
  auto* rec = ball->AddComponent<Recorder>();

  int steps = 0;
  while (rec->Count("CollisionEnter") == 0 && steps < 200) {
    Steps(world, 1);
    ++steps;
  }
  ASSERT_EQ(rec->Count("CollisionEnter"), 1);
  EXPECT_EQ(groundRec->Count("CollisionEnter", "ball"), 1);
  const Collision2D& c = rec->Last("CollisionEnter")->collision;
  EXPECT_EQ(c.gameObject, ground);
  EXPECT_EQ(c.otherCollider, ball->GetComponent<CircleCollider2D>());
  EXPECT_EQ(c.collider, ground->GetComponent<BoxCollider2D>());
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.otherRigidbody, ball->GetComponent<Rigidbody2D>());
  ASSERT_GE(c.contactCount, 1);
  // The normal points from the other side (ground) towards the receiver (ball): up.
  EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
  // The ground moves up relative to the falling ball.
  EXPECT_GT(c.relativeVelocity.y, 1.0f);
  const Collision2D& g = groundRec->Last("CollisionEnter")->collision;
  EXPECT_NEAR(g.contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_LT(g.relativeVelocity.y, -1.0f);

  rec->log.clear();
  Steps(world, 10);
  EXPECT_EQ(rec->Count("CollisionStay"), 10);  // every step, resting or not
  EXPECT_EQ(rec->Count("CollisionEnter"), 0);

  ball->transform().SetPosition({0, 10});
  Steps(world, 1);
  EXPECT_EQ(rec->Count("CollisionExit"), 1);
  EXPECT_EQ(rec->Last("CollisionExit")->collision.contactCount, 0);
  EXPECT_EQ(groundRec->Count("CollisionExit", "ball"), 1);
}

TEST(Contacts, ListenerAddedDuringAContactHearsTheNextStep) {
  // Contacts nobody listens to are skipped; a listener that arrives later is not.
  World world;
  MakeGround(world, {0, -0.5f}, {20, 1});
  GameObject* box = MakeBox(world, "box", {0, 0.5f}, {1, 1});
  Steps(world, 20);
  auto* rec = box->AddComponent<Recorder>();
  Steps(world, 1);
  EXPECT_EQ(rec->Count("CollisionStay", "ground"), 1);
  rec->SetEnabled(false);
  Steps(world, 3);
  rec->SetEnabled(true);
  Steps(world, 1);
  EXPECT_EQ(rec->Count("CollisionStay", "ground"), 2);
}

TEST(Contacts, TurningIntoATriggerEndsTheCollisionAndEntersTheTrigger) {
  World world;
  GameObject* ground = MakeGround(world, {0, -0.5f}, {20, 1});
  auto* rec = ground->AddComponent<Recorder>();
  GameObject* box = MakeBox(world, "box", {0, 0.5f}, {1, 1});
  box->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  Steps(world, 3);
  ASSERT_EQ(rec->Count("CollisionEnter", "box"), 1);
  box->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  Steps(world, 1);
  EXPECT_EQ(rec->Count("CollisionExit", "box"), 1);
  EXPECT_EQ(rec->Count("TriggerEnter", "box"), 1);
  EXPECT_EQ(rec->Count("TriggerStay", "box"), 0);
}

TEST(Contacts, ChildCollidersReachTheirOwnObjectAndTheBodysObject) {
  World world;
  GameObject* ground = MakeGround(world, {0, -0.5f}, {20, 1});
  GameObject *car = nullptr, *sensor = nullptr, *wheel = nullptr;
  world.Construct([&] {
    car = world.CreateGameObject("car");
    car->transform().SetPosition({0, 0.6f});
    car->AddComponent<Rigidbody2D>();
    wheel = world.CreateGameObject("wheelShape", &car->transform());
    wheel->AddComponent<CircleCollider2D>(0.5f);
    sensor = world.CreateGameObject("groundSensor", &car->transform());
    sensor->transform().SetLocalPosition({0, -0.5f, 0});
    sensor->AddComponent<BoxCollider2D>(Vector2{0.5f, 0.3f})->SetIsTrigger(true);
  });
  auto* carRec = car->AddComponent<Recorder>();
  auto* sensorRec = sensor->AddComponent<Recorder>();
  auto* wheelRec = wheel->AddComponent<Recorder>();
  Steps(world, 20);
  EXPECT_EQ(sensorRec->Count("TriggerEnter", "ground"), 1);
  EXPECT_EQ(carRec->Count("TriggerEnter", "ground"), 1);
  EXPECT_EQ(wheelRec->Count("TriggerEnter"), 0);  // a sibling's contact is not the wheel's
  EXPECT_EQ(wheelRec->Count("CollisionEnter", "ground"), 1);
  EXPECT_EQ(carRec->Count("CollisionEnter", "ground"), 1);

  // How many colliders the trigger touches: the ground (triggers left out by default).
  auto* trigger = sensor->GetComponent<BoxCollider2D>();
  Collider2D* one[1] = {nullptr};
  EXPECT_EQ(trigger->GetContacts(ContactFilter2D{}, one, 1), 1);
  EXPECT_EQ(one[0], ground->GetComponent<BoxCollider2D>());
  EXPECT_EQ(trigger->TouchingCount(ContactFilter2D{}.SetLayerMask(1u << 8)), 0);
  EXPECT_TRUE(car->GetComponent<Rigidbody2D>()->IsTouching(ground->GetComponent<BoxCollider2D>()));
}

TEST(Contacts, TriggersFireBetweenKinematicAndStaticBodies) {
  World world;
  // A static trigger zone and a kinematic solid box moving through it; then a kinematic trigger
  // over a static solid.
  GameObject* zone = world.CreateGameObject("zone");
  zone->transform().SetPosition({5, 0});
  zone->AddComponent<BoxCollider2D>(Vector2{2, 2})->SetIsTrigger(true);
  auto* zoneRec = zone->AddComponent<Recorder>();
  GameObject* mover = MakeBox(world, "mover", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
  auto* moverRec = mover->AddComponent<Recorder>();
  auto* rb = mover->GetComponent<Rigidbody2D>();
  rb->SetVelocity({10, 0});
  Steps(world, 50);  // 10 units: through the zone and out
  EXPECT_EQ(zoneRec->Count("TriggerEnter", "mover"), 1);
  EXPECT_EQ(zoneRec->Count("TriggerExit", "mover"), 1);
  EXPECT_EQ(moverRec->Count("TriggerEnter", "zone"), 1);
  EXPECT_GT(zoneRec->Count("TriggerStay", "mover"), 5);

  GameObject* post = MakeGround(world, {20, 0}, {1, 1});
  post->name = "post";
  auto* probe = mover->GetComponent<BoxCollider2D>();
  probe->SetIsTrigger(true);
  moverRec->log.clear();
  Steps(world, 100);  // passes the post at x = 20 on its way from 10 to 30
  EXPECT_EQ(moverRec->Count("TriggerEnter", "post"), 1);
  EXPECT_EQ(moverRec->Count("TriggerExit", "post"), 1);
  // Two kinematic bodies, one a trigger: one pair, not two.
  GameObject* other =
      MakeBox(world, "otherKinematic", rb->position() + Vector2{0.2f, 0}, {1, 1}, RigidbodyType2D::Kinematic);
  other->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
  moverRec->log.clear();
  Steps(world, 1);
  EXPECT_EQ(moverRec->Count("TriggerEnter", "otherKinematic"), 1);
}

struct ZoneFixture : ::testing::Test {
  World world;
  GameObject* zone = nullptr;
  GameObject* visitor = nullptr;
  Recorder* zoneRec = nullptr;
  Recorder* visitorRec = nullptr;
  void SetUp() override {
    Physics2D::SetGravity({0, 0});
    zone = world.CreateGameObject("zone");
    zone->AddComponent<BoxCollider2D>(Vector2{4, 4})->SetIsTrigger(true);
    zoneRec = zone->AddComponent<Recorder>();
    visitor = MakeBox(world, "visitor", {0, 0}, {1, 1});
    visitorRec = visitor->AddComponent<Recorder>();
    Steps(world, 2);
    ASSERT_EQ(zoneRec->Count("TriggerEnter", "visitor"), 1);
    ASSERT_EQ(zoneRec->Count("TriggerStay", "visitor"), 1);
  }
};

TEST_F(ZoneFixture, DisablingTheTriggerSendsExitAtOnceAndEnablingEntersAgain) {
  auto* trigger = zone->GetComponent<BoxCollider2D>();
  trigger->SetEnabled(false);
  EXPECT_EQ(zoneRec->Count("TriggerExit", "visitor"), 1);
  EXPECT_EQ(visitorRec->Count("TriggerExit", "zone"), 1);
  Steps(world, 3);
  EXPECT_EQ(zoneRec->Count("TriggerExit"), 1);  // no second exit
  EXPECT_EQ(zoneRec->Count("TriggerStay"), 1);
  trigger->SetEnabled(true);
  Steps(world, 1);
  EXPECT_EQ(zoneRec->Count("TriggerEnter", "visitor"), 2);
}

TEST_F(ZoneFixture, DeactivatingTheVisitorSendsExitToTheZone) {
  visitor->SetActive(false);
  EXPECT_EQ(zoneRec->Count("TriggerExit", "visitor"), 1);
  EXPECT_EQ(visitorRec->Count("TriggerExit"), 0);  // an inactive object hears nothing
  Steps(world, 2);
  EXPECT_EQ(zoneRec->Count("TriggerStay"), 1);
  visitor->SetActive(true);
  Steps(world, 1);
  EXPECT_EQ(zoneRec->Count("TriggerEnter", "visitor"), 2);
}

TEST_F(ZoneFixture, DestroyingTheZoneInAFrameSendsExitToTheVisitor) {
  // A component of the visitor destroys the zone from a frame callback.
  struct Destroyer : Component {
    GameObject* target = nullptr;
    void Update() override {
      if (target) world().Destroy(target);
      target = nullptr;
    }
  };
  visitor->AddComponent<Destroyer>()->target = zone;
  Steps(world, 2);
  EXPECT_EQ(visitorRec->Count("TriggerExit", "zone"), 1);
  EXPECT_EQ(world.Find("zone"), nullptr);
}

TEST(Contacts, CallbacksThatDestroyOrDeactivateAreSafe) {
  // Each box destroys whatever it touches first, and deactivates itself: run in frames and
  // outside them (where destruction is immediate). The sanitizer build checks the memory.
  struct Smasher : Component {
    void OnCollisionEnter2D(const Collision2D& c) override {
      if (c.gameObject->name != "ground") world().Destroy(c.gameObject);
      gameObject().SetActive(false);
    }
    void OnTriggerEnter2D(Collider2D* other) override { world().Destroy(&other->gameObject()); }
  };
  for (bool inFrames : {true, false}) {
    World world;
    MakeGround(world, {0, -0.5f}, {40, 1});
    for (int i = 0; i < 10; ++i) {
      GameObject* b = MakeBox(world, "box" + std::to_string(i), {i * 0.9f, 0.6f + i * 0.3f}, {1, 1});
      b->AddComponent<Smasher>();
      b->AddComponent<Recorder>();
    }
    GameObject* zone = world.CreateGameObject("zone");
    zone->transform().SetPosition({4, 1});
    zone->AddComponent<BoxCollider2D>(Vector2{3, 3})->SetIsTrigger(true);
    zone->AddComponent<Smasher>();
    for (int s = 0; s < 100; ++s) {
      if (inFrames) {
        world.Frame(0.02f);
      } else {
        world.GetSubsystem<Physics2D>().Step(0.02f);
      }
    }
    EXPECT_LT(world.ObjectCount(), 12u);  // something was smashed
  }
}

}  // namespace

// Units and settings of bodies: degrees at the surface, force and impulse modes, damping, mass,
// freeze rotation, simulated on/off, teleports and kinematic moves.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_util.h"

namespace {
using namespace platform;
using namespace physics_test;

constexpr float kDt = 0.02f;

struct Fixture : ::testing::Test {
  World world;
  GameObject* body = nullptr;
  Rigidbody2D* rb = nullptr;
  void SetUp() override {
    body = MakeBox(world, "body", {0, 10}, {1, 1});
    rb = body->GetComponent<Rigidbody2D>();
  }
};

TEST_F(Fixture, FallsUnderDefaultGravityAndWritesTheTransform) {
  EXPECT_FLOAT_EQ(Physics2D::gravity().y, -9.81f);
  Steps(world, 50);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
  // Semi-implicit Euler: y = y0 - g dt^2 n(n+1)/2.
  float expected = 10.0f - 9.81f * kDt * kDt * 50 * 51 / 2;
  EXPECT_NEAR(rb->position().y, expected, 1e-3f);
  EXPECT_NEAR(body->transform().position().y, expected, 1e-3f);

  Physics2D::SetGravity({0, 0});
  Vector2 v = rb->velocity();
  Steps(world, 5);
  EXPECT_NEAR(rb->velocity().y, v.y, 1e-4f);
}

TEST_F(Fixture, AngularVelocityIsInDegreesPerSecond) {
  rb->SetGravityScale(0);
  rb->SetAngularDrag(0);
  rb->SetAngularVelocity(90.0f);
  Steps(world, 50);
  EXPECT_NEAR(rb->angularVelocity(), 90.0f, 1e-3f);
  EXPECT_NEAR(rb->rotation(), 90.0f, 0.01f);
  EXPECT_NEAR(body->transform().rotation(), 90.0f, 0.01f);
  EXPECT_NEAR(body->transform().up().x, -1.0f, 1e-3f);
}

TEST_F(Fixture, ForceAndImpulseModes) {
  rb->SetGravityScale(0);
  rb->SetMass(2.0f);
  rb->AddForce({4, 0}, ForceMode2D::Impulse);  // N·s: at once
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
  rb->SetVelocity({0, 0});
  rb->AddForce({10, 0}, ForceMode2D::Force);  // N: over one step
  Steps(world, 1);
  EXPECT_NEAR(rb->velocity().x, 10.0f / 2.0f * kDt, 1e-5f);
  Steps(world, 1);  // forces do not persist
  EXPECT_NEAR(rb->velocity().x, 10.0f / 2.0f * kDt, 1e-5f);

  float inertia = rb->inertia();
  ASSERT_GT(inertia, 0.0f);
  rb->AddTorque(inertia * 1.0f, ForceMode2D::Impulse);  // +1 rad/s, counter-clockwise
  EXPECT_NEAR(rb->angularVelocity(), 57.29578f, 1e-2f);

  // A push off-centre turns the body too.
  rb->SetAngularVelocity(0);
  rb->AddForceAtPosition({0, 1}, rb->worldCenterOfMass() + Vector2{0.5f, 0}, ForceMode2D::Impulse);
  EXPECT_GT(rb->angularVelocity(), 0.0f);
}

TEST_F(Fixture, ExplicitMassScalesInertiaAndAutoMassUsesDensity) {
  // A unit box of density 1 would weigh 1; an explicit mass of 4 scales its inertia by 4.
  rb->SetUseAutoMass(true);
  float autoInertia = rb->inertia();
  EXPECT_NEAR(rb->mass(), 1.0f, 1e-4f);
  rb->SetMass(4.0f);
  EXPECT_NEAR(rb->mass(), 4.0f, 1e-5f);
  EXPECT_NEAR(rb->inertia(), 4.0f * autoInertia, 1e-4f);

  body->GetComponent<BoxCollider2D>()->SetDensity(3.0f);
  EXPECT_NEAR(rb->mass(), 4.0f, 1e-5f);  // explicit mass wins
  rb->SetUseAutoMass(true);
  EXPECT_NEAR(rb->mass(), 3.0f, 1e-3f);
}

TEST_F(Fixture, FreezeRotationIgnoresTorqueAndKeepsMass) {
  rb->SetGravityScale(0);
  rb->SetMass(3.0f);
  rb->SetAngularVelocity(45.0f);
  rb->SetFreezeRotation(true);
  EXPECT_FLOAT_EQ(rb->angularVelocity(), 0.0f);
  EXPECT_NEAR(rb->mass(), 3.0f, 1e-5f);
  rb->AddTorque(100.0f, ForceMode2D::Impulse);
  rb->AddForceAtPosition({0, 5}, rb->position() + Vector2{0.5f, 0}, ForceMode2D::Impulse);
  Steps(world, 10);
  EXPECT_FLOAT_EQ(rb->angularVelocity(), 0.0f);
  EXPECT_NEAR(rb->rotation(), 0.0f, 1e-6f);
  EXPECT_GT(rb->velocity().y, 1.0f);  // the push still moves it

  rb->SetFreezeRotation(false);
  rb->AddTorque(rb->inertia(), ForceMode2D::Impulse);
  EXPECT_NEAR(rb->angularVelocity(), 57.29578f, 1e-2f);
}

TEST_F(Fixture, LinearAndAngularDrag) {
  rb->SetGravityScale(0);
  rb->SetDrag(2.0f);
  rb->SetAngularDrag(5.0f);
  rb->SetVelocity({10, 0});
  rb->SetAngularVelocity(100);
  Steps(world, 1);
  EXPECT_NEAR(rb->velocity().x, 10.0f / (1.0f + kDt * 2.0f), 1e-4f);
  EXPECT_NEAR(rb->angularVelocity(), 100.0f / (1.0f + kDt * 5.0f), 1e-2f);
}

TEST_F(Fixture, SimulatedOffKeepsStateAndStopsMotion) {
  rb->SetGravityScale(0);
  rb->SetVelocity({3, 0});
  rb->SetSimulated(false);
  Vector2 at = rb->position();
  Steps(world, 10);
  EXPECT_EQ(rb->position(), at);
  EXPECT_FALSE(rb->simulated());
  rb->SetSimulated(true);
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-5f);
  Steps(world, 10);
  EXPECT_NEAR(rb->position().x, at.x + 3.0f * kDt * 10, 1e-4f);
}

TEST_F(Fixture, MovingTheTransformTeleportsAndKeepsVelocity) {
  rb->SetGravityScale(0);
  rb->SetVelocity({1, 0});
  Steps(world, 1);
  body->transform().SetPosition({50, -3});
  body->transform().SetRotation(30);
  Steps(world, 1);
  EXPECT_NEAR(rb->position().x, 50.0f + kDt, 1e-4f);
  EXPECT_NEAR(rb->position().y, -3.0f, 1e-4f);
  EXPECT_NEAR(rb->rotation(), 30.0f, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);

  rb->SetPosition({-7, 2});  // the body's own setter moves the transform at once
  EXPECT_NEAR(body->transform().position().x, -7.0f, 1e-5f);
  rb->SetRotation(-45);
  EXPECT_NEAR(body->transform().rotation(), -45.0f, 1e-4f);
}

TEST_F(Fixture, TeleportKeepsTheWindingOfTheAngle) {
  // A body that turned one and a half times keeps its angle when game code nudges its transform.
  rb->SetGravityScale(0);
  rb->SetAngularDrag(0);
  rb->SetAngularVelocity(540.0f);
  Steps(world, 50);
  rb->SetAngularVelocity(0);
  float before = rb->rotation();
  EXPECT_NEAR(before, 540.0f, 0.1f);
  body->transform().SetPosition(body->transform().position() + Vector3{1, 0, 0});
  Steps(world, 1);
  EXPECT_NEAR(rb->rotation(), before, 1e-3f);
}

TEST_F(Fixture, BodyFramesTurnWithTheBody) {
  rb->SetGravityScale(0);
  rb->SetRotation(90);
  // A child collider one unit to the body's right sits above it once the body is turned.
  GameObject* arm = world.CreateGameObject("arm", &body->transform());
  arm->transform().SetLocalPosition({1, 0, 0});
  auto* armBox = arm->AddComponent<BoxCollider2D>(Vector2{0.2f, 0.2f});
  Vector2 c = armBox->bounds().center;
  EXPECT_NEAR(c.x, 0.0f, 1e-3f);
  EXPECT_NEAR(c.y, 11.0f, 1e-3f);
  Vector2 world = rb->GetRelativePoint({1, 0});
  EXPECT_NEAR(world.x, 0.0f, 1e-4f);
  EXPECT_NEAR(world.y, 11.0f, 1e-4f);
  Vector2 local = rb->GetPoint({0, 11});
  EXPECT_NEAR(local.x, 1.0f, 1e-4f);
  EXPECT_NEAR(local.y, 0.0f, 1e-4f);
  EXPECT_NEAR(rb->GetRelativeVector({1, 0}).y, 1.0f, 1e-4f);
  // The arm moves the centre of mass off the origin, towards it.
  rb->SetUseAutoMass(true);
  EXPECT_GT(rb->worldCenterOfMass().y, 10.0f);
  // Spinning at 90 degrees/s (pi/2 rad/s) about the centre of mass.
  rb->SetAngularVelocity(90);
  float lever = Vector2::Distance({0, 11}, rb->worldCenterOfMass());
  EXPECT_NEAR(rb->GetPointVelocity({0, 11}).Magnitude(), 3.14159265f / 2.0f * lever, 1e-3f);
}

TEST_F(Fixture, SleepsWhenStillAndWakesWhenTouched) {
  MakeGround(world, {0, -0.5f}, {10, 1});
  Steps(world, 150);
  EXPECT_TRUE(rb->IsSleeping());
  rb->AddForce({0, 1}, ForceMode2D::Impulse);
  EXPECT_TRUE(rb->IsAwake());
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
}

TEST(Kinematic, MovePositionReachesTheTargetInOneStepAndPushes) {
  World world;
  GameObject* k = MakeBox(world, "pusher", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
  GameObject* d = MakeBox(world, "pushed", {1.2f, 0}, {1, 1});
  auto* kb = k->GetComponent<Rigidbody2D>();
  d->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  kb->MovePosition({0.5f, 0});
  Steps(world, 1);
  EXPECT_NEAR(kb->position().x, 0.5f, 1e-4f);
  EXPECT_EQ(kb->velocity(), Vector2::zero());  // the move was for one step only
  EXPECT_GT(d->GetComponent<Rigidbody2D>()->velocity().x, 0.0f);

  // Gravity and forces do not move a kinematic body.
  kb->AddForce({100, 100}, ForceMode2D::Impulse);
  Steps(world, 5);
  EXPECT_NEAR(kb->position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(kb->position().y, 0.0f, 1e-4f);
  kb->MoveRotation(90);
  Steps(world, 1);
  EXPECT_NEAR(kb->rotation(), 90.0f, 1e-2f);
}

TEST(BodyLifetime, BodyIsMadeAfterTheBuildAtTheFinalPlace) {
  World world;
  GameObject* go = nullptr;
  world.Construct([&] {
    go = world.CreateGameObject("late");
    auto* rb = go->AddComponent<Rigidbody2D>();
    go->AddComponent<CircleCollider2D>(0.5f);
    rb->SetVelocity({2, 0});  // kept until the body exists
    EXPECT_EQ(rb->body(), nullptr);
    go->transform().SetPosition({5, 5});  // placed after the components were added
  });
  auto* rb = go->GetComponent<Rigidbody2D>();
  ASSERT_NE(rb->body(), nullptr);
  EXPECT_EQ(rb->position(), Vector2(5, 5));
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-6f);
  EXPECT_EQ(go->GetComponent<CircleCollider2D>()->attachedRigidbody(), rb);
}

TEST(BodyLifetime, ColliderWithoutBodyBecomesStaticAndJoinsABodyAddedLater) {
  World world;
  GameObject* go = world.CreateGameObject("crate");
  go->transform().SetPosition({0, 5});
  auto* box = go->AddComponent<BoxCollider2D>(Vector2{1, 1});
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  Steps(world, 5);
  EXPECT_NEAR(go->transform().position().y, 5.0f, 1e-6f);  // static: stays

  auto* rb = go->AddComponent<Rigidbody2D>();
  EXPECT_EQ(box->attachedRigidbody(), rb);
  Steps(world, 5);
  EXPECT_LT(go->transform().position().y, 5.0f);  // now it falls

  // Destroying the body leaves the collider static where it is.
  world.Destroy(rb);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_TRUE(box->IsInWorld());
  float y = go->transform().position().y;
  Steps(world, 5);
  EXPECT_FLOAT_EQ(go->transform().position().y, y);
}

TEST(BodyLifetime, ScaleAppliesToShapes) {
  World world;
  GameObject* go = world.CreateGameObject("scaled");
  go->transform().SetLocalScale({2, 3, 1});
  go->transform().SetPosition({1, 1});
  auto* box = go->AddComponent<BoxCollider2D>(Vector2{1, 1}, Vector2{0.5f, 0});
  Bounds b = box->bounds();
  EXPECT_NEAR(b.size().x, 2.0f, 0.05f);
  EXPECT_NEAR(b.size().y, 3.0f, 0.05f);
  EXPECT_NEAR(b.center.x, 2.0f, 1e-3f);  // the offset is scaled too
  auto* circle = go->AddComponent<CircleCollider2D>(0.5f);
  EXPECT_NEAR(circle->bounds().size().x, 3.0f, 1e-3f);  // the larger axis scale
}

TEST(BodyLifetime, ShapesFollowScaleAndPlaceChangesAtTheNextStep) {
  World world;
  GameObject* body = MakeBox(world, "body", {0, 0}, {1, 1});
  body->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  GameObject* arm = world.CreateGameObject("arm", &body->transform());
  arm->transform().SetLocalPosition({2, 0, 0});
  auto* armBox = arm->AddComponent<BoxCollider2D>(Vector2{0.5f, 0.5f});
  auto* box = body->GetComponent<BoxCollider2D>();
  EXPECT_NEAR(armBox->bounds().center.x, 2.0f, 1e-3f);

  body->transform().SetLocalScale({2, 2, 1});  // a tween growing the object
  arm->transform().SetLocalPosition({1, 1, 0});
  Steps(world, 1);
  EXPECT_NEAR(box->bounds().size().x, 2.0f, 0.05f);
  // The arm sits at (1, 1) in the scaled body's space, and is scaled with it.
  EXPECT_NEAR(armBox->bounds().center.x, 2.0f, 1e-3f);
  EXPECT_NEAR(armBox->bounds().center.y, 2.0f, 1e-3f);
  EXPECT_NEAR(armBox->bounds().size().x, 1.0f, 0.05f);
  EXPECT_EQ(armBox->attachedRigidbody(), body->GetComponent<Rigidbody2D>());
}

TEST(BodyLifetime, ChildBodyFollowsItsOwnSimulationUnderAMovingParent) {
  // A body under another body: parents are written before children, so the child ends where its
  // own body is, not where its parent carried it.
  World world;
  GameObject* parent = MakeBox(world, "parent", {0, 0}, {1, 1});
  GameObject* child = nullptr;
  world.Construct([&] {
    child = world.CreateGameObject("child", &parent->transform());
    child->transform().SetLocalPosition({3, 0, 0});
    child->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    child->AddComponent<CircleCollider2D>(0.25f);
  });
  Steps(world, 25);
  auto* crb = child->GetComponent<Rigidbody2D>();
  EXPECT_NEAR(child->transform().position().x, crb->position().x, 1e-4f);
  EXPECT_NEAR(child->transform().position().y, 0.0f, 1e-4f);  // no gravity on the child
  EXPECT_LT(parent->transform().position().y, -0.5f);
}

}  // namespace

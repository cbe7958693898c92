// Joints: wheel suspension carrying a chassis, hinge limits and motor, distance and spring
// joints, fixed and slider joints, disabling, reconnecting and breaking at run time.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_util.h"

namespace {
using namespace platform;
using namespace physics_test;

GameObject* MakeBall(World& w, const std::string& name, Vector2 at, float r = 0.25f,
                     RigidbodyType2D type = RigidbodyType2D::Dynamic) {
  GameObject* go = nullptr;
  w.Construct([&] {
    go = w.CreateGameObject(name);
    go->transform().SetPosition(at);
    go->AddComponent<Rigidbody2D>(type);
    go->AddComponent<CircleCollider2D>(r);
  });
  return go;
}

struct Cart {
  GameObject* chassis;
  GameObject* wheels[2];
  WheelJoint2D* joints[2];
};

Cart MakeCart(World& w, Vector2 at, float frequency) {
  Cart cart{};
  w.Construct([&] {
    cart.chassis = w.CreateGameObject("chassis");
    cart.chassis->transform().SetPosition(at);
    cart.chassis->AddComponent<Rigidbody2D>()->SetMass(4.0f);
    cart.chassis->AddComponent<BoxCollider2D>(Vector2{3, 0.5f});
    for (int i = 0; i < 2; ++i) {
      float dx = i == 0 ? -1.2f : 1.2f;
      GameObject* wheel = w.CreateGameObject(i == 0 ? "rear" : "front");
      wheel->transform().SetPosition(at + Vector2{dx, -0.8f});
      wheel->AddComponent<Rigidbody2D>()->SetMass(0.5f);
      wheel->AddComponent<CircleCollider2D>(0.4f)->SetFriction(1.0f);
      auto* j = cart.chassis->AddComponent<WheelJoint2D>();
      j->SetAnchor({dx, -0.8f});
      j->SetConnectedBody(wheel->GetComponent<Rigidbody2D>());
      j->SetSuspension({frequency, 0.7f, 90.0f});
      cart.wheels[i] = wheel;
      cart.joints[i] = j;
    }
  });
  return cart;
}

TEST(Joints, WheelSuspensionCarriesTheChassisAndTheMotorDrivesIt) {
  World world;
  GameObject* ground = MakeGround(world, {0, -0.5f}, {200, 1});
  Cart cart = MakeCart(world, {0, 2}, 4.0f);
  Steps(world, 150);
  float y = cart.chassis->transform().position().y;
  // Wheels (r 0.4) rest on the ground at y = 0.4; the chassis hangs 0.8 above them, a little
  // lower under its weight.
  EXPECT_NEAR(cart.wheels[0]->transform().position().y, 0.4f, 0.03f);
  EXPECT_GT(y, 0.9f);
  EXPECT_LT(y, 1.2f);
  EXPECT_NEAR(cart.chassis->transform().rotation(), 0.0f, 1.0f);
  EXPECT_GT(cart.joints[0]->jointTranslation(), 0.02f);  // the wheel rose along the chassis's up
  EXPECT_TRUE(cart.wheels[0]->GetComponent<Rigidbody2D>()->IsTouching(ground->GetComponent<BoxCollider2D>()));
  EXPECT_FALSE(cart.chassis->GetComponent<Rigidbody2D>()->IsTouchingLayers());

  // A stiffer suspension sags less.
  World stiffWorld;
  MakeGround(stiffWorld, {0, -0.5f}, {200, 1});
  Cart stiff = MakeCart(stiffWorld, {0, 2}, 12.0f);
  Steps(stiffWorld, 150);
  EXPECT_GT(stiff.chassis->transform().position().y, y + 0.02f);

  // Motor: negative wheel speed relative to the chassis rolls the cart to the right.
  for (WheelJoint2D* j : cart.joints) {
    j->SetMotor({-720.0f, 50.0f});
    j->SetUseMotor(true);
  }
  Steps(world, 100);
  EXPECT_GT(cart.chassis->transform().position().x, 3.0f);
  EXPECT_NEAR(cart.joints[0]->jointSpeed(), -720.0f, 15.0f);
}

TEST(Joints, HingeStaysWithinItsLimitsAndItsMotorTurnsAtItsSpeed) {
  World world;
  GameObject* bob = MakeBall(world, "bob", {2, 0});
  auto* hinge = bob->AddComponent<HingeJoint2D>();
  hinge->SetAnchor({-2, 0});  // pinned to the world at the origin
  hinge->SetLimits({-30, 30});
  hinge->SetUseLimits(true);
  float lo = 0, hi = 0;
  for (int i = 0; i < 200; ++i) {
    Steps(world, 1);
    lo = std::min(lo, hinge->jointAngle());
    hi = std::max(hi, hinge->jointAngle());
  }
  // It falls clockwise onto the lower limit (overshooting a little on impact) and rests there.
  EXPECT_GT(lo, -45.0f);
  EXPECT_LT(hi, 1.0f);
  EXPECT_NEAR(hinge->jointAngle(), -30.0f, 1.5f);
  EXPECT_NEAR(bob->transform().rotation(), -30.0f, 1.5f);
  Vector2 p = bob->transform().position();
  EXPECT_NEAR(p.Magnitude(), 2.0f, 0.02f);  // still pinned
  // Resting on its limit the pin carries part of the weight: never more than it (9.81 N).
  float reaction = hinge->reactionForce().Magnitude();
  EXPECT_GT(reaction, 1.0f);
  EXPECT_LT(reaction, 9.9f);
  EXPECT_NEAR(p.y, -1.0f, 0.06f);  // 2 sin 30

  // A wheel pinned at its centre turns at the motor's speed in degrees per second.
  GameObject* wheel = MakeBall(world, "wheel", {10, 0}, 0.5f);
  auto* axle = wheel->AddComponent<HingeJoint2D>();
  axle->SetMotor({90.0f, 1000.0f});
  axle->SetUseMotor(true);
  Steps(world, 30);
  EXPECT_NEAR(axle->jointSpeed(), 90.0f, 0.5f);
  EXPECT_NEAR(wheel->GetComponent<Rigidbody2D>()->angularVelocity(), 90.0f, 0.5f);
  EXPECT_NEAR(axle->jointAngle(), 90.0f * 0.6f, 2.0f);
}

TEST(Joints, DistanceJointIsExactOrAtMost) {
  World world;
  GameObject* anchor = MakeBall(world, "anchor", {0, 5}, 0.25f, RigidbodyType2D::Static);
  GameObject* bob = MakeBall(world, "bob", {0, 2});
  auto* d = bob->AddComponent<DistanceJoint2D>();
  d->SetConnectedBody(anchor->GetComponent<Rigidbody2D>());
  EXPECT_NEAR(d->distance(), 3.0f, 1e-4f);  // configured from the placement
  d->SetDistance(2.0f);
  Steps(world, 100);
  EXPECT_NEAR(Vector2::Distance(bob->transform().position(), {0, 5}), 2.0f, 0.02f);

  // At most: pushed towards the anchor it may come closer, never further.
  d->SetMaxDistanceOnly(true);
  bob->GetComponent<Rigidbody2D>()->SetVelocity({0, 6});
  float minDist = 10, maxDist = 0;
  for (int i = 0; i < 100; ++i) {
    Steps(world, 1);
    float dist = Vector2::Distance(bob->transform().position(), {0, 5});
    minDist = std::min(minDist, dist);
    maxDist = std::max(maxDist, dist);
  }
  EXPECT_LT(minDist, 1.5f);
  EXPECT_LT(maxDist, 2.03f);
}

TEST(Joints, SpringOscillatesAroundItsRestDistance) {
  World world;
  Physics2D::SetGravity({0, 0});
  GameObject* anchor = MakeBall(world, "anchor", {0, 0}, 0.25f, RigidbodyType2D::Static);
  GameObject* bob = MakeBall(world, "bob", {3, 0});
  auto* s = bob->AddComponent<SpringJoint2D>();
  s->SetAutoConfigureDistance(false);
  s->SetDistance(2.0f);
  s->SetFrequency(1.0f);
  s->SetConnectedBody(anchor->GetComponent<Rigidbody2D>());
  float minX = 10, maxX = 0;
  for (int i = 0; i < 100; ++i) {  // two periods
    Steps(world, 1);
    minX = std::min(minX, bob->transform().position().x);
    maxX = std::max(maxX, bob->transform().position().x);
  }
  EXPECT_NEAR(minX, 1.0f, 0.25f);  // swings through the rest length to the other side
  EXPECT_NEAR(maxX, 3.0f, 0.05f);
  // Damped, it settles at the rest distance.
  s->SetDampingRatio(1.0f);
  Steps(world, 300);
  EXPECT_NEAR(bob->transform().position().x, 2.0f, 0.02f);
}

TEST(Joints, DisableReconnectAndBreak) {
  World world;
  GameObject* left = MakeBall(world, "left", {-3, 5}, 0.25f, RigidbodyType2D::Static);
  GameObject* right = MakeBall(world, "right", {3, 5}, 0.25f, RigidbodyType2D::Static);
  GameObject* bob = MakeBall(world, "bob", {-3, 3});
  auto* d = bob->AddComponent<DistanceJoint2D>();
  d->SetConnectedBody(left->GetComponent<Rigidbody2D>());
  Steps(world, 50);
  EXPECT_NEAR(bob->transform().position().x, -3.0f, 0.05f);

  // Reconnected to the right post it swings over there, at the distance it has now.
  d->SetConnectedBody(right->GetComponent<Rigidbody2D>());
  EXPECT_TRUE(d->IsInWorld());
  float maxX = -10;
  for (int i = 0; i < 400; ++i) {
    Steps(world, 1);
    maxX = std::max(maxX, bob->transform().position().x);
  }
  EXPECT_GT(maxX, 3.0f);  // swung past the right post
  EXPECT_NEAR(Vector2::Distance(bob->transform().position(), {3, 5}), d->distance(), 0.05f);

  auto* bobRb = bob->GetComponent<Rigidbody2D>();
  bobRb->SetVelocity({0, 0});
  float y0 = bob->transform().position().y;
  d->SetEnabled(false);
  EXPECT_FALSE(d->IsInWorld());
  Steps(world, 50);
  EXPECT_LT(bob->transform().position().y, y0 - 4.0f);  // free: it falls
  d->SetEnabled(true);
  EXPECT_TRUE(d->IsInWorld());

  // A weak joint breaks under the load of a fall.
  GameObject* weight = MakeBall(world, "weight", {0, -10});
  auto* fixed = weight->AddComponent<FixedJoint2D>();
  fixed->SetConnectedBody(left->GetComponent<Rigidbody2D>());
  fixed->breakForce = 5.0f;
  bool broke = false;
  fixed->onBreak = [&] { broke = true; };
  Steps(world, 3);
  EXPECT_TRUE(broke);
  EXPECT_EQ(weight->GetComponent<FixedJoint2D>(), nullptr);
  EXPECT_LT(weight->transform().position().y, -10.0f);
}

TEST(Joints, FixedJointHoldsThePoseAndSliderMovesAlongItsLine) {
  World world;
  GameObject* base = MakeBox(world, "base", {0, 0}, {1, 1});
  GameObject* arm = MakeBox(world, "arm", {1, 0}, {1, 0.2f});
  arm->AddComponent<FixedJoint2D>()->SetConnectedBody(base->GetComponent<Rigidbody2D>());
  base->GetComponent<Rigidbody2D>()->SetAngularVelocity(90);
  Physics2D::SetGravity({0, 0});
  Steps(world, 25);
  float baseRot = base->transform().rotation();
  EXPECT_GT(std::fabs(baseRot), 5.0f);
  EXPECT_NEAR(arm->transform().rotation(), baseRot, 0.5f);
  Vector2 offset = arm->transform().position() - base->transform().position();
  EXPECT_NEAR(offset.Magnitude(), 1.0f, 0.02f);

  World sliderWorld;
  GameObject* slider = MakeBox(sliderWorld, "slider", {0, 0}, {0.5f, 0.5f});
  auto* s = slider->AddComponent<SliderJoint2D>();
  s->SetAngle(45);
  s->SetLimits({-1, 2});
  s->SetUseLimits(true);
  Steps(sliderWorld, 100);  // gravity pulls it down the line to its lower limit
  Vector2 p = slider->transform().position();
  EXPECT_NEAR(p.x, p.y, 0.01f);
  EXPECT_NEAR(s->jointTranslation(), -1.0f, 0.02f);
  s->SetMotor({3.0f, 1000.0f});
  s->SetUseMotor(true);
  Steps(sliderWorld, 100);
  EXPECT_NEAR(s->jointTranslation(), 2.0f, 0.02f);
}

}  // namespace

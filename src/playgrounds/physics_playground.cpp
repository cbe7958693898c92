/*
 * Makes a random but repeatable layout for a cart on a hilly road and builds a physics world from
 * it. MakePhysicsPlaygroundLayout draws all the random numbers and returns plain data;
 * BuildPhysicsPlayground only reads that data, so one layout can be built more than once with the
 * same result. While the scene runs, CartMotor drives the wheel joints that the builder handed to
 * it, and a ZoneLogger on each trigger zone reports who comes and goes.
 */
#include "playgrounds/physics_playground.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics.h"

namespace playgrounds {

using namespace platform;
using L = PhysicsPlaygroundLayout;

namespace {
constexpr float kRoadStart = -30.0f;
constexpr float kRoadLength = 400.0f;
constexpr float kPointSpacing = 1.5f;
}  // namespace

// The order of the draws is part of the result: adding, removing or moving one changes what a
// given seed produces from there on.
PhysicsPlaygroundLayout MakePhysicsPlaygroundLayout(RandomSource& random) {
  PhysicsPlaygroundLayout l;
  // Rolling hills: two waves with drawn phases and heights, flat where the cart starts.
  float a1 = random.Range(1.0f, 1.8f), a2 = random.Range(0.3f, 0.7f);
  float p1 = random.Range(0.0f, 6.28f), p2 = random.Range(0.0f, 6.28f);
  auto height = [&](float x) {
    // The ramp is 0 up to x = 5, one half at x = 15 and 1 from x = 25, so the start and the crate
    // stack behind it stand on level ground at height 0. Subtracting the sines of the phases makes
    // the waves themselves zero at x = 0, so the hills grow out of that level.
    float ramp = Mathf::SmoothStep(0.0f, 1.0f, (x - 5.0f) / 20.0f);
    return ramp *
           (a1 * std::sin(x * 0.07f + p1) + a2 * std::sin(x * 0.19f + p2) - a1 * std::sin(p1) - a2 * std::sin(p2));
  };
  // 400 / 1.5 is cut to 266, plus one for the first point. The 267 points end at x = -30 + 266 *
  // 1.5 = 369, which is why roadEnd is read from the last point and not worked out from the
  // length.
  int count = static_cast<int>(kRoadLength / kPointSpacing) + 1;
  for (int i = 0; i < count; ++i) {
    float x = kRoadStart + static_cast<float>(i) * kPointSpacing;
    l.ground.push_back({x, height(x)});
  }
  l.roadEnd = l.ground.back().x;
  // The wheels hang 0.7 below this and have radius 0.5, so the cart starts 0.2 above the road and
  // drops onto it.
  l.cartStart = {0.0f, 1.4f};
  for (int i = 0; i < 6; ++i) {
    // Each crate has its own stretch, 15 to 25, then 40 to 50 and so on, so no two of these can be
    // drawn into each other.
    float x = 15.0f + static_cast<float>(i) * 25.0f + random.Range(0.0f, 10.0f);
    l.crates.push_back({x, height(x) + L::kCrateSize * 0.5f + 0.05f});
  }
  // A small stack behind the start.
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3 - row; ++col) {
      // Rows of three, two and one, each shifted by half a crate so that an upper crate rests
      // across two lower ones. The 0.02 keeps neighbours in a row from starting in contact.
      float x = -15.0f + (static_cast<float>(col) + 0.5f * static_cast<float>(row)) * (L::kCrateSize + 0.02f);
      l.crates.push_back({x, height(x) + L::kCrateSize * (0.5f + static_cast<float>(row)) + 0.02f});
    }
  }
  float chainX = 100.0f + random.Range(0.0f, 10.0f);
  // The anchor is the chain's full length plus 0.9 above the road: ten links of 0.5 put it 5.9 up,
  // and the free end hangs 0.9 over the ground. More links raise the anchor and leave that gap
  // alone.
  l.chainAnchor = {chainX, height(chainX) + 0.9f + l.chainLinks * L::kLinkLength};
  l.zones.push_back({"ZoneA", {45.0f, height(45.0f) + 2.0f}, {6.0f, 8.0f}});
  l.zones.push_back({"ZoneB", {190.0f, height(190.0f) + 2.0f}, {6.0f, 8.0f}});
  return l;
}

void BuildPhysicsPlayground(World& world, const PhysicsPlaygroundLayout& l) {
  // Ground: one polyline, and walls at both ends.
  GameObject* ground = world.CreateGameObject("Ground");
  ground->SetLayer(L::kRoadLayer);
  ground->AddComponent<EdgeCollider2D>(l.ground)->SetFriction(0.9f);
  // The walls are 20 tall and centred at y = 5, closing off both ends so that bodies do not roll
  // off the polyline.
  for (float x : {l.ground.front().x, l.roadEnd}) {
    GameObject* wall = world.CreateGameObject("Wall", &ground->transform());
    wall->SetLayer(L::kRoadLayer);
    wall->transform().SetPosition({x, 5.0f});
    wall->AddComponent<BoxCollider2D>(Vector2{1.0f, 20.0f});
  }

  // The cart: the chassis on the root, each wheel a child with a body of its own.
  GameObject* cart = world.CreateGameObject("Cart");
  cart->SetLayer(L::kCartLayer);
  cart->transform().SetPosition(l.cartStart);
  auto* chassis = cart->AddComponent<Rigidbody2D>();
  chassis->SetMass(L::kChassisMass);
  cart->AddComponent<BoxCollider2D>(Vector2{L::kChassisWidth, L::kChassisHeight});
  auto* motor = cart->AddComponent<CartMotor>();
  // With the road ending at 369 the motor stops past x = 349, leaving the cart 20 units to come to
  // rest before the wall.
  motor->stopAtX = l.roadEnd - 20.0f;
  for (int i = 0; i < 2; ++i) {
    float dx = i == 0 ? -L::kWheelOffsetX : L::kWheelOffsetX;
    GameObject* wheel = world.CreateGameObject(i == 0 ? "RearWheel" : "FrontWheel", &cart->transform());
    wheel->SetLayer(L::kCartLayer);
    wheel->transform().SetLocalPosition({dx, L::kWheelOffsetY, 0.0f});
    auto* wrb = wheel->AddComponent<Rigidbody2D>();
    wrb->SetMass(L::kWheelMass);
    wheel->AddComponent<CircleCollider2D>(L::kWheelRadius)->SetFriction(L::kWheelFriction);
    auto* joint = cart->AddComponent<WheelJoint2D>();
    // The anchor matches the wheel's local position, so the joint starts without pulling the
    // wheel. Both joints sit on the cart and connect outward to the wheels.
    joint->SetAnchor({dx, L::kWheelOffsetY});
    joint->SetConnectedBody(wrb);
    joint->SetSuspension({L::kSuspensionFrequency, L::kSuspensionDamping, 90.0f});
    motor->wheels[i] = joint;
  }

  for (size_t i = 0; i < l.crates.size(); ++i) {
    GameObject* crate = world.CreateGameObject("Crate " + std::to_string(i));
    crate->transform().SetPosition(l.crates[i]);
    crate->AddComponent<Rigidbody2D>()->SetMass(L::kCrateMass);
    crate->AddComponent<BoxCollider2D>(Vector2{L::kCrateSize, L::kCrateSize});
  }

  // A chain of hinged links hanging from a fixed point over the road.
  GameObject* chain = world.CreateGameObject("Chain");
  chain->transform().SetPosition(l.chainAnchor);
  Rigidbody2D* previous = nullptr;
  for (int i = 0; i < l.chainLinks; ++i) {
    GameObject* link = world.CreateGameObject("Link " + std::to_string(i), &chain->transform());
    link->transform().SetLocalPosition({0.0f, -(static_cast<float>(i) + 0.5f) * L::kLinkLength, 0.0f});
    auto* rb = link->AddComponent<Rigidbody2D>();
    rb->SetMass(L::kLinkMass);
    rb->SetAngularDrag(0.5f);
    link->AddComponent<BoxCollider2D>(Vector2{L::kLinkWidth, L::kLinkLength});
    auto* hinge = link->AddComponent<HingeJoint2D>();
    // The hinge sits at the link's top end, which is the bottom end of the link before. Link 1 is
    // centred at -0.75 and hinges at -0.5, just where link 0 stops.
    hinge->SetAnchor({0.0f, L::kLinkLength * 0.5f});
    hinge->SetConnectedBody(previous);  // the first hangs from the world
    previous = rb;
  }

  for (const auto& z : l.zones) {
    GameObject* zone = world.CreateGameObject(z.name);
    zone->transform().SetPosition(z.center);
    zone->AddComponent<BoxCollider2D>(z.size)->SetIsTrigger(true);
    zone->AddComponent<ZoneLogger>();
  }
}

void CartMotor::FixedUpdate() {
  Rigidbody2D* body = GetComponent<Rigidbody2D>();
  // Once set, stopped_ stays set, so a cart that rolls back past stopAtX does not start again.
  if (!stopped_ && body && body->position().x > stopAtX) stopped_ = true;
  float target = stopped_ ? 0.0f : motorSpeed;
  // The speed changes gradually both ways: at 720 degrees/s per second it takes 0.75 s to get to
  // -540 or back to 0.
  current_ = Mathf::MoveTowards(current_, target, spinUp * Time::fixedDeltaTime());
  for (auto& ref : wheels) {
    WheelJoint2D* joint = ref.Get();
    if (!joint) continue;
    joint->SetMotor({current_, maxTorque});
    // The motor stays on after the stop, so at target 0 it works as a brake with up to maxTorque.
    joint->SetUseMotor(true);
  }
}

// Bodies under one root (the cart and its wheels) count as one visitor, named after the root.
void ZoneLogger::OnTriggerEnter2D(Collider2D* other) {
  Rigidbody2D* rb = other->attachedRigidbody();
  // Colliders without a body, such as the ground and the walls, are not visitors.
  if (!rb) return;
  GameObject& visitor = rb->transform().root()->gameObject();
  Handle h = visitor.GetHandle();
  for (Inside& in : inside_) {
    if (in.visitor == h) {
      // Further colliders of a known visitor only raise its count. The cart brings three, so one
      // zone_enter is reported and the count reaches 3.
      ++in.colliders;
      return;
    }
  }
  inside_.push_back({h, 1});
  Report::Event("zone_enter", {{"zone", gameObject().name}, {"object", visitor.name}});
}

void ZoneLogger::OnTriggerExit2D(Collider2D* other) {
  Rigidbody2D* rb = other->attachedRigidbody();
  if (!rb) return;
  GameObject& visitor = rb->transform().root()->gameObject();
  Handle h = visitor.GetHandle();
  for (size_t i = 0; i < inside_.size(); ++i) {
    if (inside_[i].visitor != h) continue;
    // The visitor is still inside while some of its colliders are; for the cart, the third exit
    // brings the count to 0 and reports zone_exit. An exit by a visitor not in the list matches
    // nothing and has no effect.
    if (--inside_[i].colliders > 0) return;
    inside_.erase(inside_.begin() + static_cast<long>(i));
    Report::Event("zone_exit", {{"zone", gameObject().name}, {"object", visitor.name}});
    return;
  }
}

void RegisterPhysicsPlayground() {
  Registry::RegisterScene("PhysicsPlayground", [](World& world) {
    // The layout comes from the global random source, so the scene repeats only if that source is
    // in the same state when it is built.
    PhysicsPlaygroundLayout layout = MakePhysicsPlaygroundLayout(Random::Global());
    BuildPhysicsPlayground(world, layout);
  });
}

}  // namespace playgrounds

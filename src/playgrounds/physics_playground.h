// The physics playground: a cart (chassis and two wheels on sprung wheel joints, driven by a
// motor) crossing a long hilly ground, pushing crates, passing under a hanging chain of hinged
// links and through two trigger zones that log "zone_enter" and "zone_exit". The layout is plain
// data made from a seed, so the benchmark can build the very same world in bare Box2D.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/math/vector.h"

namespace platform {
class World;
class WheelJoint2D;
class Rigidbody2D;
}  // namespace platform

namespace playgrounds {

struct PhysicsPlaygroundLayout {
  // Cart.
  static constexpr float kChassisWidth = 3.0f, kChassisHeight = 0.6f, kChassisMass = 4.0f;
  static constexpr float kWheelRadius = 0.5f, kWheelMass = 0.5f, kWheelFriction = 1.2f;
  static constexpr float kWheelOffsetX = 1.1f, kWheelOffsetY = -0.7f;
  static constexpr float kSuspensionFrequency = 4.0f, kSuspensionDamping = 0.7f;
  static constexpr float kMotorSpeed = -540.0f;  // degrees/s: clockwise rolls to the right
  static constexpr float kMotorTorque = 30.0f;
  // Props.
  static constexpr float kCrateSize = 0.6f, kCrateMass = 0.3f;
  static constexpr float kLinkLength = 0.5f, kLinkWidth = 0.12f, kLinkMass = 0.1f;
  static constexpr int kRoadLayer = 8, kCartLayer = 10;

  std::vector<platform::Vector2> ground;  // left to right, solid from above
  platform::Vector2 cartStart;
  std::vector<platform::Vector2> crates;  // centres
  platform::Vector2 chainAnchor;
  int chainLinks = 10;
  struct Zone {
    std::string name;
    platform::Vector2 center, size;
  };
  std::vector<Zone> zones;
  float roadEnd = 0.0f;
};

// The same seed gives the same layout.
PhysicsPlaygroundLayout MakePhysicsPlaygroundLayout(platform::RandomSource& random);

// Builds the layout into the world (called inside a scene build).
void BuildPhysicsPlayground(platform::World& world, const PhysicsPlaygroundLayout& layout);

// Drives the cart's wheel joints; stops the motor near the end of the road.
class CartMotor : public platform::Component {
 public:
  platform::Ref<platform::WheelJoint2D> wheels[2];
  float motorSpeed = PhysicsPlaygroundLayout::kMotorSpeed;
  float maxTorque = PhysicsPlaygroundLayout::kMotorTorque;
  float stopAtX = 1e9f;
  // Degrees/s per second the motor's speed ramps up by.
  float spinUp = 720.0f;

  void FixedUpdate() override;

 private:
  float current_ = 0.0f;
  bool stopped_ = false;
};

// Logs "zone_enter" when a body's first collider enters and "zone_exit" when its last leaves.
class ZoneLogger : public platform::Component {
 public:
  void OnTriggerEnter2D(platform::Collider2D* other) override;
  void OnTriggerExit2D(platform::Collider2D* other) override;

 private:
  struct Inside {
    platform::Handle visitor;  // the root object of the bodies inside
    int colliders = 0;
  };
  std::vector<Inside> inside_;
};

void RegisterPhysicsPlayground();

}  // namespace playgrounds

// PeerRoad: a fixed piece of work that other engines run too, so that ours can be compared with
// them. Every number here is part of the work and must stay as it is:
//
// - gravity 9.81 down, fixed step 0.02 s, one physics step per frame;
// - a road of 30 static tiles, tile i one chain of 101 points from x = 100 i to 100 i + 100, one
//   metre apart, y = 3 sin(x / 15) + 2 sin(x / 7), with ghost vertices across tile seams,
//   friction 1.5; only the car's tile and four on each side are active;
// - a car starting at x = 10 m, 0.3 m above the road under its higher wheel: a 4 x 1.2 m box of
//   mass 10 and friction 1.5 with no angular damping, with two wheels (radius 0.6, mass 1,
//   friction 1.5, no angular damping) at
//   (+-1.4, -0.8) on wheel joints along the chassis's up axis, 4 Hz springs with damping ratio
//   0.7 (as the other engines' library reckons a spring from them), motors of 25 rad/s (to the right) with at most 80 N
//   m;
// - the car's parts do not collide with each other;
// - eight kinematic 1 x 1.6 m characters at x = 187.5 + 375 i bobbing +-0.5 m at 0.5 Hz (phase i),
//   moved by velocity, colliding with nothing;
// - eight static 2 x 4 m trigger boxes at x = 100 + 375 i that react to the car only and count how
//   often it starts to overlap them;
// - 300 decorative 16 x 16 sprites placed by a Park-Miller generator (seed 12345), each drawn
//   only while its tile is active; a camera following the chassis at 40 pixels per metre.
//
// The run ends when the chassis passes x = 2990 m or after 600 s, and prints one JSON line.
#pragma once

#include <array>
#include <chrono>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace platform {
class Camera;
class Rigidbody2D;
}  // namespace platform

namespace playgrounds {

namespace PeerRoad {
inline constexpr int kTiles = 30;
inline constexpr int kActiveRadius = 4;
inline constexpr int kCharacters = 8;
inline constexpr int kSensors = 8;
inline constexpr int kSprites = 300;
inline constexpr float kTileLength = 100.0f;
inline constexpr float kEndX = 2990.0f;
inline constexpr float kStartX = 10.0f;
inline constexpr float kMaxSeconds = 600.0f;
inline constexpr float kPixelsPerMetre = 40.0f;
inline constexpr int kRoadLayer = 8;
inline constexpr int kCarLayer = 10;
inline constexpr int kSensorLayer = 11;
inline constexpr int kCharacterLayer = 12;
float RoadHeight(float x);
// The Park-Miller "minimal standard" generator.
struct ParkMiller {
  uint32_t state;
  explicit ParkMiller(uint32_t seed) : state(seed) {}
  uint32_t Next() {
    state = static_cast<uint32_t>(static_cast<uint64_t>(state) * 16807u % 2147483647u);
    return state;
  }
  // 0..1
  double Uniform() { return static_cast<double>(Next()) / 2147483647.0; }
};
}  // namespace PeerRoad

// Counts how often the car starts to overlap it (the car is three bodies).
class PeerRoadSensor : public platform::Component {
 public:
  int entries = 0;
  void OnTriggerEnter2D(platform::Collider2D* other) override;
  void OnTriggerExit2D(platform::Collider2D* other) override;

 private:
  int overlapping_ = 0;
};

// Runs the ticks: character velocities, culling, the camera, the end test and the summary line.
class PeerRoadRun : public platform::Component {
 public:
  std::array<platform::Ref<platform::GameObject>, PeerRoad::kTiles> tiles;
  std::array<platform::Ref<platform::Rigidbody2D>, PeerRoad::kCharacters> characters;
  std::array<float, PeerRoad::kCharacters> characterBaseY{};
  std::array<platform::Ref<PeerRoadSensor>, PeerRoad::kSensors> sensors;
  platform::Ref<platform::Rigidbody2D> chassis;
  platform::Ref<platform::Camera> camera;
  bool windowed = false;

  int currentTile = -1;
  int tileSwitches = 0;
  int tileToggles = 0;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Cull(int tile);
  void Finish();
  std::vector<std::array<double, 3>> checkpoints_;
  int nextCheckpoint_ = 0;
  int64_t steps_ = 0;
  int64_t startFrame_ = 0;
  std::chrono::steady_clock::time_point wallStart_;
  bool finished_ = false;
};

void RegisterPeerRoad();

}  // namespace playgrounds

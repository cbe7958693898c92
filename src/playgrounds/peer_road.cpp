/*
 * Builds the PeerRoad benchmark scene, runs it and prints its result as one JSON line.
 * BuildPeerRoad creates the road, car, characters, sensors and decorations and hands references to
 * them to a PeerRoadRun component, which does the rest. On each tick that component steers the
 * characters, switches tiles on and off around the car, records checkpoints and moves the camera,
 * until Finish prints the line and asks the world to quit. The collision matrix and the lockstep
 * frame are static settings that outlive the scene, so OnDestroy sets them back.
 */
#include "playgrounds/peer_road.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/app/app_module.h"
#include "platform/app/app_settings.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"

namespace playgrounds {

using namespace platform;
namespace PR = PeerRoad;

// Everything placed along the road takes its height from here, so changing it moves the tiles,
// car, characters, sensors and decorations together. The result stays within 5 m of zero.
float PeerRoad::RoadHeight(float x) { return 3.0f * std::sin(x / 15.0f) + 2.0f * std::sin(x / 7.0f); }

void PeerRoadSensor::OnTriggerEnter2D(Collider2D*) {
  // Only the step from zero to one overlap counts. When the chassis and both wheels come in one
  // after another, overlapping_ goes 1, 2, 3 while entries rises by one. The layer setup lets only
  // the car reach a sensor, so the collider needs no check.
  if (overlapping_++ == 0) ++entries;
}
void PeerRoadSensor::OnTriggerExit2D(Collider2D*) {
  // Kept from going below zero: at -1 the next real entry would not find zero and would go
  // uncounted.
  if (overlapping_ > 0) --overlapping_;
}

void PeerRoadRun::Start() {
  // The wall clock starts here and not in the builder, so building the scene is left out of the
  // speeds.
  wallStart_ = std::chrono::steady_clock::now();
  startFrame_ = world().time().frameCount;
  // currentTile starts at -1, so this call passes the early return and counts as the first tile
  // switch. It leaves tiles 0 to 4 active and switches off the other 25, which are included in
  // tileToggles.
  Cull(0);
}

void PeerRoadRun::FixedUpdate() {
  // Characters bob towards their sine target for the end of this step.
  double t = world().time().fixedTime + world().time().fixedDeltaTime;
  float dt = world().time().fixedDeltaTime;
  for (int i = 0; i < PR::kCharacters; ++i) {
    Rigidbody2D* rb = characters[static_cast<size_t>(i)].Get();
    if (!rb) continue;
    // The sine turns at 0.5 Hz, one bob every two seconds, with character i ahead by i radians.
    float target = characterBaseY[static_cast<size_t>(i)] +
                   0.5f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 0.5 * t + i));
    // The velocity is whatever closes the gap in one step: 0.01 m short with dt = 0.02 gives 0.5
    // m/s. Starting from the real position each time keeps errors from adding up.
    rb->SetVelocity({0.0f, (target - rb->position().y) / dt});
  }
  ++steps_;
}

void PeerRoadRun::Cull(int tile) {
  if (tile == currentTile) return;
  currentTile = tile;
  ++tileSwitches;
  for (int j = 0; j < PR::kTiles; ++j) {
    GameObject* go = tiles[static_cast<size_t>(j)].Get();
    if (!go) continue;
    bool want = std::abs(j - tile) <= PR::kActiveRadius;
    // Only real changes are made and counted. Going from tile 10 to 11 switches tile 6 off and
    // tile 15 on, which is two toggles.
    if (go->activeSelf() != want) {
      go->SetActive(want);
      ++tileToggles;
    }
  }
}

void PeerRoadRun::Update() {
  Rigidbody2D* car = chassis.Get();
  if (!car || finished_) return;
  Vector2 p = car->position();
  double t = world().time().fixedTime;
  // The small tolerance catches a fixedTime that rounding left just under a multiple of ten. The
  // loop covers a frame that passes several multiples, and the nominal time is stored, not t. It
  // runs before the end test, so a run stopped by the time limit still gets its checkpoint at 600
  // s.
  while (t + 1e-9 >= 10.0 * (nextCheckpoint_ + 1)) {
    ++nextCheckpoint_;
    checkpoints_.push_back({10.0 * nextCheckpoint_, p.x, p.y});
  }
  int tile = static_cast<int>(std::floor(p.x / PR::kTileLength));
  // Clamped so that a car beyond either end of the road still maps to an existing tile. At x = 437
  // the tile is 4, and tiles 0 to 8 are active.
  Cull(std::clamp(tile, 0, PR::kTiles - 1));
  if (p.x > PR::kEndX || t >= PR::kMaxSeconds) Finish();
}

void PeerRoadRun::LateUpdate() {
  if (Rigidbody2D* car = chassis.Get(); car && camera) {
    Vector2 p = car->position();
    camera->transform().SetPosition({p.x, p.y, -10.0f});
  }
}

void PeerRoadRun::Finish() {
  // Set first, as Update returns early on it and so cannot print a second line in a later frame.
  finished_ = true;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  double simulated = world().time().fixedTime;
  int64_t frames = world().time().frameCount - startFrame_;
  // For example, 120 simulated seconds in 4 s of wall time give a speedup of 30 and, at 0.02 s a
  // step, 1500 steps per second. A zero wall time prints 0 instead of dividing by it.
  std::string line = "{\"speedup\": " + std::to_string(wall > 0 ? simulated / wall : 0.0) +
                     ", \"steps_per_s\": " + std::to_string(wall > 0 ? steps_ / wall : 0.0);
  if (windowed) line += ", \"fps\": " + std::to_string(wall > 0 ? frames / wall : 0.0);
  line += ", \"end_t\": " + std::to_string(simulated) + ", \"sensor_entries\": [";
  for (int i = 0; i < PR::kSensors; ++i) {
    PeerRoadSensor* s = sensors[static_cast<size_t>(i)].Get();
    // A sensor that no longer exists prints 0, so the list keeps one place per sensor in order.
    line += (i ? ", " : "") + std::to_string(s ? s->entries : 0);
  }
  line += "], \"tile_toggles\": " + std::to_string(tileToggles) +
          ", \"tile_switches\": " + std::to_string(tileSwitches) + ", \"checkpoints_t_x_y\": [";
  for (size_t i = 0; i < checkpoints_.size(); ++i) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s[%.2f, %.4f, %.4f]", i ? ", " : "", checkpoints_[i][0], checkpoints_[i][1],
                  checkpoints_[i][2]);
    line += buf;
  }
  line += "]}";
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  world().RequestQuit(0);
}

void PeerRoadRun::OnDestroy() {
  // These pairs are set to colliding outright; no earlier values were saved to go back to.
  AppSettings::SetLockstepFrame(0.0f);
  for (int l = 0; l < 32; ++l) {
    Physics2D::SetLayerCollision(PR::kSensorLayer, l, true);
    Physics2D::SetLayerCollision(PR::kCharacterLayer, l, true);
  }
  Physics2D::SetLayerCollision(PR::kCarLayer, PR::kCarLayer, true);
}

namespace {

void BuildPeerRoad(World& world) {
  const AppOptions& options = CurrentAppOptions();
  bool windowed = !options.headless;
  AppSettings::SetLockstepFrame(0.02f);  // one physics step per frame
  // Must equal the lockstep frame above, or some frames would run no step or more than one.
  world.time().fixedDeltaTime = 0.02f;
  Physics2D& physics = world.GetSubsystem<Physics2D>();
  physics.SetGravity({0.0f, -9.81f});
  for (int l = 0; l < 32; ++l) {
    Physics2D::SetLayerCollision(PR::kSensorLayer, l, l == PR::kCarLayer);
    Physics2D::SetLayerCollision(PR::kCharacterLayer, l, false);
  }
  Physics2D::SetLayerCollision(PR::kCarLayer, PR::kCarLayer, false);  // the car's parts, as elsewhere
  world.GetSubsystem<Renderer2D>().drawing = windowed;                // headless: simulation only

  GameObject* runGo = world.CreateGameObject("PeerRoad");
  PeerRoadRun* run = runGo->AddComponent<PeerRoadRun>();
  run->windowed = windowed;

  // Road tiles with ghost vertices across the seams.
  for (int i = 0; i < PR::kTiles; ++i) {
    GameObject* tile = world.CreateGameObject("Tile " + std::to_string(i));
    tile->SetLayer(PR::kRoadLayer);
    tile->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    std::vector<Vector2> points;
    points.reserve(101);
    // Both ends are included, so the last point of a tile is the first of the next: tile 3 runs
    // from x = 300 to 400.
    for (int k = 0; k <= 100; ++k) {
      float x = PR::kTileLength * i + static_cast<float>(k);
      points.push_back({x, PR::RoadHeight(x)});
    }
    // The ghost points are the neighbours' next points, 299 and 401 for tile 3. They tell the
    // collision code how the road goes on, so that a wheel does not catch on the seam.
    float before = PR::kTileLength * i - 1.0f, after = PR::kTileLength * (i + 1) + 1.0f;
    auto* edge = tile->AddComponent<EdgeCollider2D>(std::move(points));
    edge->SetAdjacentPoints(true, {before, PR::RoadHeight(before)}, true, {after, PR::RoadHeight(after)});
    edge->SetFriction(1.5f);
    run->tiles[static_cast<size_t>(i)] = tile;
  }

  // The car, placed and tuned as the other engines' scenes do: 0.3 m above the road under its
  // higher wheel, no angular damping, the chassis as grippy as the wheels.
  const float startX = PR::kStartX;
  const float wheelDx = 1.4f, wheelDy = 0.8f, wheelRadius = 0.6f;
  // The road is about 3.51 high under the left wheel and 4.06 under the right, so the chassis
  // starts at about 4.06 + 0.8 + 0.6 + 0.3 = 5.76.
  float chassisY =
      std::max(PR::RoadHeight(startX - wheelDx), PR::RoadHeight(startX + wheelDx)) + wheelDy + wheelRadius + 0.3f;
  GameObject* car = world.CreateGameObject("Car");
  car->SetLayer(PR::kCarLayer);
  car->transform().SetPosition({startX, chassisY, 0.0f});
  auto* body = car->AddComponent<Rigidbody2D>();
  car->AddComponent<BoxCollider2D>(Vector2{4.0f, 1.2f})->SetFriction(1.5f);
  body->SetMass(10.0f);
  body->SetAngularDrag(0.0f);
  run->chassis = body;
  // The other scenes' library turns a spring's frequency into a stiffness with the mass along the
  // wheel's axis (chassis and wheel, with the chassis's turning); ours uses the two bodies' reduced
  // mass. The same spring here is the frequency and damping ratio that give the same stiffness.
  const float chassisInertia = 10.0f * (4.0f * 4.0f + 1.2f * 1.2f) / 12.0f;
  const float axisMass = 1.0f / (1.0f / 10.0f + 1.0f / 1.0f + wheelDx * wheelDx / chassisInertia);
  // Stiffness is mass times frequency squared, so the frequency scales by the root of the mass
  // ratio; the same factor on the damping ratio keeps the damping force too. Here axisMass is
  // about 0.810 against a reduced mass of 0.909, giving 0.944: 4 Hz becomes about 3.78 and 0.7
  // about 0.66.
  const float springScale = std::sqrt(axisMass / (10.0f * 1.0f / (10.0f + 1.0f)));
  for (float dx : {-wheelDx, wheelDx}) {
    GameObject* wheel = world.CreateGameObject("Wheel", &car->transform());
    wheel->SetLayer(PR::kCarLayer);
    wheel->transform().SetLocalPosition({dx, -wheelDy, 0.0f});
    auto* wrb = wheel->AddComponent<Rigidbody2D>();
    wheel->AddComponent<CircleCollider2D>(wheelRadius)->SetFriction(1.5f);
    wrb->SetMass(1.0f);
    wrb->SetAngularDrag(0.0f);
    auto* joint = car->AddComponent<WheelJoint2D>();
    // The same offset as the wheel's local position, so the suspension starts with no
    // displacement.
    joint->SetAnchor({dx, -wheelDy});
    joint->SetConnectedBody(wrb);
    joint->SetSuspension({4.0f * springScale, 0.7f * springScale, 90.0f});
    // The motor takes degrees per second, so 25 rad/s becomes about 1432.
    joint->SetMotor({-25.0f * 57.29577951308232f, 80.0f});  // clockwise: to the right
    joint->SetUseMotor(true);
  }

  // Characters.
  for (int i = 0; i < PR::kCharacters; ++i) {
    float x = 187.5f + 375.0f * i;
    GameObject* c = world.CreateGameObject("Character " + std::to_string(i));
    c->SetLayer(PR::kCharacterLayer);
    float baseY = PR::RoadHeight(x) + 1.4f;  // 0.6 m above the road at the bottom of its bob
    c->transform().SetPosition({x, baseY, 0.0f});
    auto* rb = c->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    c->AddComponent<BoxCollider2D>(Vector2{1.0f, 1.6f});
    run->characters[static_cast<size_t>(i)] = rb;
    // FixedUpdate bobs around this stored height; using the current position instead would let the
    // centre drift.
    run->characterBaseY[static_cast<size_t>(i)] = baseY;
  }

  // Sensors.
  for (int i = 0; i < PR::kSensors; ++i) {
    float x = 100.0f + 375.0f * i;
    GameObject* s = world.CreateGameObject("Sensor " + std::to_string(i));
    s->SetLayer(PR::kSensorLayer);
    s->transform().SetPosition({x, PR::RoadHeight(x) + 2.0f, 0.0f});
    // Centred 2 m above the road and 4 m tall, the box reaches down to the road at its middle,
    // where the wheels pass.
    s->AddComponent<BoxCollider2D>(Vector2{2.0f, 4.0f})->SetIsTrigger(true);
    run->sensors[static_cast<size_t>(i)] = s->AddComponent<PeerRoadSensor>();
  }

  // Decorations: one small texture made here, 300 sprites on their tiles.
  auto texture = Texture::Create(16, 16, {255, 200, 60, 255});
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Colours pixels whose distance from the centre lies between 4 and 7, leaving the base
      // colour inside and outside the ring.
      bool ring = std::abs(std::hypot(x - 7.5, y - 7.5) - 5.5) < 1.5;
      if (ring) texture->SetPixel(x, y, {230, 90, 60, 255});
    }
  }
  texture->Apply();
  auto sprite = Sprite::Create(texture, {0.5f, 0.5f}, 32.0f);
  // The fixed seed gives the same positions on each run. The first draw is 12345 * 16807 =
  // 207482415, about 0.0966 of the range, which puts the first sprite near x = 290 on tile 2.
  PR::ParkMiller random(12345);
  for (int i = 0; i < PR::kSprites; ++i) {
    float x = static_cast<float>(random.Uniform() * PR::kTiles * PR::kTileLength);
    // A draw close to 1 can round to x = 3000 as a float, which would index tile 30; the clamp
    // keeps it at 29.
    int tile = std::clamp(static_cast<int>(x / PR::kTileLength), 0, PR::kTiles - 1);
    // Being a child of its tile is what makes a decoration vanish when Cull switches the tile off.
    GameObject* deco = world.CreateGameObject("Deco", &run->tiles[static_cast<size_t>(tile)]->transform());
    deco->transform().SetPosition({x, PR::RoadHeight(x) + 0.3f, 0.0f});
    deco->AddComponent<SpriteRenderer>()->sprite = sprite;
  }

  GameObject* camGo = world.CreateGameObject("Camera");
  Camera* cam = camGo->AddComponent<Camera>();
  // Half the view's height in metres: 720 pixels give 360 / 40 = 9.
  cam->orthographicSize = static_cast<float>(options.height) * 0.5f / PR::kPixelsPerMetre;
  camGo->transform().SetPosition({startX, PR::RoadHeight(startX), -10.0f});
  run->camera = cam;
}

}  // namespace

void RegisterPeerRoad() { Registry::RegisterScene("PeerRoad", BuildPeerRoad); }

}  // namespace playgrounds

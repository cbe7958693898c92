/*
 * Builds a road scene entirely in code, with a car that drives itself, to show tile laying,
 * culling and parallax at work. BuildRoadPlayground creates the objects and links them, but lays
 * no road. PlaygroundLevel initialises the generator at the first frame, and PlaygroundSpawner
 * places and activates the car when it is given the spawn point. From then on the car's position
 * drives the camera, and the car serves as the road follower for the culling and the nearer
 * background lines. RegisterScenes registers the templates that the scene refers to by name.
 */
#include "road/road_playground.h"

#include <memory>
#include <string>

#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "road/generator_rule.h"
#include "road/level_generator.h"
#include "road/road_tiles.h"
#include "road/scrollable_background.h"

using namespace platform;

namespace road {

namespace {

constexpr int kCarLayer = 10;

std::shared_ptr<Sprite> LoadSprite(const std::string& file, Vector2 pivot) {
  return Sprite::Load(Assets::FullPath(file), 100.0f, pivot);
}

// A small car that drives itself along the road: its wheels' motors turn at a steady speed.
class PlaygroundCar : public Component, public IRoadFollower {
 public:
  float motorSpeed = -760.0f;  // degrees/s; clockwise rolls to the right
  float maxTorque = 45.0f;
  // Change of motor speed in degrees/s per second: from rest to 760 takes about 1.3 seconds.
  float spinUp = 600.0f;
  Ref<WheelJoint2D> wheels[2];

  GenerationTile* GetCurrentTile() override {
    return road::GetCurrentTile(transform().position().xy(), kRoadLayerMask);
  }
  float RoadHeight() const override { return roadHeight_; }

  void FixedUpdate() override {
    // Looks for the road up to 100 units below the car. A miss keeps the last height, so the value
    // does not drop to zero over a gap.
    RaycastHit2D hit = Physics2D::Raycast(transform().position().xy(), {0.0f, -1.0f}, 100.0f, kRoadLayerMask);
    if (hit) roadHeight_ = hit.point.y;
    // Ramps the speed instead of setting it at once. With a fixed step of 0.02 s it changes by at
    // most 12 degrees/s per step, and MoveTowards stops exactly at motorSpeed.
    current_ = Mathf::MoveTowards(current_, motorSpeed, spinUp * world().time().fixedDeltaTime);
    for (auto& w : wheels) {
      if (WheelJoint2D* j = w.Get()) {
        j->SetMotor({current_, maxTorque});
        j->SetUseMotor(true);
      }
    }
  }

 private:
  float roadHeight_ = 0.0f;
  float current_ = 0.0f;
};

// Places the car where the spawn tile says and starts the culling around it.
class PlaygroundSpawner : public Component, public IPlayerSpawner {
 public:
  Ref<GameObject> car;
  Ref<LevelGenerator> generator;
  void Initialize(Vector3 point, Transform*, GenerationTile* spawnTile) override {
    GameObject* c = car.Get();
    LevelGenerator* g = generator.Get();
    if (!c || !g) return;
    // Placed while still inactive, so the car does not start simulating at the origin. The wheels
    // have a radius of 0.5 around the car's height, so a spawn point at -2 puts the car at -1.4
    // and the wheels' undersides at -1.9, just clear of the point.
    c->transform().SetPosition(point + Vector3{0.0f, 0.6f, 0.0f});
    c->SetActive(true);
    g->InitializeCulling(c->GetComponent<PlaygroundCar>(), spawnTile);
  }
};

// Starts the level at the first frame and reports what the generator does.
class PlaygroundLevel : public Component {
 public:
  Ref<LevelGenerator> generator;

  void Start() override {
    LevelGenerator* g = generator.Get();
    if (!g) return;
    g->Initialize();
    Report::Event(
        "tiles_laid",
        {{"count", g->GeneratedTiles.Count()}, {"path_length", g->TotalPathLength}, {"active", ActiveCount(*g)}});
    // Read after Initialize, so shifts made while the level is being set up are not reported as
    // culling_shift.
    shifts_ = g->cullShifts;
  }

  void LateUpdate() override {
    LevelGenerator* g = generator.Get();
    // The generator's counter is polled once per frame, so several shifts within one frame give a
    // single event with the final state.
    if (!g || g->cullShifts == shifts_) return;
    shifts_ = g->cullShifts;
    int index = 0;
    // The centre's position in the list, counted from 0: the third tile gives 2. If the centre is
    // not in the list, the result is the number of tiles.
    for (TileNode* n = g->GeneratedTiles.First(); n && n != g->CullCenter; n = n->next) ++index;
    Report::Event("culling_shift", {{"centre", index}, {"active", ActiveCount(*g)}});
  }

 private:
  // Counts each tile's own active flag, whatever the state of its parents.
  static int ActiveCount(const LevelGenerator& g) {
    int active = 0;
    for (TileNode* n = g.GeneratedTiles.First(); n; n = n->next) active += n->tile->gameObject().activeSelf() ? 1 : 0;
    return active;
  }
  int shifts_ = 0;
};

// Follows the car a little ahead of it, smoothly.
class FollowCamera : public Component {
 public:
  Ref<GameObject> target;
  Vector2 offset{5.0f, 2.2f};
  float smooth = 4.0f;
  void LateUpdate() override {
    GameObject* t = target.Get();
    // The car is inactive until it is spawned; waiting here keeps started_ false, so the first
    // jump goes to the real spawn position.
    if (!t || !t->activeInHierarchy()) return;
    Vector3 p = transform().position();
    Vector2 goal = t->transform().position().xy() + offset;
    // Exponential smoothing, independent of the frame rate: two short frames leave the same
    // remaining distance to a still goal as one frame of their total length. At 60 frames per
    // second k is about 0.064, so some 6% of the gap closes per frame.
    float k = 1.0f - std::exp(-smooth * world().time().deltaTime);
    // The first followed frame jumps straight to the goal instead of gliding in from where the
    // camera was created.
    if (!started_) k = 1.0f;
    started_ = true;
    transform().SetPosition({Mathf::Lerp(p.x, goal.x, k), Mathf::Lerp(p.y, goal.y, k), p.z});
  }

 private:
  bool started_ = false;
};

void RegisterBackgroundTemplates() {
  // order: far to near within the background layer. ground: the colour at the picture's foot,
  // carried on far below it so that the road never shows sky under a layer when it dips ahead.
  auto picture = [](const std::string& name, const std::string& file, Vector2 pivot, bool lineUp, int order,
                    uint32_t ground) {
    if (Registry::HasTemplate(name)) return;
    // Everything is captured by value because the builder runs at instantiation, after this
    // function has returned. The picture is loaded then as well.
    Registry::RegisterTemplate(name, [file, pivot, lineUp, order, ground](GameObject& go) {
      auto* sr = go.AddComponent<SpriteRenderer>();
      sr->sprite = LoadSprite(file, pivot);
      sr->SetSortingLayer("Background");
      sr->sortingOrder = order;
      Vector2 size = sr->sprite->size();
      GameObject* below = go.world().CreateGameObject("Ground", &go.transform());
      // Overlaps the picture's foot a little, and its neighbours by a hair.
      below->transform().SetLocalPosition({-pivot.x * size.x - 0.02f, -pivot.y * size.y + 0.15f, 0.0f});
      // The extra 0.04 of width is twice the 0.02 shift to the left, so the strip sticks out
      // equally on both sides: under a picture 5 wide with its pivot at 0 it runs from -0.02 to
      // 5.02.
      below->transform().SetLocalScale({size.x + 0.04f, 30.0f, 1.0f});
      auto* fill = below->AddComponent<SpriteRenderer>();
      // Four pixels at 4 pixels per unit make a sprite of 1 by 1, so the scale above is directly
      // its size in units. The pivot at the top left lets it hang down from its position.
      fill->sprite = Sprite::Create(Texture::Create(4, 4, Color32(Color::FromHex(ground))), {0.0f, 1.0f}, 4.0f);
      fill->SetSortingLayer("Background");
      fill->sortingOrder = order;
      // Set for the pieces used in the ScrolableSpriteBackground lines, not for the far hills,
      // which a ScrollableBackground shows.
      if (lineUp) go.AddComponent<BackgroundSprite>();
    });
  };
  // Registered apart from the others because clouds have no ground strip. Order 5 puts them
  // between the sky at 0 and the far hills at 10.
  if (!Registry::HasTemplate("BgClouds")) {
    Registry::RegisterTemplate("BgClouds", [](GameObject& go) {
      auto* sr = go.AddComponent<SpriteRenderer>();
      sr->sprite = LoadSprite("road/background/clouds.svg", {0.5f, 0.5f});
      sr->SetSortingLayer("Background");
      sr->sortingOrder = 5;
    });
  }
  picture("BgHillsFar", "road/background/hills_far.svg", {0.5f, 0.0f}, false, 10, 0xA9D8B8);
  // The numbers start at 1 and have to match the template names listed in BuildRoadPlayground.
  // Trees and houses share an order and a ground colour, since they are mixed in one line.
  for (int i = 1; i <= 3; ++i) {
    std::string n = std::to_string(i);
    picture("BgHill" + n, "road/background/pieces/hill_" + n + ".svg", {0, 0}, true, 20, 0x7CC96A);
    picture("BgTrees" + n, "road/background/pieces/trees_" + n + ".svg", {0, 0}, true, 30, 0x5DBB4A);
  }
  for (int i = 1; i <= 4; ++i) {
    std::string n = std::to_string(i);
    picture("BgHouse" + n, "road/background/pieces/house_" + n + ".svg", {0, 0}, true, 30, 0x5DBB4A);
  }
}

void BuildRoadPlayground(World& world) {
  SortingLayers::Define("Background", -100);
  // Chassis and wheels share this layer and overlap: the box reaches down to 0.2 above the car's
  // origin, while the wheels reach up to 0.5. If they collided, they would push each other apart.
  Physics2D::SetLayerCollision(kCarLayer, kCarLayer, false);

  // --- the camera, with the sky and the farthest layers riding along -------------------------
  GameObject* camGo = world.CreateGameObject("Main Camera");
  camGo->tag = "MainCamera";
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = 7.0f;
  cam->backgroundColor = Color::FromHex(0x8FD3F5);
  auto* follow = camGo->AddComponent<FollowCamera>();

  GameObject* sky = world.CreateGameObject("Sky", &camGo->transform());
  sky->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  sky->transform().SetLocalScale({14.0f, 1.6f, 1.0f});
  auto* skySr = sky->AddComponent<SpriteRenderer>();
  skySr->sprite = LoadSprite("road/background/sky.svg", {0.5f, 0.5f});
  skySr->SetSortingLayer("Background");
  skySr->sortingOrder = 0;

  struct CameraLayer {
    const char* name;
    const char* picture;
    Vector2 at;
    float parallax;
  };
  // Both layers are children of the camera, so these positions are offsets from it: the clouds
  // above its centre, the hills below.
  for (const CameraLayer& l : {CameraLayer{"Clouds", "BgClouds", {0.0f, 3.2f}, 0.04f},
                               CameraLayer{"FarHills", "BgHillsFar", {0.0f, -4.6f}, 0.12f}}) {
    GameObject* go = world.CreateGameObject(l.name, &camGo->transform());
    go->transform().SetLocalPosition({l.at.x, l.at.y, 0.0f});
    auto* bg = go->AddComponent<ScrollableBackground>();
    bg->cameraTransform = camGo;
    bg->backgroundTemplate = l.picture;
    bg->verticalOffset = 0.0f;
    bg->paralaxFactor = l.parallax;
    bg->tilesNum = 2;
  }

  // --- nearer layers that rise and fall with the road under the car --------------------------
  struct LineLayer {
    const char* name;
    std::vector<std::string> pictures;
    int copies;
    float offset, horizontal, vertical;
  };
  // Collected here because the car that they take as their model is created further down.
  std::vector<ScrolableSpriteBackground*> lines;
  for (const LineLayer& l :
       {LineLayer{"NearHills", {"BgHill1", "BgHill2", "BgHill3"}, 18, -0.9f, 0.55f, 0.35f},
        LineLayer{"Town",
                  {"BgHouse1", "BgHouse2", "BgHouse3", "BgHouse4", "BgTrees1", "BgTrees2", "BgTrees3"},
                  42,
                  -0.35f,
                  0.3f,
                  0.12f}}) {
    GameObject* go = world.CreateGameObject(l.name);
    go->transform().SetPosition({-40.0f, 0.0f, 0.0f});
    auto* bg = go->AddComponent<ScrolableSpriteBackground>();
    // The pictures repeat in order until the line has its copies: 18 from 3 hills, or 42 from 7
    // town pieces, so each picture appears six times.
    for (int i = 0; i < l.copies; ++i)
      bg->backgroundSprites.push_back(l.pictures[static_cast<size_t>(i) % l.pictures.size()]);
    bg->verticalOffset = l.offset;
    bg->horizontalParalaxFactor = l.horizontal;
    bg->verticalParalaxFactor = l.vertical;
    lines.push_back(bg);
  }

  // --- the car ---------------------------------------------------------------------------------
  GameObject* car = world.CreateGameObject("Car");
  car->SetLayer(kCarLayer);
  car->SetActive(false);  // the spawn tile places it
  auto* chassis = car->AddComponent<Rigidbody2D>();
  chassis->SetMass(4.0f);
  car->AddComponent<BoxCollider2D>(Vector2{4.0f, 1.1f}, Vector2{0.04f, 0.75f});
  auto* body = car->AddComponent<SpriteRenderer>();
  body->sprite = LoadSprite("vehicles/Taxi/body.svg", {0.4905f, 0.0963f});
  body->sortingOrder = 20;
  GameObject* glass = world.CreateGameObject("Glass", &car->transform());
  glass->transform().SetLocalPosition({-0.27f, 1.095f, 0.0f});
  auto* glassSr = glass->AddComponent<SpriteRenderer>();
  glassSr->sprite = LoadSprite("vehicles/Taxi/glass.svg", {0.5f, 0.5f});
  glassSr->color = Color(1, 1, 1, 0.45f);
  glassSr->sortingOrder = 22;
  auto* driver = car->AddComponent<PlaygroundCar>();
  for (int i = 0; i < 2; ++i) {
    // The car drives to the right, so the rear wheel is the one at negative x. The same offset
    // places the wheel and anchors its joint; if the two differed, the joint would pull the wheel
    // out of place at the start.
    float dx = i == 0 ? -1.3f : 1.35f;
    GameObject* wheel = world.CreateGameObject(i == 0 ? "RearWheel" : "FrontWheel", &car->transform());
    wheel->SetLayer(kCarLayer);
    wheel->transform().SetLocalPosition({dx, 0.0f, 0.0f});
    auto* wrb = wheel->AddComponent<Rigidbody2D>();
    wrb->SetMass(0.5f);
    wheel->AddComponent<CircleCollider2D>(0.5f)->SetFriction(1.2f);
    auto* sr = wheel->AddComponent<SpriteRenderer>();
    sr->sprite = LoadSprite("vehicles/Taxi/wheel.svg", {0.5f, 0.5f});
    sr->sortingOrder = 30;
    // The joint belongs to the car and connects to the wheel's body. The driver keeps it, because
    // its motor is what moves the car.
    auto* joint = car->AddComponent<WheelJoint2D>();
    joint->SetAnchor({dx, 0.0f});
    joint->SetConnectedBody(wrb);
    joint->SetSuspension({4.0f, 0.7f, 90.0f});
    driver->wheels[i] = joint;
  }
  // The camera and the background lines were made before the car, so their references to it are
  // filled in now.
  follow->target = car;
  for (ScrolableSpriteBackground* line : lines) line->model = driver;

  // --- the road ----------------------------------------------------------------------------------
  GameObject* roadGo = world.CreateGameObject("Road");
  auto* generator = roadGo->AddComponent<FiniteGenerator>();
  generator->poolSet = std::make_shared<PoolSet>(MakeDefaultPoolSet(0.25f));
  generator->basePosition = {-30.0f, -2.0f};
  generator->leftBoundaryTemplate = kLeftBoundaryTemplate;
  GameObject* ruleGo = world.CreateGameObject("Rule", &roadGo->transform());
  auto* rule = ruleGo->AddComponent<SimpleGeneratorRule>();
  // The tile lists are gathered by role from the registered road tiles instead of being named
  // here.
  rule->startTiles.tileList = TileNames(TileRole::Start);
  rule->spawnTiles.tileList = TileNames(TileRole::Spawn);
  rule->finishTilePool.tileList = TileNames(TileRole::Finish);
  // The car passes the finish in under a minute, and the road goes on beyond it.
  rule->pathLength = 340.0f;
  rule->finishLength = 250.0f;
  generator->generatorRule = rule;

  auto* spawner = roadGo->AddComponent<PlaygroundSpawner>();
  spawner->car = car;
  spawner->generator = generator;
  // Laying waits for this component's Start, so the rule, the spawner and the car are all linked
  // before the first tile is made.
  roadGo->AddComponent<PlaygroundLevel>()->generator = generator;
}

}  // namespace

// Templates come before the scene, so the names its builder uses are known by the time it can run.
void RegisterScenes() {
  RegisterRoadTemplates();
  RegisterBackgroundTemplates();
  Registry::RegisterScene("RoadPlayground", BuildRoadPlayground);
}

}  // namespace road

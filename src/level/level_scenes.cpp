/*
 * Builds a playable road level for a car type and registers one scene per type. BuildRoadLevel
 * sets up the cameras, background, interface, road generator, player spawner and level handler,
 * but at that point there is neither a car nor a finish tile. Whatever depends on those waits in a
 * callback on the handler's RoadLaid event, which points the cameras and background lines at the
 * car and then dresses the finish. Per-type LevelOptions, stored once by SetLevelOptions and read
 * when a scene is built, can replace the controller, the generator rule and the vehicle. With
 * autoplay on, a scripted player pushes pointer events into the same input queue.
 */
#include "level/level_scenes.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "characters/route_container.h"
#include "characters/sub_path.h"
#include "finish/balloons.h"
#include "finish/finish_cup.h"
#include "finish/finish_trigger.h"
#include "platform/app/app_module.h"
#include "platform/assets/assets.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "road/autopilot.h"
#include "road/camera_controller.h"
#include "road/car_road_follower.h"
#include "road/generator_rule.h"
#include "road/level_generator.h"
#include "road/player_spawner.h"
#include "road/road_action_trigger.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "road/scrollable_background.h"
#include "road/start_hint.h"
#include "shell/menu_scene.h"
#include "shell/session_data.h"
#include "shell/ui_kit.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;
using shell::CarType;
using namespace road;

namespace level {

namespace {

constexpr int kTweenCapacity = 6000;
constexpr int kOnFootOrder = 30;  // a driver on foot at the finish: in front of the cars, behind the cup
// Each word is part of three names: the picture particles/balloon_<colour>.svg and the templates
// Balloon_<colour> and BalloonPop_<colour>. A new colour therefore needs its picture, while
// registration and DressFinish pick it up from this list.
const char* const kBalloonColours[] = {"red", "blue", "green", "yellow", "pink", "purple"};

std::shared_ptr<Sprite> LevelSprite(const std::string& file, Vector2 pivot) {
  return Sprite::Load(Assets::FullPath(file), 100.0f, pivot);
}

// The automatic player: drives like a child (holds the pedal, lets go now and then), waits through
// stops, pops balloons during the ceremony and lets it end. While the car is not the child's (the
// autopilot brings it to a stop and holds it there, the pedal may be hidden) its finger is off the
// screen: the game takes one finger at a time, so a held pedal would swallow every tap of the
// stop's task.
class LevelAutoPlayer : public Component {
 public:
  // Filled in by the RoadLaid callback after the finish is dressed. While it is empty, Update
  // takes it that no ceremony is running.
  Ref<finish::FinishCup> cup;
  Ref<finish::BalloonGenerator> balloons;
  // When false, the finger stays off the pedal and makes no jump taps, but balloons are still
  // tapped.
  bool drives = true;

  // Works as a small state machine on world time: the wanted pedal state is worked out afresh each
  // frame and compared with the last one, and only the difference becomes a press or a release.
  // Pointer 0 is the pedal, 1 the balloons and 2 the tap on the car, so their events stay apart.
  void Update() override {
    Camera* cam = Camera::main();
    RoadLevelHandler* h = RoadLevelHandler::LevelHandler();
    if (!cam || !h || !h->Ready()) return;
    Input& input = Input::Current();
    float w = static_cast<float>(cam->pixelWidth()), ht = static_cast<float>(cam->pixelHeight());
    double t = world().time().time;
    // The clock starts at the first frame on which the level is ready, not when the component is
    // made, so a slow load does not eat up the waiting time.
    if (start_ < 0.0) start_ = t;
    if (t - start_ < 0.6) return;  // a scene's first half second takes no presses
    finish::FinishCup* c = cup.Get();
    bool ceremony = c && c->Started();
    vehicles::CarControlManager* m = h->ControlManager();
    vehicles::VehicleController* vc = m ? m->Controller() : nullptr;
    bool driving = drives && vc && vc->Active && vc->gameObject().activeInHierarchy();
    // The cycle is 7 seconds long: 6.2 held, 0.8 free. At t = 15 the remainder is 1, so the pedal
    // is down; at t = 13.5 it is 6.5, so it is up.
    bool pedal = !ceremony && driving && std::fmod(t, 7.0) < 6.2;  // lets go for a moment every few seconds
    Vector2 pedalAt{w * 0.86f, ht * 0.35f};
    // Down and Up are sent once, on the frame the state changes; in between, a Move each frame
    // keeps the finger in place. holding_ still has the previous frame's state here, so it must be
    // updated after these lines.
    if (pedal && !holding_) input.Push(PointerKind::Down, 0, pedalAt);
    else if (!pedal && holding_) input.Push(PointerKind::Up, 0, pedalAt);
    else if (pedal) input.Push(PointerKind::Move, 0, pedalAt);
    holding_ = pedal;
    // Now and then, while the pedal is free, a tap on the car makes it jump.
    if (!pedal && driving && !ceremony && t >= nextJump_) {
      // The next time is set before the car is looked up, so a try that finds no car or one off
      // the screen also waits 20 seconds. If the car is being driven throughout, the first tap
      // falls at about t = 13.2, the first free moment after 12, and the second at 34.2, the first
      // free moment after 33.2.
      nextJump_ = t + 20.0;
      if (vehicles::BaseCarModel* car = h->PlayerCar.Get()) {
        // Aims 0.8 units above the car's origin rather than at the origin itself.
        Vector3 s = cam->WorldToScreenPoint(car->transform().position() + Vector3{0.0f, 0.8f, 0.0f});
        if (s.x > 0 && s.y > 0 && s.x < w && s.y < ht) {
          input.Push(PointerKind::Down, 2, s.xy());
          input.Push(PointerKind::Up, 2, s.xy());
        }
      }
    }
    finish::BalloonGenerator* g = balloons.Get();
    if (!g || !g->IsActive() || t < nextTap_) return;
    // Set before the search, so if no balloon is in reach the next look also comes 0.8 seconds
    // later.
    nextTap_ = t + 0.8;
    // Takes the first balloon in list order that is active, unpopped and within reach, then stops,
    // so a round of tapping pops at most one.
    for (auto& r : g->balloons) {
      finish::ParticleBalloon* b = r.Get();
      if (!b || !b->active || b->Poped) continue;
      Vector2 at = b->TapPoint();
      Vector3 s = cam->WorldToScreenPoint({at.x, at.y, 0.0f});
      // The end panel's buttons lie over the top of the sky: a tap there would leave the level.
      if (s.x < 0 || s.y < 0 || s.x > w || s.y > ht * 0.6f) continue;
      input.Push(PointerKind::Down, 1, s.xy());
      input.Push(PointerKind::Up, 1, s.xy());
      break;
    }
  }

 private:
  bool holding_ = false;
  // Negative means the level has not been ready yet.
  double start_ = -1.0;
  double nextTap_ = 0.0;
  double nextJump_ = 12.0;
};

// Registers a balloon and a pop effect for each colour. Every name is checked first, so calling
// this again leaves the existing templates alone.
void RegisterFinishTemplates() {
  for (const char* colour : kBalloonColours) {
    std::string name = std::string("Balloon_") + colour;
    if (!Registry::HasTemplate(name)) {
      // The pointer is captured by value and points at a string literal, which lives as long as
      // the program, so the template can be used long after this loop has ended.
      Registry::RegisterTemplate(name, [colour](GameObject& go) {
        GameObject* art = GameObject::Create("Visuals", &go.transform());
        auto* sr = art->AddComponent<SpriteRenderer>();
        sr->sprite = LevelSprite(std::string("particles/balloon_") + colour + ".svg", {0.5f, 0.1f});
        sr->sortingOrder = 200;
        go.AddComponent<finish::ParticleBalloon>();
      });
    }
    std::string pop = std::string("BalloonPop_") + colour;
    if (!Registry::HasTemplate(pop)) {
      Registry::RegisterTemplate(pop, [](GameObject& go) {
        auto* ps = go.AddComponent<ParticleSystem>();
        ps->main.duration = 0.6f;
        ps->main.looping = false;
        ps->main.playOnAwake = false;
        ps->main.startLifetime = 0.5f;
        ps->main.startSpeed = 4.0f;
        ps->main.startSize = 0.35f;
        ps->main.maxParticles = 24;
        // With no steady rate, the burst at time zero is the sole source: 14 particles, under the
        // limit of 24. They live 0.5 seconds, so they are gone before the 0.6 second run ends.
        ps->emission.rateOverTime = 0.0f;
        ps->emission.bursts.push_back(ParticleBurst(0.0f, 14));
        ps->shape.randomDirection = true;
        ps->sizeOverLifetime.enabled = true;
        ps->renderer.sprite = LevelSprite("particles/sparkle.svg", {0.5f, 0.5f});
        // Above the balloons' 200, so a pop is drawn over the balloons around it.
        ps->sortingOrder = 210;
      });
    }
  }
}

// Makes three looping bursts under one root and returns the root's own system, which serves as a
// single handle for starting them. None of them plays on awake, so the sky stays empty until the
// caller's user starts the show.
ParticleSystem* MakeFireworks(World& w, Transform* parent, Vector2 at) {
  GameObject* root = w.CreateGameObject("Fireworks", parent);
  root->transform().SetPosition({at.x, at.y, 0});
  ParticleSystem* first = nullptr;
  const char* arts[] = {"particles/firework_red.svg", "particles/firework_yellow.svg", "particles/firework_blue.svg"};
  for (int i = 0; i < 3; ++i) {
    GameObject* go = w.CreateGameObject("Burst", &root->transform());
    // Gives the offsets (-4, 2), (0, 3.5) and (4, 2): the middle burst stands higher. With the
    // start delays of 0, 0.35 and 0.7 seconds they go off from left to right.
    go->transform().SetLocalPosition({-4.0f + 4.0f * i, 2.0f + (i % 2) * 1.5f, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.duration = 1.2f;
    ps->main.startDelay = 0.35f * i;
    ps->main.looping = true;
    ps->main.playOnAwake = false;
    ps->main.startLifetime = 0.9f;
    ps->main.startSpeed = 5.0f;
    ps->main.startSize = 0.8f;
    ps->main.gravityModifier = 0.1f;
    ps->main.maxParticles = 40;
    ps->emission.rateOverTime = 0.0f;
    // A burst comes once per 1.2 second loop and its particles live 0.9 seconds, so one burst has
    // faded before the next and 18 particles stay well under the limit of 40.
    ps->emission.bursts.push_back(ParticleBurst(0.0f, 18));
    ps->shape.randomDirection = true;
    ps->colorOverLifetime.enabled = true;
    ps->renderer.sprite = LevelSprite(arts[i], {0.5f, 0.5f});
    ps->sortingOrder = 150;
    if (i == 0) first = ps;
  }
  (void)first;
  // The parent emits nothing itself: it plays its three bursts together.
  auto* all = root->AddComponent<ParticleSystem>();
  all->main.playOnAwake = false;
  all->main.maxParticles = 0;
  all->emission.enabled = false;
  return all;
}

// Sky, clouds and hills riding with the camera; hills, houses and trees following the road.
void AddBackground(World& w, GameObject* camGo, vehicles::BaseCarModel*& modelSlot,
                   std::vector<ScrolableSpriteBackground*>& lines) {
  (void)modelSlot;
  // A child of the camera, so it stays behind the view without any code of its own to move it.
  GameObject* sky = w.CreateGameObject("Sky", &camGo->transform());
  sky->transform().SetLocalScale({26.0f, 3.0f, 1.0f});
  auto* skySr = sky->AddComponent<SpriteRenderer>();
  skySr->sprite = LevelSprite("road/background/sky.svg", {0.5f, 0.5f});
  // A smooth top-to-bottom gradient looks the same sampled nearest, and a software renderer
  // stretches it over the whole screen about three times faster so. Its own raster (1024 rows)
  // is finer than any screen shows it: stretched 26 times across, a finer one would only cost
  // memory (16 MB at 4096 rows).
  if (skySr->sprite && skySr->sprite->texture()) skySr->sprite->texture()->filterMode = FilterMode::Point;
  skySr->sharpen = false;
  skySr->SetSortingLayer("Background");
  skySr->sortingOrder = 0;
  struct CameraLayer {
    const char* name;
    const char* picture;
    Vector2 at;
    float parallax;
  };
  // Both layers hang under the camera, with positions measured from its centre. The farther the
  // layer, the smaller its parallax factor: clouds 0.04, far hills 0.12. A layer whose template is
  // not registered is left out and the level still builds.
  for (const CameraLayer& l : {CameraLayer{"Clouds", "BgClouds", {0.0f, 4.2f}, 0.04f},
                               CameraLayer{"FarHills", "BgHillsFar", {0.0f, -6.0f}, 0.12f}}) {
    if (!Registry::HasTemplate(l.picture)) continue;
    GameObject* go = w.CreateGameObject(l.name, &camGo->transform());
    go->transform().SetLocalPosition({l.at.x, l.at.y, 0.0f});
    auto* bg = go->AddComponent<ScrollableBackground>();
    bg->cameraTransform = camGo;
    bg->backgroundTemplate = l.picture;
    bg->paralaxFactor = l.parallax;
    bg->tilesNum = 3;
  }
  struct LineLayer {
    const char* name;
    std::vector<std::string> pictures;
    int copies;
    float offset, horizontal, vertical;
  };
  for (const LineLayer& l :
       {LineLayer{"NearHills", {"BgHill1", "BgHill2", "BgHill3"}, 24, -0.9f, 0.55f, 0.35f},
        LineLayer{"Town",
                  {"BgHouse1", "BgTrees1", "BgHouse2", "BgTrees2", "BgHouse3", "BgTrees3", "BgHouse4"},
                  56,
                  -0.35f,
                  0.3f,
                  0.12f}}) {
    // The first name stands for the whole list, so the pictures of one line must be registered
    // together.
    if (!Registry::HasTemplate(l.pictures[0])) continue;
    GameObject* go = w.CreateGameObject(l.name);
    // Ten units to the left of the generator's base position of -30, so the scenery begins before
    // the road does.
    go->transform().SetPosition({-40.0f, 0.0f, 0.0f});
    auto* bg = go->AddComponent<ScrolableSpriteBackground>();
    // The pictures repeat in turn. Both lines come out at eight full rounds: 24 copies of 3 hills
    // and 56 copies of 7 houses and trees.
    for (int i = 0; i < l.copies; ++i)
      bg->backgroundSprites.push_back(l.pictures[static_cast<size_t>(i) % l.pictures.size()]);
    bg->verticalOffset = l.offset;
    bg->horizontalParalaxFactor = l.horizontal;
    bg->verticalParalaxFactor = l.vertical;
    // Kept for the caller, because a line needs the car's road follower and the car is not there
    // yet.
    lines.push_back(bg);
  }
}

// Makes a bare rectangle with no picture, placed relative to an anchor on its parent. It serves
// both as a holder for other elements and as an invisible marker for a position.
RectTransform* Panel(Transform* parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size) {
  RectTransform* rt = CreateUIElement(name, parent);
  rt->SetAnchor(anchor);
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

// Filled from two sides: BuildRoadLevel sets the canvas and the pop panel before the road is laid,
// and DressFinish reads those and adds the cup and the balloons. The last two stay empty if the
// level gets no finish.
struct FinishParts {
  Ref<finish::FinishCup> cup;
  Ref<finish::BalloonGenerator> balloons;
  Ref<finish::FinalCanvas> finalCanvas;
  Ref<finish::BalloonPopPanel> popPanel;
};

// Puts the universal finish, the cup, the fireworks and the balloons on the finish tile.
void DressFinish(World& w, GenerationTile* tile, FinishParts& parts) {
  if (!tile) {
    Log::Error("Road level: the rule laid no finish tile; the level has no finish");
    return;
  }
  // The road's entry point on the tile. Every position below is measured from it, so the set moves
  // with the tile wherever the generator puts it.
  Vector3 start = tile->transform().position() + tile->LocalStartPosition;
  float ground = start.y;
  Transform* root = &tile->transform();
  GameObject* finishGo = w.CreateGameObject("UniversalFinish", root);
  // Centred 11 units in, the 12 unit wide box covers 5 to 17 units from the tile's start and ends
  // short of the podium at 20.
  finishGo->transform().SetPosition({start.x + 11.0f, ground + 1.0f, 0});
  // Wider than the autopilot's arrival distance, so a car it has stopped stands inside.
  auto* inner = finishGo->AddComponent<BoxCollider2D>(Vector2{12.0f, 12.0f});
  inner->SetIsTrigger(true);
  auto* trigger = finishGo->AddComponent<finish::UniversalFinishTrigger>();
  trigger->actionTrigger = inner;
  GameObject* volumeGo = w.CreateGameObject("AutopilotVolume", root);
  // Centred 4 units before the tile's start, the 30 unit wide box runs from 19 units before it to
  // 11 after. A car coming from the left thus enters this volume well before the inner box, which
  // begins at 5.
  volumeGo->transform().SetPosition({start.x - 4.0f, ground + 1.0f, 0});
  auto* outer = volumeGo->AddComponent<BoxCollider2D>(Vector2{30.0f, 14.0f});
  outer->SetIsTrigger(true);
  volumeGo->AddComponent<AutopilotVolume>()->trigger = trigger;
  trigger->autopilotVolume = outer;

  // Close on the podium, so the child sees the driver lift the cup (the end panel takes the top).
  float podiumX = start.x + 20.0f, podiumTop = ground + 1.38f;
  // The view is centred 1.8 units short of the podium to leave room for the car beside it. A half
  // height of 3.6 gives a half width of 6.4 on a 16:9 screen, so it shows from about 11.8 to 24.6
  // units into the tile.
  const float viewX = podiumX - 1.8f, viewHalfHeight = 3.6f;
  GameObject* camGo = w.CreateGameObject("FinishCamera", root);
  camGo->transform().SetPosition({viewX, ground + 2.7f, -10});
  auto* vcam = camGo->AddComponent<VirtualCamera>();
  vcam->lens.orthographicSize = viewHalfHeight;
  // The trigger itself names the priority for a camera that is not in use; starting from that
  // value keeps the two in agreement.
  vcam->SetPriority(trigger->inactiveCameraLayer);
  trigger->triggerCamera = vcam;

  // The cup on the podium's top step (the podium stands 20 units into the tile).
  GameObject* cupGo = w.CreateGameObject("Cup", root);
  cupGo->transform().SetPosition({podiumX, podiumTop, 0});
  auto* cupSr = cupGo->AddComponent<SpriteRenderer>();
  // The pivot is close to the picture's foot, so the cup stands on podiumTop and the scaling below
  // does not lift it off the step.
  cupSr->sprite = LevelSprite("ui/cup.svg", {0.5f, 0.0339f});
  cupSr->sortingOrder = 40;
  cupGo->transform().SetLocalScale({0.9f, 0.9f, 1.0f});
  // The component sits on the finish object beside the trigger; the Cup object is just the picture
  // it is given to handle.
  auto* cup = finishGo->AddComponent<finish::FinishCup>();
  cup->cup = cupGo;
  cup->hold.scale = 0.45f;
  cup->hold.rotation = 20.0f;
  // From the vehicle's door: along the road to the podium, then a hop onto its top step.
  GameObject* routeGo = w.CreateGameObject("CupRoute", root);
  // Adds one leg of the route. The points are created before the path's Initialize, and both legs
  // before the route container's, so the children are in place when each Initialize runs. Keep
  // that order when adding a leg.
  auto addPath = [&](const char* name, std::initializer_list<Vector3> points, bool jump) {
    GameObject* go = w.CreateGameObject(name, &routeGo->transform());
    for (Vector3 p : points) w.CreateGameObject("Point", &go->transform())->transform().SetPosition(p);
    characters::SubPath* path =
        jump ? go->AddComponent<characters::JumpSubPath>() : go->AddComponent<characters::SubPath>();
    path->Initialize();
    path->pathParams = {1.0f, kOnFootOrder};
    path->subpathLoopedAnimation = jump ? "" : "walk";
  };
  // The walk ends 1.2 units before the podium's centre, and the hop needs a single point, its
  // landing. Both legs keep their points 0.4 above the surface stood on: the ground for the walk,
  // the top step for the hop.
  addPath("ToPodium", {Vector3{podiumX - 3.0f, ground + 0.4f, 0}, Vector3{podiumX - 1.2f, ground + 0.4f, 0}}, false);
  addPath("OntoPodium", {Vector3{podiumX - 0.3f, podiumTop + 0.4f, 0}}, true);
  auto* cupRoute = routeGo->AddComponent<characters::RouteContainer>();
  cupRoute->Initialize();
  cup->driverExitRoute = cupRoute;
  cup->fireworks = MakeFireworks(w, root, {podiumX, podiumTop + 4.0f});
  trigger->finish = cup;
  parts.cup = cup;

  // Balloons rise through the finish camera's view.
  GameObject* genGo = w.CreateGameObject("Balloons", root);
  auto* gen = genGo->AddComponent<finish::BalloonGenerator>();
  GameObject* emission = w.CreateGameObject("Emission", root);
  // Below the finish camera's lower edge, which is at ground - 0.9, while Top at ground + 8 is
  // above its upper edge at ground + 6.3. Balloons therefore come into the view and leave it
  // without appearing or vanishing on screen.
  emission->transform().SetPosition({viewX, ground - 2.5f, 0});
  GameObject* top = w.CreateGameObject("Top", root);
  top->transform().SetPosition({viewX, ground + 8.0f, 0});
  GameObject* fields = w.CreateGameObject("Fields", root);
  GameObject* lift = w.CreateGameObject("Lift", &fields->transform());
  lift->AddComponent<finish::UniformForce>()->power = 2.6f;
  GameObject* wave = w.CreateGameObject("Wind", &fields->transform());
  auto* wf = wave->AddComponent<finish::WaveForce>();
  wf->power = 1.2f;
  wf->frequency = 1.3f;
  gen->emissionPoint = emission;
  gen->highestPoint = top;
  gen->fieldsContainer = fields;
  gen->balloonContainer = genGo;
  gen->horizontalSpread = 5.5f;  // across the view, 4:3 included
  // A round a child can play out: a dozen balloons, each rising once through the sky.
  gen->releaseOnce = true;
  gen->count = 12;
  // Twelve balloons have eleven gaps between them, so the last one leaves about 5 seconds after
  // the first.
  gen->spawnInterval = 0.45f;
  gen->minScale = 0.8f;
  gen->maxScale = 1.25f;
  gen->minSpeed = 1.5f;
  gen->maxSpeed = 3.5f;
  for (const char* colour : kBalloonColours) {
    // A prefab and its effects container are added in the same pass, so the same index means the
    // same colour in both lists.
    gen->balloonPrefabs.push_back(std::string("Balloon_") + colour);
    GameObject* ring = w.CreateGameObject(std::string("Pops_") + colour, root);
    auto* c = ring->AddComponent<finish::BalloonEffectsContainer>();
    c->count = 3;
    c->particlePrefab = std::string("BalloonPop_") + colour;
    gen->balloonEffectsContainers.push_back(c);
  }
  gen->popPanel = parts.popPanel;
  // Called once the points, fields, limits, colour lists and pop panel are set; a new setting
  // belongs above this line.
  gen->Initialize();
  cup->balloons = gen;
  cup->finalCanvas = parts.finalCanvas;
  parts.balloons = gen;
}

}  // namespace

// A type whose name is also a music type's name gets that music. The switch is reached by the
// other types alone, and one that it does not list gets SchoolBus, so a new car type still has a
// tune.
shell::MusicType LevelMusic(CarType type) {
  if (auto m = shell::ParseMusicType(shell::Name(type))) return *m;
  switch (type) {
    case CarType::Tractor:
    case CarType::Excavator:
    case CarType::Bulldozer:
    case CarType::Demolisher: return shell::MusicType::ConcreteMixer;
    case CarType::SpiderCar:
    case CarType::StickerCar: return shell::MusicType::LegoCar;
    case CarType::Ambulance:
    case CarType::FireEngine:
    case CarType::Evacuator:
    case CarType::Avtocran: return shell::MusicType::Police;
    default: return shell::MusicType::SchoolBus;
  }
}

// Builds the whole scene in one pass, then leaves the rest to the RoadLaid callback. Parts made
// early are handed to later ones, so the order matters: the controller before its manager, the
// rule and its tile pools before the generator takes them, and the canvases before the finish
// parts.
void BuildRoadLevel(World& w, CarType type, const LevelOptions& options) {
  // Must come before AddBackground, which puts the sky on this layer by name.
  SortingLayers::Define("Background", -100);
  // Cars do not collide with one another; their contacts with other layers are not touched here.
  Physics2D::SetLayerCollision(vehicles::kCarLayer, vehicles::kCarLayer, false);
  Tween::SetCapacity(kTweenCapacity);
  shell::SessionData::Car().CarType = type;

  GameObject* camGo = w.CreateGameObject("Main Camera");
  camGo->tag = "MainCamera";
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = 7.0f;
  cam->backgroundColor = Color::FromHex(0x8FD3F5);
  auto* brain = camGo->AddComponent<CameraBrain>();
  brain->defaultBlend.time = 1.2f;
  vehicles::BaseCarModel* unused = nullptr;
  std::vector<ScrolableSpriteBackground*> lines;
  AddBackground(w, camGo, unused, lines);

  GameObject* followGo = w.CreateGameObject("FollowCamera");
  auto* follow = followGo->AddComponent<VirtualCamera>();
  follow->SetPriority(10);
  auto* framing = followGo->AddComponent<CameraFraming>();
  // Keeps the car left of the middle, at 350 on a screen 1000 wide, so more of the road ahead is
  // in view.
  framing->screenX = 0.35f;
  framing->xDamping = 0.3f;
  framing->yDamping = 0.8f;
  auto* camera = followGo->AddComponent<CameraController>();
  camera->virtualCam = follow;
  camera->transposer = framing;
  camera->minZoom = 6.5f;
  camera->maxZoom = 8.5f;
  camera->minZoomSpeed = 4.0f;
  camera->maxZoomSpeed = 10.0f;
  // Starts the lens at the controller's lower limit, so the first picture is already within its
  // zoom range.
  follow->lens.orthographicSize = camera->minZoom;

  // --- the interface ------------------------------------------------------------------------------
  Canvas* controls = shell::UiKit::CreateCanvas(w, "Controls", 0);
  Image* zone = shell::UiKit::AddFullImage(&controls->transform(), "TouchZone", "");
  // Fully transparent: the image is there to give the touch zone its area, not to be seen.
  zone->color = Color(1, 1, 1, 0);
  vehicles::VehicleController* controller = nullptr;
  // The option may return null, which falls back to the plain pedal. The start hint is built just
  // for that pedal, so a custom controller has to bring its own.
  if (options.makeController) controller = options.makeController(zone->gameObject());
  if (!controller) {
    auto* pedal = zone->gameObject().AddComponent<vehicles::CarController>();
    pedal->tuttorial = &BuildStartHint(w)->gameObject();
    controller = pedal;
  }

  Canvas* mainCanvas = shell::UiKit::CreateCanvas(w, "MainCanvas", 10);
  mainCanvas->gameObject().AddComponent<shell::MainCanvas>();
  Button* back = shell::UiKit::AddButton(&mainCanvas->transform(), "Back", "ui/btn_back.svg", {0, 1}, {110, -110}, 150);

  Canvas* popCanvas = shell::UiKit::CreateCanvas(w, "BalloonCanvas", 20);
  Image* popImage = shell::UiKit::AddFullImage(&popCanvas->transform(), "PopPanel", "");
  popImage->color = Color(1, 1, 1, 0);
  auto* popPanel = popImage->gameObject().AddComponent<finish::BalloonPopPanel>();

  Canvas* endCanvas = shell::UiKit::CreateCanvas(w, "FinalCanvas", 30);
  auto* finalCanvas = endCanvas->gameObject().AddComponent<finish::FinalCanvas>();
  Transform* endRoot = &endCanvas->transform();
  // The two halves meet at the top of the screen, clear of the podium and the car.
  RectTransform* left = Panel(endRoot, "Left", {0.5f, 1}, {-1400, -250}, {360, 360});
  shell::UiKit::AddImage(&left->transform(), "Badge", "ui/badge.svg", {0.5f, 0.5f}, {0, 0}, {360, 360});
  shell::UiKit::AddImage(&left->transform(), "CupIcon", "ui/cup.svg", {0.5f, 0.5f}, {0, 8}, {220, 255});
  RectTransform* right = Panel(endRoot, "Right", {0.5f, 1}, {1400, -250}, {300, 300});
  finalCanvas->left = left;
  finalCanvas->right = right;
  finalCanvas->leftPoint = Panel(endRoot, "LeftPoint", {0.5f, 1}, {-170, -250}, {10, 10});
  finalCanvas->rightPoint = Panel(endRoot, "RightPoint", {0.5f, 1}, {190, -250}, {10, 10});
  // The three buttons share one place and one size, so two shown together would lie on top of each
  // other.
  finalCanvas->speedUpButton =
      shell::UiKit::AddButton(&right->transform(), "SpeedUp", "ui/btn_speed_up.svg", {0.5f, 0.5f}, {0, 0}, 220);
  finalCanvas->resetSpeedButton =
      shell::UiKit::AddButton(&right->transform(), "ResetSpeed", "ui/btn_speed_normal.svg", {0.5f, 0.5f}, {0, 0}, 220);
  finalCanvas->continueButton =
      shell::UiKit::AddButton(&right->transform(), "Continue", "ui/btn_continue.svg", {0.5f, 0.5f}, {0, 0}, 220);
  left->gameObject().SetActive(false);
  right->gameObject().SetActive(false);

  // --- the level ----------------------------------------------------------------------------------
  GameObject* managerGo = w.CreateGameObject("CarControlManager");
  auto* manager = managerGo->AddComponent<vehicles::CarControlManager>();
  auto* pilot = managerGo->AddComponent<Autopilot>();
  // The car starts in the player's hands; the manager holds the pilot for later use.
  pilot->SetEnabled(false);
  manager->pilot = pilot;
  manager->controller = controller;

  GameObject* roadGo = w.CreateGameObject("Road");
  auto* generator = roadGo->AddComponent<FiniteGenerator>();
  generator->poolSet = std::make_shared<PoolSet>(MakeDefaultPoolSet(0.25f));
  generator->basePosition = {-30.0f, -2.0f};
  generator->leftBoundaryTemplate = kLeftBoundaryTemplate;
  GeneratorRule* rule = nullptr;
  // As with the controller, a null result means the default, here a plain rule with its own
  // lengths.
  if (options.makeRule) rule = options.makeRule(*roadGo);
  if (!rule) {
    GameObject* ruleGo = w.CreateGameObject("Rule", &roadGo->transform());
    auto* plain = ruleGo->AddComponent<SimpleGeneratorRule>();
    plain->pathLength = 200.0f;
    plain->finishLength = 120.0f;
    rule = plain;
  }
  // A rule of the SimpleGeneratorRule kind lays a finish tile, which the level dresses.
  auto* simple = dynamic_cast<SimpleGeneratorRule*>(rule);
  // Only empty pools are filled, so tiles chosen by a custom rule are kept.
  if (simple && simple->finishTilePool.tileList.empty()) simple->finishTilePool.tileList = TileNames(TileRole::Finish);
  if (rule->startTiles.tileList.empty()) rule->startTiles.tileList = TileNames(TileRole::Start);
  if (rule->spawnTiles.tileList.empty()) rule->spawnTiles.tileList = TileNames(TileRole::Spawn);
  generator->generatorRule = rule;

  auto* spawner = roadGo->AddComponent<PlayerSpawner>();
  // A custom template changes the vehicle alone: the session's car type and the music still follow
  // type.
  spawner->carTemplate =
      options.vehicleTemplate.empty() ? vehicles::VehicleTemplateName(type) : options.vehicleTemplate;
  spawner->carSpawnOffset = {0.0f, 1.2f, 0.0f};

  GameObject* handlerGo = w.CreateGameObject("RoadLevelHandler");
  auto* handler = handlerGo->AddComponent<RoadLevelHandler>();
  handler->generator = generator;
  handler->spawner = spawner;
  handler->controlManager = manager;
  handler->music = LevelMusic(type);
  handler->MainCanvas = &mainCanvas->gameObject();
  Ref<RoadLevelHandler> h = handler;
  back->onClick += [h] {
    if (h) h->ToMenu();
  };

  // Shared, because the callback outlives this function and DressFinish writes into it later.
  auto parts = std::make_shared<FinishParts>();
  parts->finalCanvas = finalCanvas;
  parts->popPanel = popPanel;
  auto* autoPlayer = CurrentAppOptions().autoplay ? handlerGo->AddComponent<LevelAutoPlayer>() : nullptr;
  if (autoPlayer) autoPlayer->drives = options.levelPlayerDrives;
  Ref<LevelAutoPlayer> ap = autoPlayer;
  Ref<SimpleGeneratorRule> simpleRef = simple;
  Ref<CameraController> camRef = camera;
  Ref<VirtualCamera> followRef = follow;
  std::vector<Ref<ScrolableSpriteBackground>> lineRefs(lines.begin(), lines.end());
  bool universal = options.universalFinish;
  // Runs when the road is laid. The captured Refs are tested before use, since an object may be
  // gone by then or, like the automatic player, may never have been made.
  handler->RoadLaid += [h, parts, ap, simpleRef, camRef, followRef, lineRefs, universal] {
    RoadLevelHandler* hh = h.Get();
    if (!hh) return;
    if (vehicles::BaseCarModel* model = hh->PlayerCar.Get()) {
      if (CameraController* c = camRef.Get()) c->car = model;
      if (VirtualCamera* f = followRef.Get()) {
        f->SetFollow(&model->transform());
        // Snapping needs the target set just above; without it the damped camera would glide to
        // the car from where it was created.
        f->SnapToTarget();
      }
      for (auto& l : lineRefs) {
        if (l) l->model = CarRoadFollower::For(model);
      }
    }
    if (universal && simpleRef) DressFinish(hh->world(), simpleRef->finishTile, *parts);
    if (LevelAutoPlayer* a = ap.Get()) {
      // Has to follow DressFinish, which fills these in. Without a cup the player would not notice
      // the ceremony and would go on with the pedal.
      a->cup = parts->cup;
      a->balloons = parts->balloons;
    }
  };
  // Comes last, so a mission's own additions find the handler with its generator, spawner and
  // control manager in place.
  if (options.dress) options.dress(w, *handler);
}

namespace {
// A static inside a function is created on first use, so options can be stored even while other
// files' globals are still being set up. The optional tells a type with no options from one given
// default ones.
std::array<std::optional<LevelOptions>, shell::kCarTypeCount>& MissionOptions() {
  static std::array<std::optional<LevelOptions>, shell::kCarTypeCount> options;
  return options;
}
}  // namespace

void SetLevelOptions(CarType type, LevelOptions options) {
  auto index = static_cast<size_t>(type);
  // An out-of-range type is ignored without a message; a negative value would turn into a huge
  // index and be caught here too.
  if (index >= MissionOptions().size()) return;
  if (MissionOptions()[index]) {
    Log::Error("Road level: the level of ", shell::Name(type), " was given its options twice; the first stay");
    return;
  }
  MissionOptions()[index] = std::move(options);
}

// The reference stays valid for the whole run: it points at static storage, and a stored entry is
// not replaced afterwards. A type without options, or one out of range, shares the default free
// drive.
const LevelOptions& GetLevelOptions(CarType type) {
  static const LevelOptions freeDrive;
  auto index = static_cast<size_t>(type);
  if (index < MissionOptions().size() && MissionOptions()[index]) return *MissionOptions()[index];
  return freeDrive;
}

// Registers the templates the levels build from, then a scene for each car type under the type's
// own name.
void RegisterLevelScenes() {
  RegisterRoadTemplates();
  vehicles::RegisterVehicleTemplates();
  RegisterDriverTemplates();
  RegisterFinishTemplates();
  for (int i = 0; i < shell::kCarTypeCount; ++i) {
    CarType type = static_cast<CarType>(i);
    std::string name(shell::Name(type));
    if (Registry::HasScene(name)) continue;  // registered by an earlier call
    // The options are looked up when the scene is built, not here, so a mission may set them after
    // this call as long as its level has not been opened.
    Registry::RegisterScene(name, [type](World& w) { BuildRoadLevel(w, type, GetLevelOptions(type)); });
  }
}

}  // namespace level

/*
 * Builds a small street scene in code and plays a fixed story in it. The builder makes the
 * pictures, physics, routes, canvases and three characters, then hands them to a director
 * component, whose Start runs the story as a routine: one character walks into the taxi, another
 * hops to the shelter, a hint hand shows the drag, a scripted finger pulls the driver onto the
 * taxi, and the passenger leaves. The taxi component completes the drag by flying the driver into
 * the seat. Positions are typed in as numbers, so the taxi, seats and paths have to be moved
 * together.
 */
#include "level/character_playground.h"

#include <memory>
#include <string>
#include <vector>

#include "characters/character_cloud.h"
#include "characters/character_drag_handler.h"
#include "characters/drag_zone.h"
#include "characters/passenger_point.h"
#include "characters/physics_drag_system.h"
#include "characters/road_character.h"
#include "characters/route_container.h"
#include "characters/sub_path.h"
#include "characters/super_path.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_textures.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "road/tuttorial_canvas.h"
#include "road/tuttorial_path.h"
#include "shell/ui_kit.h"

using namespace platform;
using namespace characters;

namespace level {

namespace {

constexpr int kGroundLayer = 8;
constexpr int kFront = 5;        // characters outside the taxi
// Lies between the taxi's glass at -2 and its body at 0, so a seated character is drawn over the
// glass and partly covered by the body.
constexpr int kBehindBody = -1;  // characters inside it

std::shared_ptr<Sprite> WorldSprite(const std::string& file, Vector2 pivot) {
  return Sprite::Load(Assets::FullPath(file), 100.0f, pivot);
}

// The position is local when a parent is given and in world units otherwise; the scale is local in
// both cases.
SpriteRenderer* AddPicture(World& world, const char* name, const std::string& file, Vector2 pivot, Vector3 at,
                           int order, Transform* parent = nullptr, Vector3 scale = {1, 1, 1}) {
  GameObject* go = world.CreateGameObject(name, parent);
  if (parent) go->transform().SetLocalPosition(at);
  else go->transform().SetPosition(at);
  go->transform().SetLocalScale(scale);
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = WorldSprite(file, pivot);
  sr->sortingOrder = order;
  return sr;
}

// The rig name serves as both folder and file name: "Bunny" loads
// skeletons/Bunny/Bunny.skeleton.json.
RoadCharacter* AddCharacter(World& world, const char* name, const char* rig, Vector3 at) {
  GameObject* go = world.CreateGameObject(name);
  go->transform().SetPosition(at);
  auto* skel = go->AddComponent<SkeletonAnimation>();
  skel->skeletonData = LoadSkeletonNow(std::string("skeletons/") + rig + "/" + rig + ".skeleton.json");
  skel->startingAnimation = "idle";
  skel->sortingOrder = kFront;
  return go->AddComponent<RoadCharacter>();
}

// A null route makes a path without a parent, which can be run by itself, as the bunny's hops are.
// The scale and sorting order say how the character looks at the path's end.
template <typename P = SubPath>
P* AddPath(RouteContainer* route, const char* name, const std::vector<Vector3>& points, float endScale, int order,
           const char* startAnim = "", const char* loopAnim = "walk") {
  P* path = CreatePath<P>(name, points, route ? &route->transform() : nullptr);
  path->pathParams = {endScale, order};
  path->subpathStartAnimation = startAnim;
  path->subpathLoopedAnimation = loopAnim;
  return path;
}

// The playground's taxi takes a dragged driver: the driver flies into the seat at 12 units a
// second and sits down there.
class PlaygroundTaxi : public Component, public IDropTarget {
 public:
  static constexpr float driverMagnetSpeed = 12.0f;
  Ref<PassengerPoint> driverPoint;
  Ref<PassengerPoint> passengerPoint;
  Ref<RoadCharacter> Driver;

  void DropCallBack(IDragTarget* dragTarget) override {
    auto* handler = dynamic_cast<DriverDragHandler*>(dragTarget);
    PassengerPoint* seat = driverPoint.Get();
    // Driver is filled before the flight starts, so a second drop is refused even while the first
    // driver is still in the air.
    if (!handler || !seat || Driver) return;
    RoadCharacter* character = handler->GetComponent<RoadCharacter>();
    if (!character) return;
    handler->isDragable = false;
    // Body and collider are switched off before the tweens start, so that physics does not pull
    // against the flight.
    character->DeactivatePhysics();
    character->DeactivateCollider();
    Report::Event("drop", {{"character", character->gameObject().name}, {"target", "taxi"}});
    // Reparenting keeps the world position, so the flight starts where the finger let go.
    character->transform().SetParent(&seat->transform(), true);
    character->transform().SetLocalRotation(0.0f);
    // The time follows from the distance, which keeps the speed constant: 3 units away at 12 units
    // a second takes 0.25 s.
    float t = Vector3::Distance(character->transform().position(), seat->transform().position()) / driverMagnetSpeed;
    Driver = character;
    Ref<RoadCharacter> who(character);
    Ref<PassengerPoint> at(seat);
    character->RunAnimation("idle_car", true, nullptr);
    Tween::Move(character->transform(), seat->transform().position(), t);
    // Both tweens last the same time, so the end of this one also marks the arrival. Character and
    // seat are looked up again because either may have gone during the flight.
    Tween::Scale(character->transform(), seat->scaleFactor, t).OnComplete([who, at] {
      RoadCharacter* c = who.Get();
      PassengerPoint* s = at.Get();
      if (!c || !s) return;
      s->PlacePassanger(c);
      Report::Event("seated", {{"character", c->gameObject().name}, {"seat", "driver"}});
      c->CloudText = "Let's go!";
      c->ActivateCloud();
    });
  }
};

// Runs the scene's story on a timeline.
class PlaygroundDirector : public Component {
 public:
  Ref<RoadCharacter> passenger, bunny, driver;
  Ref<RouteContainer> entryRoute, exitRoute, stopExitRoute;
  Ref<JumpSubPath> hops;
  Ref<PassengerPoint> passengerSeat;
  Ref<PlaygroundTaxi> taxi;
  Ref<road::TuttorialCanvas> hand;
  Ref<RectTransform> finger;  // shows the scripted finger

  void Start() override { StartRoutine(Story()); }

 private:
  // The name is copied into the callback, which may run long after the caller has returned. A null
  // path is reported as "?".
  static std::function<void(SubPath*)> ReportPaths(const std::string& who) {
    return [who](SubPath* p) {
      Report::Event("path_done", {{"character", who}, {"path", p ? p->gameObject().name : std::string("?")}});
    };
  }

  void ShowFinger(Vector2 screen) {
    RectTransform* f = finger.Get();
    Canvas* canvas = f ? f->canvas() : nullptr;
    if (!canvas) return;
    f->gameObject().SetActive(true);
    // The layout is brought up to date first, since both the conversion and the canvas size below
    // depend on it.
    canvas->EnsureLayout();
    Vector2 local;
    if (!canvas->ScreenToCanvasPoint(screen, local)) return;
    // The converted point is measured from the canvas centre, while SetCanvasPosition counts from
    // a corner, so half the size is added. On a canvas of 1920 x 1080 the centre (0, 0) becomes
    // (960, 540).
    road::SetCanvasPosition(*f, {local.x + canvas->size().x * 0.5f, local.y + canvas->size().y * 0.5f, 0.0f});
  }

  Vector2 ScreenOf(Vector3 world) const {
    Camera* cam = Camera::main();
    Vector3 s = cam ? cam->WorldToScreenPoint(world) : Vector3{};
    return {s.x, s.y};
  }

  // The chain is a local that ends with this call, so the callbacks carry Refs of their own and
  // not the chain or the bare pointer. The report callback is set before the move starts so that
  // the first path is covered too.
  void Board() {
    RoadCharacter* p = passenger.Get();
    if (!p) return;
    SuperPath chain(entryRoute.Get());
    chain.onPathDone = ReportPaths(p->gameObject().name);
    Ref<RoadCharacter> who(p);
    Ref<PassengerPoint> seat = passengerSeat;
    chain.MoveAlongSuperPath(
        p,
        [who, seat] {
          RoadCharacter* c = who.Get();
          if (!c) return;
          Report::Event("arrived", {{"character", c->gameObject().name}, {"at", "seat"}});
          // Seating waits for the end of the chain. The seat may be missing, in which case the
          // character still reports and greets from where it stopped.
          if (PassengerPoint* s = seat.Get()) s->PlacePassanger(c);
          Report::Event("seated", {{"character", c->gameObject().name}, {"seat", "passenger"}});
          c->RunAnimation("idle_car", true, nullptr);
          c->CloudText = "Hello!";
          c->ActivateCloud();
          c->Invoke(
              [who] {
                if (RoadCharacter* k = who.Get()) k->DeactivateCloud();
              },
              3.0f);
        },
        0);
  }

  // Nothing here checks that boarding has finished; the waits in Story have to leave enough time
  // for it.
  void Unload() {
    RoadCharacter* p = passenger.Get();
    if (!p) return;
    p->DeactivateCloud();
    // Takes the passenger off the taxi but keeps its place in the world, because the exit paths
    // are laid out in world positions.
    p->transform().SetParent(nullptr, true);
    SuperPath chain;
    // The two routes run as one chain in the order they are added: to the door, out of it, then
    // away down the street.
    chain.AddPaths(exitRoute.Get());
    chain.AddPaths(stopExitRoute.Get());
    chain.onPathDone = ReportPaths(p->gameObject().name);
    Ref<RoadCharacter> who(p);
    chain.MoveAlongSuperPath(
        p,
        [who] {
          if (RoadCharacter* c = who.Get()) {
            Report::Event("arrived", {{"character", c->gameObject().name}, {"at", "away"}});
            Report::Event("exited", {{"character", c->gameObject().name}});
            c->RunAnimation("idle", true, nullptr);
          }
        },
        0);
  }

  void Hop() {
    RoadCharacter* b = bunny.Get();
    JumpSubPath* path = hops.Get();
    if (!b || !path) return;
    Ref<RoadCharacter> who(b);
    SuperPath chain(path);
    chain.onPathDone = ReportPaths(b->gameObject().name);
    chain.MoveAlongSuperPath(
        b,
        [who] {
          RoadCharacter* c = who.Get();
          if (!c) return;
          Report::Event("arrived", {{"character", c->gameObject().name}, {"at", "shelter"}});
          // The greeting plays once and its end callback returns the bunny to the looped idle.
          c->RunAnimation("hi", false, [who] {
            if (RoadCharacter* k = who.Get()) k->RunAnimation("idle", true, nullptr);
          });
          c->CloudSprite = shell::UiKit::LoadSprite("ui/coin_5.svg");
          c->ActivateCloud();
        },
        0);
  }

  // A finger from code, so a headless run shows the drag: press on the driver, pull to the taxi,
  // let go over it.
  Routine ScriptedDrag() {
    // Everything is checked before the first press, so an early return leaves no finger held down.
    // The end points are copied as positions, and the two objects are not touched again after the
    // first wait.
    RoadCharacter* d = driver.Get();
    PlaygroundTaxi* t = taxi.Get();
    if (!d || !t || !t->driverPoint) co_return;
    Input& input = Input::Current();
    int32_t id = input.FreePointerId();
    // Character positions are at the feet, so the press is raised by 0.6 to land inside the
    // driver's collider, which reaches from 0 to 1.3.
    Vector3 from = d->transform().position() + Vector3{0.0f, 0.6f, 0.0f};
    // The seat is at (0.35, 1.2) in the world, so the release point is (0.35, 1.6), inside the
    // drop area, which spans -2.2 to 2.2 across and 0.3 to 2.2 up.
    Vector3 to = t->driverPoint->transform().position() + Vector3{0.0f, 0.4f, 0.0f};
    input.Push(PointerKind::Down, id, ScreenOf(from));
    ShowFinger(ScreenOf(from));
    const float duration = 1.6f;
    for (float k = 0.0f; k < duration; k += world().time().deltaTime) {
      co_await Wait::NextFrame();
      float f = k / duration;
      // The added height is 0 at both ends and 2 x 0.5 x 0.5 = 0.5 units half way, which lifts the
      // pull into a low arc.
      Vector3 p = Vector3::Lerp(from, to, f) + Vector3{0.0f, 2.0f * f * (1.0f - f), 0.0f};
      input.Push(PointerKind::Move, id, ScreenOf(p));
      ShowFinger(ScreenOf(p));
    }
    // The loop ends before f reaches 1, so this move puts the finger on the exact end point before
    // the pause and release.
    input.Push(PointerKind::Move, id, ScreenOf(to));
    co_await Wait::Seconds(0.4f);
    input.Push(PointerKind::Up, id, ScreenOf(to));
    if (RectTransform* f = finger.Get()) f->gameObject().SetActive(false);
  }

  // Boarding and hopping are started and not waited for, so they overlap with what follows. The
  // waits add up: boarding starts at 0.5 s, hopping at 1 s, the hint is put away at 8 s, the drag
  // runs from 8.6 to about 10.6 s, and the passenger leaves about 3 s after that.
  Routine Story() {
    co_await Wait::Seconds(0.5f);
    Board();
    co_await Wait::Seconds(0.5f);
    Hop();
    if (road::TuttorialCanvas* h = hand.Get()) {
      RoadCharacter* d = driver.Get();
      PlaygroundTaxi* t = taxi.Get();
      if (d && t && t->driverPoint) {
        // The hint's ends use the same offsets as ScriptedDrag, so the hand points to the places
        // the scripted finger will press and release. They are set before Activate starts the
        // hint.
        h->SetFirstPoint(ScreenOf(d->transform().position() + Vector3{0.0f, 0.6f, 0.0f}));
        h->SetLastPoint(ScreenOf(t->driverPoint->transform().position() + Vector3{0.0f, 0.4f, 0.0f}));
      }
      h->Activate();
      Report::Event("hint_shown");
    }
    co_await Wait::Seconds(7.0f);
    // Refs are looked up afresh after a wait, because the object may have been destroyed in the
    // meantime.
    if (road::TuttorialCanvas* h = hand.Get()) h->Deactivate();
    co_await Wait::Seconds(0.6f);
    co_await ScriptedDrag();
    co_await Wait::Seconds(3.0f);
    if (RoadCharacter* b = bunny.Get()) b->DeactivateCloud();
    Unload();
  }
};

void BuildCharacterPlayground(World& world) {
  Physics2D::SetGravity({0.0f, -9.81f});
  // A dragged character passes through the taxi's layer without being pushed. The ground has a
  // layer of its own, so this setting does not affect it.
  Physics2D::SetLayerCollision(kDraggableLayer, kDropTargetLayer, false);

  GameObject* camGo = world.CreateGameObject("Main Camera");
  camGo->tag = "MainCamera";
  // The height 2.6 is shared with the sky and the drag zone; move the three together.
  camGo->transform().SetPosition({0.0f, 2.6f, -10.0f});
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = 4.2f;
  cam->backgroundColor = Color::FromHex(0x8FD3F5);

  // --- the street ---------------------------------------------------------------------------
  AddPicture(world, "Sky", "road/background/sky.svg", {0.5f, 0.5f}, {0.0f, 2.6f, 0.0f}, -300, nullptr,
             {7.0f, 0.9f, 1.0f});
  AddPicture(world, "Hills", "road/background/hills_far.svg", {0.5f, 0.0f}, {0.0f, -0.2f, 0.0f}, -200, nullptr,
             {1.0f, 1.0f, 1.0f});
  // Five tiles, 5.08 apart, run from -10.16 to 10.16. Their pivots are at the top edge, and the
  // fill is ordered behind the road edge.
  for (int i = -2; i <= 2; ++i) {
    AddPicture(world, "RoadEdge", "road/road_edge.svg", {0.5f, 1.0f}, {5.08f * static_cast<float>(i), 0.1f, 0.0f}, -50);
    AddPicture(world, "Ground", "road/ground_fill.svg", {0.5f, 1.0f}, {5.08f * static_cast<float>(i), -1.0f, 0.0f}, -60,
               nullptr, {2.0f, 2.0f, 1.0f});
  }
  AddPicture(world, "Shelter", "road/bus_shelter.svg", {0.5f, 0.0f}, {6.6f, 0.0f, 0.0f}, -40);
  AddPicture(world, "TaxiSign", "road/taxi_sign.svg", {0.5f, 0.0f}, {3.6f, 0.0f, 0.0f}, -30);
  GameObject* ground = world.CreateGameObject("GroundBody");
  ground->SetLayer(kGroundLayer);
  // A box 1 unit high centred at -0.5 has its top at 0, the height at which the characters are
  // placed.
  ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
  ground->AddComponent<BoxCollider2D>(Vector2{60.0f, 1.0f});

  // --- the taxi (from its art), its seats and its drop area ----------------------------------
  GameObject* taxiGo = world.CreateGameObject("Taxi");
  taxiGo->transform().SetPosition({0.0f, 0.5f, 0.0f});
  taxiGo->SetLayer(kDropTargetLayer);
  // Local -0.5 cancels the taxi's own height of 0.5 and puts the shadow on the ground.
  AddPicture(world, "Shadow", "vehicles/Taxi/shadow.svg", {0.5f, 0.4884f}, {0.025f, -0.5f, 0.0f}, -10,
             &taxiGo->transform());
  AddPicture(world, "Body", "vehicles/Taxi/body.svg", {0.4905f, 0.0963f}, {0.0f, 0.0f, 0.0f}, 0, &taxiGo->transform());
  AddPicture(world, "Glass", "vehicles/Taxi/glass.svg", {0.5f, 0.5f}, {-0.27f, 1.095f, 0.0f}, -2, &taxiGo->transform());
  for (float x : {-1.3f, 1.35f}) {
    AddPicture(world, "Wheel", "vehicles/Taxi/wheel.svg", {0.5f, 0.5f}, {x, 0.0f, 0.0f}, 3, &taxiGo->transform());
  }
  auto* dropArea = taxiGo->AddComponent<BoxCollider2D>(Vector2{4.4f, 1.9f}, Vector2{0.0f, 0.75f});
  // As a trigger the area marks where a drop counts without being a solid obstacle.
  dropArea->SetIsTrigger(true);
  auto* taxi = taxiGo->AddComponent<PlaygroundTaxi>();
  // Seat positions are local to the taxi. The sorting order and scale set here fit a character
  // that sits inside, smaller than on the street.
  auto seat = [&](const char* name, Vector3 at) {
    GameObject* go = world.CreateGameObject(name, &taxiGo->transform());
    go->transform().SetLocalPosition(at);
    auto* p = go->AddComponent<PassengerPoint>();
    p->sortingLayer = kBehindBody;
    p->scaleFactor = 0.8f;
    return p;
  };
  taxi->driverPoint = seat("DriverSeat", {0.35f, 0.7f, 0.0f});
  taxi->passengerPoint = seat("PassengerSeat", {-0.9f, 0.5f, 0.0f});

  // --- routes: the stop to the seat, the seat out, the stop away ------------------------------
  Vector3 seatWorld{-0.9f, 1.0f, 0.0f};
  GameObject* entryGo = world.CreateGameObject("TaxiEntry");
  auto* entry = entryGo->AddComponent<RouteContainer>();
  AddPath(entry, "ToKerb", {{4.6f, 0.0f, 0.0f}, {2.4f, 0.05f, 0.0f}, {0.2f, 0.0f, 0.0f}}, 1.0f, kFront, "hi");
  AddPath<JumpSubPath>(entry, "IntoDoor", {{-0.5f, 0.55f, 0.0f}}, 1.0f, kFront, "", "");
  // Ends at scale 0.8, the same as the seat's scaleFactor, and behind the body, so the character
  // does not change size when it is seated.
  AddPath(entry, "ToSeat", {seatWorld}, 0.8f, kBehindBody);
  GameObject* exitGo = world.CreateGameObject("TaxiExit");
  auto* exit = exitGo->AddComponent<RouteContainer>();
  // On the way out the passenger grows back to full size while still behind the body; the jump
  // that follows brings it to the front.
  AddPath(exit, "ToDoor", {{-0.5f, 0.6f, 0.0f}}, 1.0f, kBehindBody);
  AddPath<JumpSubPath>(exit, "OutOfDoor", {{-1.4f, 0.0f, 0.0f}}, 1.0f, kFront, "", "");
  GameObject* awayGo = world.CreateGameObject("StopExit");
  auto* away = awayGo->AddComponent<RouteContainer>();
  AddPath(away, "Away", {{-4.0f, 0.0f, 0.0f}, {-6.0f, 0.1f, 0.0f}, {-9.5f, 0.0f, 0.0f}}, 1.0f, kFront);
  // The routes are initialized once their paths have been added.
  entry->Initialize();
  exit->Initialize();
  away->Initialize();
  auto* hops = AddPath<JumpSubPath>(nullptr, "Hops", {{3.4f, 0.0f, 0.0f}, {4.2f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}}, 1.0f,
                                    kFront, "", "");

  // --- the scene's main canvas (speech clouds) and the tutorial hand --------------------------
  Canvas* canvas = shell::UiKit::CreateCanvas(world, "MainCanvas", 10);
  canvas->gameObject().tag = "MainCanvas";
  // Order 20 puts the hand and the finger above the speech clouds' canvas at 10.
  Canvas* handCanvas = shell::UiKit::CreateCanvas(world, "TuttorialCanvas", 20);
  RectTransform* container = CreateUIElement("Paths", &handCanvas->transform());
  container->Stretch();
  auto addHandPath = [&](const char* name, float scale, float time, std::vector<Vector2> points) {
    RectTransform* pathRt = CreateUIElement(name, &container->transform());
    pathRt->Stretch();
    for (size_t i = 0; i < points.size(); ++i) {
      RectTransform* pt = CreateUIElement("Point", &pathRt->transform());
      road::SetCanvasPosition(*pt, {points[i].x, points[i].y, 0.0f});
      pt->sizeDelta = {1.0f, 1.0f};
    }
    auto* path = pathRt->gameObject().AddComponent<road::TuttorialPath>();
    path->scaleFactor = scale;
    path->pathTime = time;
  };
  // Three steps in order: a press, a pull with the hand still at the pressed scale of 0.85, and a
  // lift that starts where the pull ends and grows the hand to 1.1.
  addHandPath("Press", 0.85f, 0.5f, {{500.0f, 400.0f}});
  addHandPath("Drag", 0.85f, 1.2f, {{1000.0f, 600.0f}});
  addHandPath("Lift", 1.1f, 0.4f, {{1000.0f, 600.0f}});
  RectTransform* pointer = CreateUIElement("Hand", &handCanvas->transform());
  pointer->sizeDelta = {131.0f, 221.0f};
  // On a picture of 131 x 221 the pivot is about 56.5 from the left and 214.5 up, so placing the
  // hand at a point puts the fingertip there.
  pointer->pivot = {0.4313f, 0.9706f};  // the fingertip
  auto* handImage = pointer->gameObject().AddComponent<Image>();
  handImage->SetSprite(shell::UiKit::LoadSprite("ui/tutorial_hand.svg"));
  // Keeps the picture from catching pointer events meant for what lies under it.
  handImage->raycastTarget = false;
  RectTransform* finger = CreateUIElement("Finger", &handCanvas->transform());
  finger->sizeDelta = {131.0f, 221.0f};
  finger->pivot = {0.4313f, 0.9706f};
  auto* fingerImage = finger->gameObject().AddComponent<Image>();
  fingerImage->SetSprite(shell::UiKit::LoadSprite("ui/tutorial_hand.svg"));
  fingerImage->raycastTarget = false;
  fingerImage->color = Color{1.0f, 1.0f, 1.0f, 0.85f};
  // Stays hidden until ShowFinger is first called, and is hidden again when ScriptedDrag lets go.
  finger->gameObject().SetActive(false);
  auto* hand = handCanvas->gameObject().AddComponent<road::TuttorialCanvas>();
  hand->pathContainer = &container->gameObject();
  hand->tuttorialPointer = pointer;
  hand->pathsModified = 1;

  // --- the characters --------------------------------------------------------------------------
  RoadCharacter* grandpa = AddCharacter(world, "Grandpa", "Grandpa", {8.6f, 0.0f, 0.0f});
  RoadCharacter* bunny = AddCharacter(world, "Bunny", "Bunny", {2.6f, 0.0f, 0.0f});
  // The driver gets a body and a collider for dragging; the other two get neither here and move
  // along paths.
  RoadCharacter* pellin = AddCharacter(world, "Pellin", "Pellin", {-5.2f, 0.0f, 0.0f});
  pellin->gameObject().SetLayer(kDraggableLayer);
  auto* body = pellin->gameObject().AddComponent<Rigidbody2D>();
  // Keeps the box upright while the body is pulled about.
  body->SetFreezeRotation(true);
  body->SetDrag(1.5f);
  // Offset by half its height, so the box starts at the feet and reaches up to 1.3.
  pellin->characterCollider =
      pellin->gameObject().AddComponent<BoxCollider2D>(Vector2{0.7f, 1.3f}, Vector2{0.0f, 0.65f});
  auto* driverHandle = pellin->gameObject().AddComponent<DriverDragHandler>();
  driverHandle->isDragable = true;

  world.CreateGameObject("DragSystem")->AddComponent<PhysicsDragSystem>();
  GameObject* zone = world.CreateGameObject("DragZone");
  zone->transform().SetPosition({0.0f, 2.6f, 0.0f});
  zone->AddComponent<DragZone>()->cam = cam;

  auto* director = world.CreateGameObject("Director")->AddComponent<PlaygroundDirector>();
  // These fields are filled after the component is added, so the story depends on Start running
  // later than this function.
  director->passenger = grandpa;
  director->bunny = bunny;
  director->driver = pellin;
  director->entryRoute = entry;
  director->exitRoute = exit;
  director->stopExitRoute = away;
  director->hops = hops;
  director->passengerSeat = taxi->passengerPoint;
  director->taxi = taxi;
  director->hand = hand;
  director->finger = finger;
}

}  // namespace

// Has to run before the scene is opened by its name. The cloud template is registered first, and
// the builder runs when the scene is made.
void RegisterCharacterPlayground() {
  RegisterCloudTemplate();
  Registry::RegisterScene("CharacterPlayground", [](World& world) { BuildCharacterPlayground(world); });
}

}  // namespace level

/*
 * Builds the fire engine's level: stop tiles with a hydrant and a burning house, a truck with two
 * draggable hoses, and the hint hands. RegisterMission registers these templates, then stores
 * options holding the generation rule, the truck's name and the dress step. The parts meet through
 * references set while building: the stop gets its hydrant and house, the truck gets its rig and
 * two drag handles, and the front handle gets the water. Water and flames also depend on a shared
 * layer, since the spray's collision mask has to include the layer the flames are put on.
 */
#include "missions/fire/fire_scene.h"

#include <string>

#include "characters/curve_follower.h"
#include "characters/drag_targets.h"
#include "level/level_scenes.h"
#include "missions/fire/fire_auto_player.h"
#include "missions/fire/fire_stop.h"
#include "missions/fire/fire_truck.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/mission_rule.h"
#include "missions/kit/mission_setup.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
#include "platform/app/app_module.h"
#include "platform/assets/assets.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_shape.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "shell/game_enums.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::fire {

namespace {

constexpr const char* kTruckTemplate = "FireTruckCrew";
constexpr const char* kArt = "props/fire/";
// The stop on its tile; the autopilot brings the truck to rest a few units short of it (it stops
// within 5), so the hydrant and the house are laid out around where it comes to rest.
constexpr float kStopX = 20.0f;
// House, hydrant and view are offsets from kStopX, so on the tile they fall at 25.2, 11 and 18.5.
// Moving kStopX moves the whole group together.
constexpr float kHouseX = 5.2f;     // the house, ahead of the truck
constexpr float kHydrantX = -9.0f;  // the hydrant, behind it
constexpr float kGroundY = 0.25f;   // the ground beside the road
constexpr float kViewX = -1.5f;     // the stop's view, between the hydrant and the house
// Higher orders draw in front. The hydrant takes one above the house, the hose's end picture one
// above the hose, and the running drops two above it, level with the water at 29; keep those gaps
// free when changing a number.
constexpr int kHouseOrder = -9;
constexpr int kFlameOrder = 4;
constexpr int kSteamOrder = 6;
constexpr int kHoseOrder = 27;
constexpr int kWaterOrder = 29;

// The pictures' boxes as tools/art/rescue.py draws them (x0, y0, x1, y1): pivots on the ground.
constexpr float kHouseBox[4] = {-2.2f, -0.1f, 2.2f, 4.9f};
constexpr float kHydrantBox[4] = {-0.45f, -0.05f, 0.55f, 1.15f};
constexpr float kNozzleBox[4] = {-0.2f, -0.05f, 0.2f, 0.7f};
constexpr float kCouplingBox[4] = {-0.2f, -0.05f, 0.2f, 0.4f};

// Turns a box measured from the picture's own origin into a pivot given as fractions of its size.
// For the house that is 2.2 / 4.4 = 0.5 across and 0.1 / 5.0 = 0.02 up, so placing the object at
// ground height puts the drawn ground line there. The box must have some width and height, as both
// are divisors.
Vector2 PivotOf(const float box[4]) { return {-box[0] / (box[2] - box[0]), -box[1] / (box[3] - box[1])}; }

std::string Art(const char* file) { return std::string(kArt) + file; }

// The truck's two reels (body-local, from the truck's picture) and where the hose ends hang.
constexpr Vector2 kRearReel{-2.3f, 1.05f};
constexpr Vector2 kRearEnd{-2.55f, 0.55f};
constexpr Vector2 kFrontReel{1.75f, 2.22f};
constexpr Vector2 kFrontEnd{2.05f, 2.5f};

struct FlameSpot {
  float x, y, size;
};

// The flames of each house (house-local, its ground at 0): windows, roofs, a chimney.
const std::vector<std::vector<FlameSpot>>& HouseFlames() {
  // The outer index is the house kind and also the number in the picture's file name, so a new
  // list here needs a matching house_N.svg. The three lists hold two, three and four flames. Being
  // static, the table is built once and the returned reference stays valid.
  static const std::vector<std::vector<FlameSpot>> spots{
      {{-1.0f, 1.45f, 1.0f}, {0.55f, 3.25f, 1.1f}},
      {{0.9f, 1.05f, 0.95f}, {-0.9f, 2.8f, 1.0f}, {0.35f, 4.25f, 1.1f}},
      {{-1.15f, 1.05f, 0.9f}, {-0.85f, 3.3f, 1.05f}, {0.55f, 3.2f, 1.0f}, {1.15f, 0.95f, 0.9f}},
  };
  return spots;
}

std::shared_ptr<Sprite> Picture(const char* file, Vector2 pivot = {0.5f, 0.5f}) {
  return Sprite::Load(Assets::FullPath(Art(file)), 100.0f, pivot);
}

// One flame: a particle fire with a collider the spray hits, and its steam.
void BuildFlame(GameObject& house, int index, const FlameSpot& spot) {
  GameObject* go = GameObject::Create("Flame_" + std::to_string(index), &house.transform());
  go->transform().SetLocalPosition({spot.x, spot.y, 0.0f});
  // BuildWater's collision mask names this same layer; with the two out of step the drops would
  // pass through the flame.
  go->SetLayer(kFlameLayer);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.duration = 1.0f;
  ps->main.startLifetime = MinMaxCurve(0.7f, 1.05f);
  ps->main.startSpeed = MinMaxCurve(1.1f, 1.7f);
  ps->main.startSize = MinMaxCurve(0.75f * spot.size, 1.05f * spot.size);
  ps->main.startRotation = MinMaxCurve(-12.0f, 12.0f);
  // Room to spare: 22 particles a second living at most 1.05 seconds leave about 23 alive at once.
  ps->main.maxParticles = 40;
  ps->emission.rateOverTime = 22.0f;
  ps->shape.direction = 90.0f;
  ps->shape.angle = 12.0f;
  ps->shape.radius = 0.28f * spot.size;
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.size = AnimationCurve::Linear(0, 1.0f, 1, 0.35f);
  ps->colorOverLifetime.enabled = true;
  // The colour runs from yellow through orange to red, while the alpha stays near full until 0.6
  // of the life and reaches zero at its end, so particles fade out instead of popping away.
  ps->colorOverLifetime.color = Gradient({{Color(1.0f, 0.93f, 0.45f, 1.0f), 0.0f},
                                          {Color(0.99f, 0.62f, 0.2f, 1.0f), 0.4f},
                                          {Color(0.91f, 0.3f, 0.22f, 1.0f), 0.8f}},
                                         {{1.0f, 0.0f}, {0.95f, 0.6f}, {0.0f, 1.0f}});
  ps->renderer.sprite = Picture("flame.svg");
  ps->sortingOrder = kFlameOrder;
  // The box grows with the flame, so a spot of size 1.1 gets 0.99 by 1.43, but the 0.35 lift is
  // the same for all sizes. It is a trigger, so it detects contact without pushing anything.
  auto* col = go->AddComponent<BoxCollider2D>(Vector2{0.9f * spot.size, 1.3f * spot.size}, Vector2{0.0f, 0.35f});
  col->SetIsTrigger(true);
  auto* fire = go->AddComponent<Fire>();
  fire->fireParticles = ps;
  fire->col = col;
  // Steam where the water meets the flame.
  GameObject* steamGo = GameObject::Create("Steam", &go->transform());
  steamGo->transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
  auto* steam = steamGo->AddComponent<ParticleSystem>();
  // Not started on waking, not looping and with a rate of zero, this system gives off no steam by
  // itself. Fire receives it below, and the puffs have to be asked for through that reference.
  steam->main.playOnAwake = false;
  steam->main.looping = false;
  steam->main.startLifetime = MinMaxCurve(0.7f, 1.0f);
  steam->main.startSpeed = MinMaxCurve(0.6f, 1.2f);
  steam->main.startSize = MinMaxCurve(0.5f, 0.8f);
  steam->main.maxParticles = 24;
  steam->main.simulationSpace = ParticleSimulationSpace::World;
  steam->emission.rateOverTime = 0.0f;
  steam->shape.direction = 100.0f;
  steam->shape.angle = 30.0f;
  steam->shape.radius = 0.3f;
  steam->sizeOverLifetime.enabled = true;
  steam->sizeOverLifetime.size = AnimationCurve::Linear(0, 0.6f, 1, 1.4f);
  steam->colorOverLifetime.enabled = true;
  steam->colorOverLifetime.color = Gradient::TwoColors(Color(1, 1, 1, 0.85f), Color(1, 1, 1, 0.0f));
  steam->renderer.sprite = Picture("steam.svg");
  steam->sortingOrder = kSteamOrder;
  fire->Thhh = steam;
}

// A stop: the flat road, the hydrant behind the truck's place, the burning house ahead of it.
void BuildStopTile(GameObject& go, int variant) {
  kit::StopParts parts;
  auto* stop = kit::AddStop<FireStopTrigger>(go, kStopX, "RoadFlatLong", &parts);
  stop->gameObject().name = "FireStopTrigger";
  if (VirtualCamera* cam = parts.camera) {
    Vector3 at = cam->transform().localPosition();
    cam->transform().SetLocalPosition({kStopX + kViewX, at.y, at.z});
    // Half the view's height times 16 / 9 gives half its width on a 16:9 screen; a size of 5 would
    // give about 8.9. Without a camera the stop keeps the value it already has.
    stop->viewHalfWidth = cam->lens.orthographicSize * 16.0f / 9.0f;
  }
  GameObject* hydrantGo = GameObject::Create("Hydrant", &go.transform());
  hydrantGo->transform().SetLocalPosition({kStopX + kHydrantX, kGroundY, 0.0f});
  hydrantGo->SetLayer(characters::kDropTargetLayer);
  kit::AddPicture(*hydrantGo, "Picture", Art("hydrant.svg"), PivotOf(kHydrantBox), {0, 0, 0}, kHouseOrder + 1);
  // Wider and taller than the hydrant's own 1.0 by 1.2 picture, which makes it easier to hit with
  // a dragged hose.
  hydrantGo->AddComponent<BoxCollider2D>(Vector2{1.4f, 1.6f}, Vector2{0.15f, 0.6f})->SetIsTrigger(true);
  auto* hydrant = hydrantGo->AddComponent<Hydrant>();
  GameObject* point = GameObject::Create("AttachmentPoint", &hydrantGo->transform());
  // Where the coupling should end up, at 11.5 in tile x. The automatic player aims its drag at
  // this point, not at the hydrant's origin.
  point->transform().SetLocalPosition({0.5f, 0.52f, 0.0f});
  hydrant->attachmentPoint = point;
  stop->hydrant = hydrant;

  // The remainder keeps the index inside the table: variants 0 to 2 each get their own house, and
  // a variant 3 would show house 0 again.
  int kind = variant % static_cast<int>(HouseFlames().size());
  GameObject* houseGo = GameObject::Create("House", &go.transform());
  houseGo->transform().SetLocalPosition({kStopX + kHouseX, kGroundY, 0.0f});
  kit::AddPicture(*houseGo, "Picture", Art(("house_" + std::to_string(kind) + ".svg").c_str()), PivotOf(kHouseBox),
                  {0, 0, 0}, kHouseOrder);
  auto* house = houseGo->AddComponent<House>();
  const auto& spots = HouseFlames()[static_cast<size_t>(kind)];
  for (size_t i = 0; i < spots.size(); ++i) BuildFlame(*houseGo, static_cast<int>(i), spots[i]);
  stop->house = house;
}

// One hose on the rig: its reel, its spline, its drops and the end the finger drags.
template <typename Handle>
Handle* BuildHose(GameObject& rig, const char* name, Vector2 reel, Vector2 end, const char* endPicture,
                  const float endBox[4]) {
  // The handle and the hose are siblings under the rig. Dragging the end therefore doesn't move
  // the hose's object, which stays at the reel as the start of the line.
  GameObject* handleGo = GameObject::Create(std::string(name) + "End", &rig.transform());
  handleGo->transform().SetLocalPosition({end.x, end.y, 0.0f});
  handleGo->SetLayer(characters::kDraggableLayer);
  handleGo->AddComponent<CircleCollider2D>(0.55f)->SetIsTrigger(true);
  auto* handle = handleGo->AddComponent<Handle>();

  GameObject* hoseGo = GameObject::Create(std::string(name) + "Hose", &rig.transform());
  hoseGo->transform().SetLocalPosition({reel.x, reel.y, 0.0f});
  auto* shape = hoseGo->AddComponent<SpriteShapeRenderer>();
  // The shape is used as a line here: no filled inside, just the hose picture tiled along the
  // spline.
  shape->fill = ShapeFill::None;
  shape->edgeSprite = Picture("hose_strip.svg");
  shape->edgeWidth = 0.2f;
  shape->edgeTileLength = 1.0f;
  shape->splineDetail = 10;
  shape->sortingOrder = kHoseOrder;
  auto* hose = hoseGo->AddComponent<FireHose>();
  hose->gravity = 3.0f;
  hose->controller = shape;
  hose->dragHandle = handle;
  // The visible end belongs to the hose and not to the handle, so the hose can place it through
  // nozzleVisuals. On the front hose the water hangs under it as well.
  GameObject* visuals = GameObject::Create("EndPicture", &hoseGo->transform());
  kit::AddPicture(*visuals, "Picture", Art(endPicture), PivotOf(endBox), {0, 0, 0}, kHoseOrder + 1);
  hose->nozzleVisuals = visuals;
  // Five drops are made up front and left inactive; the hose keeps their followers and has to
  // switch them on when they should run along it.
  for (int i = 0; i < 5; ++i) {
    GameObject* drop = GameObject::Create("Drop_" + std::to_string(i), &hoseGo->transform());
    kit::AddPicture(*drop, "Picture", Art("hose_drop.svg"), {0.5f, 0.5f}, {0, 0, 0}, kHoseOrder + 2);
    auto* f = drop->AddComponent<characters::CurveFollower>();
    f->speedModifier = 1.6f;
    f->scaleModifier = 1.2f;
    drop->SetActive(false);
    hose->curveFollows.emplace_back(f);
  }
  return handle;
}

// The spray: drops leaving the nozzle's tip along its up axis, falling, hitting flames and road.
ParticleSystem* BuildWater(GameObject& nozzleVisuals) {
  GameObject* go = GameObject::Create("Water", &nozzleVisuals.transform());
  // The nozzle's picture reaches 0.7 above its pivot, so the drops start just inside the tip.
  go->transform().SetLocalPosition({0.0f, 0.62f, 0.0f});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.duration = 1.0f;
  ps->main.startLifetime = 1.6f;
  // With no start speed the drops would merely fall from the tip. The push has to come from
  // whoever holds waterParticles.
  ps->main.startSpeed = 0.0f;
  ps->main.startSize = MinMaxCurve(0.22f, 0.34f);
  ps->main.gravityModifier = 0.32f;
  // At 70 drops a second living 1.6 seconds about 112 are in the air, below the limit. Raising the
  // rate or the lifetime past 160 together would make the spray stutter.
  ps->main.maxParticles = 160;
  // Drops already in the air keep their own path when the nozzle swings; in local space the whole
  // jet would turn with it.
  ps->main.simulationSpace = ParticleSimulationSpace::World;
  ps->main.startColor = Color(0.75f, 0.9f, 1.0f, 0.95f);
  ps->emission.rateOverTime = 70.0f;
  ps->shape.direction = 90.0f;
  ps->shape.angle = 3.5f;
  ps->shape.radius = 0.04f;
  ps->collision.enabled = true;
  ps->collision.collidesWith = (1u << kFlameLayer) | (1u << 8);
  // A drop loses its whole life at its first hit, so it doesn't bounce on or reach a second flame.
  ps->collision.lifetimeLoss = 1.0f;
  ps->renderer.sprite = Picture("water.svg");
  ps->sortingOrder = kWaterOrder;
  return ps;
}

void BuildTruck(GameObject& root) {
  vehicles::BuildVehicle(root, shell::CarType::FireEngine,
                         [](GameObject& body) { return body.AddComponent<FireTruck>(); });
  GameObject* body = vehicles::VehicleBody(root);
  auto* truck = body ? body->GetComponent<FireTruck>() : nullptr;
  // Without the component there is nothing to attach hoses to, so the build stops here with a log
  // entry, and the root is left without a rig.
  if (!truck) {
    Log::Error("FireTruck: the vehicle was not built; it cannot put out fires");
    return;
  }
  GameObject* rig = GameObject::Create("FireHoses", &root.transform());
  truck->rig = rig;
  auto* rear = BuildHose<RearNozle>(*rig, "Rear", kRearReel, kRearEnd, "coupling.svg", kCouplingBox);
  // The gap between finger and hose end: the automatic player takes the finger as the end minus
  // this offset, so a finger at (5, 1) holds the end at (5.3, 1.4) and doesn't cover it.
  rear->offset = {0.3f, 0.4f};
  rear->endTangent = {-1.0f, 0.0f};
  // The rear end's limits lie at -1 and below, the front's at 1 and above, so the two areas don't
  // overlap. Both resting places, -2.55 and 2.05, fall within their own range.
  rear->leftBorder = -8.0f;
  rear->rightBorder = -1.0f;
  rear->bottomBorder = -1.0f;
  rear->upperBorder = 5.0f;
  truck->rearDragHandle = rear;
  auto* front = BuildHose<FrontNozzle>(*rig, "Front", kFrontReel, kFrontEnd, "nozzle.svg", kNozzleBox);
  front->offset = {0.3f, 0.4f};
  front->endTangent = {1.0f, 0.12f};
  front->leftBorder = 1.0f;
  front->rightBorder = 9.0f;
  front->bottomBorder = 0.4f;
  front->upperBorder = 6.5f;
  front->minEmissionDistance = 3.0f;
  front->maxEmissionDistance = 9.0f;
  for (Transform* child : rig->transform().children()) {
    // BuildHose returns the handle and not the hose, so the hose is found again by name, made from
    // "Front" plus "Hose". If that name changes, no water is built and nothing is logged.
    if (child->gameObject().name != "FrontHose") continue;
    if (auto* hose = child->gameObject().GetComponent<FireHose>(); hose && hose->nozzleVisuals) {
      front->waterParticles = BuildWater(*hose->nozzleVisuals);
    }
  }
  truck->frontDragHandle = front;
}

void DressFireLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  // The hands: the rear hose to the hydrant, then the nozzle out towards the house (the truck
  // moves both to the real places).
  kit::BuildHintHand(w, "FireHydrantHint", kit::DragHint({700.0f, 400.0f}, {300.0f, 330.0f}));
  kit::BuildHintHand(w, "FireHoseHint", kit::DragHint({1000.0f, 600.0f}, {1350.0f, 600.0f}));
  // Added on request alone, so in normal play nothing competes with the child's finger.
  if (CurrentAppOptions().autoplay) handler.gameObject().AddComponent<FireAutoPlayer>();
}

}  // namespace

std::vector<std::string> StopTileNames() { return {"FireStop_0", "FireStop_1", "FireStop_2"}; }

std::vector<int> FireGenerationRule::StopOrder() {
  std::vector<int> order;
  // Stops come in list order and aren't shuffled. The shorter of the two limits wins: three tiles
  // with a stopCount of 2 give 0, 1, and an empty pool gives an empty order.
  for (int i = 0; i < stopPool.ListCount() && i < stopCount; ++i) order.push_back(i);
  return order;
}

void RegisterFireTemplates() {
  // The road and vehicle templates go first because the builders below rely on them: the stop tile
  // asks for RoadFlatLong and the truck is made by BuildVehicle.
  road::RegisterRoadTemplates();
  vehicles::RegisterVehicleTemplates();
  kit::RegisterStopTiles(StopTileNames(), BuildStopTile);
  kit::RegisterOnce(kTruckTemplate, BuildTruck);
}

void RegisterMission() {
  RegisterFireTemplates();
  level::LevelOptions options;
  options.makeRule = [](GameObject& road) {
    auto* rule = kit::AddMissionRule<FireGenerationRule>(road, "FireRule");
    rule->stopPool.tileList = StopTileNames();
    // Taken from the list just set, so each tile is used once and a name added to StopTileNames
    // adds a stop.
    rule->stopCount = static_cast<int>(rule->stopPool.tileList.size());
    rule->minStopInterval = 100.0f;
    return rule;
  };
  // Must be the name BuildTruck was registered under; both use the same constant.
  options.vehicleTemplate = kTruckTemplate;
  options.dress = DressFireLevel;
  level::SetLevelOptions(shell::CarType::FireEngine, std::move(options));
}

}  // namespace missions::fire

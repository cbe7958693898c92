/*
 * Builds the spider car's level from templates: stop tiles with a ravine and three posts, the car
 * with its gun, and an invisible tap zone over the screen. The builders make the objects and hand
 * them to SpiderStop, SpiderCar and WebController, which do the work during play. Strand, bridge
 * looks and tap zone are built inactive and switched on by the stop's task. The automatic player
 * reads the task's state from the car's current stop and sends taps, so its shots take the same
 * way as a finger's.
 */
#include "missions/spider/spider_scene.h"

#include "level/level_scenes.h"
#include "missions/kit/auto_player.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/mission_rule.h"
#include "missions/kit/mission_setup.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
#include "missions/spider/spider_car.h"
#include "missions/spider/spider_stop.h"
#include "platform/app/app_module.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "shell/game_enums.h"
#include "shell/ui_kit.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::spider {

namespace {

constexpr const char* kVehicleTemplate = "SpiderCarWebber";
constexpr float kStopX = 20.0f;
// The autopilot stops the car about four units short of the stop; the ravine begins just after.
constexpr float kGapX = kStopX + 3.6f;  // the ravine's middle
// With the middle at 23.6 the ravine reaches from 20.6 to 26.6.
constexpr float kGapHalf = 3.0f;
// The pillar stands lower but is taller: -2 + 3 gives the same top as 0 + 1, so all three rings
// hang at one height, 1.12.
constexpr float kPostTall = 1.0f, kPillarTall = 3.0f, kPillarBase = -2.0f;
constexpr int kGapOrder = 15, kPostOrder = 16, kDeckOrder = 17, kStrandOrder = 60;

// The object sits at the ring and the picture hangs below it as a child, so the position is the
// point a shot must meet and the bounce in SpiderStop scales around the ring. The picture's pivot
// is 0.05 above its lower edge as a share of its height, for example 0.05 / 1.45 for a post 1
// tall, which puts the foot back at base.
GameObject* Ring(GameObject& tile, const char* name, float x, float base, float tall, const char* picture,
                 SpiderStop& stop) {
  GameObject* ring = GameObject::Create(name, &tile.transform());
  ring->transform().SetLocalPosition({x, base + tall + 0.12f, 0});
  kit::AddPicture(*ring, "Post", picture, {0.5f, 0.05f / (tall + 0.4f + 0.05f)}, {0, -(tall + 0.12f), 0}, kPostOrder);
  stop.rings.emplace_back(ring);
  return ring;
}

// A stop: the flat road with the ravine cut through it, the three posts, the web bridge's looks,
// the flying strand, the trigger and its camera.
void BuildStopTile(GameObject& go, int /*variant*/) {
  kit::StopParts parts;
  auto* stop = kit::AddStop<SpiderStop>(go, kStopX, "RoadFlatLong", &parts);
  stop->gameObject().name = "SpiderStopTrigger";
  // Moved to x 21.8, halfway between the stop and the ravine's middle, so that the car and the
  // posts share the view. Height and depth stay as the kit set them.
  if (VirtualCamera* cam = parts.camera) {
    Vector3 at = cam->transform().localPosition();
    cam->transform().SetLocalPosition({kStopX + 1.8f, at.y, at.z});
  }
  GameObject* gap = GameObject::Create("BrokenBridge", &go.transform());
  gap->transform().SetLocalPosition({kGapX, 0.0f, 0});
  kit::AddPicture(*gap, "Ravine", "props/builders/bridge_gap.svg", {0.5f, (2.6f + 0.05f) / (2.6f + 0.6f)}, {0, 0, 0},
                  kGapOrder);
  // The order of these calls sets the ring indices: near 20.3, pillar 23.6, far 26.9. NextRing,
  // and with it the hint and the automatic player, goes through them in that order.
  Ring(go, "NearPost", kGapX - kGapHalf - 0.3f, 0.0f, kPostTall, "props/builders/bridge_post.svg", *stop);
  Ring(go, "Pillar", kGapX, kPillarBase, kPillarTall, "props/builders/bridge_pillar.svg", *stop);
  Ring(go, "FarPost", kGapX + kGapHalf + 0.3f, 0.0f, kPostTall, "props/builders/bridge_post.svg", *stop);
  // Picture i goes to decks[i - 1] and is shown when i rings are tied. SpiderStop's job refuses to
  // run with fewer decks than rings, so a further post needs a further picture.
  for (int i = 1; i <= 3; ++i) {
    SpriteRenderer* sr = kit::AddPicture(*gap, ("Web_" + std::to_string(i)).c_str(),
                                         "props/builders/web_deck_" + std::to_string(i) + ".svg", {0.5f, 0.6f / 1.95f},
                                         {0, 0, 0}, kDeckOrder);
    sr->gameObject().SetActive(false);
    stop->decks.emplace_back(&sr->gameObject());
  }
  GameObject* strand = GameObject::Create("Strand", &go.transform());
  // The pivot is near the picture's left end, so scaling x stretches the strand away from the
  // muzzle and not to both sides.
  kit::AddPicture(*strand, "Picture", "props/builders/web_strand.svg", {0.05f / 1.1f, 0.5f}, {0, 0, 0}, kStrandOrder);
  strand->SetActive(false);
  stop->strand = strand;
}

void BuildWebber(GameObject& root) {
  vehicles::BuildVehicle(root, shell::CarType::SpiderCar,
                         [](GameObject& body) { return body.AddComponent<SpiderCar>(); });
  GameObject* body = vehicles::VehicleBody(root);
  auto* car = body ? body->GetComponent<SpiderCar>() : nullptr;
  if (!car) {
    Log::Error("SpiderCar: the vehicle was not built; it cannot shoot webs");
    return;
  }
  auto* bodySr = body->GetComponent<SpriteRenderer>();
  GameObject* gun = GameObject::Create("WebGun", &body->transform());
  gun->transform().SetLocalPosition({0.35f, 1.68f, 0});
  // One order above the body keeps the gun in front of it; 40 serves when the body has no sprite.
  kit::AddPicture(*gun, "Picture", "props/builders/web_gun.svg", {0.3f / 1.2f, 0.5f}, {0, 0, 0},
                  bodySr ? bodySr->sortingOrder + 1 : 40);
  // Set before AimAt, which does nothing without a gun. The offset of 1 across and 0.35 up gives a
  // resting turn of about 19 degrees on a level body.
  car->gun = gun;
  car->AimAt(gun->transform().position().xy() + Vector2{1.0f, 0.35f});
}

void DressSpiderLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  // The gun's zone: the whole screen, over the pedal zone (hidden meanwhile), under the back
  // button; switched on by a stop's task only.
  Canvas* canvas = shell::UiKit::CreateCanvas(w, "WebControls", 5);
  Image* zone = shell::UiKit::AddFullImage(&canvas->transform(), "WebZone", "");
  // Fully transparent: the image is there to catch taps, not to be seen.
  zone->color = Color(1, 1, 1, 0);
  // The controller sits on the zone itself because Begin and End switch its own object on and off,
  // and the zone with it.
  zone->gameObject().AddComponent<WebController>();
  zone->gameObject().SetActive(false);
  kit::BuildHintHand(w, "SpiderTuttorial", kit::TapHint({900.0f, 500.0f}));
  if (CurrentAppOptions().autoplay) handler.gameObject().AddComponent<SpiderAutoPlayer>();
}

}  // namespace

// --- SpiderAutoPlayer ----------------------------------------------------------------------------------

void SpiderAutoPlayer::Update() {
  SpiderCar* car = kit::PlayerVehicle<SpiderCar>();
  SpiderStop* stop = car ? car->Stop.Get() : nullptr;
  double now = world().time().time;
  // Closing here makes the next stop start with a fresh look and a fresh draw for the miss.
  if (!stop || !stop->TaskOpen() || stop->Mended()) {
    open_ = false;
    return;
  }
  if (!open_) {
    open_ = true;
    next_ = now + firstLook;
    missFirst_ = kit::ChanceOneIn(3);
    return;
  }
  // Waits for the strand as well as the clock, so its taps are not put aside as pending ones.
  if (now < next_ || stop->Busy()) return;
  Vector2 target = stop->RingPoint(stop->NextRing());
  if (missFirst_) {
    missFirst_ = false;
    // Far enough from every ring to miss with a reach of 0.9: from the near ring the point is
    // about 2.4 away, and about 2.5 from the pillar's.
    target = target + Vector2{1.6f, 1.8f};  // the empty air over the ravine
  }
  Vector2 screen;
  // Off screen, next_ is left alone, so the tap is tried again on the next Update.
  if (!kit::OnScreen({target.x, target.y, 0.0f}, screen)) return;
  kit::Tap(screen);
  next_ = now + between;
}

std::vector<std::string> StopTileNames() { return {"SpiderStop_0", "SpiderStop_1"}; }

void RegisterSpiderTemplates() {
  road::RegisterRoadTemplates();
  vehicles::RegisterVehicleTemplates();
  // The rule in RegisterMission uses the same StopTileNames, so it asks for names that are
  // registered here.
  kit::RegisterStopTiles(StopTileNames(), BuildStopTile);
  kit::RegisterOnce(kVehicleTemplate, BuildWebber);
}

void RegisterMission() {
  // Registered first, so the vehicle and tile names in the options already have their templates
  // when the level uses them.
  RegisterSpiderTemplates();
  level::LevelOptions options;
  options.makeRule = [](GameObject& road) { return kit::AddPlainStopRule(road, "SpiderRule", StopTileNames()); };
  options.vehicleTemplate = kVehicleTemplate;
  options.dress = DressSpiderLevel;
  level::SetLevelOptions(shell::CarType::SpiderCar, std::move(options));
}

}  // namespace missions::spider

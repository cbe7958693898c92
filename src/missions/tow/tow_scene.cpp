/*
 * Builds the towing level from templates: a pick-up tile with a switched-off car, a delivery tile
 * with its garage, and the truck. RegisterMission registers these templates, then hands the level
 * options a rule, the truck's template name and a dressing step. The rule's StopOrder yields
 * indices into the tile list given there, so the order of that list and the order of stops belong
 * together. The dressing step limits what the towed car collides with and, under autoplay, adds a
 * player that eases off when the rope stretches.
 */
#include "missions/tow/tow_scene.h"

#include <string>

#include "level/level_scenes.h"
#include "missions/kit/auto_player.h"
#include "missions/kit/mission_setup.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
#include "missions/tow/tow_stops.h"
#include "missions/tow/tow_truck.h"
#include "platform/app/app_module.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "road/generation_tile.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "shell/game_enums.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::tow {

namespace {

constexpr const char* kTruckTemplate = "EvacuatorTruck";
constexpr const char* kPickup = "TowPickup";
constexpr const char* kDelivery = "TowDelivery";
constexpr float kStopX = 20.0f;
constexpr float kGround = 0.25f;

// Centres the view 5 units left of the stopping place, so that the ground behind the truck, where
// the car is set down or parked, is in the picture. The camera keeps its own depth.
void FrameCamera(const kit::StopParts& parts) {
  if (VirtualCamera* cam = parts.camera) {
    cam->transform().SetLocalPosition({kStopX - 5.0f, 4.0f, cam->transform().localPosition().z});
    cam->lens.orthographicSize = 6.0f;
  }
}

// The broken-down car: a root with the body and two wheels on hinges, switched off until its
// stop sets it down.
DamagedCar* BuildCar(GameObject& tile) {
  GameObject* root = GameObject::Create("BrokenCar", &tile.transform());
  root->transform().SetLocalPosition({kStopX - 10.0f, kGround, 0});
  auto* car = root->AddComponent<DamagedCar>();
  GameObject* bodyGo = GameObject::Create("Body", &root->transform());
  bodyGo->SetLayer(kTowCarLayer);
  auto* body = bodyGo->AddComponent<Rigidbody2D>();
  body->SetMass(40.0f);
  body->SetGravityScale(3.0f);
  body->SetAngularDrag(2.0f);
  body->SetDrag(3.2f);  // its brakes are stuck: towed fast, it pulls hard
  // The box spans heights 0.4 to 1.1 (centre 0.75, height 0.7), so it clears the ground and the
  // car's weight rests on the wheels, whose radius equals their height of 0.38.
  bodyGo->AddComponent<BoxCollider2D>(Vector2{3.0f, 0.7f}, Vector2{0.0f, 0.75f})->SetFriction(0.4f);
  kit::AddPicture(*bodyGo, "Picture", "props/tow_car.svg", {0.5f, 0.0f}, {0, 0, 0}, 17);
  car->body = body;
  const float xs[2] = {-1.05f, 1.05f};
  for (int i = 0; i < 2; ++i) {
    GameObject* w = GameObject::Create(i == 0 ? "WheelRear" : "WheelFront", &root->transform());
    w->transform().SetLocalPosition({xs[i], 0.38f, 0});
    w->SetLayer(kTowCarLayer);
    auto* rb = w->AddComponent<Rigidbody2D>();
    rb->SetMass(4.0f);
    rb->SetGravityScale(3.0f);
    rb->SetAngularDrag(0.3f);
    w->AddComponent<CircleCollider2D>(0.38f)->SetFriction(1.0f);
    kit::AddPicture(*w, "Picture", "vehicles/Taxi/wheel.svg", {0.5f, 0.5f}, {0, 0, 0}, 18, 0.76f);
    auto* hinge = bodyGo->AddComponent<HingeJoint2D>();
    // Body and wheels share the root's origin, so the wheel's local position also serves as the
    // anchor on the body. Move one without the other and the hinge no longer sits at the wheel's
    // centre.
    hinge->SetAnchor({xs[i], 0.38f});
    hinge->SetConnectedBody(rb);
    car->wheels[i] = rb;
  }
  // Switched off last, once the bodies and hinges are in place; EvacuatorStopTrigger::Job
  // activates the car when the truck has arrived.
  root->SetActive(false);
  return car;
}

void BuildPickupTile(GameObject& go) {
  kit::StopParts parts;
  auto* stop = kit::AddStop<EvacuatorStopTrigger>(go, kStopX, "RoadFlatLong", &parts);
  stop->gameObject().name = "EvacuatorStopTrigger";
  FrameCamera(parts);
  stop->brokenCar = BuildCar(go);
}

void BuildDeliveryTile(GameObject& go) {
  kit::StopParts parts;
  auto* stop = kit::AddStop<EvacuatorDeliveryTrigger>(go, kStopX, "RoadFlatLong", &parts);
  stop->gameObject().name = "EvacuatorDeliveryTrigger";
  FrameCamera(parts);
  // The garage behind the road where the towed car comes to rest.
  GameObject* garage = GameObject::Create("Garage", &go.transform());
  garage->transform().SetLocalPosition({kStopX - 10.4f, kGround + 0.3f, 0});
  kit::AddPicture(*garage, "Picture", "props/tow_parking.svg", {0.5f, 0.0f}, {0, 0, 0}, 3);
  GameObject* move = GameObject::Create("MovePoint", &go.transform());
  // Shares its x with the garage, so changing one means changing the other. The delivery takes x
  // from this point and the height from the car's body.
  move->transform().SetLocalPosition({kStopX - 10.4f, kGround + 0.05f, 0});
  stop->movePoint = move;
  GameObject* mark = GameObject::Create("Checkmark", &garage->transform());
  mark->transform().SetLocalPosition({0.0f, 3.6f, 0});
  kit::AddPicture(*mark, "Picture", "ui/check_mark.svg", {0.5f, 0.5f}, {0, 0, 0}, 30, 0.9f);
  // Stays hidden until the delivery job has parked the car.
  mark->SetActive(false);
  stop->checkmark = mark;
}

void BuildTruck(GameObject& root) {
  vehicles::BuildVehicle(root, shell::CarType::Evacuator,
                         [](GameObject& body) { return body.AddComponent<Evacuator>(); });
  GameObject* body = vehicles::VehicleBody(root);
  if (!body || !body->GetComponent<Evacuator>()) Log::Error("Evacuator: the vehicle was not built; it cannot tow");
}

// The automatic player of the towing: the level's own player holds the pedal; this one lifts the
// pedal finger when the rope stretches (towing gently), as a child learns to. On some seeds it
// does not, once, on the first tow: the rope stretches on until it breaks, and the run shows it.
class TowAutoPlayer : public Component {
 public:
  // The roll for a hard tow is made once, on the first update. The first hooking moves the result
  // into hardTow_ and clears hardLeft_, so the second hooking sets hardTow_ back to false and
  // later tows are gentle.
  void Update() override {
    if (!decided_) {
      decided_ = true;
      hardLeft_ = kit::ChanceOneIn(3);
    }
    if (hooked_.Happened()) {
      hardTow_ = hardLeft_;
      hardLeft_ = false;
    }
    Evacuator* truck = kit::PlayerVehicle<Evacuator>();
    kit::Rope* rope = truck ? truck->Rope() : nullptr;
    double now = world().time().time;
    // next_ spaces the releases at least half a second apart, so one long stretch does not lift
    // the finger on each frame.
    if (!rope || !truck->CarAttached() || hardTow_ || now < next_) return;
    // Up to 0.4 units of stretch is tolerated: a rope with a normal length of 2 triggers a release
    // from 2.4 on.
    if (rope->Length() < rope->NormalLength() + 0.4f) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    next_ = now + 0.5;
    // The point is a fraction of the screen, so it follows the resolution: at 1000 by 600 pixels
    // it is (860, 210). The finger index is 0.
    kit::Release({static_cast<float>(cam->pixelWidth()) * 0.86f, static_cast<float>(cam->pixelHeight()) * 0.35f}, 0);
  }

 private:
  kit::EventWatch hooked_{"car_hooked"};
  bool decided_ = false, hardLeft_ = false, hardTow_ = false;
  double next_ = 0.0;
};

void DressTowLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  for (int layer = 0; layer < 32; ++layer) {
    // Each of the 32 layers is set explicitly, the car's own included, so its overlapping body and
    // wheels do not push each other apart. Without the second ground layer the car would fall
    // through ground of that kind.
    Physics2D::SetLayerCollision(kTowCarLayer, layer,
                                 layer == road::kRoadLayer || layer == vehicles::kSecondGroundLayer);
  }
  if (CurrentAppOptions().autoplay) handler.gameObject().AddComponent<TowAutoPlayer>();
}

}  // namespace

std::vector<int> EvacuatorGenerationRule::StopOrder() {
  std::vector<int> order;
  // Even positions are pick-ups and odd ones deliveries: a stopCount of 4 gives 0, 1, 0, 1. An
  // even count is needed for the last car to have a delivery stop.
  for (int i = 0; i < stopCount; ++i) order.push_back(i % 2);
  return order;
}

void RegisterTowTemplates() {
  road::RegisterRoadTemplates();
  vehicles::RegisterVehicleTemplates();
  kit::RegisterOnce(kPickup, [](GameObject& go) { BuildPickupTile(go); });
  kit::RegisterOnce(kDelivery, [](GameObject& go) { BuildDeliveryTile(go); });
  kit::RegisterOnce(kTruckTemplate, BuildTruck);
}

void RegisterMission() {
  RegisterTowTemplates();
  level::LevelOptions options;
  options.makeRule = [](GameObject& road) {
    auto* rule = kit::AddMissionRule<EvacuatorGenerationRule>(road, "EvacuatorRule");
    // StopOrder's 0 and 1 index this list, so the pick-up must come first.
    rule->stopPool.tileList = {kPickup, kDelivery};
    rule->stopCount = 4;
    return rule;
  };
  options.vehicleTemplate = kTruckTemplate;
  options.dress = DressTowLevel;
  level::SetLevelOptions(shell::CarType::Evacuator, std::move(options));
}

}  // namespace missions::tow

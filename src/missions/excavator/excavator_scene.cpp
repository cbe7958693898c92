/*
 * Builds the excavator's level from templates and can play it without a person. RegisterMission
 * registers the tiles and the vehicle first, then stores level options that name those templates
 * and pass DressExcavatorLevel. BuildStopTile hands the pile, truck and load to the ExcavatorStop,
 * which changes them as earth moves; BuildDigger gives the Excavator its earth picture. The
 * automatic player reads the digger and its current stop once a frame and acts through pointer
 * presses, moves and releases, leaving the stop to judge the result.
 */
#include "missions/excavator/excavator_scene.h"

#include "level/level_scenes.h"
#include "missions/excavator/excavator.h"
#include "missions/excavator/excavator_stop.h"
#include "missions/kit/auto_player.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/mission_rule.h"
#include "missions/kit/mission_setup.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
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

namespace missions::excavator {

namespace {

constexpr const char* kVehicleTemplate = "ExcavatorDigger";
constexpr float kStopX = 20.0f;
// The autopilot stops the excavator about four units short of the stop.
constexpr float kPileX = kStopX + 0.8f;
// In tile x the pile stands at 20.8 and the truck at 28.3. With the stop's bedLocal.x of -0.85 the
// bed's centre falls at 27.45, so the bucket has 6.65 units to travel from pile to bed.
constexpr float kTruckX = kStopX + 8.3f;
constexpr int kTruckOrder = 14;
constexpr int kPileOrder = 15;

// A stop: the flat road, the earth pile, the dump truck with its load (hidden until the first
// bucketful), two or three bucketfuls by variant, the trigger and its camera, moved ahead so the
// excavator and the truck are both in view.
void BuildStopTile(GameObject& go, int variant) {
  kit::StopParts parts;
  auto* stop = kit::AddStop<ExcavatorStop>(go, kStopX, "RoadFlatLong", &parts);
  stop->gameObject().name = "ExcavatorStopTrigger";
  if (VirtualCamera* cam = parts.camera) {
    Vector3 at = cam->transform().localPosition();
    cam->transform().SetLocalPosition({kStopX + 2.6f, at.y, at.z});
  }
  static const int kLoads[3] = {2, 3, 3};
  stop->loads = kLoads[variant % 3];
  GameObject* pile = GameObject::Create("EarthPile", &go.transform());
  pile->transform().SetLocalPosition({kPileX, -0.1f, 0});
  // The pivot is a fraction of the picture, here 0.05 / 1.15 or about 0.043 up from the bottom, so
  // when the stop scales the pile it shrinks towards its base.
  kit::AddPicture(*pile, "Picture", "props/builders/earth_pile.svg", {0.5f, 0.05f / 1.15f}, {0, 0, 0}, kPileOrder);
  stop->pile = pile;
  GameObject* truck = GameObject::Create("DumpTruck", &go.transform());
  truck->transform().SetLocalPosition({kTruckX, -0.1f, 0});
  kit::AddPicture(*truck, "Picture", "props/builders/dump_truck.svg", {2.4f / 4.7f, 0.05f / 2.3f}, {0, 0, 0},
                  kTruckOrder);
  // A child of the truck, so it shakes and drives off with it. Its x comes from bedLocal, which
  // keeps the earth centred where OverBed tests the bucket.
  GameObject* load = GameObject::Create("Load", &truck->transform());
  load->transform().SetLocalPosition({stop->bedLocal.x, 1.62f, 0});
  kit::AddPicture(*load, "Picture", "props/builders/truck_load.svg", {0.5f, 0.05f / 0.65f}, {0, 0, 0}, kTruckOrder - 1);
  load->SetActive(false);
  stop->truck = truck;
  stop->truckLoad = load;
}

void BuildDigger(GameObject& root) {
  vehicles::BuildVehicle(root, shell::CarType::Excavator,
                         [](GameObject& body) { return body.AddComponent<Excavator>(); });
  GameObject* body = vehicles::VehicleBody(root);
  auto* digger = body ? body->GetComponent<Excavator>() : nullptr;
  if (!digger) {
    Log::Error("Excavator: the vehicle was not built; it cannot dig");
    return;
  }
  // A bucketful of earth in the bucket, shown while it is full.
  for (Transform* child : body->transform().children()) {
    if (child->gameObject().name != "bucket") continue;
    auto* bucketSr = child->gameObject().GetComponent<SpriteRenderer>();
    // One above the bucket, so the earth shows in front of it; 40 stands in when the bucket has no
    // sprite.
    int order = bucketSr ? bucketSr->sortingOrder + 1 : 40;
    SpriteRenderer* sr = kit::AddPicture(child->gameObject(), "Earth", "props/builders/bucket_earth.svg",
                                         {0.5f, 0.15f / 0.45f}, {0.08f, -0.42f, 0}, order);
    sr->gameObject().SetActive(false);
    digger->bucketEarth = &sr->gameObject();
  }
}

void DressExcavatorLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  // The arm's zone: the whole screen, over the pedal zone (hidden meanwhile), under the back
  // button; switched on by a stop's task only.
  Canvas* canvas = shell::UiKit::CreateCanvas(w, "ArmControls", 5);
  Image* zone = shell::UiKit::AddFullImage(&canvas->transform(), "ArmZone", "");
  zone->color = Color(1, 1, 1, 0);
  zone->gameObject().AddComponent<ArmController>();
  zone->gameObject().SetActive(false);
  kit::BuildHintHand(w, "ExcavatorTuttorial", kit::DragHint({700.0f, 400.0f}, {900.0f, 300.0f}));
  if (CurrentAppOptions().autoplay) handler.gameObject().AddComponent<ExcavatorAutoPlayer>();
}

}  // namespace

// --- ExcavatorAutoPlayer -------------------------------------------------------------------------------

void ExcavatorAutoPlayer::Carry(Vector2 to, State next) {
  from_ = at_;
  to_ = to;
  step_ = 0;
  state_ = next;
}

void ExcavatorAutoPlayer::Update() {
  Excavator* digger = kit::PlayerVehicle<Excavator>();
  ExcavatorStop* stop = digger ? digger->Stop.Get() : nullptr;
  double now = world().time().time;
  if (!stop || !stop->TaskOpen()) {
    // In Idle and Looking no press is held. In the other states one is, and it must be released
    // here or the pointer would stay down after the task closes.
    if (state_ != State::Idle && state_ != State::Looking) kit::Release(at_);
    state_ = State::Idle;
    return;
  }
  // A carry in progress: one step along the straight line a frame.
  if (state_ == State::ToPile || state_ == State::ToBed) {
    ++step_;
    // With 36 frames, step 9 is a quarter of the way and step 36 reaches the target. The count is
    // in frames, so the carry takes longer at a low frame rate; dragFrames must be above zero
    // because it divides.
    at_ = from_ + (to_ - from_) * (static_cast<float>(step_) / static_cast<float>(dragFrames));
    kit::MoveTo(at_);
    if (step_ >= dragFrames) {
      state_ = state_ == State::ToPile ? State::Digging : State::Over;
      next_ = now + holdLimit;
    }
    return;
  }
  switch (state_) {
    case State::Idle:
      state_ = State::Looking;
      next_ = now + firstLook;
      spillFirst_ = kit::ChanceOneIn(3);
      return;
    case State::Looking: {
      if (now < next_) return;
      Vector2 tip = digger->Tip();
      Vector2 pile;
      // If either point can't be placed on screen the state stays Looking, and the next frame
      // tries again. The press lands 0.3 below the bucket's hinge, the same spot the hint hand
      // starts from.
      if (!kit::OnScreen({tip.x, tip.y - 0.3f, 0.0f}, at_) || !kit::OnScreen(stop->PileTop(), pile)) return;
      kit::Press(at_);
      Carry(pile, State::ToPile);
      return;
    }
    case State::Digging: {
      // A bucket that hasn't filled within holdLimit is carried on anyway. LetGo ignores an empty
      // bucket, so the round ends harmlessly and Looking starts another.
      if (!digger->Full() && now < next_) return;
      Vector3 bed = stop->BedTop() + Vector3{0.0f, 0.9f, 0.0f};
      // With the pile at 20.8 and the bed at 27.45, halfway is about 24.1. That is 3.3 from the
      // bed's centre, well outside its half width of 1.3, so the earth spills.
      if (spillFirst_) bed = (stop->BedTop() + stop->PileTop()) * 0.5f + Vector3{0.0f, 1.0f, 0.0f};
      Vector2 to;
      if (!kit::OnScreen(bed, to)) to = at_;
      Carry(to, State::ToBed);
      return;
    }
    case State::Over: {
      // Held over the bed until the bucket is there (the excavator rolls up), then let go.
      bool there = stop->OverBed(digger->Tip()) || spillFirst_;
      if (!there && now < next_) return;
      // Cleared after one release, so the next bucketful at this stop goes to the bed.
      spillFirst_ = false;
      kit::Release(at_);
      state_ = State::Looking;
      next_ = now + 0.6;
      return;
    }
    default: return;
  }
}

// Registration and the level rule both take their names from here, which keeps them in step.
std::vector<std::string> StopTileNames() { return {"ExcavatorStop_0", "ExcavatorStop_1", "ExcavatorStop_2"}; }

void RegisterExcavatorTemplates() {
  road::RegisterRoadTemplates();
  vehicles::RegisterVehicleTemplates();
  kit::RegisterStopTiles(StopTileNames(), BuildStopTile);
  kit::RegisterOnce(kVehicleTemplate, BuildDigger);
}

void RegisterMission() {
  RegisterExcavatorTemplates();
  level::LevelOptions options;
  options.makeRule = [](GameObject& road) { return kit::AddPlainStopRule(road, "ExcavatorRule", StopTileNames()); };
  options.vehicleTemplate = kVehicleTemplate;
  options.dress = DressExcavatorLevel;
  level::SetLevelOptions(shell::CarType::Excavator, std::move(options));
}

}  // namespace missions::excavator

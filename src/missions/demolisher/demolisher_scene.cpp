/*
 * Assembles the demolisher level in code: templates for the stop tiles and the vehicle, a dressing
 * step that adds the touch zone and the hint hand, and the options that tie them to the Demolisher
 * car type. The ball simulation and the picture meet at the arm's tip, where the rig is hung. When
 * autoplay is on, a small state machine plays the task too: it looks, presses, drags and lets go,
 * reading the ball and the stop each frame to decide when to move on.
 */
#include "missions/demolisher/demolisher_scene.h"

#include <cmath>

#include "level/level_scenes.h"
#include "missions/demolisher/demolisher.h"
#include "missions/demolisher/demolisher_stop.h"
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

namespace missions::demolisher {

namespace {

constexpr const char* kVehicleTemplate = "DemolisherWrecker";
// The trigger, the camera and the house are all placed from this value, so they move together; the
// house stands at 22.4.
constexpr float kStopX = 20.0f;
// The autopilot stops the demolisher about four units short of the stop; it rolls up from there.
constexpr float kHouseX = kStopX + 2.4f;
constexpr int kHouseOrder = 14;

// A stop: the flat road, an old house beside it with a look for each stage (the variant picks its
// colours), the trigger and its camera.
void BuildStopTile(GameObject& go, int variant) {
  kit::StopParts parts;
  auto* stop = kit::AddStop<DemolisherStop>(go, kStopX, "RoadFlatLong", &parts);
  stop->gameObject().name = "DemolisherStopTrigger";
  // Only x is changed, so the camera keeps the height and depth that the kit gave it.
  if (VirtualCamera* cam = parts.camera) {
    Vector3 at = cam->transform().localPosition();
    cam->transform().SetLocalPosition({kStopX - 0.6f, at.y, at.z});
  }
  GameObject* house = GameObject::Create("OldHouse", &go.transform());
  house->transform().SetLocalPosition({kHouseX, 0.05f, 0});
  stop->house = house;
  // The order matters: an entry's index is its stage number, and the last entry is the one that
  // ends the task. Only stage 0 starts visible.
  for (int i = 0; i < 4; ++i) {
    SpriteRenderer* sr =
        kit::AddPicture(*house, ("Stage_" + std::to_string(i)).c_str(),
                        "props/builders/old_house_" + std::to_string(variant % 3) + "_" + std::to_string(i) + ".svg",
                        {0.5f, 0.05f / 3.35f}, {0, 0, 0}, kHouseOrder);
    sr->gameObject().SetActive(i == 0);
    stop->stages.emplace_back(&sr->gameObject());
  }
}

void BuildWrecker(GameObject& root) {
  vehicles::BuildVehicle(root, shell::CarType::Demolisher,
                         [](GameObject& body) { return body.AddComponent<Demolisher>(); });
  GameObject* body = vehicles::VehicleBody(root);
  auto* wrecker = body ? body->GetComponent<Demolisher>() : nullptr;
  if (!wrecker) {
    Log::Error("Demolisher: the vehicle was not built; it cannot swing");
    return;
  }
  // The wrecking ball in place of the claw, hanging from the arm's tip.
  int order = 40;
  for (Transform* child : body->transform().children()) {
    GameObject& part = child->gameObject();
    if (part.name == "claw") {
      // The ball is drawn at the claw's sorting order, or at 40 if the claw has no sprite.
      if (auto* sr = part.GetComponent<SpriteRenderer>()) order = sr->sortingOrder;
      part.SetActive(false);
      wrecker->claw = &part;
    }
    if (part.name == "arm") wrecker->arm = &part;
  }
  GameObject* arm = wrecker->arm.Get();
  if (!arm) {
    Log::Error("Demolisher: the vehicle has no arm; the ball hangs nowhere");
    return;
  }
  // The rig is a child of the arm at tipLocal, the same point ChainTop uses, so the picture hangs
  // where the simulation says the chain begins.
  GameObject* rig = GameObject::Create("BallRig", &arm->transform());
  rig->transform().SetLocalPosition({wrecker->tipLocal.x, wrecker->tipLocal.y, 0});
  kit::AddPicture(*rig, "Picture", "props/builders/wrecking_ball.svg", {0.5f, 2.1f / 2.15f}, {0, 0, 0}, order);
  wrecker->ballRig = rig;
}

void DressDemolisherLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  // The ball's zone: the whole screen, over the pedal zone (hidden meanwhile), under the back
  // button; switched on by a stop's task only.
  Canvas* canvas = shell::UiKit::CreateCanvas(w, "BallControls", 5);
  Image* zone = shell::UiKit::AddFullImage(&canvas->transform(), "BallZone", "");
  // The zone's tint has zero alpha, so it adds nothing to the picture.
  zone->color = Color(1, 1, 1, 0);
  zone->gameObject().AddComponent<BallController>();
  // The controller's Begin switches this object on and its End switches it off again.
  zone->gameObject().SetActive(false);
  kit::BuildHintHand(w, "DemolisherTuttorial", kit::DragHint({700.0f, 400.0f}, {400.0f, 450.0f}));
  if (CurrentAppOptions().autoplay) handler.gameObject().AddComponent<DemolisherAutoPlayer>();
}

}  // namespace

// --- DemolisherAutoPlayer ------------------------------------------------------------------------------

void DemolisherAutoPlayer::Update() {
  Demolisher* d = kit::PlayerVehicle<Demolisher>();
  DemolisherStop* stop = d ? d->Stop.Get() : nullptr;
  double now = world().time().time;
  // If the task closes in the middle of a pull, the press is released first, so that no finger is
  // left down for the next stop.
  if (!stop || !stop->TaskOpen() || stop->Down()) {
    if (state_ == State::Pulling) kit::Release(at_);
    state_ = State::Idle;
    return;
  }
  switch (state_) {
    case State::Idle:
      state_ = State::Looking;
      next_ = now + firstLook;
      // The chance is drawn once per task, as Idle is left only when a task opens.
      weakFirst_ = kit::ChanceOneIn(3);
      return;
    case State::Looking: {
      // Waits for the ball to hang still enough to take.
      if (now < next_ || std::fabs(d->Rate()) > 1.5f) return;
      Vector2 ball = d->Ball();
      Vector2 top = d->ChainTop();
      // From rest and without damping, 0.6 rad gives at most about 2.34 units a second at the
      // bottom, below the stop's default hitSpeed of 2.6, while 1.2 rad gives about 4.47.
      float back = weakFirst_ ? -0.6f : -1.2f;
      Vector2 pull{top.x + d->chainLength * std::sin(back), top.y - d->chainLength * std::cos(back)};
      // Both ends of the drag must be on screen; if not, the state stays Looking and the next
      // frame tries again.
      if (!kit::OnScreen({ball.x, ball.y, 0.0f}, from_) || !kit::OnScreen({pull.x, pull.y, 0.0f}, to_)) return;
      // Cleared only once the press is really made, so a wait for the screen does not use up the
      // weak pull.
      weakFirst_ = false;
      kit::Press(from_);
      at_ = from_;
      step_ = 0;
      state_ = State::Pulling;
      return;
    }
    case State::Pulling:
      // With 30 drag frames, step 15 is halfway. The fraction then stays at 1 for 12 more frames,
      // which gives the ball, trailing behind the finger, time to catch up.
      ++step_;
      at_ = from_ + (to_ - from_) * std::min(1.0f, static_cast<float>(step_) / static_cast<float>(dragFrames));
      kit::MoveTo(at_);
      if (step_ >= dragFrames + 12) {  // held back a moment, then let go
        kit::Release(at_);
        // The stage at the moment of letting go is kept, so Swinging can end as soon as the stage
        // changes instead of waiting the full 2.5 seconds.
        hitsAtLetGo_ = stop->Stage();
        state_ = State::Swinging;
        next_ = now + 2.5;
      }
      return;
    case State::Swinging:
      // A swing that breaks nothing ends by time alone, and another pull follows.
      if (now < next_ && stop->Stage() == hitsAtLetGo_) return;
      state_ = State::Looking;
      next_ = now + 0.8;
      return;
  }
}

// The same names register the tiles and feed the stop rule, so both take them from here and cannot
// drift apart.
std::vector<std::string> StopTileNames() { return {"DemolisherStop_0", "DemolisherStop_1", "DemolisherStop_2"}; }

void RegisterDemolisherTemplates() {
  road::RegisterRoadTemplates();
  vehicles::RegisterVehicleTemplates();
  kit::RegisterStopTiles(StopTileNames(), BuildStopTile);
  kit::RegisterOnce(kVehicleTemplate, BuildWrecker);
}

void RegisterMission() {
  RegisterDemolisherTemplates();
  level::LevelOptions options;
  options.makeRule = [](GameObject& road) { return kit::AddPlainStopRule(road, "DemolisherRule", StopTileNames()); };
  options.vehicleTemplate = kVehicleTemplate;
  options.dress = DressDemolisherLevel;
  // The options are moved away here, so every field must be filled in before this call.
  level::SetLevelOptions(shell::CarType::Demolisher, std::move(options));
}

}  // namespace missions::demolisher

/*
 * Builds the parts of the bulldozer level and, with autoplay on, plays it without a child.
 * RegisterMission registers the templates first and then hands over the level options, whose
 * callbacks make the rule and dress the level. BuildStopTile fills the hole and heaps that
 * BulldozerStop works on. BulldozerAutoPlayer reaches the open stop through the player's vehicle
 * and moves through a small state machine, at most one step per Update, sending its presses and
 * drags through the kit's pointer helpers.
 */
#include "missions/bulldozer/bulldozer_scene.h"

#include "level/level_scenes.h"
#include "missions/bulldozer/bulldozer.h"
#include "missions/bulldozer/bulldozer_stop.h"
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

namespace missions::bulldozer {

namespace {

constexpr const char* kVehicleTemplate = "BulldozerPusher";
constexpr float kStopX = 20.0f;
// The autopilot stops the bulldozer about four units short of the stop, its blade two short.
constexpr float kHoleX = kStopX + 7.2f;       // the hole's middle on its tile
constexpr float kFirstHeapX = kStopX + 1.2f;  // the heaps, back to front
constexpr float kHeapSpacing = 1.5f;
constexpr int kHoleOrder = 15;  // over the road, behind the bulldozer's tracks
constexpr int kHeapOrder = 16;

// A stop: the flat road, the hole with its four looks, the heaps (two or three by variant), the
// trigger and its camera, moved ahead so the bulldozer and the hole are both in view.
void BuildStopTile(GameObject& go, int variant) {
  kit::StopParts parts;
  auto* stop = kit::AddStop<BulldozerStop>(go, kStopX, "RoadFlatLong", &parts);
  stop->gameObject().name = "BulldozerStopTrigger";
  if (VirtualCamera* cam = parts.camera) {
    Vector3 at = cam->transform().localPosition();
    // At 21.8 the camera sits about midway between the waiting bulldozer, near 16, and the hole's
    // middle at 27.2.
    cam->transform().SetLocalPosition({kStopX + 1.8f, at.y, at.z});
  }
  GameObject* hole = GameObject::Create("Hole", &go.transform());
  hole->transform().SetLocalPosition({kHoleX, 0.0f, 0});
  stop->hole = hole;
  for (int i = 0; i < 4; ++i) {
    SpriteRenderer* sr =
        kit::AddPicture(*hole, ("Stage_" + std::to_string(i)).c_str(),
                        "props/builders/sand_hole_" + std::to_string(i) + ".svg", {0.5f, 0.5f}, {0, 0, 0}, kHoleOrder);
    sr->gameObject().SetActive(i == 0);
    // ShowStage picks a picture by its index in this list, so they must go in from empty to full.
    stop->holeStages.emplace_back(sr);
  }
  static const int kHeaps[3] = {3, 2, 3};
  for (int i = 0; i < kHeaps[variant % 3]; ++i) {
    GameObject* heap = GameObject::Create("SandHeap_" + std::to_string(i), &go.transform());
    heap->transform().SetLocalPosition({kFirstHeapX + kHeapSpacing * static_cast<float>(i), -0.12f, 0});
    kit::AddPicture(*heap, "Picture", "props/builders/sand_heap.svg", {0.5f, 0.05f / 0.85f}, {0, 0, 0}, kHeapOrder);
    // Push and FrontHeap take the last entry as the one nearest the hole, so heaps must be added
    // in ascending x.
    stop->heaps.emplace_back(heap);
  }
}

void BuildBulldozer(GameObject& root) {
  vehicles::BuildVehicle(root, shell::CarType::Bulldozer,
                         [](GameObject& body) { return body.AddComponent<Bulldozer>(); });
}

void DressBulldozerLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  // The blade's zone: the whole screen, over the pedal zone (hidden meanwhile), under the back
  // button; switched on by a stop's task only.
  Canvas* canvas = shell::UiKit::CreateCanvas(w, "BladeControls", 5);
  Image* zone = shell::UiKit::AddFullImage(&canvas->transform(), "BladeZone", "");
  zone->color = Color(1, 1, 1, 0);
  zone->gameObject().AddComponent<BladeController>();
  zone->gameObject().SetActive(false);
  // Both points are only starting values, since ShowHint sets them from the blade and the hole
  // before it shows the hand.
  kit::BuildHintHand(w, "BulldozerTuttorial", kit::DragHint({500.0f, 400.0f}, {1300.0f, 400.0f}));
  if (CurrentAppOptions().autoplay) handler.gameObject().AddComponent<BulldozerAutoPlayer>();
}

}  // namespace

// --- BulldozerAutoPlayer -------------------------------------------------------------------------------

void BulldozerAutoPlayer::Update() {
  Bulldozer* dozer = kit::PlayerVehicle<Bulldozer>();
  BulldozerStop* stop = dozer ? dozer->Stop.Get() : nullptr;
  double now = world().time().time;
  if (!stop || !stop->TaskOpen()) {
    // The task can close while the finger is still down, because the last heap may fall before the
    // hold ends; without this release the press would never finish.
    if (state_ == State::Dragging || state_ == State::Holding) kit::Release(to_);
    state_ = State::Idle;
    return;
  }
  switch (state_) {
    case State::Idle:
      state_ = State::Looking;
      next_ = now + firstLook;
      // Drawn once for each opened task: later rounds go from Holding straight back to Looking and
      // skip this state.
      wrongFirst_ = kit::ChanceOneIn(3);
      return;
    case State::Looking: {
      if (now < next_) return;
      Vector2 heap;
      if (wrongFirst_ && kit::OnScreen(stop->HeapPoint(stop->FrontHeap()), heap)) {
        wrongFirst_ = false;
        kit::Tap(heap);  // sand pushed with a finger: refused
        next_ = now + 1.0;
        return;
      }
      Vector2 edge = dozer->BladeEdge();
      // The press lands half a unit behind the blade's edge and a little above it. If either end
      // is off the screen, nothing is pressed and the next Update tries again.
      if (!kit::OnScreen({edge.x - 0.5f, edge.y + 0.4f, 0.0f}, from_)) return;
      if (!kit::OnScreen(stop->HolePoint() + Vector3{0.4f, 0.6f, 0.0f}, to_)) return;
      kit::Press(from_);
      filledAtPress_ = stop->Filled();
      step_ = 0;
      state_ = State::Dragging;
      return;
    }
    case State::Dragging:
      ++step_;
      // The drag is counted in updates, not seconds: with 40 dragFrames, step 10 is a quarter of
      // the way and step 40 lands on to_.
      kit::MoveTo(from_ + (to_ - from_) * (static_cast<float>(step_) / static_cast<float>(dragFrames)));
      if (step_ >= dragFrames) {
        state_ = State::Holding;
        next_ = now + holdLimit;
      }
      return;
    case State::Holding:
      // A hold that times out with heaps left starts another round after 0.6 seconds, from
      // wherever the blade then is.
      if (stop->Full() || now >= next_) {
        kit::Release(to_);
        state_ = State::Looking;
        next_ = now + 0.6;
      }
      return;
  }
}

std::vector<std::string> StopTileNames() { return {"BulldozerStop_0", "BulldozerStop_1", "BulldozerStop_2"}; }

void RegisterBulldozerTemplates() {
  road::RegisterRoadTemplates();
  vehicles::RegisterVehicleTemplates();
  kit::RegisterStopTiles(StopTileNames(), BuildStopTile);
  kit::RegisterOnce(kVehicleTemplate, BuildBulldozer);
}

void RegisterMission() {
  RegisterBulldozerTemplates();
  level::LevelOptions options;
  options.makeRule = [](GameObject& road) { return kit::AddPlainStopRule(road, "BulldozerRule", StopTileNames()); };
  options.vehicleTemplate = kVehicleTemplate;
  options.dress = DressBulldozerLevel;
  level::SetLevelOptions(shell::CarType::Bulldozer, std::move(options));
}

}  // namespace missions::bulldozer

/*
 * Runs a road level from the claim on the static handler to the end panels. Awake registers the
 * instance, Start calls Initialize to lay the road, and ContinueInitialize finishes the start-up
 * once it is called with PlayerCar set. The flags initialized_ and ready_ and the stored
 * controlledCar_ keep repeated calls from doing one-time work twice.
 */
#include "road/road_level_handler.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "road/level_generator.h"
#include "road/player_spawner.h"
#include "shell/audio_controller.h"
#include "shell/menu_scene.h"
#include "shell/scene_transition_controll.h"
#include "shell/session_data.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle_controller.h"

using namespace platform;

namespace road {

namespace {
Ref<RoadLevelHandler> g_handler;
}  // namespace

RoadLevelHandler* RoadLevelHandler::LevelHandler() { return g_handler.Get(); }

void RoadLevelHandler::Awake() {
  if (RoadLevelHandler* existing = g_handler.Get(); existing && existing != this) {
    Log::Warning("RoadLevelHandler: a second handler in the scene removes itself");
    world().Destroy(&gameObject());
    return;
  }
  g_handler = this;
  sceneStartTime = world().time().time;
}

void RoadLevelHandler::OnDestroy() {
  // Only the registered handler clears the slot, so the end of a duplicate leaves the working one
  // reachable.
  if (g_handler.Get() == this) g_handler.Reset();
}

void RoadLevelHandler::Start() {
  // A handler that lost the claim in Awake must not lay a second road if its Start still runs.
  if (g_handler.Get() != this) return;
  Initialize();
}

void RoadLevelHandler::Initialize() {
  if (initialized_) return;
  // Set before the work, so a call made from inside g->Initialize() or a RoadLaid listener returns
  // at once.
  initialized_ = true;
  if (!MainCanvas) {
    if (auto* mc = world().FindObjectOfType<shell::MainCanvas>()) MainCanvas = &mc->gameObject();
  }
  if (LevelGenerator* g = generator.Get()) {
    g->Initialize();
    RoadLaid.Invoke();
  } else {
    Log::Error("RoadLevelHandler: the scene has no road generator; the level cannot start");
  }
}

void RoadLevelHandler::InitializeControls(vehicles::BaseCarModel* model) {
  if (!model || controlledCar_.Get() == model) return;
  vehicles::CarControlManager* m = controlManager.Get();
  if (!m) return;
  // Stored only after a control manager was found, so a call that came too early can be repeated
  // for the same car.
  controlledCar_ = model;
  ++controlInitializations;
  m->Initialize(model);
}

void RoadLevelHandler::ContinueInitialize() {
  InitializeControls(PlayerCar.Get());
  if (GameObject* p = finishPanel.Get()) p->SetActive(false);
  if (GameObject* p = overPanel.Get()) p->SetActive(false);
  if (auto* s = shell::SceneTransitionControll::Instance()) s->HideLoadScreen();
  if (auto* a = shell::AudioController::Instance()) a->PlayMusic(music);
  // The steps above run on every call; the report below goes out once per handler.
  if (ready_) return;
  ready_ = true;
  const shell::CharacterData& c = shell::SessionData::Character();
  // "seconds" is game time since Awake: a scene woken at 12.0 and ready at 14.5 reports 2.5.
  Report::Event("level_ready", {{"vehicle", std::string(shell::Name(shell::SessionData::Car().CarType))},
                                {"driver", std::string(shell::Name(c.CharacterType))},
                                {"skin", c.Skin},
                                {"seconds", world().time().time - sceneStartTime}});
}

void RoadLevelHandler::LevelFinished() {
  if (GameObject* mc = MainCanvas.Get()) mc->SetActive(false);
  if (GameObject* p = finishPanel.Get()) p->SetActive(true);
}

void RoadLevelHandler::LevelFailed() {
  if (GameObject* mc = MainCanvas.Get()) mc->SetActive(false);
  if (GameObject* p = overPanel.Get()) p->SetActive(true);
}

void RoadLevelHandler::ToMenu() {
  if (auto* a = shell::AudioController::Instance()) a->PlaySound(shell::SoundType::BackBtn);
  if (auto* s = shell::SceneTransitionControll::Instance()) s->SwitchScene(shell::GameScene::CarScene);
}

}  // namespace road

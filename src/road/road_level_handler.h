// The hub of a road level: reachable from every component of the scene through the static
// LevelHandler(). At the first frame it lays the road; the spawn tile makes the player spawner
// create the car and seat the driver, and the handler then gives the car to the child's controls,
// hides the load screen and starts the music. It also ends the level (finish or game-over panel)
// and leads back to the choice of vehicle.
#pragma once

#include "platform/core/events.h"
#include "platform/core/object.h"
#include "shell/base_scene_handler.h"
#include "shell/game_enums.h"

namespace platform {
class GameObject;
}
namespace vehicles {
class BaseCarModel;
class CarControlManager;
}  // namespace vehicles

namespace road {

class LevelGenerator;
class PlayerSpawner;
class QuestCanvas;

class RoadLevelHandler : public shell::BaseSceneHandler {
 public:
  platform::Ref<LevelGenerator> generator;
  platform::Ref<PlayerSpawner> spawner;
  platform::Ref<vehicles::CarControlManager> controlManager;
  platform::Ref<platform::GameObject> finishPanel;
  platform::Ref<platform::GameObject> overPanel;
  platform::Ref<QuestCanvas> questCanvas;
  shell::MusicType music = shell::MusicType::SchoolBus;
  platform::Ref<platform::GameObject> MainCanvas;
  platform::Ref<vehicles::BaseCarModel> PlayerCar;
  // Invoked once the road is laid (the finish is dressed then).
  platform::Event<> RoadLaid;

  // The handler of the current scene (null between scenes).
  static RoadLevelHandler* LevelHandler();

  LevelGenerator* Generator() const { return generator.Get(); }
  PlayerSpawner* Spawner() const { return spawner.Get(); }
  vehicles::CarControlManager* ControlManager() const { return controlManager.Get(); }
  QuestCanvas* GetQuestCanvas() const { return questCanvas.Get(); }

  void Initialize() override;
  void ContinueInitialize();
  void LevelFinished();
  void LevelFailed();
  void ToMenu();

  // Hands the car to the control manager once per car: the spawner and ContinueInitialize both
  // ask, and a second call for the same car changes nothing.
  void InitializeControls(vehicles::BaseCarModel* model);
  // How many times the controls were really initialised (tests).
  int controlInitializations = 0;
  // Game time when the scene was built, for the report's level_ready.
  double sceneStartTime = 0.0;
  bool Ready() const { return ready_; }
  // Stops begun in this level (their report index).
  int stopsStarted = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Ref<vehicles::BaseCarModel> controlledCar_;
  bool initialized_ = false;
  bool ready_ = false;
};

}  // namespace road

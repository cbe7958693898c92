// The garage scene: the chosen vehicle stands on a platform that rides, gears turning, between
// four workshop sections lying side by side (0 painting, 1 stickers, 2 wheels, 3 body kits).
// Arrows move it one section along; a section is interactive once the platform has arrived.
// Play writes the vehicle's customisation into the session and starts its road scene; back
// returns to the car selection.
#pragma once
#include <vector>

#include "garage/garage_handler.h"
#include "platform/core/object.h"
#include "platform/tween/tweener.h"
#include "shell/game_enums.h"

namespace platform {
class Button;
class GameObject;
class RectTransform;
class Transform;
}  // namespace platform

namespace garage {

class CarGarage;
class CharacterGarage;
class CarsGarageFactory;
class CharactersGarageFactory;

class GearGarage : public platform::Component {
 public:
  float rotSpeed = 100.0f;  // degrees per second
  void Initialize() {}
  void Rotate(float ratio);
};

class PlatformGarage : public GarageHandler {
 public:
  platform::Ref<platform::GameObject> gearsTransform;
  platform::Ref<platform::GameObject> carTransform;
  float moveSpeed = 10.0f;  // units per second
  float gearsRatio = 1.0f;
  float carScale = 1.45f;     // how big the vehicles stand on it
  float maxCarHeight = 4.6f;  // a taller one is shown smaller, so it stays clear of the shelf
  std::vector<platform::Ref<GearGarage>> gears;

  using GarageHandler::Initialize;

  platform::Transform* CarTransform() const;
  void Initialize() override;
  void SetStartPos();
  float GetMoveTime(float posX) const;
  // Scales the mount for a vehicle of the given height (its own units).
  void FitCar(float height);
  void Update() override;
};

class GarageMoveButton : public shell::BaseSceneHandler {
 public:
  platform::Ref<platform::Button> button;
  platform::Ref<platform::GameObject> go;

  float PosY() const { return posY; }
  void Initialize() override;
  void Activate() override;
  void Deactivate() override;
  void Lock();
  void Unlock();

 private:
  float posY = 0.0f;
};

class GaragePlayButton : public shell::BaseSceneHandler {
 public:
  float moveTime = 1.0f;
  float PosY() const { return posY; }
  float MoveTime() const { return moveTime; }
  void Initialize() override;
  // Slides the button's height to y over moveTime (linear).
  void MoveTo(float y);

 private:
  float posY = 0.0f;
  platform::TweenHandle move;
};

class MenuGarage : public GarageHandler {
 public:
  platform::Ref<GaragePlayButton> playButton;
  platform::Ref<GarageMoveButton> nextButton;
  platform::Ref<GarageMoveButton> prevButton;
  platform::Ref<platform::GameObject> lockGO;

  using GarageHandler::Initialize;

  void Initialize() override;
  void Activate() override;
  void Deactivate() override;
  void UpdateButtons(int sectionIndex, int sectionsCount);
  void MoveLeft();
  void MoveRight();
  void ToMenu();
  void ToPlay();
};

class GarageSceneHandler : public shell::BaseSceneHandler {
 public:
  platform::Ref<MenuGarage> menu;
  platform::Ref<CarsGarageFactory> carsFactory;
  platform::Ref<CharactersGarageFactory> charactersFactory;
  platform::Ref<PlatformGarage> platform;
  std::vector<platform::Ref<GarageHandler>> sections;
  platform::Ref<platform::GameObject> merch1, merch2, merch3;
  int sectionIndex = 0;
  platform::Ref<CarGarage> car;
  platform::Ref<CharacterGarage> character;
  std::vector<std::vector<shell::CarKitData>> CarKitsData;

  GarageHandler* CurrentSection() const;
  float SectionPos() const;
  // True once the vehicle, the driver and the sections are ready (the load screen is down).
  bool IsReady() const { return ready; }
  bool IsMoving() const { return moving; }

  void Start() override;
  void Initialize() override;
  void Activate() override;
  void ActivateMenu();
  void DeactivateMenu();
  void MoveRight();
  void MoveLeft();
  void StartMove();
  void EndMove();
  void SaveCarData();

  // Spawn call-backs (the factories call them).
  void OnSpawnCar(CarGarage* spawned);
  void OnSpawnCharacter(CharacterGarage* spawned);
  // The vehicle could not be made: back to the car selection with the load screen down.
  void FallBackToSelection();

 private:
  void InitializeCar();
  void InitializeCharacter();
  void ContinueInitialization();
  platform::GameObject* Merch(int index) const;

  bool initialized = false;
  bool ready = false;
  bool moving = false;
  platform::TweenHandle ride;
};

}  // namespace garage

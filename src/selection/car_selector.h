// The choice of vehicle: an endless carousel of every vehicle, grouped by category. The child
// flings it (it glides, then settles on the vehicle nearest the centre), steps it with the arrows,
// jumps to a category with its button, or taps the vehicle in the middle to choose it; the chosen
// driver waves beside it.
//
// The ring of cars: its first node is the current car at or near the centre; the following nodes
// stand to the right, one spacing further each; the last node stands to the left of the current.
#pragma once

#include <map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "shell/asset_tables.h"
#include "shell/base_scene_handler.h"
#include "shell/game_enums.h"

namespace platform {
class AssetHandle;
class Button;
class GameObject;
class RectTransform;
class SkeletonGraphic;
class Transform;
}  // namespace platform

namespace selection {

class CarSelector;
class CategoryBtn;
class SelectorStopPanel;
class SelectScreenCar;

class CarSceneHandler : public shell::BaseSceneHandler {
 public:
  platform::Ref<CarSelector> carSelector;
  shell::CarAssetTable carAssets;
  shell::CharacterAssetTable uiCharacterAssets;
  shell::CharacterAssetTable characterGarageAssets;
  shell::CharacterAssetTable motoCharacterGarageAssets;
  shell::CharacterAssetTable characterRoadAssets;
  shell::CharacterAssetTable motoCharacterRoadAssets;
  platform::Ref<platform::RectTransform> uiCharactersContainer;
  platform::Ref<platform::GameObject> garageDoor;

  CarSelector* GetCarSelector() const { return carSelector.Get(); }
  void Start() override;
  void Deactivate() override;
  void ShowCharacters();
  void ShowCharacterCallback(const platform::AssetHandle& handle);
  void ContinueInitialize();
  void ShowRateUs();
  void PreloadCar();
  void PreloadRoadCharacter();
  void PreloadGarageCharacter();
  void ToMenu();
  void ToGarage();
  // The scene that follows a choice: the garage, or while there is none the vehicle's road.
  static std::string NextSceneFor(shell::CarType car);

 protected:
  bool continued_ = false;
};

// A variant that shows several carousels at once; only carSelector stays enabled.
class MultiCarSceneHandler : public CarSceneHandler {
 public:
  std::vector<platform::Ref<CarSelector>> carSelectors;
  void Start() override;
};

class CarCategoryContainer : public platform::Component {
 public:
  shell::CarCategories category = shell::CarCategories::Service;
  void Initialize();
  const std::vector<platform::Ref<SelectScreenCar>>& Cars() const { return cars_; }

 private:
  std::vector<platform::Ref<SelectScreenCar>> cars_;
};

class CategoryBtn : public platform::Component {
 public:
  shell::CarCategories category = shell::CarCategories::Service;
  platform::Ref<platform::Button> targetButton;
  platform::Ref<platform::GameObject> selectedMark;  // shown while its category is current
  void Initialize(CarSelector* carSelector);
  void Activate();
  void Deactivate();

 private:
  bool subscribed_ = false;
};

class SelectScreenCar : public platform::Component {
 public:
  static constexpr float StartDelay = 1.0f;
  shell::CarType carType = shell::CarType::Taxi;
  platform::Ref<platform::RectTransform> body;
  std::vector<platform::Ref<platform::RectTransform>> wheels;
  float accelerationSensitivity = 0.1f;
  float bodyRotationLimit = 8.0f;
  float wheelJumpOffset = 40.0f;
  float carDistanceOverride = 0.0f;

  void Initialize(CarSceneHandler* handler);
  void UpdateState();
  void AnimateCar(float speed, float acceleration, float dt);
  void RotateWheels(float speed, float dt);
  void AccelerationTilt(float acceleration, float dt);
  void AnimateJump();
  void Select();
  void ProcessClick();
  void Activate() { currentActive_ = true; }
  void Deactivate() { currentActive_ = false; }
  bool CurrentActive() const { return currentActive_; }
  shell::CarCategories Category() const { return category_; }
  void SetCategory(shell::CarCategories c) { category_ = c; }
  platform::RectTransform* RectTransform() const;
  float X() const;
  void SetX(float x);

  bool OnPointerClick(platform::PointerEventData& e) override;

 private:
  platform::Ref<CarSceneHandler> handler_;
  mutable platform::Ref<platform::RectTransform> rect_;
  shell::CarCategories category_ = shell::CarCategories::Service;
  bool currentActive_ = false;
};

class CarSelector : public platform::Component {
 public:
  float switchDistance = 900.0f;
  float pinSpeed = 5.0f;
  float pinTriggerSpeed = 5.0f;
  float pinActivationTime = 2.0f;
  float carDistance = 900.0f;
  float drag = 0.3f;
  float sensitivity = 1.0f;
  float turboScrollSpeed = 800.0f;

  std::vector<platform::Ref<CarCategoryContainer>> carCategories;
  std::vector<platform::Ref<CategoryBtn>> categoryBtns;
  platform::Ref<SelectorStopPanel> stopPanel;
  platform::Vector2 velocity;
  platform::Vector2 previousVelocity;
  float acceleration = 0.0f;
  bool dragging = false;

  void Initialize(CarSceneHandler* handler);
  void SetUpMap();
  void SetCategory(CarCategoryContainer* container);
  void FocusSessionCar();
  void ArrangeCars();
  void SetNewCar();
  void UpdateButtons();
  void GoToCategory(shell::CarCategories category);
  void GoRight();
  void GoLeft();
  void EnablePin();
  void DisablePin();
  void PinToCurrent();
  void CheckForSwitch();
  void ApplyVelocity(float dt);
  void ApplyVelocityDrag();
  void CalculateAcceleration(float dt);
  void SetCarInternalMovement(float dt);
  void SwitchToRight();
  void SwitchToLeft();
  // Steps from the right (left) neighbour to the nearest car of the category; the ring's size
  // when the ring holds none.
  int GetDistanceToCategoryRight(shell::CarCategories category) const;
  int GetDistanceToCategoryLeft(shell::CarCategories category) const;
  // One frame of motion (also what Update runs).
  void Step(float dt);

  SelectScreenCar* CurrentCar() const { return current_.Get(); }
  bool PinAllowed() const { return pinAllowed_; }
  CarSceneHandler* Handler() const { return handler_.Get(); }
  const std::vector<platform::Ref<SelectScreenCar>>& LinkedCars() const { return ring_; }
  const std::map<shell::CarCategories, platform::Ref<CarCategoryContainer>>& CategoryMap() const {
    return categoryMap_;
  }

  void Update() override;
  bool OnBeginDrag(platform::PointerEventData& e) override;
  bool OnDrag(platform::PointerEventData& e) override;
  bool OnEndDrag(platform::PointerEventData& e) override;

 private:
  platform::Routine CategoryRoutine(shell::CarCategories category);
  platform::Routine StepRoutine(platform::Ref<SelectScreenCar> target, float speed);
  platform::Routine AllowPinDelayed();
  float PixelsPerUnit() const;
  platform::Ref<CarSceneHandler> handler_;
  std::map<shell::CarCategories, platform::Ref<CarCategoryContainer>> categoryMap_;
  std::vector<shell::CarCategories> categoryOrder_;
  std::vector<platform::Ref<SelectScreenCar>> ring_;
  platform::Ref<SelectScreenCar> current_;
  bool pinAllowed_ = true;
};

// Over the carousel while it glides: a touch lets the spring take over at once.
class SelectorStopPanel : public platform::Component {
 public:
  platform::Ref<CarSelector> selector;
  bool OnPointerDown(platform::PointerEventData& e) override;
};

class CarSelectCharacter : public platform::Component {
 public:
  platform::Ref<platform::SkeletonGraphic> skeletonGraphic;
  float waveInterval = 4.0f;  // seconds between waves
  void Initialize();
  void SetSkin(const std::string& skin);
  void Start() override;

 private:
  void Wave();
};

class CharacterDisplay : public platform::Component {
 public:
  std::vector<platform::Ref<CarSelectCharacter>> carSelectCharacters;
  std::vector<shell::CharacterType> characterTypes;
  void Awake() override;
};

}  // namespace selection

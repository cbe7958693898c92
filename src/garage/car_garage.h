// The vehicle and the driver as the garage shows them, and the factories that make them from the
// templates the car selection loaded ahead (SessionData::UICarHandle, GarageCharacterHandle).
//
// Templates: "GarageCar_<CarType>" (a vehicle drawn from its art data, with its wheel manager,
// seats and body-kit zone) and "GarageCharacter_<CharacterType>" (a driver rig). The car
// selection starts the loads with PreloadGarage(); a garage entered without them starts the
// loads itself.
#pragma once
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector.h"
#include "shell/base_scene_handler.h"
#include "shell/game_enums.h"

namespace platform {
namespace paint {
class PaintManager;
}
class GameObject;
class SkeletonAnimation;
class Transform;
}  // namespace platform

namespace garage {

class WheelsManager;

// A seat in the garage vehicle: where the driver sits and how big it is drawn there.
class DriverSeat : public platform::Component {
 public:
  float scaleFactor = 1.0f;
  int sortingOrder = 0;
};

// The seats of a garage vehicle: the children share one, the mother sits a little lower.
class GarageDriverPlaces : public platform::Component {
 public:
  platform::Ref<DriverSeat> childSeat, adultSeat;
  DriverSeat* GetPlace(shell::CharacterType character) const;
};

// Where fitted body-kit pieces go; the body-kit section looks it up. Its outline is the body's
// picture: the shape of the body's paint layer.
class CarZone : public platform::Component {
 public:
  platform::Ref<platform::GameObject> kitsTransform;
  platform::Ref<platform::paint::PaintManager> shape;
  void Initialize();
  platform::Transform* GetKitsTransform();
  // The point of the body nearest to a world point within radius (world units); false when the
  // body lies farther off.
  bool ClosestPoint(platform::Vector2 world, float radius, platform::Vector2& out) const;
};

class CarGarage : public shell::BaseSceneHandler {
 public:
  shell::CarType carType = shell::CarType::Taxi;
  float height = 2.0f;  // from the floor to the vehicle's top, in its own units
  platform::Ref<GarageDriverPlaces> driverPlaces;
  platform::Ref<DriverSeat> driverPoint;
  platform::Ref<CarZone> zone;
  // The body's paint layer and the sticker layer over it (null when the body has no picture).
  platform::Ref<platform::paint::PaintManager> paintManager;
  platform::Ref<platform::paint::PaintManager> stickersManager;

  shell::CarType CarType() const { return carType; }
  platform::paint::PaintManager* PaintManager() const { return paintManager.Get(); }
  platform::paint::PaintManager* StickersManager() const { return stickersManager.Get(); }
  DriverSeat* DriverPoint() const { return driverPoint.Get(); }
  WheelsManager* Wheels() const;
  void Initialize() override;
  void Activate() override;
  void Deactivate() override;
  void SetParent(platform::Transform* parent);
};

class CharacterGarage : public shell::BaseSceneHandler {
 public:
  platform::Ref<platform::SkeletonAnimation> skeletonAnimation;
  shell::CharacterType characterType = shell::CharacterType::Brom;

  shell::CharacterType CharacterType() const { return characterType; }
  void Initialize() override;
  void Activate() override;
  void Deactivate() override;
  void SetParent(platform::Transform* parent);
  void SetLocalScale(float scale);
  void SitInCar(CarGarage* car);
  void SetAnimation(const std::string& trackName);
  void SetSkin(const std::string& skinName);
};

// Makes the garage vehicle once the session's vehicle template has loaded. A handle that is not
// valid (or holds no garage vehicle) is replaced by a load of the vehicle's garage template; a
// load that fails calls the callback with null.
class CarsGarageFactory : public platform::Component {
 public:
  void GetCar(shell::CarType carType, std::function<void(CarGarage*)> spawnCallback);

 private:
  platform::Routine CarRoutine(shell::CarType carType, std::function<void(CarGarage*)> spawnCallback);
};

class CharactersGarageFactory : public platform::Component {
 public:
  void GetCharacter(shell::CharacterType characterType, std::function<void(CharacterGarage*)> spawnCallback);
  void GetMotoCharacter(shell::CharacterType characterType, std::function<void(CharacterGarage*)> spawnCallback);

 private:
  platform::Routine CharacterRoutine(shell::CharacterType characterType,
                                     std::function<void(CharacterGarage*)> spawnCallback);
};

std::string GarageCarTemplateName(shell::CarType type);
std::string GarageCharacterTemplateName(shell::CharacterType type);
// Starts loading the garage's vehicle and driver into the session's handles (a valid handle is
// kept).
void PreloadGarage(shell::CarType car, shell::CharacterType character);
// Builds a garage vehicle into root from its art data (assets/vehicles/<CarType>/vehicle.json):
// shadow, body, glass, parts and wheels, a wheel manager with the vehicle's set, seats and the
// body-kit zone. The vehicle's own origin (its wheels' axle line) is root's origin. Returns the
// wheels' radius in the vehicle's units.
float BuildGarageCar(platform::GameObject& root, shell::CarType type);
// Registers the garage templates of every vehicle and driver. Safe to call more than once.
void RegisterGarageTemplates();

}  // namespace garage

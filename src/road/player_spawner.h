// Creates the scene's vehicle where the spawn tile says and seats the chosen driver in it. The
// driver is the template preloaded during the choice of vehicle when there is one (waited for when
// it is still loading), else the template the character table names for the chosen driver, loaded
// here; the session keeps that template's handle for the next level.
#pragma once

#include <string>

#include "platform/assets/assets.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "road/generation_tile.h"
#include "shell/asset_tables.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform
namespace vehicles {
class Vehicle;
class VehicleDriver;
}  // namespace vehicles

namespace road {

class PlayerSpawner : public platform::Component, public IPlayerSpawner {
 public:
  platform::Vector3 carSpawnPoint{};
  platform::Vector3 carSpawnOffset{};
  // The vehicle of this scene (a registered template name).
  std::string carTemplate;
  shell::CharacterAssetTable characterAssets;
  platform::Ref<platform::GameObject> SpawnedCar;
  platform::Ref<vehicles::Vehicle> car;
  platform::Ref<GenerationTile> SpawnTile;

  const std::string& CarTemplate() const { return carTemplate; }

  void Initialize(platform::Vector3 carPoint, platform::Transform* parent, GenerationTile* spawnTile) override;
  void SetSpawnPoint(platform::Vector3 carPoint) { carSpawnPoint = carPoint; }
  // Seats the driver and lets the level go on.
  void ContinueInitialize(vehicles::VehicleDriver* character);

  // The driver template for a character: the table's entry, else "RoadDriver_<name>".
  std::string DriverTemplateFor(shell::CharacterType character) const;

 private:
  void Spawn();
  void TakeDriver(platform::GameObject* instance);
  // Instantiates the loaded template of handle and seats it (once the handle is done).
  void UseTemplateHandle(platform::AssetHandle handle);
  bool driverTaken_ = false;
};

// Registers "RoadDriver_<name>" for each playable driver: the driver's rig, ready for a seat.
void RegisterDriverTemplates();

}  // namespace road

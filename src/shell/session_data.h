// What the child has chosen, carried from scene to scene for the whole run and never saved: the
// driver and skin, the vehicle and its garage work, the templates loaded ahead for the next scenes,
// and the counter that decides when to ask for a store review.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/math/vector.h"
#include "shell/game_enums.h"

namespace platform {
class Texture;
}
namespace garage {
struct WheelData;
struct KitData;
}  // namespace garage

namespace shell {

struct CharacterData {
  shell::CharacterType CharacterType = CharacterType::Brom;
  std::string Skin = "original";
};

// One fitted body-kit piece.
struct CarKitData {
  CarKitData() = default;
  CarKitData(std::shared_ptr<const garage::KitData> kit, platform::Vector3 pos, float scale)
      : Pos(pos), LocalScale(scale), KitData(std::move(kit)) {}
  platform::Vector3 Pos{};
  float LocalScale = 1.0f;
  std::shared_ptr<const garage::KitData> KitData;
};

struct CarData {
  shell::CarType CarType = CarType::MonstrTruck;
  std::shared_ptr<platform::Texture> PaintTexture;
  std::shared_ptr<platform::Texture> StickersTexture;
  std::vector<std::shared_ptr<const garage::WheelData>> WheelsData;
  std::vector<std::vector<CarKitData>> KitsData;
};

namespace SessionData {
CharacterData& Character();
CarData& Car();
platform::AssetHandle& UICarHandle();
platform::AssetHandle& RoadCharacterHandle();
platform::AssetHandle& AdditionalCharacterHandle();
platform::AssetHandle& GarageCharacterHandle();

inline constexpr int maxRateCount = 7;
int& rateCount();

// Drops the vehicle's garage work and gives every preloaded template back; the chosen vehicle and
// driver stay.
void ClearCarData();
void ReleaseCar();
void ReleaseGarageCharacter();
void ReleaseRoadCharacters();
bool IsMustRated();
void IncRated();
void SkipRated();
// Back to the state at start-up (tests).
void Reset();
}  // namespace SessionData

}  // namespace shell

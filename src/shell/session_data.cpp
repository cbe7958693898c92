/*
 * Keeps the session in one State object, built on first use, and hands out references into it, so
 * callers change the shared data directly. Reset assigns over that same object, which keeps
 * references obtained earlier usable.
 */
#include "shell/session_data.h"

namespace shell::SessionData {

namespace {
struct State {
  CharacterData character;
  CarData car;
  platform::AssetHandle uiCar, roadCharacter, additionalCharacter, garageCharacter;
  int rateCount = 6;
};
State& Get() {
  static State state;
  return state;
}
void ReleaseIfValid(platform::AssetHandle& h) {
  if (h.IsValid()) h.Release();
}
}  // namespace

CharacterData& Character() { return Get().character; }
CarData& Car() { return Get().car; }
platform::AssetHandle& UICarHandle() { return Get().uiCar; }
platform::AssetHandle& RoadCharacterHandle() { return Get().roadCharacter; }
platform::AssetHandle& AdditionalCharacterHandle() { return Get().additionalCharacter; }
platform::AssetHandle& GarageCharacterHandle() { return Get().garageCharacter; }
int& rateCount() { return Get().rateCount; }

void ReleaseCar() { ReleaseIfValid(Get().uiCar); }
void ReleaseGarageCharacter() { ReleaseIfValid(Get().garageCharacter); }
void ReleaseRoadCharacters() {
  ReleaseIfValid(Get().roadCharacter);
  ReleaseIfValid(Get().additionalCharacter);
}

void ClearCarData() {
  ReleaseCar();
  ReleaseGarageCharacter();
  ReleaseRoadCharacters();
  Get().uiCar = {};
  CarData& car = Get().car;
  car.PaintTexture.reset();
  car.StickersTexture.reset();
  car.WheelsData.clear();
  car.KitsData.clear();
}

// The counter starts at 6, so one IncRated makes 7 > 6 true; after SkipRated sets it to 0, seven
// are needed.
bool IsMustRated() { return Get().rateCount > maxRateCount - 1; }
void IncRated() { ++Get().rateCount; }
void SkipRated() { Get().rateCount = 0; }

void Reset() {
  // Comes first because the assignment below replaces the handles without calling Release on them.
  ClearCarData();
  Get() = State{};
}

}  // namespace shell::SessionData

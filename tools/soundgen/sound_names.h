// The names of every sound the game plays, in the order of their enumerations: an index in one of
// these arrays is the enumeration's number, a name is the stem of the clip's file. The audio
// controller, the asset check and the sound generator all read the names from here.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace soundgen {

// Sound effects: assets/sounds/sfx/<name>.ogg
inline constexpr std::array<std::string_view, 131> kSoundTypes = {
    "MenuBtn",
    "BackBtn",
    "SkinSelect",
    "GarageDoorOpen",
    "CarSwipeShort",
    "CarSwipeLong",
    "CarSelect",
    "CarGarageMove",
    "PencilPaint",
    "BrushPaint",
    "ClearAll",
    "FillAll",
    "EraserPaint",
    "SprayPaint",
    "StickerSelect",
    "StickerSet",
    "StickerBack",
    "WheelSet",
    "KitSelect",
    "KitSet",
    "CarEngineIdle",
    "CarFired",
    "CarIdleMud",
    "CarIdleRubble",
    "CarIdleWater",
    "CarStart",
    "CarStop",
    "Siren",
    "PoliceWheelCollision",
    "PoliceBombCollision",
    "Steps",
    "BirdIdle",
    "BirdFly",
    "WaterHose",
    "BallImpact",
    "ConeImpact",
    "WoodImpact",
    "PlasticImpact",
    "SnowImpact",
    "TrashImpact",
    "BalloonPop",
    "CarCrashLight",
    "CarCrashHeavy",
    "CakeSmash",
    "CarJump",
    "Coins",
    "ThrowGarbage",
    "Fireworks",
    "HeartBalloon",
    "Muffin",
    "Present",
    "Star",
    "SpeedBoost",
    "Trampline",
    "SpringBoardJump",
    "Concrete",
    "CarCrash",
    "BikeFired",
    "BikeEngineIdle",
    "TakeWheel",
    "PuddleSplash",
    "TrashFall",
    "TrashRoll",
    "GhostFly",
    "GhostHit",
    "RabitJump",
    "RabitStuck",
    "Sheep",
    "PoopFall",
    "BushBlink",
    "ConcreteFail",
    "ColorToggle",
    "WaterSplash",
    "MudSplash",
    "MailBox",
    "ColaBox",
    "Loader",
    "HippoHeart",
    "PillsSpawn",
    "PillOut",
    "PillEat",
    "TweezersOut",
    "TweezersUsed",
    "BrushOut",
    "BrushUsed",
    "FireworksWin",
    "WinSmall",
    "PumpkinTaken",
    "PumpkinLoaded",
    "PumpkinUnloaded",
    "SpiderGunUp",
    "SpiderGunDown",
    "WebShot",
    "TreeBreak",
    "TreeRepair",
    "HouseBreak",
    "HouseRepair",
    "BridgeBreak",
    "BridgeRepair",
    "ListAppear",
    "ObjectTake",
    "ObjectCorrect",
    "ObjectIncorrect",
    "ExcTake",
    "ExcRelease",
    "LiftUp",
    "LiftDown",
    "CargoTake",
    "CargoDrop",
    "CargoLand",
    "CargoPlace",
    "BulldozerUp",
    "BulldozerDown",
    "Sand",
    "BallRight",
    "BallLeft",
    "BallHit",
    "BallCarMove",
    "RopeExtend",
    "CarConnect",
    "CarDisconnect",
    "FireBurn",
    "FireExtinguish",
    "WaterInHose",
    "FireOut",
    "HoseTake",
    "HoseConnect",
    "HoseReduce",
    "TutorialFinger",
    "PastaAppear",
    "PastaApply",
};

// Voice lines: assets/sounds/voice/<name>_<n>.ogg (one or more variants)
inline constexpr std::array<std::string_view, 16> kVoiceTypes = {
    "HurryUp",    "BeCareful", "TryAgain",          "CoyoteHappy",   "CoyoteUpset", "Success",
    "FlyYell",    "Eating",    "BeCarefulNextTime", "HurryUpPolice", "FallYell",    "YooHoo",
    "HippoVoice", "CoonVoice", "DinoVoice",         "ZebraVoice",
};

// Lines spoken by the drivers: assets/sounds/charvoice/<driver>/<name>_<n>.ogg
inline constexpr std::array<std::string_view, 5> kCharVoiceTypes = {
    "Hello", "FlyUp", "SpeedUp", "Select", "FallHit",
};

// The drivers who speak, in the order of CharacterType.
inline constexpr std::array<std::string_view, 4> kDrivers = {
    "Brom",
    "Pellin",
    "Mother",
    "Oska",
};

// Background tracks, one looping clip each: assets/sounds/music/<name>.ogg
inline constexpr std::array<std::string_view, 19> kMusicTypes = {
    "Menu",          "CharacterSelection", "CarSelection", "Garage",    "SchoolBus",   "Police", "IceCream",
    "Taxi",          "Doubledecker",       "Mail",         "FoodTruck", "MonstrTruck", "Cola",   "Pickup",
    "ConcreteMixer", "GarbageTruck",       "LegoCar",      "Bike",      "Milk",
};

// Index of name in names, or -1.
template <size_t N>
constexpr int IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace soundgen

// The game's enumerations. Each value's name is used as it stands: scene names, asset file names
// and report fields are spelled the same way.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace shell {

// The scene catalogue: each value names its scene; Restart reloads the current scene.
#define SHELL_GAMESCENE_VALUES(X) \
  X(Restart, 0)                   \
  X(Menu, 1)                      \
  X(CharacterSelection, 2)        \
  X(CarScene, 3)                  \
  X(Garage, 4)                    \
  X(SchoolBus, 5)                 \
  X(Police, 6)                    \
  X(IceCream, 7)                  \
  X(Taxi, 8)                      \
  X(Doubledecker, 9)              \
  X(Mail, 10)                     \
  X(Tractor, 11)                  \
  X(FoodTruck, 12)                \
  X(MonstrTruck, 13)              \
  X(StickerCar, 14)               \
  X(Cola, 15)                     \
  X(Pickup, 16)                   \
  X(Ambulance, 17)                \
  X(ConcreteMixer, 18)            \
  X(FireEngine, 19)               \
  X(GarbageTruck, 20)             \
  X(SpiderCar, 21)                \
  X(LegoCar, 22)                  \
  X(Bike, 23)                     \
  X(Evacuator, 24)                \
  X(Milk, 25)                     \
  X(Start, 26)                    \
  X(Avtocran, 27)                 \
  X(Excavator, 28)                \
  X(Bulldozer, 29)                \
  X(Demolisher, 30)

// Scene numbers and vehicle numbers are separate scales: Taxi is 8 here and 3 in CarType. Six
// values have no vehicle of their name: Restart, Menu, CharacterSelection, CarScene, Garage and
// Start.
enum class GameScene : int {
#define SHELL_ENUM_VALUE(name, number) name = number,
  // The list macro calls SHELL_ENUM_VALUE once per entry, so X(Garage, 4) becomes "Garage = 4,".
  // The comma after the last entry is legal in an enum. The list macros stay defined after this
  // header, so an includer can expand them with a macro of its own.
  SHELL_GAMESCENE_VALUES(SHELL_ENUM_VALUE)
#undef SHELL_ENUM_VALUE
};
// Written by hand, not derived from the list: the highest number, 30, plus one. A new scene needs
// this raised as well. The numbers run from 0 without gaps, so each int in 0..30 casts to a named
// scene; a loop over real scenes starts at 1, because 0 is Restart.
inline constexpr int kGameSceneCount = 31;

// The 25 vehicles; a vehicle's road scene has the name of its value.
#define SHELL_CARTYPE_VALUES(X) \
  X(SchoolBus, 0)               \
  X(Police, 1)                  \
  X(IceCream, 2)                \
  X(Taxi, 3)                    \
  X(Doubledecker, 4)            \
  X(Mail, 5)                    \
  X(Tractor, 6)                 \
  X(FoodTruck, 7)               \
  X(MonstrTruck, 8)             \
  X(StickerCar, 9)              \
  X(Cola, 10)                   \
  X(Pickup, 11)                 \
  X(Ambulance, 12)              \
  X(ConcreteMixer, 13)          \
  X(FireEngine, 14)             \
  X(GarbageTruck, 15)           \
  X(SpiderCar, 16)              \
  X(LegoCar, 17)                \
  X(Bike, 18)                   \
  X(Evacuator, 19)              \
  X(Milk, 20)                   \
  X(Demolisher, 21)             \
  X(Bulldozer, 22)              \
  X(Avtocran, 23)               \
  X(Excavator, 24)

// Go from a vehicle to its scene by name, as in ParseGameScene(Name(car)), not by adding an
// offset. From SchoolBus to Milk the scene number is the vehicle number plus 5 (Milk: 20 and 25),
// but the last four are ordered differently: Demolisher is 21 here and 30 there, Bulldozer 22 and
// 29, Avtocran 23 and 27, Excavator 24 and 28.
enum class CarType : int {
#define SHELL_ENUM_VALUE(name, number) name = number,
  SHELL_CARTYPE_VALUES(SHELL_ENUM_VALUE)
#undef SHELL_ENUM_VALUE
};
// One more than Excavator, the last vehicle. It has to change together with the list, since
// nothing here ties the two.
inline constexpr int kCarTypeCount = 25;

// The drivers (and the road characters that are none of them).
#define SHELL_CHARACTERTYPE_VALUES(X) \
  X(Brom, 0)                          \
  X(Pellin, 1)                        \
  X(Mother, 2)                        \
  X(Oska, 3)                          \
  X(NonPlayable, 4)

// The drivers take 0..3, and NonPlayable comes after them, so a driver can be told by a number
// below NonPlayable. A driver added at the end would break that order.
enum class CharacterType : int {
#define SHELL_ENUM_VALUE(name, number) name = number,
  SHELL_CHARACTERTYPE_VALUES(SHELL_ENUM_VALUE)
#undef SHELL_ENUM_VALUE
};
// Counts NonPlayable too. A loop over the drivers alone has to stop at 4, before that value.
inline constexpr int kCharacterTypeCount = 5;

// The six categories of the vehicle carousel.
#define SHELL_CARCATEGORIES_VALUES(X) \
  X(Service, 0)                       \
  X(Builders, 1)                      \
  X(Buses, 2)                         \
  X(Lightweight, 3)                   \
  X(Tractors, 4)                      \
  X(NewCars, 5)

// The enum holds only the categories; which vehicle belongs to which is not recorded here. A
// value-initialised CarCategories is 0, which is Service.
enum class CarCategories : int {
#define SHELL_ENUM_VALUE(name, number) name = number,
  SHELL_CARCATEGORIES_VALUES(SHELL_ENUM_VALUE)
#undef SHELL_ENUM_VALUE
};
// Valid categories are 0..5, so stepping past NewCars has to wrap or stop before casting back to
// the enum.
inline constexpr int kCarCategoriesCount = 6;

// The background tracks.
#define SHELL_MUSICTYPE_VALUES(X) \
  X(Menu, 0)                      \
  X(CharacterSelection, 1)        \
  X(CarSelection, 2)              \
  X(Garage, 3)                    \
  X(SchoolBus, 4)                 \
  X(Police, 5)                    \
  X(IceCream, 6)                  \
  X(Taxi, 7)                      \
  X(Doubledecker, 8)              \
  X(Mail, 9)                      \
  X(FoodTruck, 10)                \
  X(MonstrTruck, 11)              \
  X(Cola, 12)                     \
  X(Pickup, 13)                   \
  X(ConcreteMixer, 14)            \
  X(GarbageTruck, 15)             \
  X(LegoCar, 16)                  \
  X(Bike, 17)                     \
  X(Milk, 18)

// Fifteen of the tracks share a vehicle's name, and the other ten vehicles have none:
// ParseMusicType("Tractor") is empty, so a lookup by vehicle or scene name needs a plan for that
// case. The numbers differ as well, SchoolBus being 4 here, 0 in CarType and 5 in GameScene.
enum class MusicType : int {
#define SHELL_ENUM_VALUE(name, number) name = number,
  SHELL_MUSICTYPE_VALUES(SHELL_ENUM_VALUE)
#undef SHELL_ENUM_VALUE
};
// Milk, the last track, is 18, so an array of this size has a slot for each track.
inline constexpr int kMusicTypeCount = 19;

// Voice lines.
#define SHELL_VOICETYPE_VALUES(X) \
  X(HurryUp, 0)                   \
  X(BeCareful, 1)                 \
  X(TryAgain, 2)                  \
  X(CoyoteHappy, 3)               \
  X(CoyoteUpset, 4)               \
  X(Success, 5)                   \
  X(FlyYell, 6)                   \
  X(Eating, 7)                    \
  X(BeCarefulNextTime, 8)         \
  X(HurryUpPolice, 9)             \
  X(FallYell, 10)                 \
  X(YooHoo, 11)                   \
  X(HippoVoice, 12)               \
  X(CoonVoice, 13)                \
  X(DinoVoice, 14)                \
  X(ZebraVoice, 15)

// Kept apart from CharVoiceType although both start at 0: HurryUp here and Hello there are the
// same int. As scoped enums they do not convert to each other or to int without a cast.
enum class VoiceType : int {
#define SHELL_ENUM_VALUE(name, number) name = number,
  SHELL_VOICETYPE_VALUES(SHELL_ENUM_VALUE)
#undef SHELL_ENUM_VALUE
};
// Sixteen lines numbered 0..15; the four values from HippoVoice (12) to ZebraVoice (15) are
// included.
inline constexpr int kVoiceTypeCount = 16;

// Lines each driver says in a voice of their own.
#define SHELL_CHARVOICETYPE_VALUES(X) \
  X(Hello, 0)                         \
  X(FlyUp, 1)                         \
  X(SpeedUp, 2)                       \
  X(Select, 3)                        \
  X(FallHit, 4)

// The value names the line but not the speaker, so picking a particular recording takes a
// CharacterType as well.
enum class CharVoiceType : int {
#define SHELL_ENUM_VALUE(name, number) name = number,
  SHELL_CHARVOICETYPE_VALUES(SHELL_ENUM_VALUE)
#undef SHELL_ENUM_VALUE
};
// The number of lines for one driver, not for all of them. It equals kCharacterTypeCount only by
// chance, so the two must not be swapped when sizing a table.
inline constexpr int kCharVoiceTypeCount = 5;

// Every sound effect, played through the audio controller.
#define SHELL_SOUNDTYPE_VALUES(X) \
  X(MenuBtn, 0)                   \
  X(BackBtn, 1)                   \
  X(SkinSelect, 2)                \
  X(GarageDoorOpen, 3)            \
  X(CarSwipeShort, 4)             \
  X(CarSwipeLong, 5)              \
  X(CarSelect, 6)                 \
  X(CarGarageMove, 7)             \
  X(PencilPaint, 8)               \
  X(BrushPaint, 9)                \
  X(ClearAll, 10)                 \
  X(FillAll, 11)                  \
  X(EraserPaint, 12)              \
  X(SprayPaint, 13)               \
  X(StickerSelect, 14)            \
  X(StickerSet, 15)               \
  X(StickerBack, 16)              \
  X(WheelSet, 17)                 \
  X(KitSelect, 18)                \
  X(KitSet, 19)                   \
  X(CarEngineIdle, 20)            \
  X(CarFired, 21)                 \
  X(CarIdleMud, 22)               \
  X(CarIdleRubble, 23)            \
  X(CarIdleWater, 24)             \
  X(CarStart, 25)                 \
  X(CarStop, 26)                  \
  X(Siren, 27)                    \
  X(PoliceWheelCollision, 28)     \
  X(PoliceBombCollision, 29)      \
  X(Steps, 30)                    \
  X(BirdIdle, 31)                 \
  X(BirdFly, 32)                  \
  X(WaterHose, 33)                \
  X(BallImpact, 34)               \
  X(ConeImpact, 35)               \
  X(WoodImpact, 36)               \
  X(PlasticImpact, 37)            \
  X(SnowImpact, 38)               \
  X(TrashImpact, 39)              \
  X(BalloonPop, 40)               \
  X(CarCrashLight, 41)            \
  X(CarCrashHeavy, 42)            \
  X(CakeSmash, 43)                \
  X(CarJump, 44)                  \
  X(Coins, 45)                    \
  X(ThrowGarbage, 46)             \
  X(Fireworks, 47)                \
  X(HeartBalloon, 48)             \
  X(Muffin, 49)                   \
  X(Present, 50)                  \
  X(Star, 51)                     \
  X(SpeedBoost, 52)               \
  X(Trampline, 53)                \
  X(SpringBoardJump, 54)          \
  X(Concrete, 55)                 \
  X(CarCrash, 56)                 \
  X(BikeFired, 57)                \
  X(BikeEngineIdle, 58)           \
  X(TakeWheel, 59)                \
  X(PuddleSplash, 60)             \
  X(TrashFall, 61)                \
  X(TrashRoll, 62)                \
  X(GhostFly, 63)                 \
  X(GhostHit, 64)                 \
  X(RabitJump, 65)                \
  X(RabitStuck, 66)               \
  X(Sheep, 67)                    \
  X(PoopFall, 68)                 \
  X(BushBlink, 69)                \
  X(ConcreteFail, 70)             \
  X(ColorToggle, 71)              \
  X(WaterSplash, 72)              \
  X(MudSplash, 73)                \
  X(MailBox, 74)                  \
  X(ColaBox, 75)                  \
  X(Loader, 76)                   \
  X(HippoHeart, 77)               \
  X(PillsSpawn, 78)               \
  X(PillOut, 79)                  \
  X(PillEat, 80)                  \
  X(TweezersOut, 81)              \
  X(TweezersUsed, 82)             \
  X(BrushOut, 83)                 \
  X(BrushUsed, 84)                \
  X(FireworksWin, 85)             \
  X(WinSmall, 86)                 \
  X(PumpkinTaken, 87)             \
  X(PumpkinLoaded, 88)            \
  X(PumpkinUnloaded, 89)          \
  X(SpiderGunUp, 90)              \
  X(SpiderGunDown, 91)            \
  X(WebShot, 92)                  \
  X(TreeBreak, 93)                \
  X(TreeRepair, 94)               \
  X(HouseBreak, 95)               \
  X(HouseRepair, 96)              \
  X(BridgeBreak, 97)              \
  X(BridgeRepair, 98)             \
  X(ListAppear, 99)               \
  X(ObjectTake, 100)              \
  X(ObjectCorrect, 101)           \
  X(ObjectIncorrect, 102)         \
  X(ExcTake, 103)                 \
  X(ExcRelease, 104)              \
  X(LiftUp, 105)                  \
  X(LiftDown, 106)                \
  X(CargoTake, 107)               \
  X(CargoDrop, 108)               \
  X(CargoLand, 109)               \
  X(CargoPlace, 110)              \
  X(BulldozerUp, 111)             \
  X(BulldozerDown, 112)           \
  X(Sand, 113)                    \
  X(BallRight, 114)               \
  X(BallLeft, 115)                \
  X(BallHit, 116)                 \
  X(BallCarMove, 117)             \
  X(RopeExtend, 118)              \
  X(CarConnect, 119)              \
  X(CarDisconnect, 120)           \
  X(FireBurn, 121)                \
  X(FireExtinguish, 122)          \
  X(WaterInHose, 123)             \
  X(FireOut, 124)                 \
  X(HoseTake, 125)                \
  X(HoseConnect, 126)             \
  X(HoseReduce, 127)              \
  X(TutorialFinger, 128)          \
  X(PastaAppear, 129)             \
  X(PastaApply, 130)

// Append new effects at the end with the next free number. Inserting one in the middle means
// renumbering all that follow, which shifts anything indexed by the int value; text that goes
// through Name and ParseSoundType depends on the spelling alone.
enum class SoundType : int {
#define SHELL_ENUM_VALUE(name, number) name = number,
  SHELL_SOUNDTYPE_VALUES(SHELL_ENUM_VALUE)
#undef SHELL_ENUM_VALUE
};
// PastaApply is 130, so the count is 131. An entry added without raising this would lie outside
// loops and arrays bounded by it.
inline constexpr int kSoundTypeCount = 131;

// Names by value; an unknown value gives "".
#define SHELL_ENUM_NAME(name, number) \
  case number:                        \
    return #name;
// Expands to one if per entry and needs a local named out in the function using it, whose type
// decltype reads. In ParseGameScene, X(Garage, 4) becomes: if (text == "Garage") return
// static_cast<GameScene>(4).
#define SHELL_ENUM_PARSE(name, number) \
  if (text == #name) return static_cast<decltype(out)>(number);

// The overloads are told apart by the argument's type, so Name(GameScene::Taxi) and
// Name(CarType::Taxi) both give "Taxi". The view points at a string literal and stays valid for
// the whole run.
constexpr std::string_view Name(GameScene value) {
  // Switching on the int lets the list's numbers serve as case labels. Two entries with the same
  // number would then fail to compile as duplicate cases, which keeps the numbers unique.
  switch (static_cast<int>(value)) {
    SHELL_GAMESCENE_VALUES(SHELL_ENUM_NAME)
    default: return "";
  }
}
// The value of that name, if there is one.
inline std::optional<GameScene> ParseGameScene(std::string_view text) {
  // Only the type of out matters, for decltype in the macro. Its value, 0 or Restart, is never
  // returned; a failed match gives nullopt instead.
  GameScene out{};
  // The comparison is exact, including case: "Garage" gives 4, while "garage" and "Garage " match
  // nothing. Empty text also matches nothing, so the "" that Name gives for an unknown value does
  // not parse back.
  SHELL_GAMESCENE_VALUES(SHELL_ENUM_PARSE)
  return std::nullopt;
}

constexpr std::string_view Name(CarType value) {
  switch (static_cast<int>(value)) {
    // An enum with int beneath it can hold numbers outside the list, such as
    // static_cast<CarType>(25), so the default branch can be reached.
    SHELL_CARTYPE_VALUES(SHELL_ENUM_NAME)
    default: return "";
  }
}
// The value of that name, if there is one.
inline std::optional<CarType> ParseCarType(std::string_view text) {
  CarType out{};
  // The text must name a vehicle: "Menu" is a GameScene but gives nullopt here, which separates
  // road scenes from the rest.
  SHELL_CARTYPE_VALUES(SHELL_ENUM_PARSE)
  return std::nullopt;
}

constexpr std::string_view Name(CharacterType value) {
  switch (static_cast<int>(value)) {
    SHELL_CHARACTERTYPE_VALUES(SHELL_ENUM_NAME)
    default: return "";
  }
}
// The value of that name, if there is one.
inline std::optional<CharacterType> ParseCharacterType(std::string_view text) {
  CharacterType out{};
  // "NonPlayable" parses like the drivers' names, so a caller that wants a driver must rule it out
  // itself.
  SHELL_CHARACTERTYPE_VALUES(SHELL_ENUM_PARSE)
  return std::nullopt;
}

constexpr std::string_view Name(CarCategories value) {
  switch (static_cast<int>(value)) {
    SHELL_CARCATEGORIES_VALUES(SHELL_ENUM_NAME)
    default: return "";
  }
}
// The value of that name, if there is one.
inline std::optional<CarCategories> ParseCarCategories(std::string_view text) {
  CarCategories out{};
  // Takes the identifier as spelled in the list: "NewCars" matches, "New Cars" does not.
  SHELL_CARCATEGORIES_VALUES(SHELL_ENUM_PARSE)
  return std::nullopt;
}

constexpr std::string_view Name(MusicType value) {
  switch (static_cast<int>(value)) {
    SHELL_MUSICTYPE_VALUES(SHELL_ENUM_NAME)
    default: return "";
  }
}
// The value of that name, if there is one.
inline std::optional<MusicType> ParseMusicType(std::string_view text) {
  MusicType out{};
  // The track for choosing a vehicle is "CarSelection"; the scene name "CarScene" is not in this
  // list and gives nullopt.
  SHELL_MUSICTYPE_VALUES(SHELL_ENUM_PARSE)
  return std::nullopt;
}

constexpr std::string_view Name(VoiceType value) {
  switch (static_cast<int>(value)) {
    SHELL_VOICETYPE_VALUES(SHELL_ENUM_NAME)
    default: return "";
  }
}
// The value of that name, if there is one.
inline std::optional<VoiceType> ParseVoiceType(std::string_view text) {
  VoiceType out{};
  // Knows only the shared lines; "Hello" or "FlyUp" has to go to ParseCharVoiceType.
  SHELL_VOICETYPE_VALUES(SHELL_ENUM_PARSE)
  return std::nullopt;
}

constexpr std::string_view Name(CharVoiceType value) {
  switch (static_cast<int>(value)) {
    SHELL_CHARVOICETYPE_VALUES(SHELL_ENUM_NAME)
    default: return "";
  }
}
// The value of that name, if there is one.
inline std::optional<CharVoiceType> ParseCharVoiceType(std::string_view text) {
  CharVoiceType out{};
  // No name occurs in both voice lists, so text can be tried against one and then the other
  // without ambiguity.
  SHELL_CHARVOICETYPE_VALUES(SHELL_ENUM_PARSE)
  return std::nullopt;
}

constexpr std::string_view Name(SoundType value) {
  switch (static_cast<int>(value)) {
    SHELL_SOUNDTYPE_VALUES(SHELL_ENUM_NAME)
    default: return "";
  }
}
// The value of that name, if there is one.
inline std::optional<SoundType> ParseSoundType(std::string_view text) {
  SoundType out{};
  // Compares entry by entry in list order, up to 131 times for a late or unknown name. Parse once
  // when loading and keep the value if the sound is needed often.
  SHELL_SOUNDTYPE_VALUES(SHELL_ENUM_PARSE)
  return std::nullopt;
}

#undef SHELL_ENUM_NAME
#undef SHELL_ENUM_PARSE

}  // namespace shell

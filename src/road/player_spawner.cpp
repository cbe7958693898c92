/*
 * Instantiates the level's vehicle, then gets a driver and seats it, either within the same call
 * or later from an asset callback. Control runs from Initialize through Spawn, UseTemplateHandle
 * and TakeDriver to ContinueInitialize, which lets the level handler go on. The vehicle has to
 * come first, because the seat, its scale and its sorting layer are read from it. The driver
 * template's handle lives in the session data, which this code both reads and fills.
 * RegisterDriverTemplates supplies the templates behind the fallback names.
 */
#include "road/player_spawner.h"

#include "characters/character_drag_handler.h"
#include "characters/passenger_point.h"
#include "characters/road_character.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_textures.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "road/car_road_follower.h"
#include "road/level_generator.h"
#include "road/road_level_handler.h"
#include "shell/session_data.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace road {

// A missing or empty table entry falls through to the built name. RegisterDriverTemplates uses the
// same prefix, so the two have to change together.
std::string PlayerSpawner::DriverTemplateFor(shell::CharacterType character) const {
  if (auto ref = characterAssets[character]; ref && !ref->IsEmpty()) return ref->path;
  return "RoadDriver_" + std::string(shell::Name(character));
}

// SpawnTile is stored before Spawn because a driver that is already loaded is seated within this
// very call, and ContinueInitialize then reads the tile. The transform is not used.
void PlayerSpawner::Initialize(Vector3 carPoint, Transform*, GenerationTile* spawnTile) {
  SpawnTile = spawnTile;
  carSpawnPoint = carPoint;
  Spawn();
}

void PlayerSpawner::Spawn() {
  World& w = world();
  GameObject* instance = w.Instantiate(carTemplate, carSpawnPoint + carSpawnOffset, 0.0f);
  if (!instance) {
    Log::Error("PlayerSpawner: no vehicle template '", carTemplate, "'; the level has no car");
    return;
  }
  SpawnedCar = instance;
  vehicles::Vehicle* v = instance->GetComponentInChildren<vehicles::Vehicle>(true);
  // Kept in a member because the driver may arrive in a later frame, when ContinueInitialize reads
  // the vehicle back.
  car = v;
  if (!v) {
    Log::Error("PlayerSpawner: '", carTemplate, "' has no vehicle; the level has no car");
    return;
  }
  v->Initialize();
  vehicles::BaseCarModel* model = v->GetComponent<vehicles::BaseCarModel>();
  RoadLevelHandler* handler = RoadLevelHandler::LevelHandler();
  if (handler) {
    handler->PlayerCar = model;
    // Culling and controls get the car here, without waiting for the driver to load.
    if (LevelGenerator* g = handler->Generator()) g->InitializeCulling(CarRoadFollower::For(model), nullptr);
    handler->InitializeControls(model);
  }

  // A reference into the session: the assignment further down writes through it, so the next
  // spawner finds a valid handle here.
  AssetHandle& preloaded = shell::SessionData::RoadCharacterHandle();
  if (preloaded.IsValid()) {
    UseTemplateHandle(preloaded);
    return;
  }
  std::string name = DriverTemplateFor(shell::SessionData::Character().CharacterType);
  if (!Registry::HasTemplate(name)) {
    Log::Error("PlayerSpawner: no driver template '", name, "'; the car drives without a driver");
    // With null the seating is skipped, but the spawn tile is still activated and the handler
    // still goes on.
    ContinueInitialize(nullptr);
    return;
  }
  // Keep the template's handle (not an instance's): the next level instantiates it again.
  preloaded = Assets::LoadAsync(AssetRef::Template(name));
  UseTemplateHandle(preloaded);
}

// The callback may run after this spawner is gone, so it holds a Ref and gives up when that is
// empty. A load that failed hands null to TakeDriver, and the level continues without a driver.
void PlayerSpawner::UseTemplateHandle(AssetHandle handle) {
  Ref<PlayerSpawner> self = this;
  auto use = [self](const AssetHandle& done) {
    PlayerSpawner* s = self.Get();
    if (!s || s->driverTaken_) return;
    GameObject* instance = done.Status() == AssetStatus::Succeeded ? Assets::Instantiate(done) : nullptr;
    if (!instance) Log::Error("PlayerSpawner: the driver could not be made (", done.Error(), ")");
    s->TakeDriver(instance);
  };
  if (handle.IsDone()) {
    use(handle);
  } else {
    handle.Completed(use);  // still loading: seat the driver when it is there
  }
}

void PlayerSpawner::TakeDriver(GameObject* instance) {
  // Raised even for a null instance: a failed load counts as an answer too, so a later callback
  // cannot continue the level twice.
  driverTaken_ = true;
  vehicles::VehicleDriver* driver = nullptr;
  if (instance) {
    instance->transform().SetLocalPosition({0, 0, 0});
    instance->SetActive(true);
    driver = instance->GetComponentInChildren<vehicles::VehicleDriver>(true);
    // On the road the driver stays in the seat: no drag handle.
    if (auto* drag = instance->GetComponentInChildren<characters::DriverDragHandler>(true)) world().Destroy(drag);
  }
  ContinueInitialize(driver);
}

void PlayerSpawner::ContinueInitialize(vehicles::VehicleDriver* character) {
  vehicles::Vehicle* v = car.Get();
  if (v && character) {
    shell::CharacterType type = shell::SessionData::Character().CharacterType;
    character->characterType = type;
    // The vehicle's own driver point wins; otherwise the place for this character type is looked
    // up. With neither, the driver is not parented to a seat but still becomes the vehicle's
    // Driver.
    characters::PassengerPoint* seat = v->DriverPoint();
    if (!seat && v->GetDriverPlaces()) seat = v->GetDriverPlaces()->GetPlace(type);
    if (seat) {
      Transform& t = character->transform();
      // Parent first: the position, rotation and scale set below are local to the seat.
      t.SetParent(&seat->transform(), false);
      // The hip on the seat, a grown-up's too.
      float drop = 0.0f;
      if (auto* a = character->GetComponentInChildren<SkeletonAnimation>(true); a && a->skeletonData) {
        drop = characters::SeatedDriverDrop(*a->skeletonData);
      }
      // The driver is scaled by the seat, so the drop is scaled as well: a drop of 0.5 with a
      // scaleFactor of 0.8 puts the driver 0.4 below the seat.
      t.SetLocalPosition({0, -drop * seat->scaleFactor, 0});
      t.SetLocalRotation(0.0f);
      t.SetLocalScale({seat->scaleFactor, seat->scaleFactor, 1.0f});
      character->SetSortingOrder(seat->sortingLayer);
      v->SetDriverPoint(seat);
    }
    if (auto* anim = character->GetComponentInChildren<SkeletonAnimation>(true); anim && anim->valid()) {
      const std::string& skin = shell::SessionData::Character().Skin;
      // A skin this skeleton does not have leaves the current one on.
      if (anim->HasSkin(skin)) anim->SetSkin(skin);
    }
    character->DeactivatePhysics();
    v->Driver = character;
    bool bike = shell::SessionData::Car().CarType == shell::CarType::Bike;
    character->PlayAnimation(bike ? "moto" : "idle_car", true, nullptr);
  }
  // From here on SpawnedCar is the vehicle's container instead of the instantiated object that
  // Spawn stored.
  if (v) SpawnedCar = &v->Container();
  if (GenerationTile* tile = SpawnTile.Get()) tile->gameObject().SetActive(true);
  if (RoadLevelHandler* h = RoadLevelHandler::LevelHandler()) h->ContinueInitialize();
}

namespace {
struct CupInHand {
  float scale, rotation;
};
// The children's hands are smaller than their mother's; the smallest child tilts the cup least.
CupInHand CupInHandOf(shell::CharacterType type) {
  switch (type) {
    case shell::CharacterType::Mother: return {0.55f, 25.0f};
    case shell::CharacterType::Oska: return {0.42f, 15.0f};
    // Of the registered drivers, Brom and Pellin get these values.
    default: return {0.45f, 20.0f};
  }
}
}  // namespace

// Names that already exist are skipped, so a template registered earlier is kept. The builder
// captures type and name by value because it runs at instantiation, when the loop variables are
// gone.
void RegisterDriverTemplates() {
  for (shell::CharacterType type : {shell::CharacterType::Brom, shell::CharacterType::Pellin,
                                    shell::CharacterType::Mother, shell::CharacterType::Oska}) {
    std::string name(shell::Name(type));
    std::string templateName = "RoadDriver_" + name;
    if (Registry::HasTemplate(templateName)) continue;
    Registry::RegisterTemplate(templateName, [type, name](GameObject& go) {
      auto* driver = go.AddComponent<vehicles::SkeletonDriver>();
      driver->characterType = type;
      GameObject* rig = GameObject::Create("Rig", &go.transform());
      rig->transform().SetLocalPosition({0.0f, -characters::kDriverRigDrop, 0.0f});  // a child's hip on the object
      auto* anim = rig->AddComponent<SkeletonAnimation>();
      // Without skeleton data the animation stays uninitialised, which is why ContinueInitialize
      // tests skeletonData and valid() before using it.
      if (auto data = LoadSkeletonNow("skeletons/" + name + "/" + name + ".skeleton.json")) anim->Initialize(data);
      // On foot (at the finish) the driver walks the characters' paths, and holds the cup at
      // a size and angle that suit the hand.
      auto* walker = go.AddComponent<characters::RoadCharacter>();
      walker->skeletonAnimation = anim;
      walker->cloudPrefab.clear();
      CupInHand hold = CupInHandOf(type);
      walker->cupScale = hold.scale;
      walker->cupRotation = hold.rotation;
    });
  }
}

}  // namespace road

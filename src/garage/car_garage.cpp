/*
 * Builds the vehicles and drivers shown in the garage and hands them to the scene.
 * RegisterGarageTemplates ties template names to builder code; the factories wait for a load held
 * in a session handle, instantiate it and pass the result, or null, to a callback. BuildGarageCar
 * turns a vehicle's JSON data into sprites, wheels, seats, managers and two paint layers, with the
 * drawn parts under one raised Art object. CarGarage::Initialize picks the seat for the session's
 * character, so it has to run before SitInCar can use that seat.
 */
#include "garage/car_garage.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "garage/car_wheel.h"
#include "garage/garage_scene_handler.h"
#include "garage/kits_controller.h"
#include "garage/stickers_controller.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_asset.h"
#include "platform/anim/skeleton_textures.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/paint/paint_manager.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "shell/session_data.h"

namespace garage {

using namespace platform;
using shell::CarType;
using shell::CharacterType;

namespace {

constexpr int kCarOrder = 100;  // the vehicle's body; its pieces sort around it by their z

// Doubling z before rounding keeps half steps apart: 0 gives 100, 0.5 gives 101, 3 gives 106 and
// -1 gives 98. Values of -50 and below, such as the shadow's default of -100, get 90.
int OrderOf(float z) {
  if (z <= -50.0f) return kCarOrder - 10;
  return kCarOrder + static_cast<int>(std::lround(z * 2.0f));
}

// Takes the first two numbers of an array and returns the fallback for anything else. The key is
// tested before j[key] is read, because [] with a missing key is undefined on a const json value.
Vector2 V2(const nlohmann::json& j, const char* key, Vector2 fallback) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_array() || j[key].size() < 2 || !j[key][0].is_number() ||
      !j[key][1].is_number())
    return fallback;
  return {j[key][0].get<float>(), j[key][1].get<float>()};
}

std::string SkeletonPath(CharacterType who) {
  std::string name(shell::Name(who));
  return "skeletons/" + name + "/" + name + ".skeleton.json";
}

// A load that failed or is still running counts as no template, and so does an asset of another
// kind.
bool IsTemplateResult(const AssetHandle& h) {
  return h.IsValid() && h.Status() == AssetStatus::Succeeded && h.Result<TemplateAsset>() != nullptr;
}

}  // namespace

// --- seats and zone ------------------------------------------------------------------------------

DriverSeat* GarageDriverPlaces::GetPlace(CharacterType character) const {
  // Only Mother is given the adult seat; without one she gets the child seat like the others. The
  // result is null when that is missing too.
  if (character == CharacterType::Mother && adultSeat) return adultSeat.Get();
  return childSeat.Get();
}

void CarZone::Initialize() {
  if (!kitsTransform) {
    if (Transform* t = transform().Find("Kits")) kitsTransform = &t->gameObject();
  }
}

// Looks for the covered pixel of the body's paint layer nearest to a world point. Returns false,
// with out left as it was, when there is no layer, the point cannot be converted or no covered
// pixel is found within the radius.
bool CarZone::ClosestPoint(Vector2 world, float radius, Vector2& out) const {
  paint::PaintManager* m = shape.Get();
  Vector2 c;
  if (!m || !m->WorldToLayer(world, c)) return false;
  const paint::PaintLayer& layer = m->layer();
  // The search runs in layer pixels: a radius of 0.2 at 100 pixels per unit is 20, so a point at x
  // 50 scans columns 30 to 70. The limits below keep the box inside the layer, and a box wholly
  // outside it is empty.
  float r = radius * m->PixelsPerWorldUnit();
  int x0 = std::max(0, static_cast<int>(std::floor(c.x - r))),
      x1 = std::min(layer.width() - 1, static_cast<int>(std::ceil(c.x + r)));
  int y0 = std::max(0, static_cast<int>(std::floor(c.y - r))),
      y1 = std::min(layer.height() - 1, static_cast<int>(std::ceil(c.y + r)));
  // Starting from the squared radius drops the corners of the box, which lie outside the circle.
  // Distances go to pixel centres, hence the added halves.
  float best = r * r;
  bool found = false;
  Vector2 at;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float dx = static_cast<float>(x) + 0.5f - c.x, dy = static_cast<float>(y) + 0.5f - c.y;
      float d = dx * dx + dy * dy;
      if (d > best || !layer.Covers(x, y)) continue;
      best = d;
      at = {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      found = true;
    }
  }
  if (!found) return false;
  // A point inside the body is its own nearest point.
  int cx = static_cast<int>(std::floor(c.x)), cy = static_cast<int>(std::floor(c.y));
  // Returning world itself keeps a point already on the body from jumping to a pixel centre.
  out = layer.Covers(cx, cy) ? world : m->LayerToWorld(at);
  return true;
}

Transform* CarZone::GetKitsTransform() {
  // Called here too, so the Kits child is found even if the zone has not been initialized yet.
  // Without such a child the kits go on the zone itself.
  Initialize();
  GameObject* g = kitsTransform.Get();
  return g ? &g->transform() : &transform();
}

// --- CarGarage -----------------------------------------------------------------------------------

WheelsManager* CarGarage::Wheels() const { return gameObject().GetComponentInChildren<WheelsManager>(true); }

void CarGarage::Initialize() {
  driverPlaces = gameObject().GetComponentInChildren<GarageDriverPlaces>(true);
  // Uses the places found just above and the session's character at this moment; a later change of
  // character needs another Initialize.
  driverPoint = driverPlaces ? driverPlaces->GetPlace(shell::SessionData::Character().CharacterType) : nullptr;
  zone = gameObject().GetComponentInChildren<CarZone>(true);
  if (CarZone* z = zone.Get()) z->Initialize();
}

void CarGarage::Activate() {
  BaseSceneHandler::Activate();
  gameObject().SetActive(true);
}

void CarGarage::Deactivate() {
  BaseSceneHandler::Deactivate();
  gameObject().SetActive(false);
}

void CarGarage::SetParent(Transform* parent) {
  transform().SetParent(parent, false);
  transform().SetLocalPosition({0, 0, 0});
  transform().SetLocalRotation(0.0f);
}

// --- CharacterGarage -----------------------------------------------------------------------------

void CharacterGarage::Initialize() {
  // The template builder below already sets this; the search serves a character put together in
  // another way.
  if (!skeletonAnimation) skeletonAnimation = gameObject().GetComponentInChildren<SkeletonAnimation>(true);
}

void CharacterGarage::Activate() {
  BaseSceneHandler::Activate();
  gameObject().SetActive(true);
}

void CharacterGarage::Deactivate() {
  BaseSceneHandler::Deactivate();
  gameObject().SetActive(false);
}

void CharacterGarage::SetParent(Transform* parent) {
  transform().SetParent(parent, false);
  transform().SetLocalPosition({0, 0, 0});
  transform().SetLocalRotation(0.0f);
}

void CharacterGarage::SetLocalScale(float scale) { transform().SetLocalScale({scale, scale, 1.0f}); }

// Without a car or a seat nothing changes. Otherwise the seat supplies the place, the scale and
// the drawing order; with the default z of -1 that order is 98, behind the body's 100.
void CharacterGarage::SitInCar(CarGarage* car) {
  if (!car || !car->DriverPoint()) return;
  DriverSeat* seat = car->DriverPoint();
  SetParent(&seat->transform());
  SetLocalScale(seat->scaleFactor);
  if (SkeletonAnimation* a = skeletonAnimation.Get()) a->sortingOrder = seat->sortingOrder;
  SetAnimation(car->CarType() == CarType::Bike ? "moto" : "idle_car");
}

void CharacterGarage::SetAnimation(const std::string& trackName) {
  SkeletonAnimation* a = skeletonAnimation.Get();
  // A skeleton without the asked animation keeps the one it has, so a driver with no "moto" goes
  // on with the "idle" its template started.
  if (a && a->valid() && a->HasAnimation(trackName)) a->SetAnimation(trackName, true);
}

void CharacterGarage::SetSkin(const std::string& skinName) {
  SkeletonAnimation* a = skeletonAnimation.Get();
  if (a && a->valid() && a->HasSkin(skinName)) a->SetSkin(skinName);
}

// --- factories -----------------------------------------------------------------------------------

void CarsGarageFactory::GetCar(CarType carType, std::function<void(CarGarage*)> spawnCallback) {
  // The car is delivered through the callback, which gets null on failure. It is called without a
  // test, so it must not be empty.
  StartRoutine(CarRoutine(carType, std::move(spawnCallback)));
}

Routine CarsGarageFactory::CarRoutine(CarType carType, std::function<void(CarGarage*)> spawnCallback) {
  // A reference to the session's own handle, not a copy, so a load started here stays with the
  // session after this routine ends.
  AssetHandle& handle = shell::SessionData::UICarHandle();
  if (!handle.IsValid()) {
    // Entered without the car selection's preload: load the vehicle here.
    handle = Assets::LoadAsync(AssetRef::Template(GarageCarTemplateName(carType)));
  }
  // A handle released during the wait ends it as well; IsTemplateResult then turns it down and the
  // callback gets null.
  co_await Wait::Until([&handle] { return !handle.IsValid() || handle.IsDone(); });
  const TemplateAsset* loaded = IsTemplateResult(handle) ? handle.Result<TemplateAsset>() : nullptr;
  // The swap is made only if the garage template is registered; otherwise the loaded one is tried
  // as it is. The message comes before Release because loaded points to the handle's result.
  if (loaded && loaded->name != GarageCarTemplateName(carType) &&
      Registry::HasTemplate(GarageCarTemplateName(carType))) {
    // The handle holds some other template of the vehicle (a road one): the garage has its own.
    Log::Info("garage: the preloaded '", loaded->name, "' is not a garage vehicle; loading ",
              GarageCarTemplateName(carType));
    handle.Release();
    handle = Assets::LoadAsync(AssetRef::Template(GarageCarTemplateName(carType)));
    co_await Wait::Until([&handle] { return !handle.IsValid() || handle.IsDone(); });
  }
  GameObject* instance = IsTemplateResult(handle) ? Assets::Instantiate(handle) : nullptr;
  CarGarage* car = instance ? instance->GetComponent<CarGarage>() : nullptr;
  if (!car) {
    Log::Error("garage: no garage vehicle from the session's vehicle template (",
               handle.IsValid() ? handle.Ref().path : std::string("no load"), ")");
    if (instance) Destroy(instance);
  }
  spawnCallback(car);
}

void CharactersGarageFactory::GetCharacter(CharacterType characterType,
                                           std::function<void(CharacterGarage*)> spawnCallback) {
  StartRoutine(CharacterRoutine(characterType, std::move(spawnCallback)));
}

// Does the same as GetCharacter: the riding pose is chosen later, by SitInCar, from the car's
// type.
void CharactersGarageFactory::GetMotoCharacter(CharacterType characterType,
                                               std::function<void(CharacterGarage*)> spawnCallback) {
  StartRoutine(CharacterRoutine(characterType, std::move(spawnCallback)));
}

Routine CharactersGarageFactory::CharacterRoutine(CharacterType characterType,
                                                  std::function<void(CharacterGarage*)> spawnCallback) {
  AssetHandle& handle = shell::SessionData::GarageCharacterHandle();
  if (!handle.IsValid()) handle = Assets::LoadAsync(AssetRef::Template(GarageCharacterTemplateName(characterType)));
  co_await Wait::Until([&handle] { return !handle.IsValid() || handle.IsDone(); });
  GameObject* instance = IsTemplateResult(handle) ? Assets::Instantiate(handle) : nullptr;
  CharacterGarage* who = instance ? instance->GetComponent<CharacterGarage>() : nullptr;
  if (instance && !who) {
    Log::Error("garage: the driver template '", handle.Ref().path, "' is no garage driver; the garage goes on without");
    Destroy(instance);
    // Cleared so that the activation after the callback does not touch the destroyed object.
    instance = nullptr;
  } else if (!instance) {
    Log::Error("garage: no driver from the session's driver template; the garage goes on without");
  }
  spawnCallback(who);
  if (instance) instance->SetActive(true);
}

// --- templates -----------------------------------------------------------------------------------

std::string GarageCarTemplateName(CarType type) { return "GarageCar_" + std::string(shell::Name(type)); }
std::string GarageCharacterTemplateName(CharacterType type) {
  return "GarageCharacter_" + std::string(shell::Name(type));
}

// Starts both loads early, so the factories find them under way or done. A valid handle is left
// alone, even one for another vehicle; CarRoutine compares the template's name later.
void PreloadGarage(CarType car, CharacterType character) {
  AssetHandle& c = shell::SessionData::UICarHandle();
  if (!c.IsValid()) c = Assets::LoadAsync(AssetRef::Template(GarageCarTemplateName(car)));
  AssetHandle& d = shell::SessionData::GarageCharacterHandle();
  if (!d.IsValid()) d = Assets::LoadAsync(AssetRef::Template(GarageCharacterTemplateName(character)));
}

// Builds the whole vehicle under root, whose origin is on the floor, and returns the mean wheel
// radius. Unusable data still gives a vehicle with a body, seats and managers, but without wheels
// and with a radius of 0.5.
float BuildGarageCar(GameObject& root, CarType type) {
  std::string folder = "vehicles/" + std::string(shell::Name(type)) + "/";
  AssetHandle h = Assets::LoadNow(AssetRef::Text(folder + "vehicle.json"));
  const std::string* text = h.Result<std::string>();
  // With exceptions switched off, broken text parses to a discarded value, which is no object and
  // fails the test below. The text belongs to the handle's result, so it is parsed before Release.
  nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  h.Release();
  // j is not const, so [] on a missing key adds a null entry, which then fails its type test.
  // is_object comes first because [] with a key throws on an array or a discarded value.
  bool usable = j.is_object() && j["body"].is_object() && j["wheels"].is_array() && !j["wheels"].empty();
  if (!usable) Log::Error("garage: no usable art data ", folder, "vehicle.json; a plain box stands in");

  World& world = root.world();
  auto* car = root.AddComponent<CarGarage>();
  car->carType = type;

  float radius = 0.5f;
  if (usable) {
    float sum = 0.0f;
    // Radii of 0.4, 0.4 and 0.7 give a mean of 0.5. The lower limit keeps the mean above zero,
    // which matters because the wheels' scale divides by it.
    for (auto& w : j["wheels"]) sum += std::max(0.1f, w.value("radius", 0.5f));
    radius = sum / static_cast<float>(j["wheels"].size());
  }
  // The radius is added because Art, which holds the pieces, is raised by it: a fourth bound of
  // 1.5 with a radius of 0.5 makes a height of 2.
  if (usable && j["bounds"].is_array() && j["bounds"].size() == 4 && j["bounds"][3].is_number())
    car->height = j["bounds"][3].get<float>() + radius;
  // The vehicle's axle line sits one wheel radius above the floor (root's origin).
  GameObject* art = world.CreateGameObject("Art", &root.transform());
  art->transform().SetLocalPosition({0.0f, radius, 0.0f});

  // Adds one picture under Art; an entry without a file name is passed over, so optional pieces
  // may be left incomplete.
  auto piece = [&](const nlohmann::json& e, float defaultZ, const std::string& name) {
    if (!e.is_object() || !e["file"].is_string()) return;
    GameObject* go = world.CreateGameObject(name, &art->transform());
    Vector2 at = V2(e, "position", {0, 0});
    go->transform().SetLocalPosition({at.x, at.y, 0});
    auto* sr = go->AddComponent<SpriteRenderer>();
    Vector2 size = V2(e, "size", {1, 1});
    sr->sprite =
        Sprite::Load(Assets::FullPath(folder + e["file"].get<std::string>()), 100.0f, V2(e, "pivot", {0.5f, 0.5f}));
    // A picture 4 units wide with a data width of 3 gets an x scale of 0.75. The test also keeps a
    // zero width from being a divisor.
    if (sr->sprite && sr->sprite->size().x > 0.0f) {
      // Drawn at the size the data gives, whatever the picture's own.
      go->transform().SetLocalScale({size.x / sr->sprite->size().x, size.y / sr->sprite->size().y, 1});
    }
    sr->sortingOrder = OrderOf(e.value("z", defaultZ));
  };
  std::vector<GameObject*> wheels;
  if (usable) {
    // Drawing order comes from z, not from the order of creation. The defaults stack the shadow at
    // 90, the body at 100, the glass at 101, tracks and parts at 102 and the wheels at 106.
    if (j.contains("shadow")) piece(j["shadow"], -100.0f, "Shadow");
    piece(j["body"], 0.0f, "Body");
    if (j.contains("glass")) piece(j["glass"], 0.5f, "Glass");
    for (const char* list : {"tracks", "parts"}) {
      if (!j.contains(list) || !j[list].is_array()) continue;
      for (auto& p : j[list]) piece(p, 1.0f, p.value("name", std::string(list)));
    }
    int i = 0;
    for (auto& w : j["wheels"]) {
      float r = std::max(0.1f, w.value("radius", 0.5f));
      Vector2 at = V2(w, "position", {0, 0});
      GameObject* go = world.CreateGameObject("Wheel" + std::to_string(i++), &art->transform());
      go->transform().SetLocalPosition({at.x, at.y, 0});
      auto* sr = go->AddComponent<SpriteRenderer>();
      // Pictures of the wheel set are drawn for the vehicle's mean radius; a wheel of its own
      // size keeps it through its scale, so every design fits it the same way.
      std::string file = folder + w.value("file", std::string("wheel.svg"));
      // The first load only tells the pixel width, from which the second gets its density: 200
      // pixels at a mean radius of 0.5 are 200 per unit, so 1 unit wide. A wheel of radius 0.6 is
      // then scaled by 1.2.
      if (auto probe = Sprite::Load(Assets::FullPath(file)); probe && probe->rect().width > 0)
        sr->sprite = Sprite::Load(Assets::FullPath(file), static_cast<float>(probe->rect().width) / (2.0f * radius));
      go->transform().SetLocalScale({r / radius, r / radius, 1});
      sr->sortingOrder = OrderOf(w.value("z", 3.0f));
      go->AddComponent<CarWheel>();
      wheels.push_back(go);
    }
  } else {
    // Named like the real body, so the paint set-up below finds it by that name and it can get its
    // layers too.
    GameObject* go = world.CreateGameObject("Body", &art->transform());
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Load(Assets::FullPath("vehicles/Taxi/body.svg"), 100.0f, {0.5f, 0.1f});
    sr->sortingOrder = kCarOrder;
  }
  AttachWheelsManager(root, type, wheels, radius);

  auto* places = root.AddComponent<GarageDriverPlaces>();
  // The type test is needed because value() throws on anything but an object. V2 makes its own
  // test, so the seats may be read from a missing driver entry; an adult seat without data takes
  // the child's position.
  float driverZ = usable && j["driver"].is_object() ? j["driver"].value("z", -1.0f) : -1.0f;
  float driverScale = usable && j["driver"].is_object() ? j["driver"].value("scale", 1.0f) : 1.0f;
  Vector2 seat = usable ? V2(j["driver"], "seat", {0.0f, 0.45f}) : Vector2{0.0f, 0.45f};
  Vector2 seatAdult = usable ? V2(j["driver"], "seatAdult", seat) : seat;
  // Seats hang under Art like the pieces, so their positions in the data share the same origin.
  // Both seats get the same scale and order.
  auto makeSeat = [&](const char* name, Vector2 at) {
    GameObject* go = world.CreateGameObject(name, &art->transform());
    go->transform().SetLocalPosition({at.x, at.y, 0});
    auto* s = go->AddComponent<DriverSeat>();
    s->scaleFactor = driverScale;
    s->sortingOrder = OrderOf(driverZ);
    return s;
  };
  places->childSeat = makeSeat("SeatChild", seat);
  places->adultSeat = makeSeat("SeatAdult", seatAdult);

  GameObject* zone = world.CreateGameObject("CarZone", &art->transform());
  auto* z = zone->AddComponent<CarZone>();
  GameObject* kits = world.CreateGameObject("Kits", &zone->transform());
  // Set directly, so CarZone::Initialize has no need to search by name; the KitsManager is given
  // the same object.
  z->kitsTransform = kits;
  auto* km = root.AddComponent<KitsManager>();
  km->kitsTransform = kits;
  km->data = GameKits();
  root.AddComponent<StickersManager>()->data = GameStickers();

  // The body's paint layer, and the sticker layer over it in the body's shape.
  if (Transform* bodyT = art->transform().Find("Body")) {
    auto* bodySr = bodyT->gameObject().GetComponent<SpriteRenderer>();
    auto* paintLayer = bodyT->gameObject().AddComponent<paint::PaintManager>();
    // The body's own raster at its own size (the screen's copy may be finer by now).
    std::shared_ptr<Texture> own;
    if (usable && j["body"].is_object() && j["body"]["file"].is_string())
      own = Texture::Load(Assets::FullPath(folder + j["body"]["file"].get<std::string>()));
    // The sticker layer is built only over a working body layer. Setting the zone's shape here is
    // what lets ClosestPoint find the body; if Setup fails, that search returns false.
    if (bodySr && paintLayer->Setup(bodySr, nullptr, own)) {
      car->paintManager = paintLayer;
      z->shape = paintLayer;
      const Sprite& shown = *bodySr->sprite;
      GameObject* st = world.CreateGameObject("Stickers", bodyT);
      auto* stSr = st->AddComponent<SpriteRenderer>();
      // The same pixel size, pivot and density as the body's sprite, on a child of Body, make each
      // sticker pixel lie over the matching body pixel.
      stSr->sprite = Sprite::Create(Texture::Create(shown.rect().width, shown.rect().height), shown.pivot(),
                                    shown.pixelsPerUnit());
      // With the body's own order, glass, parts and wheels at their default z stay in front of the
      // stickers.
      stSr->sortingOrder = bodySr->sortingOrder;
      auto* stickerLayer = st->AddComponent<paint::PaintManager>();
      if (stickerLayer->Setup(stSr, bodySr)) car->stickersManager = stickerLayer;
    }
  }
  return radius;
}

// Names already registered are skipped, so a second call adds nothing and an earlier template
// keeps its place. The cast relies on CarType counting up from 0 without gaps.
void RegisterGarageTemplates() {
  for (int i = 0; i < shell::kCarTypeCount; ++i) {
    auto type = static_cast<CarType>(i);
    std::string name = GarageCarTemplateName(type);
    if (Registry::HasTemplate(name)) continue;
    std::string folder = "vehicles/" + std::string(shell::Name(type)) + "/";
    // This is the file BuildGarageCar reads, so the path has to stay the same in both places.
    Assets::RegisterTemplateAssets(name, {AssetRef::Text(folder + "vehicle.json")});
    // The type is captured by value because the builder can run after this loop is over.
    Registry::RegisterTemplate(name, [type](GameObject& root) { BuildGarageCar(root, type); });
  }
  // A character left out of this list gets no garage template here, so a new driver has to be
  // added to it.
  for (CharacterType who : {CharacterType::Brom, CharacterType::Pellin, CharacterType::Mother, CharacterType::Oska}) {
    std::string name = GarageCharacterTemplateName(who);
    if (Registry::HasTemplate(name)) continue;
    Assets::RegisterTemplateAssets(name, {SkeletonAsset::Ref(SkeletonPath(who))});
    Registry::RegisterTemplate(name, [who](GameObject& root) {
      auto* c = root.AddComponent<CharacterGarage>();
      c->characterType = who;
      GameObject* rig = root.world().CreateGameObject("Rig", &root.transform());
      // This offset stays only if the skeleton cannot be loaded. Otherwise it is replaced below: a
      // hip at height 0.9 puts the rig at -0.9, so the hip lies on the root's origin, which
      // SitInCar places on the seat.
      rig->transform().SetLocalPosition({0.0f, -0.4f, 0.0f});
      auto* anim = rig->AddComponent<SkeletonAnimation>();
      if (auto data = LoadSkeletonNow(SkeletonPath(who))) {
        anim->Initialize(data);
        // The hip bone sits on the seat: a grown-up's stands higher over her feet than a child's.
        rig->transform().SetLocalPosition({0.0f, -data->SetupPosition("hip").y, 0.0f});
      }
      c->skeletonAnimation = anim;
      if (anim->valid()) anim->SetAnimation("idle", true);
    });
  }
}

}  // namespace garage

/*
 * Builds jointed and kinematic vehicles out of a vehicle.json and the pictures beside it.
 * LoadVehicleArt reads the text, ParseVehicleArt turns it into a VehicleArt, TuningFor derives
 * masses and powers from that, and BuildVehicle assembles the Body object with its colliders,
 * pictures, model, wheels, garage work and seats. BuildAutoVehicle makes a kinematic variant from
 * the same art, with wheels that are pictures only. Order matters in both builders: the rigid body
 * comes before what refers to it, and the Vehicle before its seats. The lookups at the end find
 * the model and the Vehicle through the child named Body.
 */
#include "vehicles/vehicle_templates.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "characters/route_container.h"
#include "characters/sub_path.h"
#include "garage/car_wheel.h"
#include "garage/paint_texture_manager.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_textures.h"
#include "platform/assets/asset_catalogue.h"
#include "platform/assets/assets.h"
#include "platform/core/file.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "shell/data_reader.h"
#include "vehicles/auto_car_model.h"
#include "vehicles/bike.h"
#include "vehicles/car_model.h"
#include "vehicles/fake_tracks.h"
#include "vehicles/vehicle.h"

using namespace platform;
using shell::CarType;

namespace vehicles {

namespace {

// Sorting order of the body picture; the other orders here are set relative to it, so the whole
// vehicle can be moved forwards or back by this one number.
constexpr int kBodyOrder = 20;

// Sane ranges of the vehicle data, in world units (a car is about 4 wide).
constexpr float kMaxExtent = 30.0f;  // sizes and positions
constexpr float kMaxLayer = 100.0f;  // z, the drawing layer

// Reads one picture entry. The field argument is the path put before each key, so that a message
// can name, for instance, tracks[1].size. The pivot may lie outside the picture: 0 to 1 spans it,
// and -2 to 3 is accepted.
VehicleSprite ReadSprite(shell::DataReader& in, const nlohmann::json& j, const std::string& field) {
  VehicleSprite s;
  s.file = in.String(j, "file", std::string(), field + ".file");
  s.size = in.Pair(j, "size", {1.0f, 1.0f}, 0.01f, kMaxExtent, field + ".size");
  s.pivot = in.Pair(j, "pivot", {0.5f, 0.5f}, -2.0f, 3.0f, field + ".pivot");
  s.position = in.Pair(j, "position", {}, -kMaxExtent, kMaxExtent, field + ".position");
  s.z = in.Number(j, "z", 0.0f, -kMaxLayer, kMaxLayer, field + ".z");
  s.name = in.String(j, "name", std::string(), field + ".name");
  return s;
}

// Maps z to a sorting order in half units, so z = 0.5 gives 21, z = 2 gives 24 and z = -1 gives
// 18. Any z of -50 or less lands on 10.
int OrderOf(float z) {
  if (z <= -50.0f) return kBodyOrder - 10;  // the shadow
  return kBodyOrder + static_cast<int>(std::lround(z * 2.0f));
}

// Relative to the asset root. An empty file gives the folder with its closing slash, which
// BuildAutoVehicle takes as its folder.
std::string ArtPath(CarType type, const std::string& file) {
  return "vehicles/" + std::string(shell::Name(type)) + "/" + file;
}

SpriteRenderer* AddSprite(GameObject& parent, const std::string& name, CarType type, const VehicleSprite& s) {
  GameObject* go = parent.world().CreateGameObject(name, &parent.transform());
  go->transform().SetLocalPosition({s.position.x, s.position.y, 0.0f});
  auto* sr = go->AddComponent<SpriteRenderer>();
  if (!s.file.empty()) sr->sprite = Sprite::Load(Assets::FullPath(ArtPath(type, s.file)), 100.0f, s.pivot);
  sr->sortingOrder = OrderOf(s.z);
  return sr;
}

ParticleSystem* AddDust(GameObject& parent, const std::string& name, Vector2 at, float direction, float rate) {
  GameObject* go = parent.world().CreateGameObject(name, &parent.transform());
  go->transform().SetLocalPosition({at.x, at.y, 0.0f});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.looping = true;
  ps->main.duration = 1.0f;
  ps->main.startLifetime = MinMaxCurve(0.4f, 0.8f);
  ps->main.startSpeed = MinMaxCurve(1.0f, 2.5f);
  ps->main.startSize = MinMaxCurve(0.35f, 0.7f);
  ps->main.startColor = Color(1.0f, 1.0f, 1.0f, 0.85f);
  ps->main.gravityModifier = -0.05f;
  // World space leaves the puffs where they were born while the vehicle drives on.
  ps->main.simulationSpace = ParticleSimulationSpace::World;
  ps->main.maxParticles = 40;
  ps->emission.rateOverTime = rate;
  ps->shape.direction = direction;
  ps->shape.angle = 30.0f;
  ps->shape.radius = 0.15f;
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.size = AnimationCurve::Linear(0.0f, 0.6f, 1.0f, 1.4f);
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = Gradient::TwoColors(Color(0.93f, 0.9f, 0.84f, 0.9f), Color(0.93f, 0.9f, 0.84f, 0.0f));
  ps->renderer.sprite = Sprite::Load(Assets::FullPath("particles/dust.svg"), 100.0f, {0.5f, 0.5f});
  ps->sortingOrder = kBodyOrder + 8;
  return ps;
}

// The belt's shoes, one picture each, moved round the belt by FakeTracks.
void AddBelt(GameObject& body, CarType type, const VehicleBelt& belt, int order) {
  GameObject* go = body.world().CreateGameObject("Belt", &body.transform());
  auto* tracks = go->AddComponent<FakeTracks>();
  tracks->x0 = belt.x0;
  tracks->x1 = belt.x1;
  tracks->y = belt.y;
  tracks->radius = belt.radius;
  // The Rigidbody2D has to be on the body already; BuildVehicle adds it before the pictures and
  // the belt.
  tracks->Body = body.GetComponent<Rigidbody2D>();
  // One shoe per spacing of belt length, rounded: 10 units at 0.4 give 25. The clamp keeps at
  // least one shoe and caps the object count, so 20 units at 0.05 give 200 and not 400.
  int n = std::clamp(static_cast<int>(std::lround(tracks->Length() / belt.spacing)), 1, 200);
  auto sprite = Sprite::Load(Assets::FullPath(ArtPath(type, belt.file)), 100.0f, {0.5f, 0.5f});
  for (int i = 0; i < n; ++i) {
    GameObject* shoe = body.world().CreateGameObject("Shoe", &go->transform());
    auto* sr = shoe->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = order;
    tracks->anchors.emplace_back(shoe);
  }
  tracks->Place();
}

}  // namespace

std::string VehicleTemplateName(CarType type) { return "Vehicle_" + std::string(shell::Name(type)); }

// Used when the vehicle data does not load: no pictures, but two wheels of radius 0.5, so the
// builders still get axles to work with.
VehicleArt FallbackArt(CarType type) {
  VehicleArt a;
  a.type = type;
  a.body.size = {4.0f, 2.0f};
  a.wheels = {{"", {-1.3f, 0.0f}, 0.5f}, {"", {1.3f, 0.0f}, 0.5f}};
  return a;
}

bool LoadVehicleArt(CarType type, VehicleArt& out) {
  std::string path = Assets::FullPath(ArtPath(type, "vehicle.json"));
  std::string text, why;
  if (!File::Read(path, text, &why)) {
    Log::Error("vehicles: cannot read the vehicle data at ", path, " (", why, ")");
    return false;
  }
  return ParseVehicleArt(type, text, ArtPath(type, "vehicle.json"), out);
}

bool ParseVehicleArt(CarType type, std::string_view text, const std::string& file, VehicleArt& out) {
  // Exceptions are turned off, so broken JSON comes back as a discarded value and is caught by the
  // test below.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  // The body and at least one wheel are required; the other entries are optional. Each contains
  // comes before the matching j[...], because indexing a non-const object with an absent key would
  // add a null entry to it.
  if (j.is_discarded() || !j.is_object() || !j.contains("body") || !j["body"].is_object() || !j.contains("wheels") ||
      !j["wheels"].is_array() || j["wheels"].empty()) {
    Log::Error("vehicles: vehicle data at ", Assets::FullPath(file), " is broken");
    return false;
  }
  shell::DataReader in(file, "vehicles");
  VehicleArt a;
  a.type = type;
  a.size = in.Pair(j, "size", {4.0f, 2.0f}, 0.2f, kMaxExtent);
  if (j.contains("bounds")) {
    const auto& b = j["bounds"];
    // Size and type are checked before the values are read, and one bad number rejects all four,
    // so bounds never holds a mix of read and default values.
    bool ok = b.is_array() && b.size() == 4;
    for (size_t i = 0; ok && i < 4; ++i) {
      ok = b[i].is_number() && std::isfinite(b[i].get<double>()) && std::abs(b[i].get<double>()) <= kMaxExtent;
    }
    if (ok) {
      for (size_t i = 0; i < 4; ++i) a.bounds[i] = b[i].get<float>();
    } else {
      in.Error("bounds", "is not four numbers within " + std::to_string(static_cast<int>(kMaxExtent)) +
                             " of the origin; the drawn size is used");
    }
  }
  a.body = ReadSprite(in, j["body"], "body");
  if (j.contains("glass") && j["glass"].is_object()) a.glass = ReadSprite(in, j["glass"], "glass");
  if (j.contains("shadow") && j["shadow"].is_object()) a.shadow = ReadSprite(in, j["shadow"], "shadow");
  size_t index = 0;
  for (auto& w : j["wheels"]) {
    const std::string field = "wheels[" + std::to_string(index++) + "]";
    VehicleWheel wheel;
    wheel.file = in.String(w, "file", std::string(), field + ".file");
    wheel.position = in.Pair(w, "position", {}, -kMaxExtent, kMaxExtent, field + ".position");
    wheel.radius = in.Number(w, "radius", 0.5f, 0.1f, 3.0f, field + ".radius");
    a.wheels.push_back(wheel);
  }
  // Both lists hold the same kind of entry. The name is compared as a string_view further down
  // because == on two char pointers would compare addresses.
  for (const char* list : {"tracks", "parts"}) {
    if (!j.contains(list) || !j[list].is_array()) continue;
    size_t i = 0;
    for (auto& t : j[list]) {
      VehicleSprite s = ReadSprite(in, t, std::string(list) + "[" + std::to_string(i++) + "]");
      (std::string_view(list) == "tracks" ? a.tracks : a.parts).push_back(s);
    }
  }
  if (j.contains("belt") && j["belt"].is_object()) {
    const auto& b = j["belt"];
    VehicleBelt belt;
    belt.file = in.String(b, "file", std::string(), "belt.file");
    belt.x0 = in.Number(b, "x0", belt.x0, -kMaxExtent, kMaxExtent, "belt.x0");
    belt.x1 = in.Number(b, "x1", belt.x1, -kMaxExtent, kMaxExtent, "belt.x1");
    belt.y = in.Number(b, "y", belt.y, -kMaxExtent, kMaxExtent, "belt.y");
    belt.radius = in.Number(b, "radius", belt.radius, 0.05f, 5.0f, "belt.radius");
    belt.spacing = in.Number(b, "spacing", belt.spacing, 0.05f, 5.0f, "belt.spacing");
    // Keeps x0 <= x1 whichever way round the data gives the two ends.
    if (belt.x1 < belt.x0) std::swap(belt.x0, belt.x1);
    a.belt = belt;
  }
  if (j.contains("driver") && j["driver"].is_object()) {
    const auto& d = j["driver"];
    a.seat = in.Pair(d, "seat", a.seat, -kMaxExtent, kMaxExtent, "driver.seat");
    // Falls back to the seat read on the line above, so the two reads must stay in this order.
    a.seatAdult = in.Pair(d, "seatAdult", a.seat, -kMaxExtent, kMaxExtent, "driver.seatAdult");
    a.driverZ = in.Number(d, "z", -1.0f, -kMaxLayer, kMaxLayer, "driver.z");
    a.driverScale = in.Number(d, "scale", 1.0f, 0.1f, 5.0f, "driver.scale");
    a.driverPose = in.String(d, "pose", std::string("idle_car"), "driver.pose");
  }
  if (j.contains("passengerSeats") && j["passengerSeats"].is_array()) {
    size_t i = 0;
    for (auto& p : j["passengerSeats"]) {
      const std::string field = "passengerSeats[" + std::to_string(i++) + "]";
      // Pair looks a value up by key, but p is a bare item of a list, so it is wrapped in a small
      // object under the key seat.
      a.passengerSeats.push_back(in.Pair(nlohmann::json{{"seat", p}}, "seat", {}, -kMaxExtent, kMaxExtent, field));
    }
  }
  a.passengerScale = in.Number(j, "passengerScale", a.passengerScale, 0.1f, 5.0f);
  // The result is handed over only here, once the whole entry is read; the early return leaves the
  // caller's value as it was.
  out = std::move(a);
  return true;
}

// Worked for a size of 4 x 2 with two wheels of radius 0.5: area 8, chassis 160, each wheel 0.2 *
// 160 / 2 = 16, total 192, engine 20 * 192 / 220 = 17.5, jump 12. Height beyond 2.6 adds no mass.
VehicleTuning TuningFor(const VehicleArt& art) {
  VehicleTuning t;
  // Mass follows the drawn size; the engine follows the mass and the wheels, so that every
  // vehicle pulls away alike.
  float area = std::max(1.0f, art.size.x * std::min(art.size.y, 2.6f));
  t.chassisMass = 20.0f * area;
  float radius = 0.0f;
  for (auto& w : art.wheels) radius += w.radius;
  // The mean radius. The max keeps the divisor at 1 or more for art without wheels, which then
  // gives a radius and an engine power of 0.
  radius /= static_cast<float>(std::max<size_t>(1, art.wheels.size()));
  // Heavy wheels (a fifth of the chassis between them): their rest damping is what brings the
  // car to a halt when the finger lifts.
  float wheelCount = static_cast<float>(std::max<size_t>(1, art.wheels.size()));
  // The radius factor is 1 at a radius of 0.5, 0.6 from 0.3 down and 2 from 1 up, so large wheels
  // together weigh more than a fifth of the chassis.
  t.wheelMass = 0.2f * t.chassisMass / wheelCount * std::clamp(radius / 0.5f, 0.6f, 2.0f);
  float total = t.chassisMass + t.wheelMass * static_cast<float>(art.wheels.size());
  t.enginePower = 20.0f * (total / 220.0f) * (radius / 0.5f);
  t.maxHeight = std::max(10.0f, art.size.y * 3.0f);
  // Tall vehicles jump harder, so that every jump is about one car height.
  t.jumpPower = 12.0f * std::clamp(std::sqrt(art.size.y / 2.05f), 1.0f, 1.4f);
  // Types not named here keep the default top speed of VehicleTuning, and the MonstrTruck case
  // changes only the suspension.
  switch (art.type) {
    case CarType::SchoolBus:
    case CarType::Doubledecker:
    case CarType::Avtocran:
    case CarType::ConcreteMixer: t.maxSpeed = 12.0f; break;
    case CarType::Bulldozer:
    case CarType::Demolisher:
    case CarType::Excavator:
    case CarType::Tractor: t.maxSpeed = 11.0f; break;
    case CarType::LegoCar:
    case CarType::Police: t.maxSpeed = 16.0f; break;
    case CarType::Bike:
      t.maxSpeed = 15.0f;
      t.chassisAngularDrag = 4.0f;
      break;
    case CarType::MonstrTruck: t.suspensionFrequency = 2.2f; break;
    default: break;
  }
  return t;
}

namespace {
// The kind of Vehicle a vehicle type has: the buses share theirs, the tractor pulls trailers.
Vehicle* AddVehicleOfType(GameObject& bodyGo, CarType type, const VehicleArt& art) {
  GameObject* body = &bodyGo;
  World& world = bodyGo.world();
  Vehicle* vehicle = nullptr;
  switch (type) {
    case CarType::SchoolBus:
    case CarType::Doubledecker: vehicle = body->AddComponent<Bus>(); break;
    case CarType::Tractor: {
      auto* tv = body->AddComponent<TrailerVehicle>();
      GameObject* hitch = world.CreateGameObject("AttachmentPoint", &body->transform());
      // bounds[0] is the left edge, the rear of a vehicle that faces +x, so the hitch sits at the
      // back, 0.3 above the body's origin.
      hitch->transform().SetLocalPosition({art.bounds[0], 0.3f, 0.0f});
      tv->attachmentPoint = hitch;
      vehicle = tv;
      break;
    }
    default: vehicle = body->AddComponent<Vehicle>(); break;
  }
  return vehicle;
}
}  // namespace

namespace {
// The vehicle's bottom point, a seat for each driver and each passenger, and the driver's way out.
void AddSeatsAndExit(GameObject& bodyGo, const VehicleArt& art, Vehicle& vehicleRef) {
  World& world = bodyGo.world();
  GameObject* body = &bodyGo;
  Vehicle* vehicle = &vehicleRef;
  GameObject* bottomGo = world.CreateGameObject("VehicleBottom", &body->transform());
  float lowest = 0.0f;
  // Starting from 0 means the point is never above the body's origin; a wheel at y = 0 with radius
  // 0.5 puts it at -0.5.
  for (auto& w : art.wheels) lowest = std::min(lowest, w.position.y - w.radius);
  bottomGo->transform().SetLocalPosition({0.0f, lowest, 0.0f});
  vehicle->vehicleBottom = bottomGo;

  auto* places = body->AddComponent<DriverPlaces>();
  // Makes one seat as a child of the body, so that it moves with it, and returns the point for
  // further settings; passengers overwrite the scale set here.
  auto seat = [&](const char* name, Vector2 at, int order) {
    GameObject* go = world.CreateGameObject(name, &body->transform());
    go->transform().SetLocalPosition({at.x, at.y, 0.0f});
    auto* p = go->AddComponent<characters::PassengerPoint>();
    p->scaleFactor = art.driverScale;
    p->sortingLayer = order;
    return p;
  };
  // Draws the driver just in front of or just behind the body picture (21 or 19); z = 0 counts as
  // behind. Passengers get the same order.
  int driverOrder = art.driverZ > 0.0f ? kBodyOrder + 1 : kBodyOrder - 1;
  places->placeBrom = seat("SeatBrom", art.seat, driverOrder);
  places->placePellin = seat("SeatPellin", art.seat, driverOrder);
  places->placeOska = seat("SeatOska", art.seat, driverOrder);
  places->placeMother = seat("SeatMother", art.seatAdult, driverOrder);
  for (size_t i = 0; i < art.passengerSeats.size(); ++i) {
    characters::PassengerPoint* p =
        seat(("PassengerSeat" + std::to_string(i)).c_str(), art.passengerSeats[i], driverOrder);
    p->scaleFactor = art.passengerScale;
    p->hipOnSeat = true;
    places->passengerPlaces.emplace_back(p);
  }
  vehicle->driverPlaces = places;

  // The driver's way out: a hop from the seat down to the road in front of the vehicle.
  GameObject* exitGo = world.CreateGameObject("DriverExit", &body->transform());
  // Built from the inside out: Kerb under OutOfSeat, then the sub path, then the RouteContainer on
  // DriverExit, so each Initialize runs with its children in place.
  GameObject* hop = world.CreateGameObject("OutOfSeat", &exitGo->transform());
  float ground = 0.0f;
  for (auto& w : art.wheels) ground = std::min(ground, w.position.y - w.radius);
  world.CreateGameObject("Kerb", &hop->transform())
      ->transform()
      .SetLocalPosition({art.bounds[2] + 0.6f, ground + 0.4f, 0.0f});
  auto* out = hop->AddComponent<characters::JumpSubPath>();
  out->Initialize();
  out->pathParams = {1.0f, kBodyOrder + 10};
  out->subpathLoopedAnimation.clear();
  exitGo->AddComponent<characters::RouteContainer>()->Initialize();
  vehicle->exitRoute = exitGo;
}
}  // namespace

void BuildVehicle(GameObject& root, CarType type, const MakeVehicle& makeVehicle) {
  VehicleArt art;
  if (!LoadVehicleArt(type, art)) art = FallbackArt(type);
  BuildVehicle(root, art, TuningFor(art), makeVehicle);
}

void BuildVehicle(GameObject& root, const VehicleArt& art, const VehicleTuning& tuning,
                  const MakeVehicle& makeVehicle) {
  World& world = root.world();
  CarType type = art.type;
  // The vehicle is built under this new child, which VehicleBody later looks up by its name. Art
  // and tuning are used as given, so a caller can pass its own instead of those derived from the
  // type.
  GameObject* body = world.CreateGameObject("Body", &root.transform());
  body->SetLayer(kCarLayer);

  // --- the chassis: a rounded box over the axles, with a heavy floor that keeps it low ---------
  auto* rb = body->AddComponent<Rigidbody2D>();
  // The mass comes from collider density, so the density worked out below sets the chassis weight.
  rb->SetUseAutoMass(true);
  rb->SetGravityScale(tuning.gravityScale);
  rb->SetAngularDrag(tuning.chassisAngularDrag);
  float x0 = art.bounds[0] + 0.15f, x1 = art.bounds[2] - 0.15f;
  // The box stops 0.25 below the roof, counts the roof no higher than 2.6 and keeps its top at 0.9
  // or more: a roof at 4 gives 2.35, one at 1 gives 0.9.
  float top = std::max(0.9f, std::min(art.bounds[3], 2.6f) - 0.25f);
  float bottom = 0.1f;
  float maxRadius = 0.0f;
  for (auto& w : art.wheels) maxRadius = std::max(maxRadius, w.radius);
  if (maxRadius > 0.8f) bottom = maxRadius * 0.45f;  // big wheels: the chassis rides higher
  Vector2 boxSize{x1 - x0, top - bottom};
  Vector2 floorSize{x1 - x0, 0.3f};
  float floorDensity = 6.0f;
  // Solves for the density at which box and floor together weigh chassisMass. With a width of 3.7,
  // a height of 1.65 and a mass of 160: 160 / (6.1 + 6 * 1.11) = 12.5, and the floor weighs about
  // 83, more than half of the whole.
  float density = tuning.chassisMass / (boxSize.x * boxSize.y + floorDensity * floorSize.x * floorSize.y);
  // The box is 0.1 smaller on each side, and the edge radius of 0.1 adds that back with rounded
  // corners.
  auto* box = body->AddComponent<BoxCollider2D>(boxSize - Vector2{0.2f, 0.2f},
                                                Vector2{(x0 + x1) * 0.5f, (top + bottom) * 0.5f});
  box->SetEdgeRadius(0.1f);
  box->SetDensity(density);
  box->SetFriction(0.6f);
  auto* floor = body->AddComponent<BoxCollider2D>(floorSize, Vector2{(x0 + x1) * 0.5f, bottom + 0.15f});
  floor->SetDensity(density * floorDensity);
  floor->SetFriction(0.6f);

  // --- the pictures ------------------------------------------------------------------------------
  auto* bodySr = body->AddComponent<SpriteRenderer>();
  if (!art.body.file.empty())
    bodySr->sprite = Sprite::Load(Assets::FullPath(ArtPath(type, art.body.file)), 100.0f, art.body.pivot);
  bodySr->sortingOrder = kBodyOrder;
  if (art.glass) AddSprite(*body, "Glass", type, *art.glass)->color = Color(1, 1, 1, 0.55f);
  if (art.shadow) AddSprite(*body, "Shadow", type, *art.shadow)->color = Color(1, 1, 1, 0.6f);
  for (size_t i = 0; i < art.tracks.size(); ++i) AddSprite(*body, "Track" + std::to_string(i), type, art.tracks[i]);
  for (auto& p : art.parts) AddSprite(*body, p.name.empty() ? std::string("Part") : p.name, type, p);
  // The belt draws at 25: above a picture at z = 2 (24) and below the wheels (26).
  if (art.belt) AddBelt(*body, type, *art.belt, OrderOf(2.0f) + 1);

  // --- the model -----------------------------------------------------------------------------
  // A machine whose art has tracks drives on them (its road wheels hide inside the belt).
  CarModel* model = art.tracks.empty() ? body->AddComponent<CarModel>() : body->AddComponent<TrackedCar>();
  model->carType = type;
  model->body = rb;
  model->maxSpeed = tuning.maxSpeed;
  model->enginePower = tuning.enginePower;
  model->maxHeight = tuning.maxHeight;
  model->jumpPower = tuning.jumpPower;
  model->springPower = tuning.springPower;
  model->speedLimitY = tuning.speedLimitY;
  model->soundSettings = CarSoundSettings{};
  if (type == CarType::Bike) {
    model->soundSettings->firingSound = shell::SoundType::BikeFired;
    model->soundSettings->engineSound = shell::SoundType::BikeEngineIdle;
  }
  model->cloudParticles = AddDust(*body, "PullAwayCloud", {x0 + 0.1f, 0.05f}, 160.0f, 30.0f);

  // --- the wheels on sprung axles, and a ground trigger under each ----------------------------
  std::vector<GameObject*> wheelObjects;
  float meanRadius = 0.0f;
  for (size_t i = 0; i < art.wheels.size(); ++i) {
    const VehicleWheel& w = art.wheels[i];
    GameObject* wheel = world.CreateGameObject("Wheel" + std::to_string(i), &body->transform());
    wheelObjects.push_back(wheel);
    meanRadius += w.radius / static_cast<float>(art.wheels.size());
    wheel->SetLayer(kCarLayer);
    wheel->transform().SetLocalPosition({w.position.x, w.position.y, 0.0f});
    auto* wrb = wheel->AddComponent<Rigidbody2D>();
    wrb->SetMass(tuning.wheelMass);
    wrb->SetGravityScale(tuning.gravityScale);
    auto* circle = wheel->AddComponent<CircleCollider2D>(w.radius);
    circle->SetFriction(tuning.wheelFriction);
    auto* wsr = wheel->AddComponent<SpriteRenderer>();
    if (!w.file.empty()) wsr->sprite = Sprite::Load(Assets::FullPath(ArtPath(type, w.file)), 100.0f, {0.5f, 0.5f});
    wsr->sortingOrder = OrderOf(3.0f);
    auto* drift = wheel->AddComponent<DriftableWheel>();
    drift->dustParticles = AddDust(*wheel, "Dust", {0.0f, -w.radius * 0.8f}, 150.0f, 25.0f);

    auto* joint = body->AddComponent<WheelJoint2D>();
    joint->SetAnchor(w.position);
    joint->SetConnectedBody(wrb);
    // The spring is tuned for the chassis's share of the weight (the joint's own frequency counts
    // the wheel's mass only).
    float share = tuning.chassisMass / static_cast<float>(art.wheels.size());
    // Example: chassis 160, two wheels of 16. The share is 80, the reduced mass 16 * 160 / 176 =
    // 14.5, and the ratio sqrt(80 / 14.5) = 2.35. Frequency and damping both scale by it, which
    // keeps the spring's stiffness and damping right for a load of 80.
    float reduced = tuning.wheelMass * tuning.chassisMass / (tuning.wheelMass + tuning.chassisMass);
    float massRatio = std::sqrt(share / reduced);
    joint->SetSuspension({tuning.suspensionFrequency * massRatio, tuning.suspensionDamping * massRatio, 90.0f});
    // A bump stop: a rope from far below the axle keeps the wheel from rising more than
    // maxCompression into the body, so a hard landing never sets the chassis on the road.
    auto* stop = body->AddComponent<DistanceJoint2D>();
    stop->SetAnchor({w.position.x, w.position.y - 3.0f});
    stop->SetConnectedBody(wrb);
    // Automatic distance is switched off so that the length set next holds. The limit is
    // one-sided: with the axle at rest, 3 above the anchor, the rope is slack by maxCompression,
    // and only a longer distance is stopped.
    stop->SetAutoConfigureDistance(false);
    stop->SetDistance(3.0f + tuning.maxCompression);
    stop->SetMaxDistanceOnly(true);
    model->activeWheels.push_back(wrb);

    GameObject* trig = world.CreateGameObject("GroundTrigger" + std::to_string(i), &body->transform());
    trig->SetLayer(kCarLayer);
    // The trigger reaches from 0.2 below the wheel's lowest point to 0.3 above it, so the ground
    // is met slightly before the wheel touches it.
    trig->transform().SetLocalPosition({w.position.x, w.position.y - w.radius + 0.05f, 0.0f});
    auto* t = trig->AddComponent<BoxCollider2D>(Vector2{w.radius * 1.4f, 0.5f});
    t->SetIsTrigger(true);
    // The trigger has no Rigidbody2D of its own and counts towards the body's automatic mass; zero
    // density keeps it from adding weight.
    t->SetDensity(0.0f);
    model->groundTriggers.push_back(t);
  }
  // Runs once activeWheels and groundTriggers are filled; the garage wheels come after it.
  model->Setup();
  // The wheels the child fitted in the garage (the vehicle's own when none fit).
  garage::AttachWheelsManager(*body, type, wheelObjects, meanRadius);
  // The paint, stickers and kit pieces the child gave it in the garage.
  garage::ApplyGarageWork(*body);

  // --- the vehicle and its seats ----------------------------------------------------------------
  Vehicle* vehicle = makeVehicle ? makeVehicle(*body) : nullptr;
  if (!vehicle) vehicle = AddVehicleOfType(*body, type, art);
  // Sits on the same object as the CarModel, where BikeController::Initialize looks for it.
  if (type == CarType::Bike) body->AddComponent<Bike>();
  AddSeatsAndExit(*body, art, *vehicle);
}

// The folder is joined to the file names as it is, so it must end with a slash. No wheel bodies,
// joints or ground triggers are made: the wheels are pictures handed to the model.
AutoCarModel* BuildAutoVehicle(GameObject& root, const VehicleArt& art, const std::string& folder,
                               const AutoCarTuning& tuning, const MakeVehicle& makeVehicle) {
  World& world = root.world();
  CarType type = art.type;
  auto picture = [&](GameObject& parent, const std::string& name, const VehicleSprite& sp) {
    GameObject* go = world.CreateGameObject(name, &parent.transform());
    go->transform().SetLocalPosition({sp.position.x, sp.position.y, 0.0f});
    auto* sr = go->AddComponent<SpriteRenderer>();
    if (!sp.file.empty()) sr->sprite = Sprite::Load(Assets::FullPath(folder + sp.file), 100.0f, sp.pivot);
    sr->sortingOrder = OrderOf(sp.z);
    return sr;
  };
  GameObject* body = world.CreateGameObject("Body", &root.transform());
  body->SetLayer(kCarLayer);
  // Kinematic: the model moves it along the road; nothing pushes it off its lane.
  auto* rb = body->AddComponent<Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  float x0 = art.bounds[0] + 0.15f, x1 = art.bounds[2] - 0.15f;
  float top = std::max(0.9f, std::min(art.bounds[3], 2.6f) - 0.25f);
  // A trigger over the body: hits (garbage, barriers, the other car) are overlaps, which the
  // physics reports between kinematic bodies too.
  auto* box =
      body->AddComponent<BoxCollider2D>(Vector2{x1 - x0, top - 0.1f}, Vector2{(x0 + x1) * 0.5f, (top + 0.1f) * 0.5f});
  box->SetIsTrigger(true);

  auto* bodySr = body->AddComponent<SpriteRenderer>();
  if (!art.body.file.empty())
    bodySr->sprite = Sprite::Load(Assets::FullPath(folder + art.body.file), 100.0f, art.body.pivot);
  bodySr->sortingOrder = kBodyOrder;
  if (art.glass) picture(*body, "Glass", *art.glass)->color = Color(1, 1, 1, 0.55f);
  if (art.shadow) picture(*body, "Shadow", *art.shadow)->color = Color(1, 1, 1, 0.6f);
  for (size_t i = 0; i < art.tracks.size(); ++i) picture(*body, "Track" + std::to_string(i), art.tracks[i]);
  for (auto& p : art.parts) picture(*body, p.name.empty() ? std::string("Part") : p.name, p);

  auto* model = body->AddComponent<AutoCarModel>();
  model->carType = type;
  model->body = rb;
  model->maxSpeed = tuning.maxSpeed;
  model->minSpeed = tuning.minSpeed;
  model->acceleration = tuning.acceleration;
  if (tuning.sound) model->soundSettings = CarSoundSettings{};
  std::vector<GameObject*> wheelObjects;
  float lowest = 0.0f, meanRadius = 0.0f;
  for (size_t i = 0; i < art.wheels.size(); ++i) {
    const VehicleWheel& w = art.wheels[i];
    GameObject* wheel = world.CreateGameObject("Wheel" + std::to_string(i), &body->transform());
    wheel->transform().SetLocalPosition({w.position.x, w.position.y, 0.0f});
    auto* wsr = wheel->AddComponent<SpriteRenderer>();
    if (!w.file.empty()) wsr->sprite = Sprite::Load(Assets::FullPath(folder + w.file), 100.0f, {0.5f, 0.5f});
    wsr->sortingOrder = OrderOf(3.0f);
    model->wheels.emplace_back(wheel);
    wheelObjects.push_back(wheel);
    lowest = std::min(lowest, w.position.y - w.radius);
    meanRadius += w.radius / static_cast<float>(art.wheels.size());
  }
  // Height of the body's origin above the lowest wheel point: a wheel at y = 0 with radius 0.5
  // gives 0.5.
  model->offset = -lowest;
  model->wheelRadius = meanRadius > 0.0f ? meanRadius : 0.5f;
  if (tuning.garageWork) {
    garage::AttachWheelsManager(*body, type, wheelObjects, model->wheelRadius);
    garage::ApplyGarageWork(*body);
  }

  Vehicle* vehicle = makeVehicle ? makeVehicle(*body) : nullptr;
  // Here the default is a plain Vehicle for every type; a bus, or a tractor with its hitch, has to
  // come from makeVehicle.
  if (!vehicle) vehicle = body->AddComponent<Vehicle>();
  AddSeatsAndExit(*body, art, *vehicle);
  return model;
}

AutoCarModel* BuildAutoVehicle(GameObject& root, CarType type, const AutoCarTuning& tuning,
                               const MakeVehicle& makeVehicle) {
  VehicleArt art;
  if (!LoadVehicleArt(type, art)) art = FallbackArt(type);
  return BuildAutoVehicle(root, art, ArtPath(type, ""), tuning, makeVehicle);
}

void RegisterVehicleTemplates() {
  // The data checks are registered once per process; the templates below are tested by name
  // instead, so a repeated call adds none twice and keeps one already registered.
  static bool checksRegistered = false;
  if (!checksRegistered) {
    checksRegistered = true;
    for (int i = 0; i < shell::kCarTypeCount; ++i) {
      auto type = static_cast<CarType>(i);
      AssetCatalogue::RegisterDataCheck(ArtPath(type, "vehicle.json"), [type] {
        std::vector<std::string> problems;
        // Messages are gathered in problems during the load, then the former target is put back.
        // The load's result is ignored, since the messages are what the check returns.
        std::vector<std::string>* old = shell::DataReader::CollectInto(&problems);
        VehicleArt art;
        LoadVehicleArt(type, art);
        shell::DataReader::CollectInto(old);
        return problems;
      });
    }
  }
  for (int i = 0; i < shell::kCarTypeCount; ++i) {
    auto type = static_cast<CarType>(i);
    std::string name = VehicleTemplateName(type);
    if (Registry::HasTemplate(name)) continue;
    Registry::RegisterTemplate(name, [type](GameObject& root) { BuildVehicle(root, type); });
  }
}

GameObject* VehicleBody(GameObject& container) {
  // Both builders name the object Body; renaming it there would make this lookup, and those of the
  // model and the Vehicle, return null.
  Transform* t = container.transform().Find("Body");
  return t ? &t->gameObject() : nullptr;
}

CarModel* VehicleModel(GameObject& container) {
  GameObject* b = VehicleBody(container);
  return b ? b->GetComponent<CarModel>() : nullptr;
}

Vehicle* VehicleOf(GameObject& container) {
  GameObject* b = VehicleBody(container);
  return b ? b->GetComponent<Vehicle>() : nullptr;
}

GameObject* SeatDriver(GameObject& container, shell::CharacterType character) {
  Vehicle* v = VehicleOf(container);
  if (!v || !v->GetDriverPlaces()) return nullptr;
  // A driver point already set on the vehicle wins over the character's own place.
  characters::PassengerPoint* seat = v->DriverPoint() ? v->DriverPoint() : v->GetDriverPlaces()->GetPlace(character);
  if (!seat) return nullptr;
  World& world = container.world();
  std::string name(shell::Name(character));
  GameObject* go = world.CreateGameObject("Driver", &seat->transform());
  go->transform().SetLocalScale({seat->scaleFactor, seat->scaleFactor, 1.0f});
  auto* driver = go->AddComponent<SkeletonDriver>();
  driver->characterType = character;
  GameObject* rig = world.CreateGameObject("Rig", &go->transform());
  // The rig hangs below the driver object by a fixed drop, while the object itself is lowered by
  // the skeleton's own drop further down. That second drop is in the seat's space, outside the
  // object's scale, hence its factor scaleFactor.
  rig->transform().SetLocalPosition({0.0f, -characters::kDriverRigDrop, 0.0f});
  auto* anim = rig->AddComponent<SkeletonAnimation>();
  // If the skeleton does not load, the driver object is still made and returned, but no animation
  // is set here.
  if (auto data = LoadSkeletonNow("skeletons/" + name + "/" + name + ".skeleton.json")) {
    anim->Initialize(data);
    // The hip bone sits on the seat, a grown-up's too.
    go->transform().SetLocalPosition({0.0f, -characters::SeatedDriverDrop(*data) * seat->scaleFactor, 0.0f});
  }
  anim->sortingOrder = seat->sortingLayer;
  CarModel* model = VehicleModel(container);
  if (anim->valid()) anim->SetAnimation(model && model->carType == CarType::Bike ? "moto" : "idle_car", true);
  v->SetDriverPoint(seat);
  v->Driver = driver;
  return go;
}

}  // namespace vehicles

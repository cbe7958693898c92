// Drivable vehicles built from their art data (assets/vehicles/<CarType>/vehicle.json): the
// chassis and its wheels on sprung axles, the ground triggers, dust and the pull-away cloud, the
// engine's sounds and a seat for each driver. Every one of the 25 vehicles is a template named
// after its CarType with the suffix "Vehicle_" in front ("Vehicle_Taxi"); the missions add their
// parts to the instance.
//
// An instance is the vehicle's container: its child "Body" carries the chassis body, the car
// model and the Vehicle component; the wheels hang below the body.
#pragma once

#include <functional>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector.h"
#include "shell/game_enums.h"

namespace platform {
class GameObject;
}

namespace vehicles {

class CarModel;
class Vehicle;

// One drawn piece of a vehicle.
struct VehicleSprite {
  std::string file;
  platform::Vector2 size;
  platform::Vector2 pivot;
  platform::Vector2 position;
  float z = 0.0f;
  std::string name;  // parts only
};

struct VehicleWheel {
  std::string file;
  platform::Vector2 position;
  float radius = 0.5f;
};

// Where a tracked machine's belt runs (its straight from x0 to x1 at y, its ends of radius
// radius) and the shoe picture that goes round it every `spacing`.
struct VehicleBelt {
  std::string file;
  float x0 = -1.0f, x1 = 1.0f, y = 0.0f, radius = 0.5f, spacing = 0.25f;
};

// The art data of one vehicle.
struct VehicleArt {
  shell::CarType type = shell::CarType::Taxi;
  platform::Vector2 size{4.0f, 2.0f};
  float bounds[4] = {-2.0f, -0.2f, 2.0f, 1.8f};  // x0, y0, x1, y1
  VehicleSprite body;
  std::optional<VehicleSprite> glass;
  std::optional<VehicleSprite> shadow;
  std::vector<VehicleWheel> wheels;
  std::vector<VehicleSprite> tracks;
  std::optional<VehicleBelt> belt;
  std::vector<VehicleSprite> parts;
  platform::Vector2 seat{0.0f, 0.45f};
  platform::Vector2 seatAdult{0.0f, 0.36f};
  float driverZ = -1.0f;
  float driverScale = 1.0f;
  std::string driverPose = "idle_car";
  // Where passengers' hips go (behind the driver, drawn as the driver is) and their size there.
  std::vector<platform::Vector2> passengerSeats;
  float passengerScale = 0.8f;
};

// How a vehicle drives: the data tuned on the road's tiles.
struct VehicleTuning {
  float chassisMass = 180.0f;
  float wheelMass = 10.0f;
  float wheelFriction = 1.4f;
  // Of the chassis bouncing on its springs.
  float suspensionFrequency = 3.0f;
  float suspensionDamping = 0.7f;
  // How far a wheel may rise into the body.
  float maxCompression = 0.3f;
  float gravityScale = 3.0f;
  float chassisAngularDrag = 3.0f;
  float enginePower = 20.0f;
  float maxSpeed = 14.0f;
  float maxHeight = 10.0f;
  // A jump of about one car height under this gravity.
  float jumpPower = 12.0f;
  // Strong enough to lift the car against this gravity near the ceiling.
  float springPower = 40.0f;
  float speedLimitY = 25.0f;
};

// Reads a vehicle's art data. False (with one error line) when the file is missing or broken.
bool LoadVehicleArt(shell::CarType type, VehicleArt& out);
// The same from the file's text; `file` (the path inside the asset folder) names it in error lines.
bool ParseVehicleArt(shell::CarType type, std::string_view text, const std::string& file, VehicleArt& out);
// The art used when a vehicle's data cannot be read: a plain box on two wheels.
VehicleArt FallbackArt(shell::CarType type);
VehicleTuning TuningFor(const VehicleArt& art);

// "Vehicle_<CarType>".
std::string VehicleTemplateName(shell::CarType type);
// Adds a mission's own Vehicle subclass to the vehicle's body (a taxi, a crane); returns it.
using MakeVehicle = std::function<Vehicle*(platform::GameObject& body)>;
// Builds the vehicle into root (the container). The body gets makeVehicle's vehicle when one is
// given (and makes one), else the kind of Vehicle the vehicle type has (a bus, a tractor, ...).
void BuildVehicle(platform::GameObject& root, shell::CarType type, const MakeVehicle& makeVehicle = {});
void BuildVehicle(platform::GameObject& root, const VehicleArt& art, const VehicleTuning& tuning,
                  const MakeVehicle& makeVehicle = {});
class AutoCarModel;

// How an automatic car (auto_car_model.h) is set up.
struct AutoCarTuning {
  float maxSpeed = 40.0f;
  float minSpeed = 20.0f;
  float acceleration = 20.0f;
  // The engine sound follows the speed (the player's car; a second car on the road stays quiet).
  bool sound = true;
  // The wheels, paint and stickers the child gave the vehicle in the garage.
  bool garageWork = true;
};
// Builds a vehicle on the automatic car model into root: the same pictures, seats and way out as
// BuildVehicle, on a kinematic body with a trigger over it, its wheels pictures that spin. The art
// is read from the vehicle's data, or given with the folder its files are in (an asset path
// ending in '/').
AutoCarModel* BuildAutoVehicle(platform::GameObject& root, shell::CarType type, const AutoCarTuning& tuning = {},
                               const MakeVehicle& makeVehicle = {});
AutoCarModel* BuildAutoVehicle(platform::GameObject& root, const VehicleArt& art, const std::string& folder,
                               const AutoCarTuning& tuning = {}, const MakeVehicle& makeVehicle = {});
// Registers the templates of all 25 vehicles. Safe to call more than once.
void RegisterVehicleTemplates();

// The body object of an instance, its model and its vehicle (null when missing).
platform::GameObject* VehicleBody(platform::GameObject& container);
CarModel* VehicleModel(platform::GameObject& container);
Vehicle* VehicleOf(platform::GameObject& container);

// Seats a skeletal driver of the given kind in the vehicle's seat for it; returns the driver's
// object (null when the vehicle has no seat for it).
platform::GameObject* SeatDriver(platform::GameObject& container, shell::CharacterType character);

}  // namespace vehicles

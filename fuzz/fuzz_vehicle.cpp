// A vehicle's data file on any bytes: the reader never crashes or throws, and the vehicle it gives
// back has only finite sizes and positions within the sane ranges and wheels a body can stand on.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/log.h"
#include "vehicles/vehicle_templates.h"

namespace {
bool Finite(platform::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::Log::SetEcho(false), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  vehicles::VehicleArt art;
  if (!vehicles::ParseVehicleArt(shell::CarType::Taxi, text, "vehicles/Taxi/vehicle.json", art)) return 0;
  if (art.wheels.empty() || !Finite(art.size) || !Finite(art.seat) || !std::isfinite(art.driverScale)) std::abort();
  for (const auto& w : art.wheels) {
    if (!Finite(w.position) || !(w.radius >= 0.1f && w.radius <= 3.0f)) std::abort();
  }
  for (float b : art.bounds) {
    if (!std::isfinite(b)) std::abort();
  }
  auto tuning = vehicles::TuningFor(art);
  if (!std::isfinite(tuning.chassisMass) || !(tuning.chassisMass > 0.0f) || !std::isfinite(tuning.enginePower))
    std::abort();
  return 0;
}

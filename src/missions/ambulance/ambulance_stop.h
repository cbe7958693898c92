// The ambulance and its stops. At a stop the ambulance comes to rest by a sick animal; two seconds
// later the treatment panel opens with the stop's one instrument (the hint hand shows the first
// stop's gesture, from the instrument to the first problem, until the child's first press); when
// the last problem is solved fireworks go off, a check mark shows, and the ambulance drives on.
// A patient with nothing wrong ends its stop at once.
#pragma once

#include "missions/kit/mission_stop.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "vehicles/vehicle.h"

namespace platform {
class GameObject;
class ParticleSystem;
}  // namespace platform
namespace road {
class TuttorialCanvas;
}

namespace missions::ambulance {

class AmbulanceControl;
class AmbulanceStop;
class Patient;

class Ambulance : public vehicles::Vehicle {
 public:
  platform::Ref<road::TuttorialCanvas> tuttor;
  bool TuttorialPlayed = false;
  platform::Ref<AmbulanceStop> Stop;  // the stop being served

  // The first time in the level only: the hand from the instrument to the patient.
  void PlayTuttorial(platform::Vector2 instrumentScreen, platform::Vector2 patientScreenPosition);
  void HideTuttorial();
};

class AmbulanceStop : public kit::MissionStop {
 public:
  static constexpr float CheckmarkDelay = 1.5f;
  static constexpr float ReleaseDelay = 0.5f;

  platform::Ref<Patient> patient;
  platform::Ref<AmbulanceControl> ambulanceControl;
  platform::Ref<platform::ParticleSystem> fireworks;
  platform::Ref<platform::GameObject> checkmark;
  platform::Ref<Ambulance> Vehicle;

  AmbulanceStop() { startDelay = 2.0f; }  // the panel two seconds after the ambulance arrives

  void Awake() override;
  // The patient's last problem is solved.
  void PatientHealed() { healed_ = true; }

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  platform::Routine Job() override;

 private:
  bool healed_ = false;
};

}  // namespace missions::ambulance

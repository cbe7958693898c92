// The vehicles' test track and free drive.
//
// VehicleTestTrack: every vehicle on a lane of its own (the road's ordinary tiles after a long
// flat start), driven by a scripted finger through its pedal controller: full power from rest,
// release, a tap on the car, a lift with the finger (near, then far above), then full power
// across every tile. The feel figures go into the report as one "vehicle_feel" event per vehicle;
// the run ends by itself, with exit code 1 when any vehicle misses a limit.
// VehicleDrive: the taxi on the same road, driven with the mouse or a finger.
#pragma once

namespace level {

// Registers the vehicle templates and the two scenes above.
void RegisterVehicleTestTrack();

}  // namespace level

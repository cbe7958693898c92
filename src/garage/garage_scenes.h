// The garage's scene ("Garage") and templates.
#pragma once

namespace garage {

// Registers the Garage scene and the garage's vehicle and driver templates.
void RegisterScenes();

}  // namespace garage

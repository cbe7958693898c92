// Every asset the game cannot do without, registered with the asset catalogue so that
// `busyroad --check-assets` names what is missing: a clip for every SoundType, VoiceType and
// MusicType value and each driver's lines for every CharVoiceType (the paths come from
// sounds/manifest.json; a value the manifest lacks is registered under its usual file name so it
// is reported too), a rig for each driver and passenger, each vehicle's data and pictures, the
// road's and the background's pictures and the interface kit. Each entry's name says who needs it:
//
//   missing  sounds/sfx/Siren.ogg (SoundType Siren)
#pragma once

#include <string>

namespace shell {

// Registers the entries (once; a second call does nothing). Reads the manifest and the vehicle
// and road data from the asset folder; a file that cannot be read is itself registered, so the
// check reports it.
void RegisterGameAssets();

// How many entries RegisterGameAssets added.
int RegisteredGameAssetCount();

}  // namespace shell

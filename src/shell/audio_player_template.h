// The "AudioPlayer" template: the audio controller with one component per sound, voice, driver line
// and track of the sound manifest (assets/sounds/manifest.json). Clips load in the background and
// join their components as they arrive; a clip that fails is logged once by the loader and that
// value stays silent.
#pragma once

namespace shell {
void RegisterAudioPlayerTemplate();
}  // namespace shell

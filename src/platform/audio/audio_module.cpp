/*
 * Runs the shared mixer in one of two modes. Normally the sound device pulls audio from it by
 * itself; otherwise clocked_ is set and AfterFrame renders as many frames as real time has passed,
 * into a scratch buffer that is thrown away. Start chooses the mode and sizes that buffer, so it
 * comes before the first AfterFrame.
 */
#include "platform/audio/audio_module.h"

#include <algorithm>

#include "platform/audio/mixer.h"
#include "platform/core/world.h"

namespace platform {

namespace {
constexpr int kChunkFrames = 1024;
}

bool AudioModule::Start(World&, const AppOptions& options) {
  Mixer& mixer = Mixer::Get();
  // Commands of their own (the asset check, the skeleton viewer) play nothing.
  bool quiet = options.headless || options.checkAssets || !options.skeletonPath.empty();
  clocked_ = quiet || !mixer.OpenDevice();
  scratch_.assign(kChunkFrames * 2, 0.0f);
  return true;
}

void AudioModule::AfterFrame(World& world) {
  Mixer& mixer = Mixer::Get();
  if (clocked_) {
    // The fraction of a frame is carried over: 306.25 frames due gives 306 now and leaves 0.25 for
    // the next call, so the clock does not drift.
    pendingFrames_ += static_cast<double>(world.time().unscaledDeltaTime) * mixer.OutputRate();
    int frames = static_cast<int>(pendingFrames_);
    pendingFrames_ -= frames;
    // Nothing plays and nobody listens: mixing would only write silence.
    if (mixer.Silent()) return;
    while (frames > 0) {
      int n = std::min(frames, kChunkFrames);
      mixer.Render(scratch_.data(), n);
      frames -= n;
    }
  }
  mixer.Update();
}

void AudioModule::Pause(World&, bool paused) { Mixer::Get().PauseDevice(paused); }

void AudioModule::Shutdown(World&) {
  Mixer& mixer = Mixer::Get();
  mixer.StopAll();
  mixer.CloseDevice();
  mixer.Update();
}

std::unique_ptr<AppModule> MakeAudioModule() { return std::make_unique<AudioModule>(); }

}  // namespace platform

// The audio area's application module: opens the sound device at start and closes it at the end.
// Headless runs open no device: the mixer is advanced by the frames' real time instead, so a
// headless run sounds (and reports what plays) the same every time.
#pragma once

#include <memory>
#include <vector>

#include "platform/app/app_module.h"

namespace platform {

class AudioModule : public AppModule {
 public:
  const char* Name() const override { return "audio"; }
  bool Start(World& world, const AppOptions& options) override;
  void AfterFrame(World& world) override;
  void Shutdown(World& world) override;
  // In the background the device plays silence; every voice goes on from where it was after.
  void Pause(World& world, bool paused) override;

 private:
  bool clocked_ = false;  // mixing on the main thread, frame by frame
  double pendingFrames_ = 0.0;
  std::vector<float> scratch_;
};

std::unique_ptr<AppModule> MakeAudioModule();

}  // namespace platform

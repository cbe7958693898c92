/*
 * Ties pointer input to the application's life cycle. Start gets the input and event subsystems
 * from the world, then attaches what the options ask for: a replay read from a file, a generated
 * one, a recorder, and a window listener unless the run is headless. PumpEvents keeps the screen
 * size current, and Shutdown detaches the listener and the recorder before it writes the
 * recording.
 */
#include "platform/input/input_module.h"

#include <SDL.h>

#include "platform/app/app_module.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/input/event_system.h"
#include "platform/input/input.h"
#include "platform/input/monkey.h"
#include "platform/input/pointer_script.h"
#include "platform/input/sdl_pointer_source.h"
#include "platform/render/render_device.h"
#include "platform/render/window_events.h"

namespace platform {

namespace {

class InputModule : public AppModule {
 public:
  const char* Name() const override { return "input"; }

  bool Start(World& world, const AppOptions& o) override {
    Input& input = world.GetSubsystem<Input>();
    world.GetSubsystem<EventSystem>();
    input_ = &input;
    input.SetScreenSize({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    if (!o.inputFile.empty()) {
      bool ok = false;
      auto samples = PointerScript::Load(o.inputFile, &ok);
      if (ok) Log::Info("input: replaying ", samples.size(), " pointer samples from ", o.inputFile);
      // A failed load leaves samples empty, and the run goes on with an empty replay. The log line
      // above has to read the size before this move.
      input.SetReplay(std::move(samples));
    }
    if (o.monkeySeconds > 0.0) {
      Monkey::Counts counts;
      input.SetReplay(Monkey::Script(o.seed, o.monkeySeconds, 0.5, &counts));
      Report::Event("monkey", {{"seconds", o.monkeySeconds},
                               {"taps", counts.taps},
                               {"drags", counts.drags},
                               {"long_presses", counts.longPresses},
                               {"bursts", counts.bursts},
                               {"multi_finger", counts.multiFinger}});
    }
    if (!o.recordInputFile.empty()) {
      recordPath_ = o.recordInputFile;
      recorded_.reserve(4096);
      // Input appends through this pointer, so recorded_ must stay alive until Shutdown passes
      // null.
      input.SetRecorder(&recorded_);
    }
    if (!o.headless) {
      source_ = std::make_unique<SdlPointerSource>(input);
      // The callback captures this and uses source_, so source_ is built first and Shutdown must
      // remove the listener before the module is destroyed.
      listener_ = WindowEvents::AddListener([this](const SDL_Event& e) {
        source_->Handle(e, Screen::width(), Screen::height(), Screen::pixelsPerPoint());
      });
    }
    return true;
  }

  bool PumpEvents(World&) override {
    if (input_) {
      // Read again on each pump so that replay fractions scale to the present size after a resize.
      input_->SetScreenSize({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    }
    return true;
  }

  void Shutdown(World&) override {
    if (listener_) WindowEvents::RemoveListener(listener_);
    // Zero stands for no listener, so a second Shutdown removes nothing.
    listener_ = 0;
    if (input_) input_->SetRecorder(nullptr);
    if (!recordPath_.empty()) {
      if (PointerScript::Save(recordPath_, recorded_)) {
        Log::Info("input: recorded ", recorded_.size(), " pointer samples to ", recordPath_);
      }
    }
    input_ = nullptr;
  }

 private:
  Input* input_ = nullptr;
  std::unique_ptr<SdlPointerSource> source_;
  WindowEvents::ListenerId listener_ = 0;
  std::vector<PointerSample> recorded_;
  std::string recordPath_;
};

}  // namespace

std::unique_ptr<AppModule> MakeInputModule() { return std::make_unique<InputModule>(); }

}  // namespace platform

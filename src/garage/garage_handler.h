// The contract of the garage's parts: the sections, the menu and the platform all hang off the
// scene handler, which gives itself to each of them before their own Initialize().
#pragma once
#include <memory>
#include <vector>

#include "garage/wheel_data.h"
#include "platform/core/events.h"
#include "platform/core/object.h"
#include "shell/base_scene_handler.h"
#include "shell/session_data.h"

namespace platform {
class Texture;
}

namespace garage {

class GarageSceneHandler;

class GarageHandler : public shell::BaseSceneHandler {
 public:
  platform::Ref<GarageSceneHandler> garageController;

  void Initialize(GarageSceneHandler* controller);
  using shell::BaseSceneHandler::Initialize;

  // What a section hands to the road when play is pressed. Each section overrides its own:
  // painting and stickers their layer, wheels the design on each wheel, body kits the pieces.
  virtual std::shared_ptr<platform::Texture> GetResultTexture() { return nullptr; }
  virtual std::vector<WheelDataPtr> GetCurrentWheelsData() { return {}; }
  virtual std::vector<std::vector<shell::CarKitData>> GetCurrentKitsData() { return {}; }
};

// A section of the garage whose tools are not in the workshop yet: the platform stops there and
// the child sees the bay, but nothing in it reacts.
class EmptySection : public GarageHandler {};

// The pop-up and slide animations of a section's panels. By default they just finish at once.
class PanelGarageUI : public shell::BaseSceneHandler {
 public:
  virtual void StartMove(platform::Action<> endAction) { endAction(); }
  virtual void EndMove(platform::Action<> endAction) { endAction(); }
};

}  // namespace garage

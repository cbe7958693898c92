// Per-platform touches and the analytics start-up.
#pragma once

#include <optional>
#include <string>

#include "platform/assets/assets.h"
#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/math/vector.h"

namespace shell {

// Gives a loaded instance back to the loader when it is destroyed.
using AutoReleaser = platform::InstanceReleaser;

// Optional overrides applied at the first frame on the platforms they are meant for.
class AndroidCustomizer : public platform::Component {
 public:
  bool HideOniOS = false;
  std::optional<std::string> customText;
  std::optional<platform::Vector2> customPivot;
  std::optional<float> paddingLeft, paddingRight, paddingTop, paddingBottom;
  platform::Action<> customButtonClickEvent;

  void Start() override;
};

// Checks the analytics service at creation and keeps its default instance when it is usable.
class AnalyticsBootstrap : public platform::Component {
 public:
  static AnalyticsBootstrap* Instance();
  bool ready = false;
  void Awake() override;
};

// Whether the game runs on that store's platform (none of them on a desktop build).
bool RunningOniOS();

}  // namespace shell

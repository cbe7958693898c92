// The store-review front end: a persistent object that carries a review request to the platform's
// review service. The game decides when to ask (the car selection, after enough finished levels);
// a new request cancels one still under way.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace services {

class AndroidRateUs : public platform::Component {
 public:
  static constexpr const char* kTemplate = "AndroidRateUs";
  static AndroidRateUs* Instance();
  static AndroidRateUs* Existing();

  void RequestStoreReview();
  // Requests started and requests that reached the service, in this run.
  int started = 0;
  int delivered = 0;
  // Requests whose review flow was launched, and requests that ended on an error code.
  int launched = 0;
  int failed = 0;

  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Routine ReviewRoutine(int id);
};

// A panel that hides itself when its scene starts.
class AdRewardPanel : public platform::Component {
 public:
  void Start() override;
};

// A per-platform adjustment that has nothing to do on this platform.
class iOSCustomizer : public platform::Component {};

// Registers the "ForParents", "Settings" and "AndroidRateUs" templates.
void RegisterTemplates();

}  // namespace services

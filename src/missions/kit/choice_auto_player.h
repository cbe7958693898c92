// The automatic player of a choice of three pictures (the serving missions): when the panel opens it
// looks a moment, on some openings (one in oneWrongIn) taps a wrong picture first and waits for the
// buyer's shake of the head, then taps the right one, on the screen as a finger would. A tap that
// was not taken is tried again.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace missions::kit {

class ChoicePanel;

class ChoiceAutoPlayer : public platform::Component {
 public:
  platform::Ref<ChoicePanel> panel;  // found in the scene when not set
  int oneWrongIn = 3;
  float lookTime = 1.2f;   // from the opening to the first tap
  float retryTime = 1.0f;  // between taps

  void Update() override;

 private:
  bool open_ = false;
  bool wrongFirst_ = false;
  double next_ = 0.0;
};

}  // namespace missions::kit

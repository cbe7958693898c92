// The base of every scene and screen handler: an active flag that derived handlers check before
// they react to the child's input.
#pragma once

#include "platform/core/component.h"

namespace shell {

class BaseSceneHandler : public platform::Component {
 public:
  bool IsActive() const { return isActive; }
  virtual void Initialize() {}
  virtual void Activate() { isActive = true; }
  virtual void Deactivate() { isActive = false; }
  virtual void Reactivate() {}

 protected:
  bool isActive = true;
};

}  // namespace shell

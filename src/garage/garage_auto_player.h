// The automatic player of the garage (--autoplay): fits one or two wheels the way a child does,
// dragging them from the shelf onto the vehicle, rides to the body kits and drags pieces on, to
// the stickers and stamps one or two, to the painting and paints a stroke or two, then presses
// play.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector.h"

namespace garage {

class GarageSceneHandler;

class GarageAutoPlayer : public platform::Component {
 public:
  float thinkTime = 0.8f;  // seconds between the player's moves
  float dragTime = 0.6f;   // seconds a wheel travels from the shelf to the vehicle
  void Start() override;

 private:
  platform::Routine Play();
  platform::Routine VisitOtherBays(platform::Ref<GarageSceneHandler> handler);
  platform::Routine RideTo(platform::Ref<GarageSceneHandler> handler, int section);
  platform::Routine Drag(platform::Component* piece, platform::Vector2 from, platform::Vector2 to);
};

}  // namespace garage

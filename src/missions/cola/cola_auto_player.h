// The cola truck's automatic player: when a shop's order opens it waits a moment, then hands the
// crates over one at a time, mostly dragged onto the shop, now and then tapped; on some seeds it
// first offers a crate the shop does not want (the shop shakes it off).
#pragma once

#include "missions/kit/auto_player.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace missions::cola {

class ColaTruck;

class ColaAutoPlayer : public platform::Component {
 public:
  platform::Ref<ColaTruck> truck;
  void Update() override;

 private:
  kit::ScriptedDrag drag_;
  bool opened_ = false;
  bool wrongFirst_ = false;
  double next_ = 0.0;
};

}  // namespace missions::cola

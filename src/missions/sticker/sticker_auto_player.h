// The sticker car's automatic player: when a list opens it waits a moment, then takes a wanted
// product as it passes in view and carries it to its place; on some seeds it first drops a product
// the list does not have on a place (it goes back to the belt).
#pragma once

#include "missions/kit/auto_player.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace missions::sticker {

class StickerCar;

class StickerAutoPlayer : public platform::Component {
 public:
  void Update() override;

 private:
  kit::ScriptedDrag drag_;
  platform::Ref<StickerCar> car_;
  bool opened_ = false;
  bool wrongFirst_ = false;
  double next_ = 0.0;
};

}  // namespace missions::sticker

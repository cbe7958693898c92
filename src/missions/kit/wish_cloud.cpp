/*
 * Shows and clears a wish by filling in the character's cloud fields and then switching its cloud
 * on or off. Each wish is reported once when shown and once when served, while HideWish alone
 * reports nothing.
 */
#include "missions/kit/wish_cloud.h"

#include "characters/character_cloud.h"
#include "characters/road_character.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/tween/tween.h"

using namespace platform;

namespace missions::kit {

void ShowWish(characters::RoadCharacter& who, std::shared_ptr<Sprite> picture, const std::string& wish, WishLook look) {
  // Text and action are cleared so that nothing from an earlier use of the same cloud stays beside
  // the picture.
  who.CloudText.clear();
  who.CloudSprite = std::move(picture);
  who.CloudAction = nullptr;
  who.SetCloudOffsetAndScale(look.offset, look.scale);
  who.ActivateCloud();
  if (characters::CharacterCloud* cloud = who.Cloud.Get()) {
    // It pops out of the character's head.
    Transform& t = cloud->transform();
    // At a look.scale of 1 the cloud starts at 0.2 and grows to 1.0, passing it slightly before
    // settling.
    t.SetLocalScale({look.scale * 0.2f, look.scale * 0.2f, 1.0f});
    Tween::Scale(t, Vector3{look.scale, look.scale, 1.0f}, 0.3f).SetEase(Ease::OutBack);
  }
  Report::Event("wish_shown", {{"who", who.gameObject().name}, {"wish", wish}});
}

void HideWish(characters::RoadCharacter& who) {
  who.DeactivateCloud();
  who.CloudSprite = nullptr;
}

void WishServed(characters::RoadCharacter& who, const std::string& wish) {
  HideWish(who);
  Report::Event("wish_served", {{"who", who.gameObject().name}, {"wish", wish}});
}

bool WishShowing(characters::RoadCharacter& who) {
  characters::CharacterCloud* cloud = who.Cloud.Get();
  return cloud && cloud->gameObject().activeSelf();
}

}  // namespace missions::kit

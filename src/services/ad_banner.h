// The video banner in the menu: plays the downloaded video when there is one and the built-in
// clip otherwise, pops up with a bounce when playback starts, and on a tap asks the parents' gate
// before the advertised game's store page is opened.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
class Image;
class Transform;
class VideoPlayer;
}  // namespace platform

namespace services {

class BannerLoader;

class AdBanner : public platform::Component {
 public:
  platform::Ref<platform::VideoPlayer> videoPlayer;
  platform::Ref<platform::Image> image;      // shows the player's picture
  platform::Ref<platform::GameObject> mask;  // the banner's visible frame
  std::string bannerUrl;
  std::string googlePlayDefaultLink;  // opened when no video was downloaded
  std::string appStoreDefaultLink;
  std::string standardVideo;  // the built-in clip, taken from the player at creation

  void PlayVideo();
  void PlayStandardVideo();
  void ShowBanner();
  // A tap on the banner: the parents' gate first, then the store page.
  void ShowAdGame();
  // The address a tap would open now (empty: none).
  std::string TapLink() const;
  BannerLoader* Loader() const;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartPlaying();
  void Subscribe();
  void Unsubscribe();
  void ShowPicture(const char* source);
  platform::ListenerId loadedId_ = 0, corruptedId_ = 0, playingId_ = 0, standardId_ = 0, standardErrorId_ = 0;
  platform::Ref<BannerLoader> loader_;
  bool started_ = false;
};

// Swings its object about z between -amountToRotate and +amountToRotate degrees.
class BannerRotater : public platform::Component {
 public:
  float amountToRotate = 4.0f;
  float secondsToRotate = 1.5f;
  void Start() override;

 private:
  platform::Routine Swing();
};

// Puts the banner into a menu canvas when its links address is set (says once that it is off
// otherwise); the loader is made with it.
void AddBannerTo(platform::Transform* canvasRoot);

}  // namespace services

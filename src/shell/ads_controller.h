// The front end of interstitial adverts: shows one only when the advert service has one ready and
// at least 45 s of real time have passed since the last one closed (or when told to ignore that).
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace shell {

class AdsController : public platform::Component {
 public:
  static constexpr float InterstitialShowTime = 45.0f;

  // The singleton; created from the "Ads" template when missing.
  static AdsController* Instance();

  void ShowInterstitialAd(bool isIgnoreTimer);
  float lastShowTime = 0.0f;  // real seconds since start-up when the last interstitial closed

  void Awake() override;
  void OnDestroy() override;

 private:
  void Initialize();
  bool initialized_ = false;
  uint64_t closedListener_ = 0;
};

// Registers the "Ads" template.
void RegisterAdsTemplate();

}  // namespace shell

/*
 * Keeps one advert controller alive across scenes and spaces interstitials out in real time. The
 * first controller to wake takes the global slot and starts the advert service; the service's
 * closed event then stamps lastShowTime, which the show method compares with the clock.
 */
#include "shell/ads_controller.h"

#include "platform/core/world.h"
#include "platform/services/services.h"

namespace shell {

namespace {
platform::Ref<AdsController> g_instance;
constexpr const char* kManagerId = "default";  // the service's first manager
}  // namespace

void RegisterAdsTemplate() {
  platform::Registry::RegisterTemplate("Ads", [](platform::GameObject& root) { root.AddComponent<AdsController>(); });
}

AdsController* AdsController::Instance() {
  if (AdsController* a = g_instance.Get()) return a;
  platform::World* world = platform::World::Current();
  if (!platform::Registry::HasTemplate("Ads")) RegisterAdsTemplate();
  platform::GameObject* go = world->Instantiate("Ads");
  AdsController* ads = go ? go->GetComponent<AdsController>() : nullptr;
  // Kept across scene changes, otherwise the time of the last advert would be lost with the scene.
  if (ads) world->DontDestroyOnLoad(go);
  return ads;
}

void AdsController::Awake() {
  if (AdsController* existing = g_instance.Get(); existing && existing != this) {
    // A scene brought a second one along: it goes.
    world().Destroy(&gameObject());
    return;
  }
  g_instance = this;
  Initialize();
}

void AdsController::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  platform::AdvertisingService& service = platform::Services::Advertising();
  service.Initialize(kManagerId, [](bool) {});
  platform::Ref<AdsController> self = this;
  // The service holds this callback, so it captures a Ref and not a bare pointer.
  closedListener_ = service.interstitialClosed.AddListener([self] {
    if (AdsController* a = self.Get()) a->lastShowTime = static_cast<float>(platform::Time::realtimeSinceStartup());
  });
}

void AdsController::OnDestroy() {
  // Zero means no listener: a duplicate that left Awake early never added one and removes nothing
  // here.
  if (closedListener_) platform::Services::Advertising().interstitialClosed.RemoveListener(closedListener_);
  closedListener_ = 0;
}

void AdsController::ShowInterstitialAd(bool isIgnoreTimer) {
  platform::AdvertisingService& service = platform::Services::Advertising();
  if (!service.IsInterstitialReady()) return;
  float now = static_cast<float>(platform::Time::realtimeSinceStartup());
  // lastShowTime starts at 0, so the first advert waits too: at 30 s, 30 - 0 is under 45 and
  // nothing shows; at 50 s it may.
  if (isIgnoreTimer || now - lastShowTime >= InterstitialShowTime) service.ShowInterstitial();
}

}  // namespace shell

#include "services/android_rate_us.h"

#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/services/services.h"

namespace services {

using namespace platform;

namespace {
Ref<AndroidRateUs> g_instance;
}

AndroidRateUs* AndroidRateUs::Existing() { return g_instance.Get(); }

AndroidRateUs* AndroidRateUs::Instance() {
  if (AndroidRateUs* r = g_instance.Get()) return r;
  World* w = World::Current();
  GameObject* go = w ? w->Instantiate(kTemplate) : nullptr;
  AndroidRateUs* r = go ? go->GetComponent<AndroidRateUs>() : nullptr;
  if (!r) {
    Log::Error("store review: the \"AndroidRateUs\" template is missing");
    return nullptr;
  }
  g_instance = r;
  DontDestroyOnLoad(go);
  return r;
}

void AndroidRateUs::Awake() {
  // A second copy destroys itself and leaves the first in place.
  if (AndroidRateUs* other = g_instance.Get(); other && other != this) {
    Destroy(&gameObject());
    return;
  }
  g_instance = this;
  DontDestroyOnLoad(&gameObject());
}

void AndroidRateUs::OnDestroy() {
  // A destroyed duplicate must not clear the survivor's entry.
  if (g_instance.Get() == this) g_instance = nullptr;
}

void AndroidRateUs::RequestStoreReview() {
  // Stopping comes first, so two requests in one frame reach the service once: started is 2,
  // delivered 1.
  StopAllRoutines();
  ++started;
  StartRoutine(ReviewRoutine(started));
}

Routine AndroidRateUs::ReviewRoutine(int id) {
  // The store prepares its review flow over a frame or two; a newer request replaces this one
  // until it is handed over.
  co_await Wait::NextFrame();
  auto request = Services::StoreReview().RequestReviewFlow();
  ++delivered;
  Report::Event("store_review_request", {{"request", id}});
  // Raw pointers only in a wait's predicate: the compiler mishandles owning captures of
  // temporaries inside co_await; request keeps the operation alive.
  ReviewOperation<ReviewInfo>* requested = request.get();
  co_await Wait::Until([requested] { return !requested || requested->isDone; });
  if (!request || request->error != ReviewErrorCode::NoError) {
    Log::Dev("review info error: ", ReviewErrorCodeName(request ? request->error : ReviewErrorCode::Unknown));
    ++failed;
    co_return;
  }
  auto launch = Services::StoreReview().LaunchReviewFlow(request->result);
  ReviewOperation<bool>* launching = launch.get();
  co_await Wait::Until([launching] { return !launching || launching->isDone; });
  if (!launch || launch->error != ReviewErrorCode::NoError) {
    Log::Dev("review launch error: ", ReviewErrorCodeName(launch ? launch->error : ReviewErrorCode::Unknown));
    ++failed;
    co_return;
  }
  ++launched;
}

void AdRewardPanel::Start() { gameObject().SetActive(false); }

}  // namespace services

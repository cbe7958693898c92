/*
 * Decides which web addresses may be opened, completes local review requests at once, and holds
 * the one set of service objects that callers share. Both openers put an address through the same
 * check before acting, so recording refuses what real opening would refuse. The two review steps
 * are linked by an id that the request hands out and the launch checks. Accessors and setters all
 * work on one set of owners, built on first use.
 */
#include "platform/services/services.h"

#include <SDL.h>

#include <string>

#include "platform/core/file.h"
#include "platform/core/log.h"
#include "platform/core/report.h"

namespace platform {

bool IsOpenableUrl(std::string_view url) {
  bool https = url.rfind("https://", 0) == 0;
  bool http = url.rfind("http://", 0) == 0;
  if (!https && !http) return false;
  if (url.size() <= (https ? 8u : 7u)) return false;
  for (char c : url) {
    // Without the unsigned cast, bytes above 0x7F would be negative where char is signed and be
    // refused as control characters.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool SystemUrlOpener::Open(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    Log::Error("Open address: refused '", EscapeControlBytes(url), "' (only http and https addresses are opened)");
    return false;
  }
  // SDL needs a terminated string, which a string_view does not promise.
  std::string s(url);
  if (SDL_OpenURL(s.c_str()) != 0) {
    Log::Error("Open address: the system could not open '", s, "': ", SDL_GetError());
    return false;
  }
  return true;
}

bool RecordingUrlOpener::Open(std::string_view url) {
  if (!IsOpenableUrl(url)) return false;
  ++opened;
  Report::Event("url_recorded", {{"url", EscapeControlBytes(url)}});
  return true;
}

const char* ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
    case ReviewErrorCode::NoActiveNetwork: return "NoActiveNetwork";
    case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
    case ReviewErrorCode::Internal: return "Internal";
    case ReviewErrorCode::Unknown: return "Unknown";
  }
  return "Unknown";
}

std::shared_ptr<ReviewOperation<ReviewInfo>> LocalStoreReviewService::RequestReviewFlow() {
  auto op = std::make_shared<ReviewOperation<ReviewInfo>>();
  ++requests;
  op->error = requestError;
  // Ids start at 1 because the counter has already gone up; a failed request leaves id 0, which
  // LaunchReviewFlow answers with InvalidRequest.
  if (op->error == ReviewErrorCode::NoError) op->result.id = requests;
  op->isDone = true;
  return op;
}

std::shared_ptr<ReviewOperation<bool>> LocalStoreReviewService::LaunchReviewFlow(const ReviewInfo& info) {
  auto op = std::make_shared<ReviewOperation<bool>>();
  ++launches;
  op->error = info.id > 0 ? launchError : ReviewErrorCode::InvalidRequest;
  op->result = op->error == ReviewErrorCode::NoError;
  op->isDone = true;
  return op;
}

namespace Services {
namespace {
struct Slots {
  std::unique_ptr<AdvertisingService> ads = std::make_unique<LocalAdvertisingService>();
  std::unique_ptr<AnalyticsService> analytics = std::make_unique<LocalAnalyticsService>();
  std::unique_ptr<StoreReviewService> review = std::make_unique<LocalStoreReviewService>();
  std::unique_ptr<UrlOpener> urls = std::make_unique<SystemUrlOpener>();
};
Slots& Get() {
  static Slots slots;
  return slots;
}
}  // namespace

AdvertisingService& Advertising() { return *Get().ads; }
AnalyticsService& Analytics() { return *Get().analytics; }
StoreReviewService& StoreReview() { return *Get().review; }
UrlOpener& Urls() { return *Get().urls; }
void SetAdvertising(std::unique_ptr<AdvertisingService> s) {
  // Null is ignored so that the accessors can dereference without a check. A replacement destroys
  // the old service, so references obtained earlier must not be kept across it.
  if (s) Get().ads = std::move(s);
}
void SetAnalytics(std::unique_ptr<AnalyticsService> s) {
  if (s) Get().analytics = std::move(s);
}
void SetStoreReview(std::unique_ptr<StoreReviewService> s) {
  if (s) Get().review = std::move(s);
}
void SetUrlOpener(std::unique_ptr<UrlOpener> o) {
  if (o) Get().urls = std::move(o);
}
void ResetToLocal() { Get() = Slots{}; }
}  // namespace Services

}  // namespace platform

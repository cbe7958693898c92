// Outside services the game talks to: adverts, analytics, the store's review prompt and opening
// addresses. Each is an interface with a local implementation; a build for a store swaps in the
// store's own, and tests put in doubles.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/events.h"

namespace platform {

// An advertising mediation service. The local one never has an interstitial ready: the game ships
// without third-party adverts unless a build brings a real service.
class AdvertisingService {
 public:
  virtual ~AdvertisingService() = default;
  // Builds the service's manager; onInitialized(success) is called once it is ready.
  virtual void Initialize(std::string_view managerId, std::function<void(bool)> onInitialized) = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial() = 0;
  // Invoked when a shown interstitial has been closed.
  Event<> interstitialClosed;
};

class LocalAdvertisingService : public AdvertisingService {
 public:
  void Initialize(std::string_view, std::function<void(bool)> onInitialized) override {
    if (onInitialized) onInitialized(true);
  }
  bool IsInterstitialReady() override { return false; }
  void ShowInterstitial() override {}
};

// An analytics service. The local one collects nothing.
class AnalyticsService {
 public:
  enum class DependencyStatus { Available, Unavailable };
  virtual ~AnalyticsService() = default;
  // Checks (and where it can, fixes) what the service needs; the callback gets the result.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  // The engine's own usage and performance reporting; the game switches it off at start-up.
  virtual void SetEngineUsageReporting(bool on) = 0;
  virtual bool EngineUsageReporting() const = 0;
};

class LocalAnalyticsService : public AnalyticsService {
 public:
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
    if (done) done(DependencyStatus::Available);
  }
  void SetEngineUsageReporting(bool on) override { usageReporting_ = on; }
  bool EngineUsageReporting() const override { return usageReporting_; }

 private:
  bool usageReporting_ = false;
};

// The store's in-app review prompt, in two asynchronous steps: request a review flow (which
// yields a review-information object or an error code), then launch it with that object (which
// yields only an error code). Whether the store shows its dialog is its own decision.
enum class ReviewErrorCode { NoError = 0, PlayStoreNotFound, NoActiveNetwork, InvalidRequest, Internal, Unknown };
const char* ReviewErrorCodeName(ReviewErrorCode code);

struct ReviewInfo {
  int id = 0;
};

// An operation under way; a timed routine waits until isDone.
template <typename T>
struct ReviewOperation {
  bool isDone = false;
  ReviewErrorCode error = ReviewErrorCode::NoError;
  T result{};
};

class StoreReviewService {
 public:
  virtual ~StoreReviewService() = default;
  virtual std::shared_ptr<ReviewOperation<ReviewInfo>> RequestReviewFlow() = 0;
  virtual std::shared_ptr<ReviewOperation<bool>> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

// The local service has no store: it notes each step and completes it at once, with the error
// code a test gives it.
class LocalStoreReviewService : public StoreReviewService {
 public:
  std::shared_ptr<ReviewOperation<ReviewInfo>> RequestReviewFlow() override;
  std::shared_ptr<ReviewOperation<bool>> LaunchReviewFlow(const ReviewInfo& info) override;
  int requests = 0;  // review flows requested
  int launches = 0;  // review flows launched
  ReviewErrorCode requestError = ReviewErrorCode::NoError;
  ReviewErrorCode launchError = ReviewErrorCode::NoError;
};

// Opens an address in the system's browser or store. Only http and https addresses are opened.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual bool Open(std::string_view url) = 0;
};

class SystemUrlOpener : public UrlOpener {
 public:
  bool Open(std::string_view url) override;
};

// Opens nothing: each address is the "url_recorded" event (control bytes escaped). Headless runs
// (tests, trials) use it, so a run that reaches a link never starts the tester's browser.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool Open(std::string_view url) override;
  int opened = 0;
};

// Whether an address may be handed to the system: http or https, no spaces or control characters.
bool IsOpenableUrl(std::string_view url);

// The services in use. Each starts as the local implementation.
namespace Services {
AdvertisingService& Advertising();
AnalyticsService& Analytics();
StoreReviewService& StoreReview();
UrlOpener& Urls();
void SetAdvertising(std::unique_ptr<AdvertisingService> service);
void SetAnalytics(std::unique_ptr<AnalyticsService> service);
void SetStoreReview(std::unique_ptr<StoreReviewService> service);
void SetUrlOpener(std::unique_ptr<UrlOpener> opener);
// Back to the local implementations (tests).
void ResetToLocal();
}  // namespace Services

}  // namespace platform

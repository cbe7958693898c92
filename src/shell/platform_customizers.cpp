/*
 * Applies optional per-object overrides when a component starts, and keeps a single analytics
 * start-up object whose ready flag is set by a dependency check that answers through a callback.
 * An override left unset leaves the object's own value alone, and an object hidden on iOS receives
 * none of them. The analytics object claims the shared slot before it requests the check, so a
 * second copy finds the slot taken and destroys itself without asking again.
 */
#include "shell/platform_customizers.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/services.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace shell {

bool RunningOniOS() {
#if defined(__APPLE__) && defined(__ENVIRONMENT_IPHONE_OS_VERSION_MIN_REQUIRED__)
  return true;
#else
  return false;
#endif
}

void AndroidCustomizer::Start() {
  if (HideOniOS && RunningOniOS()) {
    gameObject().SetActive(false);
    return;
  }
  if (customText) {
    if (auto* t = GetComponent<platform::Text>()) t->SetText(*customText);
  }
  if (customPivot) {
    if (auto* rt = GetComponent<platform::RectTransform>()) rt->pivot = *customPivot;
  }
  if (auto* layout = GetComponent<platform::LayoutGroup>()) {
    if (paddingLeft) layout->padding.left = *paddingLeft;
    if (paddingRight) layout->padding.right = *paddingRight;
    if (paddingTop) layout->padding.top = *paddingTop;
    if (paddingBottom) layout->padding.bottom = *paddingBottom;
  }
  if (customButtonClickEvent) {
    if (auto* b = GetComponent<platform::Button>()) {
      // Existing listeners are removed first, so the custom action replaces the button's behaviour
      // instead of running beside it.
      b->onClick.RemoveAllListeners();
      platform::Action<> click = customButtonClickEvent;
      b->onClick += [click] { click(); };
    }
  }
}

namespace {
platform::Ref<AnalyticsBootstrap> g_analytics;
}  // namespace

AnalyticsBootstrap* AnalyticsBootstrap::Instance() { return g_analytics.Get(); }

void AnalyticsBootstrap::Awake() {
  if (AnalyticsBootstrap* existing = g_analytics.Get(); existing && existing != this) {
    world().Destroy(&gameObject());
    return;
  }
  g_analytics = this;
  platform::Ref<AnalyticsBootstrap> self = this;
  // The callback holds a Ref, not a raw this, so an answer that comes after the object is gone is
  // ignored.
  platform::Services::Analytics().CheckAndFixDependencies([self](platform::AnalyticsService::DependencyStatus s) {
    AnalyticsBootstrap* a = self.Get();
    if (!a) return;
    if (s == platform::AnalyticsService::DependencyStatus::Available) {
      a->ready = true;
    } else {
      platform::Log::Error("Analytics: could not resolve all dependencies (status: unavailable)");
    }
  });
}

}  // namespace shell

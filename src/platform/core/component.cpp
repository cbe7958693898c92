#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace platform {

namespace {
// Calls fn at start + delay, then every interval, measured from the start so that frame steps
// do not make the calls drift.
Routine InvokeAfter(std::function<void()> fn, float delay, float interval) {
  double next = Time::time() + delay;
  if (delay > 0.0f) co_await Wait::Seconds(delay);
  fn();
  while (interval > 0.0f) {
    next += interval;
    co_await Wait::Seconds(static_cast<float>(next - Time::time()));
    fn();
  }
}
}  // namespace

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!owner_ || destroyed_) return;
  World& w = owner_->world();
  if (on) {
    if (owner_->activeInHierarchy() && awoken_) w.DeliverEnable(*this);
  } else {
    w.DeliverDisable(*this);
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
    // A routine cannot start on an inactive object; it would never run.
    return 0;
  }
  return owner_->world().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  if (owner_ && id) owner_->world().routines().Stop(id);
}

void Component::StopAllRoutines() {
  if (owner_) owner_->world().routines().StopAll(this);
}

RoutineId Component::Invoke(std::function<void()> fn, float delay) {
  return StartRoutine(InvokeAfter(std::move(fn), delay, 0.0f));
}

RoutineId Component::InvokeRepeating(std::function<void()> fn, float delay, float interval) {
  return StartRoutine(InvokeAfter(std::move(fn), delay, interval > 0.0f ? interval : 1e-6f));
}

}  // namespace platform

/*
 * Collects events and visited scenes in process-wide lists until Clear empties them, each list
 * capped at kMaxEvents. Events past the cap are counted but do not reach the listener; scenes past
 * it are left out uncounted.
 */
#include "platform/core/report.h"

#include "platform/core/world.h"

namespace platform::Report {
namespace {
constexpr size_t kMaxEvents = 100000;
std::vector<ReportEvent>& EventList() {
  static std::vector<ReportEvent> events;
  return events;
}
std::vector<ReportScene>& SceneList() {
  static std::vector<ReportScene> scenes;
  return scenes;
}
int64_t g_dropped = 0;
std::function<void(const ReportEvent&)>& Listener() {
  static std::function<void(const ReportEvent&)> listener;
  return listener;
}
}  // namespace

void Event(std::string_view name, std::initializer_list<ReportField> fields) {
  auto& list = EventList();
  if (list.size() >= kMaxEvents) {
    ++g_dropped;
    return;
  }
  World* w = World::Current();
  // With no current world the event is stamped 0.0.
  list.push_back({std::string(name), w ? w->time().time : 0.0, fields});
  // The listener gets a reference into the vector, which the next Event or Clear may invalidate,
  // so a listener that keeps the event must copy it.
  if (auto& listener = Listener()) listener(list.back());
}

void SetListener(std::function<void(const ReportEvent&)> listener) { Listener() = std::move(listener); }

void SceneVisited(std::string_view name, double gameTime, double wallSeconds) {
  auto& list = SceneList();
  if (list.size() < kMaxEvents) list.push_back({std::string(name), gameTime, wallSeconds});
}

const std::vector<ReportEvent>& Events() { return EventList(); }
const std::vector<ReportScene>& Scenes() { return SceneList(); }
int64_t DroppedEvents() { return g_dropped; }
void Clear() {
  EventList().clear();
  SceneList().clear();
  g_dropped = 0;
}

}  // namespace platform::Report

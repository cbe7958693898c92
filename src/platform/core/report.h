// The run's report: events the game logs (with game time only, so two runs with one seed give the
// same list), the scenes visited, and error lines. The runner writes it out as JSON.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

using ReportValue = std::variant<int64_t, double, bool, std::string>;

struct ReportField {
  std::string key;
  ReportValue value;
  ReportField(std::string k, int v) : key(std::move(k)), value(static_cast<int64_t>(v)) {}
  ReportField(std::string k, int64_t v) : key(std::move(k)), value(v) {}
  ReportField(std::string k, double v) : key(std::move(k)), value(v) {}
  ReportField(std::string k, float v) : key(std::move(k)), value(static_cast<double>(v)) {}
  ReportField(std::string k, bool v) : key(std::move(k)), value(v) {}
  ReportField(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
  ReportField(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
  ReportField(std::string k, std::string_view v) : key(std::move(k)), value(std::string(v)) {}
};

struct ReportEvent {
  std::string name;
  double t = 0.0;
  std::vector<ReportField> fields;
};

struct ReportScene {
  std::string name;
  double t = 0.0;
  double wall = 0.0;
};

namespace Report {
// Logs an event at the current game time. Fields named "name" or "t" are written as "name_" and
// "t_" so that they never hide the event's own.
void Event(std::string_view name, std::initializer_list<ReportField> fields = {});
void SceneVisited(std::string_view name, double gameTime, double wallSeconds);
const std::vector<ReportEvent>& Events();
const std::vector<ReportScene>& Scenes();
// Events are capped so that a long run cannot grow without end; the rest are counted.
int64_t DroppedEvents();
void Clear();
// Hears every event as it is logged (one listener; null removes it). Clear() keeps it.
void SetListener(std::function<void(const ReportEvent&)> listener);
}  // namespace Report

}  // namespace platform

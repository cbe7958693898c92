/*
 * Gathers three sources into one JSON object: the caller's RunSummary, the world's step count and
 * frame statistics, and the scenes and events that Report has collected. WriteReport gets its text
 * from ReportJson and puts it in a file. EventJsonLine goes through the same EventJson as the full
 * report, so an event has the same keys in both outputs.
 */
#include "platform/app/report_writer.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"

namespace platform {

namespace {
nlohmann::json EventJson(const ReportEvent& e) {
  nlohmann::json ev = {{"name", e.name}, {"t", e.t}};
  for (auto& f : e.fields) {
    // A field may not hide the event's own name or time: such a key gets a trailing '_'.
    std::string key = (f.key == "name" || f.key == "t") ? f.key + "_" : f.key;
    // The lambda gets the value in its stored type, so the JSON value follows that type instead of
    // turning into text.
    std::visit([&](auto&& v) { ev[key] = v; }, f.value);
  }
  return ev;
}
}  // namespace

std::string EventJsonLine(const ReportEvent& event) { return EventJson(event).dump(); }

std::string ReportJson(const World& world, const RunSummary& s) {
  using nlohmann::json;
  json j;
  j["seed"] = s.seed;
  j["game_seconds"] = s.gameSeconds;
  j["wall_seconds"] = s.wallSeconds;
  j["frames"] = s.frames;
  j["fixed_steps"] = world.time().fixedStepCount;
  json costs = json::object();
  const std::pair<const char*, FramePhase> phases[] = {{"fixed", FramePhase::Fixed},
                                                       {"update", FramePhase::Update},
                                                       {"late", FramePhase::Late},
                                                       {"render", FramePhase::Render},
                                                       {"total", FramePhase::Total}};
  for (auto& [name, phase] : phases) {
    auto sum = const_cast<World&>(world).stats().Get(phase);
    // A braced list of pairs that each start with a string becomes a JSON object, so these are
    // keyed numbers and not nested arrays.
    costs[name] = {{"mean", sum.mean}, {"p50", sum.p50}, {"p99", sum.p99}, {"max", sum.max}};
  }
  j["frame_us"] = costs;
  j["peak_rss_kb"] = s.peakRssKb;
  json scenes = json::array();
  for (auto& sc : Report::Scenes()) scenes.push_back({{"name", sc.name}, {"t", sc.t}, {"wall", sc.wall}});
  j["scenes"] = scenes;
  json events = json::array();
  for (auto& e : Report::Events()) events.push_back(EventJson(e));
  j["events"] = events;
  j["dropped_events"] = Report::DroppedEvents();
  j["errors"] = s.errors;
  j["exit_code"] = s.exitCode;
  return j.dump(2);
}

bool WriteReport(const std::string& path, const World& world, const RunSummary& summary) {
  // Opening truncates, so an earlier report is gone even if the write below fails.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    Log::Error("report: cannot write '", path, "'");
    return false;
  }
  out << ReportJson(world, summary) << '\n';
  // Closing flushes what is still buffered, so a full disk may show only here; the stream is
  // tested after it for that reason.
  out.close();
  if (!out) {
    Log::Error("report: writing '", path, "' failed");
    return false;
  }
  return true;
}

}  // namespace platform

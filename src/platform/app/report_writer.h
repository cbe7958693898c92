// Writes the run's report as JSON (keys read by tests and tools: keep them stable).
#pragma once

#include <string>
#include <vector>

namespace platform {

class World;
struct ReportEvent;

struct RunSummary {
  uint64_t seed = 1;
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  int64_t frames = 0;
  long peakRssKb = 0;
  int exitCode = 0;
  std::vector<std::string> errors;
};

// One event as a single line of JSON, as the report writes it.
std::string EventJsonLine(const ReportEvent& event);
// The report as JSON text.
std::string ReportJson(const World& world, const RunSummary& summary);
// Writes it; false (with an error line) when the file cannot be written.
bool WriteReport(const std::string& path, const World& world, const RunSummary& summary);

}  // namespace platform

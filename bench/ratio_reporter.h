// Benchmarks come in pairs, BM_<Work>_Ours and BM_<Work>_Bare: our engine and a bare reference
// doing the same work. This reporter prints the usual table, then "ours / bare" for every pair, with
// a line of figures the benchmark adds. The pair's figure is its CPU time, or the counter named
// when the program compares something else (a percentile of wall times).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Given the pair's name and the CPU times of both sides, the figures after the ratio.
  using Describe = std::function<std::string(const std::string& work, double ours, double bare)>;
  explicit RatioReporter(Describe describe = {}, std::string figure = {})
      : describe_(std::move(describe)), figure_(std::move(figure)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean") {
        auto counter = figure_.empty() ? r.counters.end() : r.counters.find(figure_);
        cpu_[r.run_name.function_name] = counter != r.counters.end() ? counter->second.value : r.GetAdjustedCPUTime();
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (auto& [name, ours] : cpu_) {
      auto at = name.rfind("_Ours");
      if (at == std::string::npos) continue;
      auto bare = cpu_.find(name.substr(0, at) + "_Bare");
      if (bare == cpu_.end() || bare->second <= 0) continue;
      std::string work = name.substr(3, at - 3);
      std::string more = describe_ ? describe_(work, ours, bare->second) : std::string();
      std::printf("%s: ours / bare = %.2f%s%s\n", work.c_str(), ours / bare->second, more.empty() ? "" : "; ",
                  more.c_str());
    }
  }

 private:
  Describe describe_;
  std::string figure_;
  std::map<std::string, double> cpu_;
};

// Runs the benchmarks of the program with the reporter.
inline int RunWithRatios(int argc, char** argv, RatioReporter::Describe describe = {}, std::string figure = {}) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(std::move(describe), std::move(figure));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

inline std::string Format(const char* fmt, double a, double b = 0.0, double c = 0.0) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

}  // namespace bench

// Benchmarks come in pairs, BM_<Work>_Ours and BM_<Work>_Bare: our engine and a bare reference
// doing the same work. This reporter prints the usual table, then "ours / bare" for every pair, with
// a line of figures the benchmark adds.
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
  explicit RatioReporter(Describe describe = {}) : describe_(std::move(describe)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean") {
        cpu_[r.run_name.function_name] = r.GetAdjustedCPUTime();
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
  std::map<std::string, double> cpu_;
};

// Runs the benchmarks of the program with the reporter.
inline int RunWithRatios(int argc, char** argv, RatioReporter::Describe describe = {}) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(std::move(describe));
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

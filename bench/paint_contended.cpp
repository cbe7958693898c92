// The painter on a busy machine: a frame of full-screen layers (as a road level draws its sky,
// clouds, hills, houses and ground) painted at 1280x720 while other work takes the same core.
// Both sides run on one core shared with two threads that compute all the time (as other
// programs' compilers do on a shared machine). Ours paints with four threads; the bare reference
// paints the very same commands on the calling thread alone. The figure is each side's
// 99th-percentile frame in wall time: how much a threaded frame's tail suffers when the system
// does not run every painter thread at once (above 1: the frame waits for threads the system has
// set aside; that is what the drawn frame p99 of a level shows on a loaded machine).
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/render/soft_painter.h"

#include "ratio_reporter.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Picture {
  std::vector<Color32> pixels;
  PaintImage image;
};

// A layer picture: a hilly silhouette, clear above a wavy edge, with a soft rim.
Picture Layer(int w, int h, Color32 c, float phase) {
  Picture p;
  p.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int x = 0; x < w; ++x) {
    float edge = h * (0.35f + 0.25f * std::sin(x * 0.013f + phase));
    for (int y = 0; y < h; ++y) {
      float d = static_cast<float>(y) - edge;
      uint8_t a = d >= 1 ? 255 : d > 0 ? static_cast<uint8_t>(255 * d) : 0;
      p.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = {c.r, c.g, c.b, a};
    }
  }
  p.image = {p.pixels.data(), w, h, true, nullptr};
  return p;
}

// One core of this process's.
cpu_set_t OneCore() {
  cpu_set_t have, one;
  CPU_ZERO(&have);
  CPU_ZERO(&one);
  sched_getaffinity(0, sizeof have, &have);
  int taken = 0;
  for (int c = 0; c < CPU_SETSIZE && taken < 1; ++c) {
    if (CPU_ISSET(c, &have)) {
      CPU_SET(c, &one);
      ++taken;
    }
  }
  return one;
}

void Run(benchmark::State& state, int threads) {
  cpu_set_t before;
  sched_getaffinity(0, sizeof before, &before);
  cpu_set_t one = OneCore();
  sched_setaffinity(0, sizeof one, &one);  // threads made from here on inherit it

  std::vector<Picture> layers;
  layers.push_back(Layer(256, 1024, {111, 195, 240, 255}, 0.0f));
  layers.push_back(Layer(2048, 400, {255, 255, 255, 255}, 1.0f));
  layers.push_back(Layer(2048, 400, {120, 180, 110, 255}, 2.0f));
  layers.push_back(Layer(1000, 240, {90, 160, 80, 255}, 3.0f));
  layers.push_back(Layer(800, 240, {200, 120, 90, 255}, 4.0f));
  layers.push_back(Layer(512, 120, {110, 110, 120, 255}, 5.0f));
  std::vector<Color32> target(static_cast<size_t>(kWidth) * kHeight);

  std::atomic<bool> stop{false};
  std::vector<std::thread> others;
  for (int i = 0; i < 2; ++i) {
    others.emplace_back([&stop] {
      volatile uint64_t x = 1;
      while (!stop.load(std::memory_order_relaxed)) {
        for (int k = 0; k < 10000; ++k) x = x * 6364136223846793005ull + 1442695040888963407ull;
      }
    });
  }

  SoftPainter painter(threads);
  std::vector<double> frames;
  frames.reserve(4096);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    painter.Begin(target.data(), kWidth, kHeight, kWidth);
    painter.Fill({0, 0, kWidth, kHeight}, {111, 195, 240, 255}, PaintBlend::None);
    for (size_t i = 0; i < layers.size(); ++i) {
      const PaintImage& im = layers[i].image;
      float y = i == 0 ? 0.0f : 120.0f + 60.0f * static_cast<float>(i);
      float h = i == 0 ? static_cast<float>(kHeight) : 360.0f;
      painter.Copy(im, {0, 0, im.width, im.height}, -13.0f * static_cast<float>(i), y, kWidth * 1.3f, h,
                   {255, 255, 255, 255}, PaintBlend::Blend, false, false);
    }
    painter.Finish();
    benchmark::DoNotOptimize(target.data());
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    frames.push_back(s * 1e3);
  }
  stop = true;
  for (auto& t : others) t.join();
  sched_setaffinity(0, sizeof before, &before);

  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["p50_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
  }
  state.counters["threads"] = painter.threads();
}

void BM_ContendedFrame_Ours(benchmark::State& state) { Run(state, 4); }
void BM_ContendedFrame_Bare(benchmark::State& state) { Run(state, 1); }
BENCHMARK(BM_ContendedFrame_Ours)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContendedFrame_Bare)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv,
      [](const std::string&, double ours, double bare) {
        return bench::Format("99th-percentile frame on one busy core: ours %.2f ms, bare %.2f ms", ours, bare);
      },
      "p99_ms");
}

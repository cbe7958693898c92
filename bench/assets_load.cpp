// Loading the assets of one road scene (the road's art, the taxi, the interface and the sound
// effects) through the loader, against reading the same files' bytes in a bare loop.
//   cold: nothing loaded; every file is read and decoded (SVG rasterised, Ogg decoded) on the
//         loader's workers. The operating system's file cache is warm in both.
//   warm: the assets are already held by another user; the loads share them.
// A bare single-threaded decode of the same files is given as a second reference for cold loads.
#include <benchmark/benchmark.h>

#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/assets/image_data.h"
#include "platform/audio/audio_clip.h"

using namespace platform;

namespace {

std::vector<AssetRef> RoadSceneAssets() {
  namespace fs = std::filesystem;
  std::vector<AssetRef> refs;
  const fs::path root(Assets::Root());
  for (const char* dir : {"road", "vehicles/Taxi", "ui", "sounds"}) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root / dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      std::string rel = fs::relative(it->path(), root).generic_string();
      // The voices live under sounds/ too, but a road scene plays only its effects.
      if (rel.find("sounds/voice") == 0 || rel.find("sounds/charvoice") == 0) continue;
      AssetKind kind;
      if (Assets::KindForFile(rel, &kind) && kind != AssetKind::Json) refs.push_back({rel, kind});
    }
  }
  return refs;
}

const std::vector<AssetRef>& Set() {
  static const std::vector<AssetRef> set = RoadSceneAssets();
  return set;
}

void LoadAll(std::vector<AssetHandle>& handles) {
  handles.clear();
  for (const AssetRef& r : Set()) handles.push_back(Assets::LoadAsync(r));
  Assets::WaitAll();
}

void BM_RoadSceneCold_Ours(benchmark::State& state) {
  if (Set().empty()) return state.SkipWithError("no assets found");
  std::vector<AssetHandle> handles;
  for (auto _ : state) {
    LoadAll(handles);
    for (auto& h : handles) {
      if (h.Status() != AssetStatus::Succeeded) state.SkipWithError(h.Error().c_str());
      h.Release();
    }
  }
  state.counters["assets"] = static_cast<double>(Set().size());
}
BENCHMARK(BM_RoadSceneCold_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RoadSceneWarm_Ours(benchmark::State& state) {
  if (Set().empty()) return state.SkipWithError("no assets found");
  std::vector<AssetHandle> held, handles;
  LoadAll(held);
  for (auto _ : state) {
    LoadAll(handles);
    for (auto& h : handles) h.Release();
  }
  for (auto& h : held) h.Release();
}
BENCHMARK(BM_RoadSceneWarm_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Bare: the files' bytes read one after another.
void BM_ReadBytes_Bare(benchmark::State& state) {
  if (Set().empty()) return state.SkipWithError("no assets found");
  for (auto _ : state) {
    size_t total = 0;
    for (const AssetRef& r : Set()) total += ReadBytes(Assets::FullPath(r.path)).size();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_ReadBytes_Bare)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bare: read and decode on one thread, straight into the decoders.
void BM_ReadAndDecode_Bare(benchmark::State& state) {
  if (Set().empty()) return state.SkipWithError("no assets found");
  for (auto _ : state) {
    for (const AssetRef& r : Set()) {
      auto bytes = ReadBytes(Assets::FullPath(r.path));
      std::string error;
      if (r.kind == AssetKind::Image) benchmark::DoNotOptimize(DecodeImage(bytes.data(), bytes.size(), r.path, &error));
      else benchmark::DoNotOptimize(AudioClip::Decode(bytes.data(), bytes.size(), r.path, &error));
    }
  }
}
BENCHMARK(BM_ReadAndDecode_Bare)->Unit(benchmark::kMillisecond)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration) real_[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto get = [this](const char* n) {
      auto it = real_.find(n);
      return it == real_.end() ? 0.0 : it->second;
    };
    double bytes = get("BM_ReadBytes_Bare"), decode = get("BM_ReadAndDecode_Bare");
    double cold = get("BM_RoadSceneCold_Ours"), warm = get("BM_RoadSceneWarm_Ours");
    std::printf("road scene, %zu assets: cold %.2f ms, warm %.3f ms, bare read %.2f ms, bare decode %.2f ms\n",
                Set().size(), cold, warm, bytes, decode);
    if (bytes > 0) std::printf("cold / bare read = %.2f, warm / bare read = %.3f\n", cold / bytes, warm / bytes);
    if (decode > 0) std::printf("cold / bare single-thread decode = %.2f\n", cold / decode);
  }

 private:
  std::map<std::string, double> real_;
};

}  // namespace

int main(int argc, char** argv) {
  IMG_Init(IMG_INIT_PNG);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Assets::Shutdown();
  return 0;
}

// Twenty animated skeletons of thirty bones, one frame per iteration.
//   Update: stepping each skeleton's animation state (timelines with eased keys on every bone),
//           posing and computing the bones' transforms, against a bare loop that computes the
//           same thirty 2x3 matrix products per skeleton from values it makes up as it goes.
//   UpdateAndDraw: the same plus drawing all twenty through the renderer (30 textured quads per
//           skeleton) into a small offscreen target, against the bare loop plus building the same
//           quads by hand and giving them to SDL_RenderGeometry.
// The figures to read are the ratios (ours / bare) printed at the end, with our microseconds
// per frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/anim/skeleton_animation.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer2d.h"
#include "platform/render/texture.h"

#include "ratio_reporter.h"

using namespace platform;

namespace {

constexpr int kSkeletons = 20;
constexpr int kBones = 30;
constexpr float kFrame = 1.0f / 60.0f;

// Five limbs of six bones each from the root; a slot with a picture on every bone; an animation
// that turns every bone and moves every sixth, with eased keys.
std::string SkeletonJson() {
  std::string bones = R"({"name": "b0"})", slots, skin, timelines;
  for (int i = 1; i < kBones; ++i) {
    int parent = (i - 1) % 6 == 0 ? 0 : i - 1;
    bones += StrCat(R"(, {"name": "b)", i, R"(", "parent": "b)", parent, R"(", "x": 0.3, "rotation": )", i * 7, "}");
  }
  for (int i = 0; i < kBones; ++i) {
    slots += StrCat(i ? ", " : "", R"({"name": "s)", i, R"(", "bone": "b)", i, R"(", "attachment": "p"})");
    skin += StrCat(i ? ", " : "", R"("s)", i, R"(": {"p": {"image": "part.svg", "width": 0.3, "height": 0.2}})");
    timelines += StrCat(i ? ", " : "", R"("b)", i, R"(": {"rotate": [{"time": 0, "angle": 0, "curve": "easeInOutSine"},
      {"time": 0.5, "angle": 20, "curve": [0.3, 0, 0.7, 1]}, {"time": 1, "angle": 0}])");
    if (i % 6 == 0) {
      timelines +=
          R"(, "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0.1, "y": 0.05}, {"time": 1, "x": 0}])";
    }
    timelines += "}";
  }
  return StrCat(R"({"bones": [)", bones, R"(], "slots": [)", slots, R"(], "skins": {"original": {)", skin,
                R"(}}, "animations": {"move": {"bones": {)", timelines, "}}}}");
}

struct Scene {
  World world;
  std::shared_ptr<SkeletonData> data;
  std::vector<SkeletonAnimation*> skeletons;
  Camera* camera = nullptr;
  Scene() {
    data = SkeletonData::Parse(SkeletonJson(), "bench");
    if (!data) return;
    auto tex = Texture::Create(16, 16, {255, 255, 255, 255});
    for (SkeletonImage& img : data->images) img.texture = tex;
    for (int i = 0; i < kSkeletons; ++i) {
      GameObject* go = world.CreateGameObject("skeleton");
      go->transform().SetPosition({-4.0f + 0.4f * static_cast<float>(i), 0, 0});
      auto* anim = go->AddComponent<SkeletonAnimation>();
      anim->Initialize(data);
      anim->SetAnimation("move", true)->SetTrackTime(0.05f * static_cast<float>(i));
      skeletons.push_back(anim);
    }
    GameObject* cam = world.CreateGameObject("camera");
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5.0f;
  }
  void Step() {
    for (SkeletonAnimation* s : skeletons) s->Step(kFrame);
  }
};

// The bare reference: the same matrix products from local values that change each frame.
struct BareBone {
  int parent;
  float x, y, rotation;
  Affine2 world;
};
struct Bare {
  std::vector<std::vector<BareBone>> skeletons;
  float t = 0;
  Bare() {
    for (int s = 0; s < kSkeletons; ++s) {
      std::vector<BareBone> bones(kBones);
      for (int i = 0; i < kBones; ++i) {
        bones[static_cast<size_t>(i)] = {
            i == 0 ? -1 : ((i - 1) % 6 == 0 ? 0 : i - 1), i ? 0.3f : 0.0f, 0.0f, static_cast<float>(i * 7), {}};
      }
      skeletons.push_back(std::move(bones));
    }
  }
  void Step() {
    t += kFrame;
    float wobble = 20.0f * std::sin(t * 6.2831853f);
    for (auto& bones : skeletons) {
      for (BareBone& b : bones) {
        Affine2 local = Affine2::TRS({b.x, b.y}, b.rotation + wobble, {1, 1});
        b.world = b.parent >= 0 ? bones[static_cast<size_t>(b.parent)].world * local : local;
      }
    }
  }
};

void BM_Update_Ours(benchmark::State& state) {
  Scene scene;
  if (!scene.data) return state.SkipWithError("the bench skeleton did not parse");
  for (auto _ : state) {
    scene.Step();
    benchmark::DoNotOptimize(scene.skeletons[0]->skeleton().bones().back().world.tx);
  }
  state.SetItemsProcessed(state.iterations() * kSkeletons);
}
BENCHMARK(BM_Update_Ours)->Unit(benchmark::kMicrosecond);

void BM_Update_Bare(benchmark::State& state) {
  Bare bare;
  for (auto _ : state) {
    bare.Step();
    benchmark::DoNotOptimize(bare.skeletons[0].back().world.tx);
  }
  state.SetItemsProcessed(state.iterations() * kSkeletons);
}
BENCHMARK(BM_Update_Bare)->Unit(benchmark::kMicrosecond);

void BM_UpdateAndDraw_Ours(benchmark::State& state) {
  if (!RenderDevice::OpenOffscreen(64, 64)) return state.SkipWithError("no offscreen renderer");
  {
    Scene scene;
    Renderer2D& r = scene.world.GetSubsystem<Renderer2D>();
    r.autoPresent = false;
    for (auto _ : state) {
      scene.Step();
      r.Render();
    }
    state.counters["triangles"] = r.stats().triangles;
    state.counters["batches"] = r.stats().batches;
  }
  RenderDevice::Close();
}
BENCHMARK(BM_UpdateAndDraw_Ours)->Unit(benchmark::kMicrosecond);

void BM_UpdateAndDraw_Bare(benchmark::State& state) {
  if (!RenderDevice::OpenOffscreen(64, 64)) return state.SkipWithError("no offscreen renderer");
  {
    Bare bare;
    auto tex = Texture::Create(16, 16, {255, 255, 255, 255});
    SDL_Texture* sdlTex = tex->Bind();
    SDL_Renderer* sdl = RenderDevice::Renderer();
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    const float ppu = 6.4f;  // 64 pixels over 10 units, as the camera above
    for (auto _ : state) {
      bare.Step();
      verts.clear();
      idx.clear();
      for (int s = 0; s < kSkeletons; ++s) {
        float ox = -4.0f + 0.4f * static_cast<float>(s);
        for (const BareBone& b : bare.skeletons[static_cast<size_t>(s)]) {
          const Vector2 corners[4] = {{-0.15f, -0.1f}, {0.15f, -0.1f}, {0.15f, 0.1f}, {-0.15f, 0.1f}};
          const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
          int base = static_cast<int>(verts.size());
          for (int k = 0; k < 4; ++k) {
            Vector2 p = b.world.Apply(corners[k]);
            verts.push_back(
                {{(p.x + ox + 5.0f) * ppu, (5.0f - p.y) * ppu}, {255, 255, 255, 255}, {uv[k][0], uv[k][1]}});
          }
          for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
        }
      }
      SDL_SetRenderDrawColor(sdl, 111, 195, 240, 255);
      SDL_RenderClear(sdl);
      SDL_RenderGeometry(sdl, sdlTex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                         static_cast<int>(idx.size()));
    }
  }
  RenderDevice::Close();
}
BENCHMARK(BM_UpdateAndDraw_Bare)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, [](const std::string&, double ours, double) {
    return bench::Format("%.1f us per frame for %.0f skeletons of %.0f bones", ours, kSkeletons, kBones);
  });
}

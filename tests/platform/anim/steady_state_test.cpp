// Playing, switching and drawing skeletons allocates nothing once warmed up. The test program
// counts every operator new while a test asks it to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "anim_test_util.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_textures.h"
#include "platform/core/world.h"

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

// AddressSanitizer brings its own operator new; the count is taken in plain builds only.
#if defined(__SANITIZE_ADDRESS__)
#define BUSYROAD_COUNT_ALLOCATIONS 0
#else
#define BUSYROAD_COUNT_ALLOCATIONS 1
#endif

#if BUSYROAD_COUNT_ALLOCATIONS
// The replacements pair malloc with free; GCC cannot see that through operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace platform {
namespace {

class NullSink final : public QuadSink {
 public:
  void Submit(Texture*, const Vertex* v, int quads) override { total += quads + (v ? 0 : 1); }
  long total = 0;
};

TEST(SteadyState, PlayingSwitchingAndEmittingAllocateNothing) {
  if (!BUSYROAD_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the sanitizer";
  auto data = LoadSkeletonNow("skeletons/test_figure/test_figure.skeleton.json");
  ASSERT_TRUE(data);
  World world;
  GameObject* go = world.CreateGameObject("figure");
  auto* anim = go->AddComponent<SkeletonAnimation>();
  anim->Initialize(data);
  int events = 0, completes = 0;
  anim->state().onEvent += [&](TrackEntry&, const EventKey&) { ++events; };
  anim->state().onComplete += [&](TrackEntry&) { ++completes; };
  NullSink sink;
  const char* cycle[] = {"walk", "wave", "jump", "idle"};
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      if (i % 100 == 0) anim->SetAnimation(cycle[(i / 100) % 4], true);  // crossfades every time
      anim->Step(1.0f / 60.0f);
      anim->EmitQuads(0, anim->SlotCount(), Color::white(), 100.0f, sink);
      anim->GetBoneWorldPosition("hand_r");
    }
  };
  run(400);  // warm up: every animation once, the entry pool and the buffers grown
  // The counter sees allocations at all.
  g_allocations = 0;
  g_counting = true;
  delete new std::vector<int>(4);
  g_counting = false;
  ASSERT_GE(g_allocations, 1);
  g_allocations = 0;
  g_counting = true;
  run(1600);
  g_counting = false;
  EXPECT_EQ(g_allocations, 0);
  EXPECT_GT(events, 10);
  EXPECT_GT(completes, 10);
  EXPECT_GT(sink.total, 1600 * 10);
}

}  // namespace
}  // namespace platform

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

#include "support/allocation_counter.h"

namespace platform {
namespace {

class NullSink final : public QuadSink {
 public:
  void Submit(Texture*, const Vertex* v, int quads) override { total += quads + (v ? 0 : 1); }
  long total = 0;
};

TEST(SteadyState, PlayingSwitchingAndEmittingAllocateNothing) {
  if (!testsupport::CountsAllocations()) GTEST_SKIP() << "allocations are not counted under the sanitizer";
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
  long probe = testsupport::Allocations();
  delete new std::vector<int>(4);
  ASSERT_GE(testsupport::Allocations() - probe, 1);
  long before = testsupport::Allocations();
  run(1600);
  EXPECT_EQ(testsupport::Allocations() - before, 0);
  EXPECT_GT(events, 10);
  EXPECT_GT(completes, 10);
  EXPECT_GT(sink.total, 1600 * 10);
}

}  // namespace
}  // namespace platform

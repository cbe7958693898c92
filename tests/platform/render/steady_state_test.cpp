// Frames in steady state allocate nothing: every buffer the renderer and the drawn components use
// is kept from frame to frame.
#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/render/line_renderer.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_shape.h"
#include "platform/render/text_mesh.h"
#include "render_fixture.h"

#define BUSYROAD_COUNT_ALLOCATIONS_UNDER_ASAN
#include "support/allocation_counter.h"

namespace platform::testing {
namespace {

// Moves its object a little every frame, so transforms, trails and culling all change.
class Wander : public Component {
 public:
  float phase = 0;
  void Update() override {
    float t = static_cast<float>(world().time().time) + phase;
    transform().SetPosition({std::sin(t) * 5.0f, std::cos(t * 0.7f) * 3.0f});
    transform().SetRotation(t * 40.0f);
  }
};

TEST_F(RenderTest, SteadyFramesAllocateNothing) {
  auto red = Solid({255, 0, 0, 255});
  for (int i = 0; i < 100; ++i) {
    SpriteRenderer* s = AddSprite("s", {0, 0}, red, i % 7);
    s->gameObject().AddComponent<Wander>()->phase = i * 0.3f;
    if (i % 10 == 0) s->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  }
  GameObject* maskGo = world->CreateGameObject("mask");
  maskGo->AddComponent<SpriteMask>()->sprite = Solid({255, 255, 255, 255}, 4, 4);
  auto* shape = world->CreateGameObject("shape")->AddComponent<SpriteShapeRenderer>();
  for (int i = 0; i < 8; ++i) shape->spline.AddPoint({-8.0f + i * 2.3f, std::sin(i * 1.0f) - 2.0f});
  auto* line = world->CreateGameObject("line")->AddComponent<LineRenderer>();
  line->positions = {{-5, 3}, {0, 4}, {5, 3}};
  GameObject* trailGo = world->CreateGameObject("trail");
  trailGo->AddComponent<Wander>();
  trailGo->AddComponent<TrailRenderer>()->minVertexDistance = 0.01f;
  auto* text = world->CreateGameObject("text")->AddComponent<TextMesh>();
  text->text = "Hello";

  for (int i = 0; i < 120; ++i) Frame();  // fill the trail's ring and grow every buffer
  // The counter sees allocations.
  long probe = testsupport::Allocations();
  delete new int(1);
  ASSERT_EQ(testsupport::Allocations() - probe, 1);
  // Changing a text rebuilds its layout (allowed to allocate); the frames after it must not.
  text->text = "Hello again";
  Frame();
  long before = testsupport::Allocations();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(testsupport::Allocations() - before, 0);
  EXPECT_GT(renderer->stats().drawn, 10);
  EXPECT_GT(renderer->stats().maskedRuns, 0);
}

}  // namespace
}  // namespace platform::testing

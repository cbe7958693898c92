// Pointers on world colliders through the real camera and physics: the point under the camera,
// the topmost sprite first, culled layers left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/event_system.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/sprite_renderer.h"

namespace platform {
namespace {

class Tappable : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  Vector2 lastWorld;
  bool OnPointerClick(PointerEventData& e) override {
    log->push_back(gameObject().name);
    lastWorld = e.worldPosition;
    return true;
  }
};

TEST(WorldRouting, TheTopmostSpriteUnderTheCameraGetsTheTapAtItsWorldPoint) {
  Screen::SetSize(800, 400);
  World world;
  world.MakeCurrent();
  world.GetSubsystem<Physics2D>();
  EventSystem& events = world.GetSubsystem<EventSystem>();
  Input& input = world.GetSubsystem<Input>();
  input.SetScreenSize({800, 400});

  GameObject* camGo = world.CreateGameObject("Main Camera");
  camGo->tag = "MainCamera";
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = 5.0f;  // 10 units high, 20 wide: 40 pixels per unit
  camGo->transform().SetPosition({100.0f, 0.0f, 0.0f});

  std::vector<std::string> log;
  auto make = [&](const char* name, Vector2 at, int order, int layer = 0) {
    GameObject* go = world.CreateGameObject(name);
    go->transform().SetPosition(at);
    go->SetLayer(layer);
    go->AddComponent<SpriteRenderer>()->sortingOrder = order;
    go->AddComponent<BoxCollider2D>(Vector2{2.0f, 2.0f});
    auto* t = go->AddComponent<Tappable>();
    t->log = &log;
    return t;
  };
  Tappable* back = make("back", {100.0f, 0.0f}, 0);
  Tappable* front = make("front", {101.0f, 0.0f}, 5);
  Tappable* hidden = make("hidden", {96.0f, 0.0f}, 9, 7);
  cam->cullingMask &= ~(1u << 7);
  world.Frame(0.02f);

  auto tap = [&](Vector2 p) {
    input.Push(PointerKind::Down, 0, p);
    world.Frame(0.02f);
    input.Push(PointerKind::Up, 0, p);
    world.Frame(0.02f);
  };
  // Screen (420, 200) is world (100.5, 0): both boxes; the one sorted in front takes it.
  tap({420, 200});
  // Screen (370, 200) is world (99.25, 0): only the back box.
  tap({370, 200});
  // The hidden box's layer is not drawn by the camera, so taps pass through it.
  tap({240, 200});
  EXPECT_EQ(log, (std::vector<std::string>{"front", "back"}));
  EXPECT_NEAR(front->lastWorld.x, 100.5f, 1e-3f);
  EXPECT_NEAR(back->lastWorld.x, 99.25f, 1e-3f);
  EXPECT_NEAR(back->lastWorld.y, 0.0f, 1e-3f);
  (void)hidden;

  // A UI raycaster above the world takes the tap first.
  struct Cover : PointerRaycaster {
    GameObject* go;
    void Raycast(Vector2, std::vector<PointerHit>& out) override { out.push_back({go, PointerHit::UI, 0, 0, {}}); }
  } cover;
  cover.go = world.CreateGameObject("panel");
  auto* panelTap = cover.go->AddComponent<Tappable>();
  panelTap->log = &log;
  events.AddRaycaster(&cover);
  tap({420, 200});
  events.RemoveRaycaster(&cover);
  EXPECT_EQ(log.back(), "panel");
}

}  // namespace
}  // namespace platform

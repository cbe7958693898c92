// Drag and drop: which object a press picks, where a release drops it, and the drag zone.
#include <string>
#include <vector>

#include "character_fixture.h"
#include "characters/character_drag_handler.h"
#include "characters/drag_zone.h"
#include "characters/physics_drag_system.h"
#include "platform/input/input.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"

namespace characters::testing {
namespace {

using platform::BoxCollider2D;
using platform::GameObject;
using platform::Input;
using platform::PointerKind;

// Records what the drag system asks of it.
class Draggable : public platform::Component, public IDragTarget {
 public:
  // Kept in the order of arrival, so a test can compare the whole sequence and not just the
  // counts.
  std::vector<std::string> calls;
  // Null both before a drop and after a drop on nothing; the calls list tells the two apart.
  IDropTarget* droppedOn = nullptr;
  void OnClickStarted(Vector2) override { calls.push_back("click"); }
  void OnDrag(Vector2) override { calls.push_back("drag"); }
  void OnDrop(Vector2, IDropTarget* target) override {
    calls.push_back("drop");
    droppedOn = target;
  }
};

class Target : public platform::Component, public IDropTarget {
 public:
  std::vector<IDragTarget*> received;
  bool destroyDragged = false;
  void DropCallBack(IDragTarget* d) override {
    received.push_back(d);
    // Destroys the item inside the callback, so the drag system returns from DropCallBack with its
    // item already gone. The cast goes from the interface across to the component; it gives null
    // for a drag target that is no component, and then nothing is destroyed.
    if (destroyDragged) {
      if (auto* c = dynamic_cast<platform::Component*>(d)) world().DestroyImmediate(&c->gameObject());
    }
  }
};

class DragTest : public CharacterWorld {
 protected:
  void SetUp() override {
    CharacterWorld::SetUp();
    // Without gravity a body moves only by the drag or by a velocity the test gives it.
    platform::Physics2D::SetGravity({0.0f, 0.0f});
    cam = AddCamera();
    world.CreateGameObject("Drag")->AddComponent<PhysicsDragSystem>();
  }
  // The box reaches half a unit each way from `at`: an item at x = -2 covers -2.5 to -1.5, well
  // clear of a target at x = 2.
  template <typename T>
  T* AddBox(const char* name, Vector2 at, int layer) {
    GameObject* go = world.CreateGameObject(name);
    go->SetLayer(layer);
    go->transform().SetPosition({at.x, at.y, 0.0f});
    go->AddComponent<BoxCollider2D>(Vector2{1.0f, 1.0f});
    return go->AddComponent<T>();
  }
  Vector2 Screen(Vector2 w) const {
    Vector3 s = cam->WorldToScreenPoint({w.x, w.y, 0.0f});
    return {s.x, s.y};
  }
  // Each event gets a frame of its own, so the drag system meets press, moves and release one
  // after another. Tests give world points, which are turned into screen points for the input
  // queue.
  void Pointer(PointerKind kind, Vector2 worldAt) {
    Input::Current().Push(kind, 1, Screen(worldAt));
    Frames(1);
  }
  platform::Camera* cam = nullptr;
};

TEST_F(DragTest, PressPicksTheDraggableUnderTheFingerAndReleaseDropsIt) {
  struct Case {
    const char* name;
    Vector2 press, release;
    std::vector<std::string> calls;
    bool onTarget;
  };
  const Vector2 item{-2.0f, 0.0f}, target{2.0f, 0.0f}, empty{0.0f, 3.0f};
  // The third case presses beside everything and then slides onto the item, which shows that an
  // object is picked by the press and not by passing over it.
  for (const Case& k : {Case{"drop on the target", item, target, {"click", "drag", "drag", "drop"}, true},
                        Case{"drop elsewhere", item, empty, {"click", "drag", "drag", "drop"}, false},
                        Case{"press on empty space", empty, item, {}, false}}) {
    SCOPED_TRACE(k.name);
    auto* d = AddBox<Draggable>("Item", item, kDraggableLayer);
    auto* t = AddBox<Target>("Target", target, kDropTargetLayer);
    Pointer(PointerKind::Down, k.press);
    Pointer(PointerKind::Move, (k.press + k.release) * 0.5f);
    Pointer(PointerKind::Move, k.release);
    Pointer(PointerKind::Up, k.release);
    // A press on the frame pair: press + first drag, then one drag per held frame; no drag after the release.
    std::vector<std::string> expected = k.calls;
    // The listed click, drag, drag, drop becomes click, drag, drag, drag, drop: one drag in the
    // press frame and one for each of the two moves. The empty list must be left alone, since
    // begin() + 2 would lie past its end.
    if (!expected.empty()) expected.insert(expected.begin() + 2, "drag");
    EXPECT_EQ(d->calls, expected);
    EXPECT_EQ(t->received.size(), k.onTarget ? 1u : 0u);
    if (k.onTarget) {
      EXPECT_EQ(t->received[0], d);
      EXPECT_EQ(d->droppedOn, t);
    } else {
      EXPECT_EQ(d->droppedOn, nullptr);
    }
    // Both objects go at once, because the next case puts new boxes in the same places.
    world.DestroyImmediate(&d->gameObject());
    world.DestroyImmediate(&t->gameObject());
  }
}

TEST_F(DragTest, LayersKeepDraggablesAndTargetsApart) {
  // A draggable on the targets' layer is never picked; a target on the draggables' layer never takes a drop.
  auto* wrongItem = AddBox<Draggable>("WrongItem", {-2.0f, 0.0f}, kDropTargetLayer);
  Pointer(PointerKind::Down, {-2.0f, 0.0f});
  Pointer(PointerKind::Up, {-2.0f, 0.0f});
  EXPECT_TRUE(wrongItem->calls.empty());
  // Placed at x = -4 because WrongItem still lies at x = -2.
  auto* item = AddBox<Draggable>("Item", {-4.0f, 0.0f}, kDraggableLayer);
  auto* wrongTarget = AddBox<Target>("WrongTarget", {2.0f, 0.0f}, kDraggableLayer);
  Pointer(PointerKind::Down, {-4.0f, 0.0f});
  Pointer(PointerKind::Move, {2.0f, 0.0f});
  Pointer(PointerKind::Up, {2.0f, 0.0f});
  EXPECT_TRUE(wrongTarget->received.empty());
  EXPECT_EQ(item->droppedOn, nullptr);
}

TEST_F(DragTest, DestroyedTargetsAndItemsAreLetGo) {
  // The dragged item is destroyed mid-drag: later frames and the release touch nothing.
  auto* item = AddBox<Draggable>("Item", {-2.0f, 0.0f}, kDraggableLayer);
  auto* target = AddBox<Target>("Target", {2.0f, 0.0f}, kDropTargetLayer);
  Pointer(PointerKind::Down, {-2.0f, 0.0f});
  world.DestroyImmediate(&item->gameObject());
  Pointer(PointerKind::Move, {2.0f, 0.0f});
  Pointer(PointerKind::Up, {2.0f, 0.0f});
  EXPECT_TRUE(target->received.empty());
  // A target that destroys what is dropped on it: OnDrop is not called on the dead item.
  target->destroyDragged = true;
  auto* second = AddBox<Draggable>("Second", {-2.0f, 0.0f}, kDraggableLayer);
  Pointer(PointerKind::Down, {-2.0f, 0.0f});
  // No move comes before this release, so the position of the release itself decides where the
  // drop lands.
  Pointer(PointerKind::Up, {2.0f, 0.0f});
  EXPECT_EQ(target->received.size(), 1u);
  Frames(2);
  (void)second;
  auto* system = world.FindObjectOfType<PhysicsDragSystem>();
  EXPECT_FALSE(system->currentDragTarget) << "a weak reference: gone with its object";
}

TEST_F(DragTest, CharacterFollowsTheFingerOnlyWhenDragable) {
  for (bool dragable : {true, false}) {
    SCOPED_TRACE(dragable);
    RoadCharacter* c = AddCharacter("", {-3.0f, 0.0f, 0.0f});
    c->gameObject().SetLayer(kDraggableLayer);
    auto* body = c->gameObject().AddComponent<platform::Rigidbody2D>();
    c->characterCollider = c->gameObject().AddComponent<BoxCollider2D>(Vector2{1.0f, 1.0f});
    // Called once the body and the collider are in place. It leaves both switched off, so the
    // checks after the next frame show that the handler switched them on.
    c->Initialize();
    auto* handler = c->gameObject().AddComponent<CharacterDragHandler>();
    handler->isDragable = dragable;
    Frames(1);
    EXPECT_TRUE(c->PhysicsIsActive) << "a drag handler switches the body on";
    EXPECT_TRUE(c->ColliderIsActive);
    EXPECT_EQ(handler->StartPosition, (Vector2{-3.0f, 0.0f}));
    Pointer(PointerKind::Down, {-3.0f, 0.0f});
    // The finger jumps six units ahead and stays there for 20 frames, 0.4 s, which gives the pull
    // time to build up speed. The velocity is read before the release.
    for (int i = 0; i < 20; ++i) Pointer(PointerKind::Move, {3.0f, 0.0f});
    if (dragable) EXPECT_GT(body->velocity().x, 1.0f);
    else EXPECT_EQ(body->velocity().x, 0.0f);
    Pointer(PointerKind::Up, {3.0f, 0.0f});
    world.DestroyImmediate(&c->gameObject());
  }
}

TEST_F(DragTest, ZoneBouncesAFlungCharacterBackAndStopsTheDrag) {
  GameObject* zoneGo = world.CreateGameObject("Zone");
  auto* zone = zoneGo->AddComponent<DragZone>();
  // The camera is set before the first frame, since the zone's size is worked out from its view.
  zone->cam = cam;
  Frames(1);
  // An orthographic size of 5 is half the view's height, so the view is 10 units high and the zone
  // takes 95% of it, 9.5.
  float h = 2.0f * 5.0f * 0.95f;
  EXPECT_NEAR(zone->dragZone->size().y, h, 1e-4f);
  EXPECT_NEAR(zone->dragZone->size().x, h * cam->aspect(), 1e-3f);

  RoadCharacter* c = AddCharacter("", {0.0f, 0.0f, 0.0f});
  c->gameObject().SetLayer(kDraggableLayer);
  auto* body = c->gameObject().AddComponent<platform::Rigidbody2D>();
  c->characterCollider = c->gameObject().AddComponent<BoxCollider2D>(Vector2{0.5f, 0.5f});
  c->Initialize();
  auto* handler = c->gameObject().AddComponent<CharacterDragHandler>();
  handler->isDragable = true;
  Frames(2);
  // Set after the frames in which the handler switches the body on. The top edge is 4.75 units up,
  // about 0.79 s away at speed 6, and in that time the body would cover almost 24 units sideways,
  // so it meets the side edge first.
  body->SetVelocity({30.0f, 6.0f});
  RunUntil([&] { return handler->DragIsInterrupted; }, 2.0f);
  ASSERT_TRUE(handler->DragIsInterrupted);
  Frames(1);
  // The side speed turns round and shrinks, 30 to -10, while the upward speed of 6 is dropped
  // altogether.
  EXPECT_NEAR(body->velocity().x, -10.0f, 0.5f) << "a third of the speed, back";
  EXPECT_NEAR(body->velocity().y, 0.0f, 1e-3f);
  // Interrupted: the finger pulls no more until the next press on it.
  Vector2 v = body->velocity();
  // The handler is called directly, past the drag system, with a point far enough away that a
  // working pull would change the velocity.
  handler->OnDrag({-100.0f, 0.0f});
  EXPECT_EQ(body->velocity(), v);
  handler->OnClickStarted({0.0f, 0.0f});
  EXPECT_FALSE(handler->DragIsInterrupted);
}

}  // namespace
}  // namespace characters::testing

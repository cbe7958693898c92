// Routes each pointer to what lies under it: UI elements first (canvas sort order, then the order
// in which they are drawn), and when no UI element takes the event, world colliders under the
// camera (topmost by sorting, else the first hit).
//
// For every pointer it sends, through the Component handlers:
//   down   to the topmost hit that takes it (each hit bubbles to its parents until one takes it);
//   up     to what took the down;
//   click  on release over something that was also under the press, unless a drag began;
//   begin-drag once the pointer has moved dragThreshold pixels from its press, to the first hit
//          under the press that takes it (bubbling); the pressed element then gets its up and no
//          click when someone else took the drag;
//   drag   for every movement after that, end-drag on release, to what took the begin-drag;
//   enter / exit as the topmost element under the pointer changes: each element of the old chain
//          (the element and its parents) that is not in the new one gets exit, each new one enter.
//          A pointer that leaves a pressed element therefore gives it exit; a lifted finger
//          leaves everything. Hover is followed only while a pointer is down (touch screens
//          have no hover; the mouse behaves like a finger).
// A scene change forgets every pointer's targets: a pointer held across it reaches nothing until
// it is lifted, and a press in a scene's first newPressDelay seconds (real time) reaches nothing
// either, so a child's taps that go on across a switch choose nothing on the next screen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/pointer_event.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace platform {

// One thing under a pointer. Hits are ordered by kind (UI above world), then group, then order,
// higher first; equal keys keep the order the raycasters gave them.
struct PointerHit {
  enum Kind : uint8_t { World = 0, UI = 1 };
  GameObject* gameObject = nullptr;
  Kind kind = UI;
  int group = 0;  // canvas sort order, or the sprite's sorting layer
  int order = 0;  // draw order within the group, higher on top
  Vector2 worldPosition;
};

// Something that can tell what lies under a screen point: a canvas, the world's colliders.
class PointerRaycaster {
 public:
  virtual ~PointerRaycaster() = default;
  // Appends the hits under screenPosition (screen pixels, lower left origin) in any order.
  virtual void Raycast(Vector2 screenPosition, std::vector<PointerHit>& out) = 0;
  // The world point under the screen point, for events that hit no collider. False when there
  // is no camera to ask.
  virtual bool ScreenToWorld(Vector2 screenPosition, Vector2& world) const { return false; }
};

class EventSystem : public Subsystem {
 public:
  static constexpr int kMaxChain = 32;  // deepest hierarchy tracked for enter and exit
  static constexpr int kMaxPressHits = 16;

  explicit EventSystem(World& world);
  ~EventSystem() override;

  static EventSystem& Current();

  // Pixels a pressed pointer must move before a drag begins.
  float dragThreshold = 10.0f;
  // Seconds after a scene change in which new presses reach nothing.
  float newPressDelay = 0.5f;

  void AddRaycaster(PointerRaycaster* raycaster);
  void RemoveRaycaster(PointerRaycaster* raycaster);
  // The raycaster for world colliders (by default WorldPointerRaycaster: the physics point query
  // under the camera that sees the pointer). Owned here.
  void SetWorldRaycaster(std::unique_ptr<PointerRaycaster> raycaster);
  PointerRaycaster* worldRaycaster() const { return worldRaycaster_.get(); }

  // Everything under a screen point, topmost first.
  void RaycastAll(Vector2 screenPosition, std::vector<PointerHit>& out);

  // The topmost element under a pointer that is down, or null.
  GameObject* HoveredObject(int32_t pointerId) const;
  // Whether that pointer went down on a UI element (a world tap test can ignore it then).
  bool IsPointerOverUI(int32_t pointerId) const;
  // The event data of a pointer that is down, or null.
  const PointerEventData* GetPointerData(int32_t pointerId) const;

  // Calls handler on the components of go, then of its parents, until one takes the event.
  // Returns the object whose component took it, or null.
  static GameObject* Execute(GameObject* go, PointerEventData& data, bool (Component::*handler)(PointerEventData&));

  void OnInput(World& world) override;
  void OnSceneUnloaded(World&) override;

 private:
  struct PointerState {
    bool active = false;
    PointerEventData data;
    std::array<Ref<GameObject>, kMaxChain> hoverChain{};
    int hoverDepth = 0;
    Ref<GameObject> press;
    Ref<GameObject> drag;
    std::array<Ref<GameObject>, kMaxPressHits> pressHits{};
    int pressHitCount = 0;
    bool clickEligible = false;
    bool pressTaken = false;  // an element took the press (press may since have gone)
    bool dragTried = false;
    bool overUI = false;
    bool ignored = false;  // held across a scene change or pressed too early: reaches nothing
  };

  PointerState* Find(int32_t id);
  const PointerState* Find(int32_t id) const;
  void Down(const PointerSample& s);
  void Move(const PointerSample& s);
  void Up(const PointerSample& s);
  void UpdateHover(PointerState& st, GameObject* top);
  void FillWorldPosition(PointerState& st);
  bool PressedHit(const PointerState& st, GameObject* go) const;

  World& world_;
  Input& input_;
  std::vector<PointerRaycaster*> raycasters_;
  std::unique_ptr<PointerRaycaster> worldRaycaster_;
  std::vector<PointerHit> hits_;
  std::array<PointerState, Input::kMaxPointers> pointers_{};
  double sceneStart_ = -1e9;  // real time of the last scene change
};

}  // namespace platform

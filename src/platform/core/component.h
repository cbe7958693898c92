// Components are the game's code on scene objects. Every callback is optional; the engine calls
// only the ones a component overrides, in the frame order of the world.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/pointer_event.h"
#include "platform/core/routine.h"

namespace platform {

class GameObject;
class Transform;
class World;
class Collider2D;
struct Collision2D;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Timed routines run on this component and stop when its object is deactivated or destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  // Calls fn after delay game seconds; repeating every interval seconds when interval > 0.
  RoutineId Invoke(std::function<void()> fn, float delay);
  RoutineId InvokeRepeating(std::function<void()> fn, float delay, float interval);
  void CancelInvoke(RoutineId id) { StopRoutine(id); }

  // Callbacks. Each is optional.
  virtual void Awake() {}      // once, when the object is first active
  virtual void OnEnable() {}   // each time it becomes active and enabled
  virtual void OnDisable() {}  // each time it stops being active and enabled
  virtual void Start() {}      // once, before its first frame
  virtual void Update() { notOverridden_ |= kUpdateBit; }
  virtual void LateUpdate() { notOverridden_ |= kLateBit; }
  virtual void FixedUpdate() { notOverridden_ |= kFixedBit; }
  virtual void OnDestroy() {}  // once, if it was ever awake

  // Physics contacts (dispatched after the step; see physics/). Like the phase callbacks, the
  // empty defaults mark themselves, so physics stops calling a component that does not listen.
  virtual void OnCollisionEnter2D(const Collision2D&) { contactDefaults_ |= kCollisionEnterBit; }
  virtual void OnCollisionStay2D(const Collision2D&) { contactDefaults_ |= kCollisionStayBit; }
  virtual void OnCollisionExit2D(const Collision2D&) { contactDefaults_ |= kCollisionExitBit; }
  virtual void OnTriggerEnter2D(Collider2D*) { contactDefaults_ |= kTriggerEnterBit; }
  virtual void OnTriggerStay2D(Collider2D*) { contactDefaults_ |= kTriggerStayBit; }
  virtual void OnTriggerExit2D(Collider2D*) { contactDefaults_ |= kTriggerExitBit; }
  static constexpr uint8_t kCollisionEnterBit = 1, kCollisionStayBit = 2, kCollisionExitBit = 4, kTriggerEnterBit = 8,
                           kTriggerStayBit = 16, kTriggerExitBit = 32;
  // Which contact callbacks have been found to be the empty defaults.
  uint8_t contactDefaults() const { return contactDefaults_; }

  // Pointer handlers: return true when the component takes the event.
  virtual bool OnPointerDown(PointerEventData&) { return false; }
  virtual bool OnPointerUp(PointerEventData&) { return false; }
  virtual bool OnPointerEnter(PointerEventData&) { return false; }
  virtual bool OnPointerExit(PointerEventData&) { return false; }
  virtual bool OnPointerClick(PointerEventData&) { return false; }
  virtual bool OnBeginDrag(PointerEventData&) { return false; }
  virtual bool OnDrag(PointerEventData&) { return false; }
  virtual bool OnEndDrag(PointerEventData&) { return false; }

 private:
  friend class GameObject;
  friend class World;

  static constexpr uint8_t kUpdateBit = 1, kLateBit = 2, kFixedBit = 4;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableDelivered_ = false;  // OnEnable called and OnDisable not yet
  bool destroyRequested_ = false;
  bool destroyed_ = false;
  uint8_t notOverridden_ = 0;    // phase callbacks found to be the empty defaults
  uint8_t contactDefaults_ = 0;  // contact callbacks found to be the empty defaults
  uint8_t inPhaseLists_ = 0;     // which phase lists hold this component
  int phaseIndex_[3] = {-1, -1, -1};
};

}  // namespace platform

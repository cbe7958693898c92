// The treatment panel of an ambulance stop: one instrument over the patient. A press anywhere in
// the stop's view sends the instrument to the finger, shrunk a little as if held; it follows the
// finger (its acting point up and to the right of it, so the finger does not hide the work) and
// works on what lies under the acting point as it moves: the toothbrush scrubs caries, the
// tweezers take a spike and pull it out when let go, the ointment rubs a rash away, the potion
// sends a pill to the patient's mouth when pressed on the aching tummy.
//
// The instruments are components of the stop's own panel, so what one holds (a spike, a pill on
// its way) lives and goes with the level.
#pragma once

#include <memory>

#include "characters/drag_targets.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class GameObject;
class Sprite;
class SpriteRenderer;
}  // namespace platform

namespace missions::ambulance {

class AmbulanceControl;
class AmbulanceStop;
class Mouth;
class Spike;

class Instrument : public platform::Component {
 public:
  std::shared_ptr<platform::Sprite> instrumentSprite;
  platform::Ref<AmbulanceControl> panel;

  virtual const char* Name() const = 0;
  // Positions are the acting point's, in the world.
  virtual void OnDragAction(platform::Vector2 /*position*/) {}
  virtual void OnUpAction(platform::Vector2 /*position*/) {}
  virtual void OnDownAction(platform::Vector2 /*position*/) {}
  // When the panel opens: the patient's voice, the instrument's sound, its pictures.
  virtual void InitializeImages(AmbulanceControl& control);

  // The first component T on a collider of the patients' layer under the point, or none.
  template <typename T>
  static T* RaycastForObject(platform::Vector2 position);
};

class Toothbrush : public Instrument {
 public:
  float effectivness = 1.0f;
  const char* Name() const override { return "toothbrush"; }
  void OnDragAction(platform::Vector2 position) override;
  void OnUpAction(platform::Vector2 position) override;
  void InitializeImages(AmbulanceControl& control) override;
};

class Tweezers : public Instrument {
 public:
  std::shared_ptr<platform::Sprite> InstrumentTake;  // the tweezers closed on a spike
  platform::Ref<Spike> currentSpike;
  const char* Name() const override { return "tweezers"; }
  void OnDragAction(platform::Vector2 position) override;
  void OnUpAction(platform::Vector2 position) override;
  void InitializeImages(AmbulanceControl& control) override;
};

class Ointment : public Instrument {
 public:
  float effectivness = 1.0f;
  const char* Name() const override { return "ointment"; }
  void OnDragAction(platform::Vector2 position) override;
  void OnUpAction(platform::Vector2 position) override;
  void InitializeImages(AmbulanceControl& control) override;
};

class Potion : public Instrument {
 public:
  static constexpr float PillTime = 1.0f;
  bool applied = false;
  bool isOpened = false;
  bool isWaitingForUpAction = false;
  const char* Name() const override { return "potion"; }
  bool PillFlying() const { return pillFlying_; }
  void OnDownAction(platform::Vector2 position) override;
  void OnDragAction(platform::Vector2 position) override { OnDownAction(position); }
  void OnUpAction(platform::Vector2 position) override;
  void InitializeImages(AmbulanceControl& control) override;

 private:
  void Open();
  void Close();
  bool pillFlying_ = false;
};

class AmbulanceControl : public platform::Component, public characters::IDragTarget {
 public:
  static constexpr float pointerSpeed = 0.9f;     // of the way to the finger each frame
  static constexpr float pointerAccuracy = 0.1f;  // close enough to count as there
  static constexpr float pressScale = 0.6f;
  static constexpr float scaleTime = 0.2f;

  platform::Ref<AmbulanceStop> stop;
  platform::Ref<Instrument> instrument;
  platform::Ref<platform::SpriteRenderer> instrumentImage;  // its pivot is the acting point
  platform::Ref<platform::SpriteRenderer> cupImage;         // the potion's cap
  platform::Ref<platform::SpriteRenderer> pillImage;
  platform::Ref<Mouth> patientMouth;
  platform::Vector2 fingerOffset{0.35f, 0.45f};  // the acting point, from the finger
  platform::Vector2 restPosition;                // where the instrument waits (the panel's local)
  float restScale = 1.0f;

  bool DragStarted() const { return dragStarted_; }
  bool DragActive() const { return dragActive_; }
  // The instrument's acting point in the world.
  platform::Vector2 ActingPoint() const;
  // Where the instrument waits, in the world.
  platform::Vector2 RestPoint() const;
  // Where a finger must be for the acting point to be at `point`.
  platform::Vector2 FingerFor(platform::Vector2 point) const { return point - fingerOffset; }

  // Puts the instrument at its rest, its pictures and sounds on.
  void Initialize();
  void Update() override;

  void OnClickStarted(platform::Vector2 position) override;
  void OnDrag(platform::Vector2 position) override;
  void OnDrop(platform::Vector2 position, characters::IDropTarget* dropTarget) override;
  // The finger left the panel: no release action.
  void OnPointerLeft();

 private:
  void StartPointerFollow();
  bool dragStarted_ = false;
  bool dragActive_ = false;
  bool pointerRouteEnded_ = true;
  bool towardsStart_ = false;
  bool following_ = false;
  platform::Vector2 pointerPosition_, pointerStartPosition_;
};

}  // namespace missions::ambulance

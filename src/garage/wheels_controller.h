// The wheels section of the garage: a shelf of slots, each offering one wheel design at a time
// from its own series. The child drags a wheel onto one of the vehicle's wheels: while it hovers,
// the nearest wheel it touches fades out and the dragged picture grows to the size it will have
// there; let go over it and the design is fitted, let go elsewhere and the wheel falls off the
// screen. A taken wheel makes the slot pop up its next design, which can be dragged once the
// taken one has been fitted or dropped. One finger at a time holds the section.
//
// The dragged wheels move on an overlay canvas and the vehicle stands in the world: each physics
// step the dragged wheel's screen point is brought into the world through the main camera and
// compared with the vehicle's wheels (circle against circle), which gives the enter, stay and
// exit of a trigger overlap; hiding the wheel ends every overlap it has.
#pragma once
#include <vector>

#include "garage/garage_handler.h"
#include "garage/wheel_data.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "platform/tween/tweener.h"

namespace platform {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Transform;
}  // namespace platform

namespace garage {

class CarWheel;
class WheelsManager;
class WheelSlotUI;
class WheelUI;
class WheelsPanel;

class WheelsController : public GarageHandler {
 public:
  platform::Ref<WheelsPanel> wheelsPanel;
  platform::Ref<WheelsManager> wheelsManager;
  platform::Ref<WheelUI> draggingWheel;
  int32_t pointerId = platform::kNoPointer;

  using GarageHandler::Initialize;
  const WheelsSetData* GetWheelsSetData() const;
  void Initialize() override;
  void Activate() override;
  void Deactivate() override;
  void DropDraggingWheel();
  std::vector<WheelDataPtr> GetCurrentWheelsData() override;

  bool IsCurrentPointer(int32_t id) const { return pointerId == id; }
  bool IsFirstPointer() const { return pointerId == platform::kNoPointer; }
  void SetCurrentPointer(int32_t id) { pointerId = id; }
  void SetDraggingWheel(WheelUI* wheel) { draggingWheel = wheel; }
  void ClearDraggingWheel() {
    pointerId = platform::kNoPointer;
    draggingWheel = nullptr;
  }

 private:
  std::shared_ptr<const WheelsSetData> setData;
};

class WheelsHandler : public shell::BaseSceneHandler {
 public:
  platform::Ref<WheelsController> wheelsController;
  void Initialize(WheelsController* controller) {
    wheelsController = controller;
    Initialize();
  }
  using shell::BaseSceneHandler::Initialize;
};

// The slot's pop-up frame: shrinks at once, grows back over moveTime.
class WheelsPanelUI : public PanelGarageUI {
 public:
  platform::Vector3 downScale{0, 0, 0};
  platform::Vector3 upScale{1, 1, 1};
  float moveTime = 1.0f;

  void Initialize() override;
  void StartMove(platform::Action<> endAction) override;
  void EndMove(platform::Action<> endAction) override;

 private:
  platform::TweenHandle grow;
};

class WheelsPanel : public WheelsHandler {
 public:
  using WheelsHandler::Initialize;
  // Makes one slot under the panel (the scene supplies it; the slot is set up by the panel).
  std::function<WheelSlotUI*(platform::Transform* parent, int index, int count)> slotPrefab;
  platform::Ref<platform::CanvasGroup> group;
  std::vector<platform::Ref<WheelSlotUI>> slots;

  void Initialize() override;
  void Activate() override;
  void Deactivate() override;

 private:
  platform::TweenHandle fade;
};

class WheelSlotUI : public WheelsHandler {
 public:
  using WheelsHandler::Initialize;
  // Makes one wheel under the given parent.
  std::function<WheelUI*(platform::Transform* parent)> wheelPrefab;
  std::vector<platform::Ref<WheelUI>> wheels;
  int wheelIndex = 0;
  int wheelsCount = 5;
  platform::Ref<platform::RectTransform> wheelPlace;
  platform::Ref<PanelGarageUI> panel;
  platform::Ref<platform::GameObject> dragTrasform;
  std::vector<WheelDataPtr> wheelsData;
  int dataIndex = 0;
  bool isActivateNextWheel = true;

  WheelUI* Wheel() const;
  WheelDataPtr WheelData() const;
  void SetWheelsData(std::vector<WheelDataPtr> series) { wheelsData = std::move(series); }
  void Initialize() override;
  void UpdateWheel();
  void SetWheel();
  void EndMove();
  void ActivateNextWheel();
};

class WheelUI : public WheelsHandler {
 public:
  using WheelsHandler::Initialize;
  static constexpr float scaleTime = 0.3f;

  float fallTime = 1.0f;
  float fallPosY = -1180.0f;
  platform::Vector2 dragOffset{0, 0};
  float dragOffsetSpeed = 1.0f;
  platform::Vector2 currentDragOffset{0, 0};
  platform::Ref<WheelSlotUI> slot;
  platform::Ref<platform::RectTransform> rTransform;
  platform::Ref<platform::RectTransform> imageTransform;
  platform::Ref<platform::Image> image;
  platform::Ref<platform::Canvas> canvas;
  WheelDataPtr wheelData;
  platform::Ref<CarWheel> wheel;  // the vehicle wheel it would replace
  float wheelDist = 0.0f;
  platform::Vector3 startScale{1, 1, 1};
  platform::Vector3 wheelScale{1, 1, 1};
  platform::Vector3 globalPos{0, 0, 0};

  platform::Transform* DragTransform() const;
  void SetDragTransform(platform::Transform* t);
  bool IsFalling() const { return falling; }

  void Initialize() override;
  void Activate() override;
  void Deactivate() override;
  void SetSlot(WheelSlotUI* s);
  void SetParent(platform::Transform* parent);
  void AllowDrag() { isActive = true; }
  void SetWheel();
  void Fall();
  void ScaleOut();
  void ScaleIn();
  void SetLocalScale(platform::Vector3 scale);
  void CalculateDragOffset(const platform::PointerEventData& eventData);

  // The overlap with a vehicle wheel (each physics step while touching, and when it ends).
  void OnWheelStay(CarWheel* target);
  void OnWheelExit(CarWheel* target);

  bool OnPointerDown(platform::PointerEventData& e) override;
  // A tap (no drag): the wheel hops onto the first of the vehicle's wheels that is not like it.
  bool OnPointerClick(platform::PointerEventData& e) override;
  bool IsHopping() const { return hopping; }
  bool OnBeginDrag(platform::PointerEventData& e) override;
  bool OnDrag(platform::PointerEventData& e) override;
  bool OnEndDrag(platform::PointerEventData& e) override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  void MoveToScreenPoint(platform::Vector2 screen);
  void EndAllOverlaps();
  // The dragged picture's centre and radius in the world.
  bool WorldCircle(platform::Vector3& centre, float& radius) const;

  platform::Ref<platform::GameObject> dragTransform;
  std::vector<platform::Ref<CarWheel>> touching;
  platform::TweenHandle scaleId;
  platform::TweenHandle fall;
  platform::Vector2 screenPos{0, 0};
  bool dragged = false;
  bool falling = false;
  bool hopping = false;
};

}  // namespace garage

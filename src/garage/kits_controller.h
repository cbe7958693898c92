// The body-kit section of the garage: slots on a shelf, each offering one add-on piece at a time
// (roof lights, spoilers, horns, flags...) from its own shuffled list. The child drags a piece onto
// the vehicle, where it stays, snapping onto the vehicle's outline when it is dropped close to it.
// At most three pieces sit on the vehicle; a fourth pushes the oldest off. Pieces on the vehicle
// can be picked up again, moved or thrown away; a piece dropped away from the vehicle falls off
// the screen, and once its fall has ended its design goes back to its slot. The pieces travel to
// the road through the session, where the vehicle wears them (ApplyCarKits).
//
// Pieces are drawn on the garage canvas; one on the vehicle follows its place on the vehicle
// (a point under the vehicle's kits transform) every frame, at the size it has there.
//
// The designs are read from assets/garage/garage.json ("kits": one entry per design with its slot,
// picture, contact offset and radii in the vehicle's units, and its angle on the shelf).
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "garage/garage_handler.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "platform/tween/tweener.h"
#include "shell/session_data.h"

namespace platform {
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Transform;
}  // namespace platform

namespace garage {

class CarZone;
class KitsController;
class KitSlotUI;
class KitUI;
class KitsPanel;

struct KitData {
  std::string name;
  std::shared_ptr<platform::Sprite> sprite;  // in the garage and on the road
  platform::Vector2 collOffset{0, 0};
  float innerRadius = 0.5f;
  float outerRadius = 1.0f;
  float startAngle = 0.0f;

  const std::shared_ptr<platform::Sprite>& Sprite() const { return sprite; }
  platform::Vector2 CollOffset() const { return collOffset; }
  float InnerRadius() const { return innerRadius; }
  float OuterRadius() const { return outerRadius; }
  float StartAngle() const { return startAngle; }
};
using KitDataPtr = std::shared_ptr<const KitData>;

struct KitSlotData {
  std::vector<KitDataPtr> kits;
};

struct KitsSetData {
  std::vector<KitSlotData> slots;
};

// The game's kit set (the same for every vehicle), read once per run; empty with one error line
// when the data is missing.
std::shared_ptr<const KitsSetData> GameKits();
// Parses the "kits" list of the garage data (tests).
std::shared_ptr<KitsSetData> ParseKits(const std::string& text, bool loadPictures);

// On every vehicle: where its pieces go and which set it offers.
class KitsManager : public platform::Component {
 public:
  static constexpr int startRenderIndex = 380;
  platform::Ref<platform::GameObject> kitsTransform;
  std::shared_ptr<const KitsSetData> data;

  platform::Transform* GetKitsTransform() const;
  const KitsSetData* Data() const { return data.get(); }
};

// Builds the session's pieces on a road vehicle's body: one sprite each under a "Kits" object of
// the body, drawn in the order 380, 381, ... over all pieces in stored order. Returns how many.
int ApplyCarKits(platform::GameObject& body, const std::vector<std::vector<shell::CarKitData>>& kits);

class KitsHandler : public shell::BaseSceneHandler {
 public:
  platform::Ref<KitsController> kitsController;
  void Initialize(KitsController* controller) {
    kitsController = controller;
    Initialize();
  }
  using shell::BaseSceneHandler::Initialize;
};

class KitsController : public GarageHandler {
 public:
  using GarageHandler::Initialize;
  platform::Ref<KitsPanel> kitsPanel;
  platform::Ref<platform::CanvasGroup> onCarGroup;  // the pieces on the vehicle
  int maxKitsCount = 3;
  std::vector<platform::Ref<KitUI>> kits;
  platform::Ref<KitUI> draggingKit;
  int32_t pointerId = platform::kNoPointer;
  float kitLocalScale = 1.0f;
  std::shared_ptr<const garage::KitsSetData> kitsSetData;

  const std::vector<std::vector<shell::CarKitData>>& CarKitsData() const;
  CarZone* Zone() const;
  platform::Transform* GetKitsTransform() const;

  void Initialize() override;
  void Activate() override;
  void Deactivate() override;
  std::vector<std::vector<shell::CarKitData>> GetCurrentKitsData() override;

  bool IsCurrentPointer(int32_t id) const { return pointerId == id; }
  bool IsFirstPointer() const { return pointerId == platform::kNoPointer; }
  void SetCurrentPointer(int32_t id) { pointerId = id; }
  void SetDraggingKit(KitUI* kit) { draggingKit = kit; }
  void ClearDraggingKit() {
    pointerId = platform::kNoPointer;
    draggingKit = nullptr;
  }
  void AddKit(KitUI* kit);
  void RemoveKit(KitUI* kit);
};

// The slot's pop-up frame: shrinks at once, grows back over moveTime.
class KitsPanelUI : public PanelGarageUI {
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

class KitsPanel : public KitsHandler {
 public:
  using KitsHandler::Initialize;
  std::function<KitSlotUI*(platform::Transform* parent, int index, int count)> slotPrefab;
  platform::Ref<platform::CanvasGroup> group;
  std::vector<platform::Ref<KitSlotUI>> slots;
  void Initialize() override;
  void Activate() override;
  void Deactivate() override;
};

class KitSlotUI : public KitsHandler {
 public:
  using KitsHandler::Initialize;
  std::function<KitUI*(platform::Transform* parent)> kitPrefab;
  std::deque<platform::Ref<KitUI>> kits;  // idle pieces
  platform::Ref<platform::RectTransform> kitPlace;
  platform::Ref<PanelGarageUI> panel;
  platform::Ref<platform::GameObject> dragTrasform;
  platform::Ref<platform::GameObject> onCarTransform;
  std::deque<KitDataPtr> kitsData;
  bool isActivateNextKit = true;
  platform::Ref<KitUI> kit;  // the piece offered, or none
  KitDataPtr KitData;
  int SlotIndex = 0;

  void Initialize() override;
  void SetKitsData(std::vector<KitDataPtr> data, const std::vector<shell::CarKitData>* carData);
  void UpdateKit(KitUI* currentKit);
  void UpdateSlot();
  void SetKit();
  void EndMove();
  void ActivateNextKit();
  void PushKit(KitUI* k);

 private:
  KitUI* MakeKit();
};

class KitUI : public KitsHandler {
 public:
  using KitsHandler::Initialize;
  float fallTime = 1.0f;
  float fallPosY = -1180.0f;
  platform::Vector2 dragOffset{0, 0};
  float dragOffsetSpeed = 1.0f;
  platform::Vector2 currentDragOffset{0, 0};
  platform::Vector2 collOffset{0, 0};
  float innerRadius = 0.5f, outerRadius = 1.0f, startAngle = 0.0f;
  platform::Ref<KitSlotUI> slot;
  platform::Ref<platform::RectTransform> rTransform;
  platform::Ref<platform::Image> image;
  platform::Ref<platform::Canvas> canvas;
  platform::Ref<CarZone> carZone;
  platform::Vector3 globalPos{0, 0, 0};
  bool isDragged = false;
  KitDataPtr KitData;

  int SlotIndex() const;
  platform::Vector3 GetLocalPos() const { return localPos; }
  platform::Transform* DragTransform() const;
  void SetDragTransform(platform::Transform* t);
  bool IsFalling() const { return falling; }
  bool IsOnCar() const { return onCar; }
  void AllowDrag() { isActive = true; }

  void Initialize() override;
  void Activate() override;
  void Deactivate() override;
  void SetSlot(KitSlotUI* s);
  void SetOnCar(KitSlotUI* s, const shell::CarKitData& data);
  void SetParent(platform::Transform* parent);
  void SetOffsets();
  void SetPivot();
  void Draw();
  void Fall();
  // The piece's contact centre in the world, for a screen point.
  platform::Vector2 ContactCentre(platform::Vector2 screen) const;

  bool OnPointerDown(platform::PointerEventData& e) override;
  bool OnBeginDrag(platform::PointerEventData& e) override;
  bool OnDrag(platform::PointerEventData& e) override;
  bool OnEndDrag(platform::PointerEventData& e) override;
  void LateUpdate() override;

 private:
  void MoveToScreenPoint(platform::Vector2 screen);
  void CalculateDragOffset(const platform::PointerEventData& e);
  // The size it has on the vehicle, in canvas units.
  void SizeForCar();
  void FollowCar();
  float CarScale() const;
  platform::Ref<platform::GameObject> dragLayer;
  platform::TweenHandle fall;
  platform::Vector3 localPos{0, 0, 0};
  platform::Vector2 screenPos{0, 0};
  bool dragging = false;
  bool onCar = false;
  bool falling = false;
};

}  // namespace garage

// The sticker section of the garage: slots on a shelf, each offering one sticker at a time from
// its own shuffled series. The child drags a sticker onto the vehicle, where the paint kit stamps
// it into the vehicle's sticker layer; let go elsewhere and it falls off the screen. Taking a
// sticker makes its slot's frame shrink and grow back with the next design (one second each),
// and the new one can be taken once the previous one was stamped or dropped. Undo takes the last
// stamp back, clear takes them all. One finger at a time holds the section.
//
// The sticker sets are read from assets/garage/garage.json ("stickers": picture paths, "sticker
// slots": how many slots share them).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "garage/garage_handler.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "platform/tween/tweener.h"

namespace platform {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
class Texture;
class Transform;
namespace paint {
class PaintManager;
}
}  // namespace platform

namespace garage {

class StickersController;
class StickerSlotUI;
class StickerUI;
class StickersPanel;

struct StickerData {
  std::string name;
  std::shared_ptr<platform::Sprite> sprite;    // shown in the panel
  std::shared_ptr<platform::Texture> texture;  // the stamp
  const std::shared_ptr<platform::Sprite>& Sprite() const { return sprite; }
  const std::shared_ptr<platform::Texture>& Texture() const { return texture; }
};
using StickerDataPtr = std::shared_ptr<const StickerData>;

struct StickerSlotData {
  std::vector<StickerDataPtr> stickers;
};

struct StickersSetData {
  std::vector<StickerSlotData> slots;
};

// The game's sticker set (the same for every vehicle), read once per run; empty with one error
// line when the data is missing.
std::shared_ptr<const StickersSetData> GameStickers();

// The vehicle's sticker set (on the garage vehicle).
class StickersManager : public platform::Component {
 public:
  std::shared_ptr<const StickersSetData> data;
  const StickersSetData* Data() const { return data.get(); }
};

class StickersHandler : public shell::BaseSceneHandler {
 public:
  platform::Ref<StickersController> stickersController;
  void Initialize(StickersController* controller) {
    stickersController = controller;
    Initialize();
  }
  using shell::BaseSceneHandler::Initialize;
};

class StickersController : public GarageHandler {
 public:
  using GarageHandler::Initialize;
  platform::Ref<StickersPanel> stickersPanel;
  std::vector<platform::Ref<platform::CanvasGroup>> extras;  // undo and clear
  float stickersSize = 1.0f;                                 // world units across
  platform::Ref<StickerUI> draggingSticker;
  int32_t pointerId = platform::kNoPointer;
  std::shared_ptr<platform::Texture> clearTex;
  int stamped = 0;

  platform::paint::PaintManager* PaintManager() const { return paintManager.Get(); }
  const garage::StickersSetData* GetStickersSetData() const { return setData.get(); }

  void Initialize() override;
  void Activate() override;
  void Deactivate() override;
  void DropDraggingSticker();
  void SetSticker(const StickerData& sticker);
  std::shared_ptr<platform::Texture> GetResultTexture() override;
  void Undo();
  void Clear();

  bool IsCurrentPointer(int32_t id) const { return pointerId == id; }
  bool IsFirstPointer() const { return pointerId == platform::kNoPointer; }
  void SetCurrentPointer(int32_t id) { pointerId = id; }
  void SetDraggingSticker(StickerUI* s) { draggingSticker = s; }
  void ClearDraggingSticker() {
    pointerId = platform::kNoPointer;
    draggingSticker = nullptr;
  }

 private:
  platform::Ref<platform::paint::PaintManager> paintManager;
  bool ownLayer = false;  // the vehicle has a sticker layer of its own
  std::shared_ptr<const garage::StickersSetData> setData;
};

// The slot's frame: shrinks over moveTime, then grows back over moveTime.
class StickersPanelUI : public PanelGarageUI {
 public:
  platform::Vector3 downScale{0, 0, 1};
  platform::Vector3 upScale{1, 1, 1};
  float moveTime = 1.0f;
  void Initialize() override;
  void StartMove(platform::Action<> endAction) override;
  void EndMove(platform::Action<> endAction) override;

 private:
  platform::TweenHandle shrink, grow;
};

class StickersPanel : public StickersHandler {
 public:
  using StickersHandler::Initialize;
  std::function<StickerSlotUI*(platform::Transform* parent, int index, int count)> slotPrefab;
  std::vector<platform::Ref<StickerSlotUI>> slots;
  platform::Ref<platform::CanvasGroup> group;
  void Initialize() override;
  void Activate() override;
  void Deactivate() override;
};

class StickerSlotUI : public StickersHandler {
 public:
  using StickersHandler::Initialize;
  std::function<StickerUI*(platform::Transform* parent)> stickerPrefab;
  std::vector<platform::Ref<StickerUI>> stickers;
  int stickerIndex = 0;
  int stickersCount = 5;
  platform::Ref<platform::RectTransform> stickerPlace;
  platform::Ref<PanelGarageUI> panel;
  platform::Ref<platform::GameObject> dragTransform;
  std::vector<StickerDataPtr> stickersData;
  int dataIndex = 0;
  bool isActivateNextSticker = true;

  StickerUI* Sticker() const;
  StickerDataPtr StickerData() const;
  void Initialize() override;
  void UpdateSticker();
  void SetSticker();
  void EndMove();
  void ActivateNextSticker();
};

class StickerUI : public StickersHandler {
 public:
  using StickersHandler::Initialize;
  float fallTime = 1.0f;
  float fallPosY = -1180.0f;
  platform::Vector2 dragOffset{0, 0};
  float dragOffsetSpeed = 1.0f;
  platform::Vector2 currentDragOffset{0, 0};
  platform::Ref<StickerSlotUI> slot;
  platform::Ref<platform::RectTransform> rTransform;
  platform::Ref<platform::Image> image;
  platform::Ref<platform::Canvas> canvas;
  StickerDataPtr stickerData;

  platform::Transform* DragTransform() const;
  void SetDragTransform(platform::Transform* t);
  void AllowDrag() { isActive = true; }
  bool IsFalling() const { return falling; }

  void Initialize() override;
  void Activate() override;
  void Deactivate() override;
  void SetSlot(StickerSlotUI* s);
  void SetParent(platform::Transform* parent);
  void Draw(platform::Vector2 screen);
  void Fall();

  bool OnPointerDown(platform::PointerEventData& e) override;
  bool OnBeginDrag(platform::PointerEventData& e) override;
  bool OnDrag(platform::PointerEventData& e) override;
  bool OnEndDrag(platform::PointerEventData& e) override;

 private:
  void MoveToScreenPoint(platform::Vector2 screen);
  void CalculateDragOffset(const platform::PointerEventData& e);
  platform::Ref<platform::GameObject> dragLayer;
  platform::TweenHandle fall;
  bool dragged = false;
  bool falling = false;
};

}  // namespace garage

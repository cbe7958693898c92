#include "garage/stickers_controller.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "garage/car_garage.h"
#include "garage/garage_scene_handler.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/paint/paint_manager.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "shell/audio_controller.h"
#include "shell/session_data.h"
#include "shell/ui_kit.h"

namespace garage {

using namespace platform;
using platform::paint::PaintController;

namespace {

void Play(shell::SoundType s) {
  if (auto* a = shell::AudioController::Instance()) a->PlaySound(s);
}

void SetGroup(CanvasGroup* g, bool on, bool show) {
  if (!g) return;
  g->interactable = on;
  g->blocksRaycasts = on;
  if (show) g->alpha = on ? 1.0f : 0.0f;
}

constexpr int kStampPixels = 160;  // the stamp pictures' raster

}  // namespace

std::shared_ptr<const StickersSetData> GameStickers() {
  static std::shared_ptr<const StickersSetData> cached;
  if (cached) return cached;
  auto set = std::make_shared<StickersSetData>();
  AssetHandle h = Assets::LoadNow(AssetRef::Text("garage/garage.json"));
  const std::string* text = h.Result<std::string>();
  nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  h.Release();
  if (!j.is_object() || !j["stickers"].is_array() || j["stickers"].empty()) {
    Log::Error("garage: no stickers in garage/garage.json; the sticker shelf stays empty");
    cached = set;
    return cached;
  }
  int slots = std::clamp(j.value("sticker slots", 3), 1, 6);
  set->slots.resize(static_cast<size_t>(slots));
  int i = 0;
  for (auto& e : j["stickers"]) {
    if (!e.is_string()) continue;
    std::string rel = "garage/" + e.get<std::string>();
    auto d = std::make_shared<StickerData>();
    d->name = rel.substr(rel.find_last_of('/') + 1);
    d->sprite = Sprite::Load(Assets::FullPath(rel));
    d->texture = TextureCache::Get(Assets::FullPath(rel), kStampPixels, kStampPixels);
    set->slots[static_cast<size_t>(i % slots)].stickers.push_back(d);
    ++i;
  }
  cached = set;
  return cached;
}

// --- StickersController --------------------------------------------------------------------------

void StickersController::Initialize() {
  CarGarage* car = nullptr;
  if (GarageSceneHandler* g = garageController.Get()) car = g->car.Get();
  if (!car) car = world().FindObjectOfType<CarGarage>();
  paintManager = nullptr;
  ownLayer = false;
  if (car) {
    paintManager = car->StickersManager();
    ownLayer = paintManager.Get() != nullptr;
    if (!paintManager) paintManager = car->PaintManager();
  }
  StickersManager* sm = car ? car->gameObject().GetComponentInChildren<StickersManager>(true) : nullptr;
  setData = sm && sm->data ? sm->data : GameStickers();
  if (paint::PaintManager* m = paintManager.Get()) {
    clearTex = m->GetBaseTexture();
    if (auto& saved = shell::SessionData::Car().StickersTexture; saved && ownLayer) {
      if (m->SetBaseTexture(saved)) m->Render();
    }
  }
  if (StickersPanel* p = stickersPanel.Get()) p->Initialize(this);
}

void StickersController::Activate() {
  GarageHandler::Activate();
  pointerId = kNoPointer;
  if (paint::PaintManager* m = paintManager.Get()) m->Activate();
  if (StickersPanel* p = stickersPanel.Get()) p->Activate();
  for (auto& e : extras) SetGroup(e.Get(), true, true);
}

void StickersController::Deactivate() {
  GarageHandler::Deactivate();
  DropDraggingSticker();
  if (paint::PaintManager* m = paintManager.Get()) m->Deactivate();
  if (StickersPanel* p = stickersPanel.Get()) p->Deactivate();
  for (auto& e : extras) SetGroup(e.Get(), false, true);
}

void StickersController::DropDraggingSticker() {
  if (StickerUI* s = draggingSticker.Get()) s->Fall();
  ClearDraggingSticker();
}

void StickersController::SetSticker(const StickerData& sticker) {
  PaintController& k = PaintController::Get();
  k.SetBrushTexture(sticker.texture);
  k.SetTool(paint::PaintTool::Brush);
  k.SetSize(stickersSize);
  k.SetHardness(1.0f);
  k.MinDist = 0.0f;
  k.SetColor(Color32{255, 255, 255, 255});
}

std::shared_ptr<Texture> StickersController::GetResultTexture() {
  paint::PaintManager* m = paintManager.Get();
  return m && ownLayer ? m->GetResultTexture() : nullptr;
}

void StickersController::Undo() {
  paint::PaintManager* m = paintManager.Get();
  if (!m || !m->CanUndo()) return;
  m->Undo();
  m->Render();
  Play(shell::SoundType::StickerBack);
  Report::Event("sticker_undo");
}

void StickersController::Clear() {
  paint::PaintManager* m = paintManager.Get();
  if (!m) return;
  if (clearTex) m->SetBaseTexture(clearTex);
  m->Render();
  Play(shell::SoundType::StickerBack);
  Report::Event("sticker_clear");
}

// --- StickersPanelUI -----------------------------------------------------------------------------

void StickersPanelUI::Initialize() { upScale = transform().localScale(); }

void StickersPanelUI::StartMove(Action<> endAction) {
  shrink.Kill();
  grow.Kill();
  shrink =
      Tween::Scale(transform(), downScale, moveTime).SetEase(Ease::Linear).OnComplete([done = std::move(endAction)] {
        done();
      });
}

void StickersPanelUI::EndMove(Action<> endAction) {
  // Called from the shrink's completion: that tween is left to finish by itself.
  grow.Kill();
  grow = Tween::Scale(transform(), upScale, moveTime).SetEase(Ease::Linear).OnComplete([done = std::move(endAction)] {
    done();
  });
}

// --- StickersPanel -------------------------------------------------------------------------------

void StickersPanel::Initialize() {
  if (!group) {
    Transform* p = transform().parent();
    group = p ? p->gameObject().GetComponent<CanvasGroup>() : nullptr;
    if (!group) group = gameObject().GetComponent<CanvasGroup>();
  }
  slots.clear();
  StickersController* c = stickersController.Get();
  const StickersSetData* set = c ? c->GetStickersSetData() : nullptr;
  if (!set || !slotPrefab) return;
  int count = static_cast<int>(set->slots.size());
  for (int i = 0; i < count; ++i) {
    StickerSlotUI* slot = slotPrefab(&transform(), i, count);
    if (!slot) continue;
    std::vector<StickerDataPtr> series = set->slots[static_cast<size_t>(i)].stickers;
    int n = static_cast<int>(series.size());
    for (int k = 0; k < n; ++k)
      std::swap(series[static_cast<size_t>(k)], series[static_cast<size_t>(Random::Range(0, n))]);
    slot->stickersData = std::move(series);
    slot->Initialize(c);
    slots.emplace_back(slot);
  }
}

void StickersPanel::Activate() {
  StickersHandler::Activate();
  SetGroup(group.Get(), true, true);
}

void StickersPanel::Deactivate() {
  StickersHandler::Deactivate();
  SetGroup(group.Get(), false, true);
}

// --- StickerSlotUI -------------------------------------------------------------------------------

StickerUI* StickerSlotUI::Sticker() const {
  if (stickers.empty()) return nullptr;
  return stickers[static_cast<size_t>(stickerIndex) % stickers.size()].Get();
}

StickerDataPtr StickerSlotUI::StickerData() const {
  if (stickersData.empty()) return nullptr;
  return stickersData[static_cast<size_t>(dataIndex) % stickersData.size()];
}

void StickerSlotUI::Initialize() {
  if (PanelGarageUI* p = panel.Get()) p->Initialize();
  // The section's layer for dragged stickers, up the hierarchy.
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    if (Transform* d = t->Find("DragLayer")) {
      dragTransform = &d->gameObject();
      break;
    }
  }
  stickers.clear();
  if (stickerPrefab && stickerPlace) {
    for (int i = 0; i < stickersCount; ++i) {
      StickerUI* s = stickerPrefab(&stickerPlace->transform());
      if (!s) continue;
      s->Initialize(stickersController.Get());
      s->Deactivate();
      stickers.emplace_back(s);
    }
  }
  UpdateSticker();
}

void StickerSlotUI::UpdateSticker() {
  int n = std::max<int>(1, static_cast<int>(stickers.size()));
  stickerIndex = (stickerIndex + 1) % n;
  int m = std::max<int>(1, static_cast<int>(stickersData.size()));
  dataIndex = (dataIndex + 1) % m;
  Deactivate();
  Ref<StickerSlotUI> self = this;
  if (PanelGarageUI* p = panel.Get()) {
    p->StartMove([self] {
      if (StickerSlotUI* s = self.Get()) s->SetSticker();
    });
  } else {
    SetSticker();
  }
}

void StickerSlotUI::SetSticker() {
  if (StickerUI* s = Sticker()) {
    s->SetSlot(this);
    if (stickerPlace) s->SetParent(&stickerPlace->transform());
    s->Activate();
  }
  Ref<StickerSlotUI> self = this;
  if (PanelGarageUI* p = panel.Get()) {
    p->EndMove([self] {
      if (StickerSlotUI* s = self.Get()) s->EndMove();
    });
  } else {
    EndMove();
  }
}

void StickerSlotUI::EndMove() {
  StickerUI* s = Sticker();
  if (s) s->SetDragTransform(dragTransform ? &dragTransform->transform() : nullptr);
  Activate();
  if (isActivateNextSticker && s) {
    s->AllowDrag();
    isActivateNextSticker = false;
  }
}

void StickerSlotUI::ActivateNextSticker() {
  isActivateNextSticker = true;
  if (IsActive()) {
    if (StickerUI* s = Sticker()) s->AllowDrag();
    isActivateNextSticker = false;
  }
}

// --- StickerUI -----------------------------------------------------------------------------------

Transform* StickerUI::DragTransform() const {
  GameObject* g = dragLayer.Get();
  return g ? &g->transform() : nullptr;
}

void StickerUI::SetDragTransform(Transform* t) { dragLayer = t ? &t->gameObject() : nullptr; }

void StickerUI::Initialize() {
  rTransform = gameObject().GetComponent<RectTransform>();
  canvas = rTransform ? rTransform->canvas() : nullptr;
  if (!image) image = gameObject().GetComponentInChildren<Image>(true);
}

void StickerUI::Activate() {
  falling = false;
  dragged = false;
  fall.Kill();
  if (RectTransform* rt = rTransform.Get()) rt->anchoredPosition = {0, 0};
  transform().SetLocalRotation(0.0f);
  gameObject().SetActive(true);
}

void StickerUI::Deactivate() {
  isActive = false;
  dragged = false;
  gameObject().SetActive(false);
}

void StickerUI::SetSlot(StickerSlotUI* s) {
  slot = s;
  stickerData = s ? s->StickerData() : nullptr;
  if (Image* img = image.Get()) img->sprite = stickerData ? stickerData->sprite : nullptr;
}

void StickerUI::SetParent(Transform* parent) {
  transform().SetParent(parent, false);
  transform().SetLocalScale({1, 1, 1});
  transform().SetAsFirstSibling();
  if (RectTransform* rt = rTransform.Get()) {
    rt->SetAnchor({0.5f, 0.5f});
    rt->anchoredPosition = {0, 0};
  }
}

void StickerUI::CalculateDragOffset(const PointerEventData& e) {
  float ref = 1080.0f;
  if (Canvas* c = canvas.Get())
    if (auto* scaler = c->gameObject().GetComponent<CanvasScaler>()) ref = scaler->referenceResolution.y;
  Camera* cam = Camera::main();
  float screenH = cam ? static_cast<float>(cam->pixelHeight()) : ref;
  float k = screenH / std::max(1.0f, ref);
  float grow = std::hypot(e.delta.x, e.delta.y) * k * dragOffsetSpeed;
  currentDragOffset.x = std::min(currentDragOffset.x + grow, dragOffset.x * k);
  currentDragOffset.y = std::min(currentDragOffset.y + grow, dragOffset.y * k);
}

void StickerUI::MoveToScreenPoint(Vector2 screen) {
  Canvas* c = canvas.Get();
  RectTransform* rt = rTransform.Get();
  Vector2 point;
  if (c && rt && c->ScreenToCanvasPoint(screen, point)) {
    rt->SetAnchor({0.5f, 0.5f});
    rt->anchoredPosition = point;
  }
}

bool StickerUI::OnPointerDown(PointerEventData&) { return true; }

bool StickerUI::OnBeginDrag(PointerEventData& e) {
  StickersController* c = stickersController.Get();
  if (!IsActive() || dragged || !c || !(c->IsCurrentPointer(e.pointerId) || c->IsFirstPointer())) return false;
  if (Transform* layer = DragTransform()) transform().SetParent(layer, false);
  transform().SetAsLastSibling();
  c->SetCurrentPointer(e.pointerId);
  currentDragOffset = {0, 0};
  dragged = true;
  MoveToScreenPoint(e.position);
  c->SetDraggingSticker(this);
  if (StickerSlotUI* s = slot.Get()) s->UpdateSticker();
  Play(shell::SoundType::StickerSelect);
  return true;
}

bool StickerUI::OnDrag(PointerEventData& e) {
  StickersController* c = stickersController.Get();
  if (!IsActive() || !dragged || !c || !c->IsCurrentPointer(e.pointerId)) return true;
  CalculateDragOffset(e);
  MoveToScreenPoint(e.position + currentDragOffset);
  return true;
}

bool StickerUI::OnEndDrag(PointerEventData& e) {
  StickersController* c = stickersController.Get();
  if (!IsActive() || !dragged || !c || !c->IsCurrentPointer(e.pointerId)) return true;
  Vector2 p = e.position + currentDragOffset;
  paint::PaintManager* m = c->PaintManager();
  if (m && m->IsInBounds(p)) Draw(p);
  else Fall();
  c->ClearDraggingSticker();
  return true;
}

void StickerUI::Draw(Vector2 screen) {
  StickersController* c = stickersController.Get();
  paint::PaintManager* m = c ? c->PaintManager() : nullptr;
  if (c && m && stickerData) {
    c->SetSticker(*stickerData);
    m->DrawStamp(screen, 1.0f);
    ++c->stamped;
    Report::Event("sticker_stamped", {{"sticker", stickerData->name}});
  }
  Deactivate();
  if (StickerSlotUI* s = slot.Get()) s->ActivateNextSticker();
  Play(shell::SoundType::StickerSet);
}

void StickerUI::Fall() {
  isActive = false;
  dragged = false;
  falling = true;
  RectTransform* rt = rTransform.Get();
  Ref<StickerUI> self = this;
  if (rt) {
    fall.Kill();
    fall = Tween::Value(rt->anchoredPosition.y, fallPosY, fallTime,
                        [self](float y) {
                          if (StickerUI* s = self.Get())
                            if (RectTransform* r = s->rTransform.Get()) r->anchoredPosition.y = y;
                        })
               .SetEase(Ease::InQuad)
               .SetTarget(&gameObject())
               .OnComplete([self] {
                 if (StickerUI* s = self.Get()) {
                   s->falling = false;
                   s->Deactivate();
                 }
               });
  } else {
    Deactivate();
  }
  if (StickerSlotUI* s = slot.Get()) s->ActivateNextSticker();
}

}  // namespace garage

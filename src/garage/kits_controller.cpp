/*
 * Lets the player drag body kit pieces from a shelf of slots onto the vehicle, and turns the
 * fitted pieces into data that can be saved and drawn again. Designs are parsed from JSON into
 * slots; the panel builds one shelf slot per entry, and each slot deals its designs through a pool
 * of reusable pieces. A dragged piece is either fixed to the vehicle, stored in the kits
 * transform's own space and registered with the controller, or falls and hands its design back to
 * its slot. Set-up must run controller first, then panel, then slots, because restored pieces need
 * the controller's scale and the slots' layers.
 */
#include "garage/kits_controller.h"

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
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "shell/audio_controller.h"

namespace garage {

using namespace platform;

namespace {

void Play(shell::SoundType s) {
  if (auto* a = shell::AudioController::Instance()) a->PlaySound(s);
}

// Takes the first two elements and ignores further ones. A missing key, a short array or a
// non-number in either place gives the whole fallback, never a mix of read and default values.
Vector2 V2(const nlohmann::json& j, const char* key, Vector2 fallback) {
  if (!j.contains(key) || !j[key].is_array() || j[key].size() < 2 || !j[key][0].is_number() || !j[key][1].is_number())
    return fallback;
  return {j[key][0].get<float>(), j[key][1].get<float>()};
}

}  // namespace

// Exceptions are turned off for the parse, so malformed text becomes a non-object value and yields
// an empty set instead of throwing. With loadPictures false the designs keep a null sprite and no
// picture is loaded.
std::shared_ptr<KitsSetData> ParseKits(const std::string& text, bool loadPictures) {
  auto set = std::make_shared<KitsSetData>();
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("kits") || !j["kits"].is_array()) return set;
  for (auto& e : j["kits"]) {
    if (!e.is_object() || !e.contains("file") || !e["file"].is_string()) continue;
    int slot = e.value("slot", 0);
    // The slot number sizes the vector further down, so it is bounded before use; a negative one
    // would turn into a huge size in the cast.
    if (slot < 0 || slot > 7) {
      Log::Error("garage: a kit design in slot ", slot, " is skipped (slots 0 to 7)");
      continue;
    }
    auto d = std::make_shared<KitData>();
    d->name = e.value("name", e["file"].get<std::string>());
    if (loadPictures) {
      Vector2 pivot = V2(e, "pivot", {0.5f, 0.5f});
      d->sprite = Sprite::Load(Assets::FullPath("garage/" + e["file"].get<std::string>()), 100.0f, pivot);
    }
    d->collOffset = V2(e, "collOffset", {0, 0});
    d->innerRadius = std::max(0.0f, e.value("innerRadius", 0.5f));
    // Keeps 0 <= innerRadius <= outerRadius, which the drop test in OnEndDrag relies on. An entry
    // with innerRadius 1.5 and no outerRadius ends up with 1.5 for both, not the default 1.0.
    d->outerRadius = std::max(d->innerRadius, e.value("outerRadius", 1.0f));
    d->startAngle = e.value("startAngle", 0.0f);
    // Entries may come in any slot order: a first entry for slot 3 makes four slots, three of them
    // still empty. Slots left empty are removed at the end and the rest close up, so designs in
    // slots 0 and 3 become indices 0 and 1. SlotIndex elsewhere means this closed-up index, not
    // the number in the file.
    if (static_cast<int>(set->slots.size()) <= slot) set->slots.resize(static_cast<size_t>(slot) + 1);
    set->slots[static_cast<size_t>(slot)].kits.push_back(d);
  }
  // A slot with no designs would offer nothing: gone.
  set->slots.erase(
      std::remove_if(set->slots.begin(), set->slots.end(), [](const KitSlotData& s) { return s.kits.empty(); }),
      set->slots.end());
  return set;
}

// Loads once and hands out the same set from then on, even an empty one, so a failed load is not
// retried. Sharing one set also keeps the KitData pointers stable, and SetKitsData compares
// designs by pointer.
std::shared_ptr<const KitsSetData> GameKits() {
  static std::shared_ptr<const KitsSetData> cached;
  if (cached) return cached;
  AssetHandle h = Assets::LoadNow(AssetRef::Text("garage/garage.json"));
  const std::string* text = h.Result<std::string>();
  // The text pointer comes from the handle, so parsing is finished before the handle is released.
  auto set = ParseKits(text ? *text : std::string(), true);
  h.Release();
  if (set->slots.empty()) Log::Error("garage: no body kits in garage/garage.json; the kit shelf stays empty");
  cached = set;
  return cached;
}

Transform* KitsManager::GetKitsTransform() const {
  GameObject* g = kitsTransform.Get();
  return g ? &g->transform() : nullptr;
}

// Builds plain sprites for saved kits under the body and returns how many were made; entries
// without a design or picture are skipped. The "Kits" parent is looked up or created at the first
// drawable piece, so a vehicle with none gets no empty object. It only adds objects, so a second
// call on the same body adds a second set.
int ApplyCarKits(GameObject& body, const std::vector<std::vector<shell::CarKitData>>& kits) {
  int index = KitsManager::startRenderIndex;
  int made = 0;
  Transform* parent = nullptr;
  for (auto& slot : kits) {
    for (auto& k : slot) {
      if (!k.KitData || !k.KitData->sprite) continue;
      if (!parent) {
        Transform* found = body.transform().Find("Kits");
        parent = found ? found : &body.world().CreateGameObject("Kits", &body.transform())->transform();
      }
      GameObject* go = body.world().CreateGameObject("Kit_" + k.KitData->name, parent);
      go->transform().SetLocalPosition(k.Pos);
      go->transform().SetLocalScale({k.LocalScale, k.LocalScale, 1.0f});
      auto* sr = go->AddComponent<SpriteRenderer>();
      sr->sprite = k.KitData->sprite;
      // Counts on across slots, so later pieces lie over earlier ones: the third piece drawn gets
      // startRenderIndex + 2, whichever slot it belongs to.
      sr->sortingOrder = index++;
      ++made;
    }
  }
  return made;
}

// --- KitsController ------------------------------------------------------------------------------

const std::vector<std::vector<shell::CarKitData>>& KitsController::CarKitsData() const {
  // The function returns a reference, so the empty case needs a list that outlives the call.
  static const std::vector<std::vector<shell::CarKitData>> none;
  GarageSceneHandler* g = garageController.Get();
  return g ? g->CarKitsData : none;
}

CarZone* KitsController::Zone() const {
  GarageSceneHandler* g = garageController.Get();
  CarGarage* car = g ? g->car.Get() : nullptr;
  return car ? car->zone.Get() : nullptr;
}

Transform* KitsController::GetKitsTransform() const {
  CarZone* z = Zone();
  return z ? z->GetKitsTransform() : nullptr;
}

// Prefers the manager on the current vehicle, then one anywhere in the world, and falls back to
// GameKits when neither brings data. The list is cleared first because restored pieces register
// themselves again through AddKit.
void KitsController::Initialize() {
  kits.clear();
  GarageSceneHandler* g = garageController.Get();
  CarGarage* car = g ? g->car.Get() : nullptr;
  KitsManager* m = car ? car->gameObject().GetComponentInChildren<KitsManager>(true) : nullptr;
  if (!m) m = world().FindObjectOfType<KitsManager>(true);
  kitsSetData = m && m->data ? m->data : GameKits();
  Transform* kt = m ? m->GetKitsTransform() : nullptr;
  float sx = kt ? std::fabs(kt->localScale().x) : 1.0f;
  // Cancels the kits transform's own scale: at 0.5 a piece gets 2, so it shows at its natural size
  // relative to that transform's parent. The absolute value covers a mirrored vehicle and the
  // lower bound avoids dividing by zero.
  kitLocalScale = 1.0f / std::max(1e-4f, sx);
  // Comes last because the panel reads kitsSetData while building its slots, and pieces already on
  // the vehicle are sized with kitLocalScale.
  if (KitsPanel* p = kitsPanel.Get()) p->Initialize(this);
}

void KitsController::Activate() {
  GarageHandler::Activate();
  pointerId = kNoPointer;
  if (KitsPanel* p = kitsPanel.Get()) p->Activate();
  if (CanvasGroup* g = onCarGroup.Get()) g->blocksRaycasts = g->interactable = true;
}

void KitsController::Deactivate() {
  GarageHandler::Deactivate();
  // A piece still in the hand is dropped before the reference to it is cleared, so it returns to
  // its slot rather than staying on the drag layer.
  if (KitUI* k = draggingKit.Get()) k->Fall();
  ClearDraggingKit();
  if (KitsPanel* p = kitsPanel.Get()) p->Deactivate();
  if (CanvasGroup* g = onCarGroup.Get()) g->blocksRaycasts = g->interactable = false;
}

// The list runs from oldest to newest fitting. Removing the piece first prevents a duplicate and
// moves a refitted piece to the newest end, so it is the last to be pushed off.
void KitsController::AddKit(KitUI* kit) {
  if (!kit) return;
  RemoveKit(kit);
  kits.emplace_back(kit);
  while (static_cast<int>(kits.size()) > maxKitsCount) {
    // The reference is copied because erase destroys the front element. Erasing before Fall
    // matters too, as Fall calls RemoveKit and changes the same list.
    Ref<KitUI> oldest = kits.front();
    kits.erase(kits.begin());
    if (KitUI* o = oldest.Get()) {
      Report::Event("kit_pushed_off", {{"kit", o->KitData ? o->KitData->name : std::string()}});
      o->Fall();
    }
  }
}

void KitsController::RemoveKit(KitUI* kit) {
  kits.erase(std::remove_if(kits.begin(), kits.end(), [kit](const Ref<KitUI>& r) { return r.Get() == kit; }),
             kits.end());
}

// The outer index is the slot index, the layout KitsPanel::Initialize reads back. Pieces in slots
// 0 and 2 give three lists with an empty middle one. Within a slot the order is oldest first, and
// a piece in the hand is absent because OnBeginDrag took it off the list.
std::vector<std::vector<shell::CarKitData>> KitsController::GetCurrentKitsData() {
  std::vector<std::vector<shell::CarKitData>> out;
  int highest = -1;
  for (auto& r : kits)
    if (KitUI* k = r.Get()) highest = std::max(highest, k->SlotIndex());
  if (highest < 0) return out;
  out.resize(static_cast<size_t>(highest) + 1);
  for (auto& r : kits) {
    KitUI* k = r.Get();
    if (!k || k->SlotIndex() < 0) continue;
    out[static_cast<size_t>(k->SlotIndex())].emplace_back(k->KitData, k->GetLocalPos(), kitLocalScale);
  }
  return out;
}

// --- KitsPanelUI ---------------------------------------------------------------------------------

void KitsPanelUI::Initialize() { upScale = transform().localScale(); }

// Shrinks at once and calls endAction before returning, so the new piece is put in while the panel
// is small. The full size must have been stored by Initialize before the first shrink, or EndMove
// would grow back to the small scale.
void KitsPanelUI::StartMove(Action<> endAction) {
  grow.Kill();
  transform().SetLocalScale(downScale);
  endAction();
}

void KitsPanelUI::EndMove(Action<> endAction) {
  grow.Kill();
  grow = Tween::Scale(transform(), upScale, moveTime).SetEase(Ease::OutBack).OnComplete([done = std::move(endAction)] {
    done();
  });
}

// --- KitsPanel -----------------------------------------------------------------------------------

void KitsPanel::Initialize() {
  if (!group) group = gameObject().GetComponent<CanvasGroup>();
  slots.clear();
  KitsController* c = kitsController.Get();
  const KitsSetData* set = c ? c->kitsSetData.get() : nullptr;
  if (!set || !slotPrefab) return;
  int count = static_cast<int>(set->slots.size());
  const auto& carKits = c->CarKitsData();
  for (int i = 0; i < count; ++i) {
    KitSlotUI* slot = slotPrefab(&transform(), i, count);
    if (!slot) continue;
    slot->SlotIndex = i;
    // Must precede SetKitsData, since it finds the layers that pieces restored to the vehicle are
    // attached to. UpdateKit then deals the first design, which needs the queue SetKitsData fills.
    slot->Initialize(c);
    const std::vector<shell::CarKitData>* carData =
        i < static_cast<int>(carKits.size()) ? &carKits[static_cast<size_t>(i)] : nullptr;
    slot->SetKitsData(set->slots[static_cast<size_t>(i)].kits, carData);
    slot->UpdateKit(nullptr);
    slots.emplace_back(slot);
  }
}

void KitsPanel::Activate() {
  KitsHandler::Activate();
  if (CanvasGroup* g = group.Get()) {
    g->interactable = g->blocksRaycasts = true;
    g->alpha = 1.0f;
  }
}

void KitsPanel::Deactivate() {
  KitsHandler::Deactivate();
  if (CanvasGroup* g = group.Get()) {
    g->interactable = g->blocksRaycasts = false;
    g->alpha = 0.0f;
  }
}

// --- KitSlotUI -----------------------------------------------------------------------------------

void KitSlotUI::Initialize() {
  if (PanelGarageUI* p = panel.Get()) p->Initialize();
  // The section's layers for dragged pieces and pieces on the vehicle, up the hierarchy.
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    // The nearest ancestor with a "DragLayer" child wins. Without an "OnCar" child beside it,
    // fitted pieces share the drag layer.
    if (Transform* d = t->Find("DragLayer")) {
      dragTrasform = &d->gameObject();
      Transform* c = t->Find("OnCar");
      onCarTransform = c ? &c->gameObject() : &d->gameObject();
      break;
    }
  }
}

// The new piece is inactive and has no design yet; SetSlot or SetOnCar gives it one. Returns null
// when the prefab, the place or the created piece is missing.
KitUI* KitSlotUI::MakeKit() {
  if (!kitPrefab || !kitPlace) return nullptr;
  KitUI* k = kitPrefab(&kitPlace->transform());
  if (!k) return nullptr;
  k->Initialize(kitsController.Get());
  k->Deactivate();
  return k;
}

// Fills the shelf queue and the piece pool, then recreates the pieces saved on the vehicle.
// Designs already on the vehicle are left off the shelf: with A, B and C on offer and B fitted, A
// and C are queued in shuffled order.
void KitSlotUI::SetKitsData(std::vector<KitDataPtr> data, const std::vector<shell::CarKitData>* carData) {
  if (carData && !carData->empty() && !data.empty()) {
    std::vector<KitDataPtr> unique;
    for (auto& d : data) {
      bool used =
          std::any_of(carData->begin(), carData->end(), [&](const shell::CarKitData& c) { return c.KitData == d; });
      if (!used) unique.push_back(d);
    }
    // With every design fitted the queue would be empty and the shelf would show nothing, so the
    // first design is offered again.
    if (unique.empty()) unique.push_back(data.front());
    data = std::move(unique);
  }
  int n = static_cast<int>(data.size());
  for (int i = 0; i < n; ++i) std::swap(data[static_cast<size_t>(i)], data[static_cast<size_t>(Random::Range(0, n))]);
  kitsData.assign(data.begin(), data.end());
  kits.clear();
  for (int i = 0; i < n + 2; ++i)
    if (KitUI* k = MakeKit()) kits.emplace_back(k);
  if (carData) {
    for (auto& c : *carData) {
      if (!c.KitData) continue;
      if (KitUI* k = MakeKit()) {
        // These pieces stay outside the pool until they fall, when PushKit adds them.
        k->SetOnCar(this, c);
        k->SetDragTransform(dragTrasform ? &dragTrasform->transform() : nullptr);
      }
    }
  }
}

// Null asks for the next queued design; with an empty queue the slot stays as it is. A landed
// piece refills the slot just when nothing is shown or queued. With A and B, dragging both empties
// the slot; if A then falls, A is shown again. If A falls while B is still shown, nothing changes
// here and PushKit queues A.
void KitSlotUI::UpdateKit(KitUI* currentKit) {
  if (!kit && currentKit && kitsData.empty()) {
    KitData = currentKit->KitData;
    UpdateSlot();
  } else if (!currentKit && !kitsData.empty()) {
    KitData = kitsData.front();
    kitsData.pop_front();
    UpdateSlot();
  }
}

void KitSlotUI::UpdateSlot() {
  kit = nullptr;
  // Pool entries whose object no longer exists are dropped on the way; an exhausted pool is topped
  // up with a new piece.
  while (!kits.empty() && !kit) {
    kit = kits.front();
    kits.pop_front();
  }
  if (!kit) kit = MakeKit();
  // The slot stays inactive until EndMove, so an ActivateNextKit call during the animation is
  // remembered instead of acting on a piece still moving in.
  Deactivate();
  Ref<KitSlotUI> self = this;
  if (PanelGarageUI* p = panel.Get()) {
    p->StartMove([self] {
      if (KitSlotUI* s = self.Get()) s->SetKit();
    });
  } else {
    SetKit();
  }
}

void KitSlotUI::SetKit() {
  if (KitUI* k = kit.Get()) {
    // Gives the piece its design first, because Activate takes size and start angle from it.
    k->SetSlot(this);
    if (kitPlace) k->SetParent(&kitPlace->transform());
    k->Activate();
  }
  Ref<KitSlotUI> self = this;
  if (PanelGarageUI* p = panel.Get()) {
    p->EndMove([self] {
      if (KitSlotUI* s = self.Get()) s->EndMove();
    });
  } else {
    EndMove();
  }
}

void KitSlotUI::EndMove() {
  KitUI* k = kit.Get();
  if (k) k->SetDragTransform(dragTrasform ? &dragTrasform->transform() : nullptr);
  Activate();
  if (isActivateNextKit && k) {
    k->AllowDrag();
    isActivateNextKit = false;
  }
}

// The next piece appears as soon as one is dragged out, but is released for dragging here, once
// the earlier piece is fitted or has finished falling. If the slot is still animating, the flag
// stays set and EndMove does the release.
void KitSlotUI::ActivateNextKit() {
  isActivateNextKit = true;
  if (IsActive()) {
    if (KitUI* k = kit.Get()) k->AllowDrag();
    isActivateNextKit = false;
  }
}

void KitSlotUI::PushKit(KitUI* k) {
  if (!k) return;
  kits.emplace_back(k);
  // A design already on show was just dealt again by UpdateKit, so queuing it too would offer it
  // twice.
  if (k->KitData && k->KitData != KitData) kitsData.push_back(k->KitData);
}

// --- KitUI ---------------------------------------------------------------------------------------

int KitUI::SlotIndex() const {
  KitSlotUI* s = slot.Get();
  return s ? s->SlotIndex : -1;
}

Transform* KitUI::DragTransform() const {
  GameObject* g = dragLayer.Get();
  return g ? &g->transform() : nullptr;
}

void KitUI::SetDragTransform(Transform* t) { dragLayer = t ? &t->gameObject() : nullptr; }

void KitUI::Initialize() {
  rTransform = gameObject().GetComponent<RectTransform>();
  canvas = rTransform ? rTransform->canvas() : nullptr;
  if (!image) image = gameObject().GetComponentInChildren<Image>(true);
}

void KitUI::Activate() {
  isActive = false;
  isDragged = false;
  onCar = falling = dragging = false;
  fall.Kill();
  if (RectTransform* rt = rTransform.Get()) {
    rt->anchoredPosition = {0, 0};
    if (KitData && KitData->sprite) {
      // On the shelf the piece fits its slot.
      Vector2 px{static_cast<float>(KitData->sprite->rect().width), static_cast<float>(KitData->sprite->rect().height)};
      // Shrinks the longer side to 190 and never enlarges: a 380 x 200 picture gets factor 0.5 and
      // becomes 190 x 100, while a 120 x 80 one keeps its size.
      float k = std::min(1.0f, 190.0f / std::max(px.x, px.y));
      rt->sizeDelta = px * k;
    }
  }
  transform().SetLocalRotation(startAngle);
  gameObject().SetActive(true);
}

void KitUI::Deactivate() {
  isActive = false;
  dragging = false;
  onCar = false;
  gameObject().SetActive(false);
}

void KitUI::SetSlot(KitSlotUI* s) {
  slot = s;
  KitData = s ? s->KitData : nullptr;
  if (Image* img = image.Get()) img->sprite = KitData ? KitData->sprite : nullptr;
  SetOffsets();
  SetPivot();
}

void KitUI::SetOffsets() {
  if (!KitData) return;
  collOffset = KitData->collOffset;
  innerRadius = KitData->innerRadius;
  outerRadius = KitData->outerRadius;
  startAngle = KitData->startAngle;
}

void KitUI::SetPivot() {
  RectTransform* rt = rTransform.Get();
  // With the sprite's own pivot, the rect's position marks the same point of the picture as the
  // position stored for the vehicle.
  if (rt && KitData && KitData->sprite) rt->pivot = KitData->sprite->pivot();
}

void KitUI::SetParent(Transform* parent) {
  transform().SetParent(parent, false);
  transform().SetLocalScale({1, 1, 1});
  transform().SetAsFirstSibling();
  if (RectTransform* rt = rTransform.Get()) {
    rt->SetAnchor({0.5f, 0.5f});
    rt->anchoredPosition = {0, 0};
  }
}

// Restores a saved piece without the sound, report and release of the next piece that Draw brings.
// isDragged is set so that a later drag treats it as coming off the vehicle and leaves the shelf
// alone.
void KitUI::SetOnCar(KitSlotUI* s, const shell::CarKitData& data) {
  slot = s;
  KitData = data.KitData;
  if (Image* img = image.Get()) img->sprite = KitData ? KitData->sprite : nullptr;
  SetOffsets();
  SetPivot();
  isDragged = true;
  localPos = data.Pos;
  if (KitsController* c = kitsController.Get()) carZone = c->Zone();
  if (s && s->onCarTransform) transform().SetParent(&s->onCarTransform->transform(), false);
  transform().SetLocalRotation(0.0f);
  transform().SetLocalScale({1, 1, 1});
  gameObject().SetActive(true);
  onCar = true;
  isActive = true;
  FollowCar();
  if (KitsController* c = kitsController.Get()) c->AddKit(this);
}

// World scale of a piece on the vehicle. With a kits scale of 0.5 under a parent at 1.2, the lossy
// scale is 0.6 and kitLocalScale is 2, which gives 1.2.
float KitUI::CarScale() const {
  KitsController* c = kitsController.Get();
  Transform* kt = c ? c->GetKitsTransform() : nullptr;
  float s = kt ? std::fabs(kt->lossyScale().x) : 1.0f;
  return s * (c ? c->kitLocalScale : 1.0f);
}

void KitUI::SizeForCar() {
  RectTransform* rt = rTransform.Get();
  Canvas* cv = canvas.Get();
  Camera* cam = Camera::main();
  if (!rt || !cv || !cam || !KitData || !KitData->sprite) return;
  Vector2 world = KitData->sprite->size() * CarScale();
  // World units become screen pixels, then canvas units: a piece 2 units wide at 100 pixels per
  // unit and a canvas scale of 2 is 100 wide.
  rt->sizeDelta = world * (cam->PixelsPerUnit() / std::max(1e-3f, cv->scaleFactor()));
}

// localPos is the lasting position; the canvas position is derived from it through world and
// screen space, so the piece keeps its place when the vehicle or camera moves. If the canvas
// conversion fails, the old position stays and just the size is refreshed.
void KitUI::FollowCar() {
  KitsController* c = kitsController.Get();
  Transform* kt = c ? c->GetKitsTransform() : nullptr;
  Camera* cam = Camera::main();
  Canvas* cv = canvas.Get();
  RectTransform* rt = rTransform.Get();
  if (!kt || !cam || !cv || !rt) return;
  Vector2 w = kt->TransformPoint({localPos.x, localPos.y});
  Vector3 sp = cam->WorldToScreenPoint({w.x, w.y, 0});
  Vector2 point;
  if (cv->ScreenToCanvasPoint({sp.x, sp.y}, point)) {
    rt->SetAnchor({0.5f, 0.5f});
    rt->anchoredPosition = point;
  }
  SizeForCar();
}

void KitUI::LateUpdate() {
  if (onCar && !dragging) FollowCar();
}

// Slides the piece away from the finger gradually, by the distance moved, up to dragOffset. Both
// are scaled to the screen: at height 2160 and reference 1080, k is 2, so a move of (3, 4) adds 5
// * 2 * dragOffsetSpeed, capped at twice dragOffset.
void KitUI::CalculateDragOffset(const PointerEventData& e) {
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

void KitUI::MoveToScreenPoint(Vector2 screen) {
  // Stored even if the canvas conversion fails, because OnEndDrag tests the drop at this point.
  screenPos = screen;
  Canvas* c = canvas.Get();
  RectTransform* rt = rTransform.Get();
  Vector2 point;
  if (c && rt && c->ScreenToCanvasPoint(screen, point)) {
    rt->SetAnchor({0.5f, 0.5f});
    rt->anchoredPosition = point;
  }
  if (Camera* cam = Camera::main()) globalPos = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
}

// World point used for the contact test: the piece's position shifted by its collision offset at
// vehicle scale.
Vector2 KitUI::ContactCentre(Vector2 screen) const {
  Camera* cam = Camera::main();
  Vector3 w = cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3{screen.x, screen.y, 0};
  return Vector2{w.x, w.y} + collOffset * CarScale();
}

bool KitUI::OnPointerDown(PointerEventData&) { return IsActive(); }

bool KitUI::OnBeginDrag(PointerEventData& e) {
  KitsController* c = kitsController.Get();
  if (!IsActive() || dragging || !c || !(c->IsCurrentPointer(e.pointerId) || c->IsFirstPointer())) return false;
  // isDragged stays set after the first drag until Activate puts the piece back on a shelf, so
  // here it tells a piece taken off the vehicle from one leaving its slot.
  bool wasOnCar = isDragged;
  if (wasOnCar) {
    c->RemoveKit(this);
    KitSlotUI* s = slot.Get();
    if (s && s->dragTrasform) transform().SetParent(&s->dragTrasform->transform(), false);
  } else if (Transform* layer = DragTransform()) {
    transform().SetParent(layer, false);
  }
  transform().SetLocalRotation(0.0f);
  transform().SetAsLastSibling();
  currentDragOffset = {0, 0};
  c->SetCurrentPointer(e.pointerId);
  c->SetDraggingKit(this);
  dragging = true;
  onCar = false;
  if (!wasOnCar) {
    isDragged = true;
    if (KitSlotUI* s = slot.Get()) {
      // Cleared even if no design is left to deal, because UpdateKit refills the slot from a
      // landed piece only while kit is null.
      s->kit = nullptr;
      s->UpdateKit(nullptr);
    }
  }
  SizeForCar();  // in the finger the piece has the size it will have on the vehicle
  MoveToScreenPoint(e.position);
  Play(shell::SoundType::KitSelect);
  return true;
}

bool KitUI::OnDrag(PointerEventData& e) {
  KitsController* c = kitsController.Get();
  if (!IsActive() || !dragging || !c || !c->IsCurrentPointer(e.pointerId)) return true;
  CalculateDragOffset(e);
  MoveToScreenPoint(e.position + currentDragOffset);
  return true;
}

bool KitUI::OnEndDrag(PointerEventData& e) {
  KitsController* c = kitsController.Get();
  if (!IsActive() || !dragging || !c || !c->IsCurrentPointer(e.pointerId)) return true;
  MoveToScreenPoint(e.position + currentDragOffset);
  dragging = false;
  carZone = nullptr;
  Vector2 centre = ContactCentre(screenPos);
  CarZone* zone = c->Zone();
  float scale = CarScale();
  Vector2 p;
  Vector2 piece = centre - collOffset * scale;
  if (zone && zone->ClosestPoint(centre, outerRadius * scale, p)) {
    carZone = zone;
    Vector2 d = p - centre;
    if (std::hypot(d.x, d.y) > innerRadius * scale) piece = p - collOffset * scale;
    if (Transform* kt = c->GetKitsTransform()) {
      // Kept in the kits transform's space, the form that FollowCar and the saved data use.
      Vector2 local = kt->InverseTransformPoint(piece);
      localPos = {local.x, local.y, 0.0f};
    }
    Draw();
  } else {
    Fall();
  }
  c->ClearDraggingKit();
  return true;
}

void KitUI::Draw() {
  KitSlotUI* s = slot.Get();
  if (s && s->onCarTransform) transform().SetParent(&s->onCarTransform->transform(), false);
  onCar = true;
  FollowCar();
  // May push the oldest piece off the vehicle when the limit is exceeded.
  if (KitsController* c = kitsController.Get()) c->AddKit(this);
  if (s) s->ActivateNextKit();
  Play(shell::SoundType::KitSet);
  Report::Event("kit_fitted", {{"kit", KitData ? KitData->name : std::string()},
                               {"slot", SlotIndex()},
                               {"x", std::round(localPos.x * 100.0f) / 100.0f},
                               {"y", std::round(localPos.y * 100.0f) / 100.0f}});
}

// Shared exit for a missed drop, a piece pushed off by the limit and a drag cut short by
// Deactivate. The piece leaves the fitted list at once, but its design returns to the slot on
// landing.
void KitUI::Fall() {
  isActive = false;
  dragging = false;
  onCar = false;
  falling = true;
  if (KitsController* c = kitsController.Get()) c->RemoveKit(this);
  KitSlotUI* s = slot.Get();
  if (s && s->dragTrasform) transform().SetParent(&s->dragTrasform->transform(), false);
  RectTransform* rt = rTransform.Get();
  Ref<KitUI> self = this;
  Ref<KitSlotUI> home = s;
  // Back to the slot only once the fall is over: until then it is still on the screen.
  auto land = [self, home] {
    KitUI* k = self.Get();
    if (!k) return;
    k->falling = false;
    k->Deactivate();
    if (KitSlotUI* h = home.Get()) {
      // UpdateKit has to run before PushKit: queuing the design first would make the queue
      // non-empty, and an empty slot would then not be refilled. ActivateNextKit follows so that
      // it finds the newly dealt piece.
      h->UpdateKit(k);
      h->PushKit(k);
      h->ActivateNextKit();
    }
  };
  if (rt) {
    fall.Kill();
    // Animates y alone, so the piece drops straight down from where it was let go. The callbacks
    // look the piece up again each time, as it may be gone before the fall ends.
    fall = Tween::Value(rt->anchoredPosition.y, fallPosY, fallTime,
                        [self](float y) {
                          if (KitUI* k = self.Get())
                            if (RectTransform* r = k->rTransform.Get()) r->anchoredPosition.y = y;
                        })
               .SetEase(Ease::InQuad)
               .SetTarget(&gameObject())
               .OnComplete(land);
  } else {
    land();
  }
  Report::Event("kit_fell", {{"kit", KitData ? KitData->name : std::string()}});
}

}  // namespace garage

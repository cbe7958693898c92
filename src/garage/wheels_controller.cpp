/*
 * Carries a wheel design from the shelf to the vehicle. The controller takes the design set from
 * the vehicle's wheels manager and passes itself to the panel, which builds a slot for each
 * series; a slot keeps a pool of wheel pictures and pops up the next one when one is dragged off.
 * The picture turns pointer events into a screen point, tests it against the vehicle's wheels in
 * the physics step, and ends fitted or falling. The parts share the controller's pointer id and
 * the slot's isActivateNextWheel flag, which holds a new picture back until the taken one is
 * settled.
 */
#include "garage/wheels_controller.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "garage/car_garage.h"
#include "garage/car_wheel.h"
#include "garage/garage_scene_handler.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_ui.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "shell/audio_controller.h"

namespace garage {

using namespace platform;

namespace {

void PlaySound(shell::SoundType s) {
  if (auto* a = shell::AudioController::Instance()) a->PlaySound(s);
}

}  // namespace

// --- WheelsController ----------------------------------------------------------------------------

const WheelsSetData* WheelsController::GetWheelsSetData() const { return setData.get(); }

// The manager of the garage's car comes first and a search of the world is the fallback. With no
// manager the set stays null and the panel makes no slots.
void WheelsController::Initialize() {
  wheelsManager = nullptr;
  if (GarageSceneHandler* g = garageController.Get())
    if (CarGarage* c = g->car.Get()) wheelsManager = c->Wheels();
  if (!wheelsManager) wheelsManager = world().FindObjectOfType<WheelsManager>(true);
  // Set before the panel is initialized, because the panel reads it through GetWheelsSetData. The
  // shared pointer keeps the set alive behind that bare pointer.
  setData = wheelsManager ? wheelsManager->Data() : nullptr;
  if (WheelsPanel* p = wheelsPanel.Get()) p->Initialize(this);
}

void WheelsController::Activate() {
  GarageHandler::Activate();
  // Forgets a finger left from an earlier visit; otherwise IsFirstPointer would stay false and a
  // new finger could not start a drag.
  pointerId = kNoPointer;
  if (WheelsPanel* p = wheelsPanel.Get()) p->Activate();
}

void WheelsController::Deactivate() {
  GarageHandler::Deactivate();
  DropDraggingWheel();
  if (WheelsPanel* p = wheelsPanel.Get()) p->Deactivate();
}

// Fall clears the wheel's dragged flag, so later events of the same finger are ignored and
// OnEndDrag returns before it frees the pointer. That is why the pointer is freed here.
void WheelsController::DropDraggingWheel() {
  if (WheelUI* w = draggingWheel.Get()) w->Fall();
  ClearDraggingWheel();
}

std::vector<WheelDataPtr> WheelsController::GetCurrentWheelsData() {
  if (WheelsManager* m = wheelsManager.Get()) return m->GetCurrentWheelsData();
  return {};
}

// --- WheelsPanelUI -------------------------------------------------------------------------------

void WheelsPanelUI::Initialize() { upScale = transform().localScale(); }

// Shrinks without a tween and calls endAction before returning, so the slot swaps its picture
// while the frame is at downScale, zero by default. Initialize must have stored the full size in
// upScale by then; run on a shrunken frame it would store the small one.
void WheelsPanelUI::StartMove(Action<> endAction) {
  grow.Kill();
  transform().SetLocalScale(downScale);
  endAction();
}

void WheelsPanelUI::EndMove(Action<> endAction) {
  grow.Kill();
  grow = Tween::Scale(transform(), upScale, moveTime).SetEase(Ease::OutBack).OnComplete([done = std::move(endAction)] {
    done();
  });
}

// --- WheelsPanel ---------------------------------------------------------------------------------

void WheelsPanel::Initialize() {
  group = gameObject().GetComponent<CanvasGroup>();
  slots.clear();
  WheelsController* c = wheelsController.Get();
  const WheelsSetData* set = c ? c->GetWheelsSetData() : nullptr;
  if (!set || !slotPrefab) return;
  int count = static_cast<int>(set->slots.size());
  for (int i = 0; i < count; ++i) {
    WheelSlotUI* slot = slotPrefab(&transform(), i, count);
    if (!slot) continue;
    // The series goes in before Initialize, which ends by showing a design and needs the series
    // length to step through it.
    slot->SetWheelsData(set->slots[static_cast<size_t>(i)].wheels);
    slot->Initialize(c);
    slots.emplace_back(slot);
  }
}

void WheelsPanel::Activate() {
  WheelsHandler::Activate();
  if (CanvasGroup* g = group.Get()) {
    g->interactable = true;
    g->blocksRaycasts = true;
    // The running fade is stopped first: arriving and leaving within 0.3 s would otherwise leave
    // two tweens pulling the alpha towards 1 and 0.
    fade.Kill();
    fade = Tween::Fade(*g, 1.0f, 0.3f);  // the shelf belongs to this bay: it shows on arrival
  }
}

void WheelsPanel::Deactivate() {
  WheelsHandler::Deactivate();
  if (CanvasGroup* g = group.Get()) {
    g->interactable = false;
    g->blocksRaycasts = false;
    fade.Kill();
    fade = Tween::Fade(*g, 0.0f, 0.3f);
  }
}

// --- WheelSlotUI ---------------------------------------------------------------------------------

WheelUI* WheelSlotUI::Wheel() const {
  if (wheels.empty()) return nullptr;
  return wheels[static_cast<size_t>(wheelIndex) % wheels.size()].Get();
}

WheelDataPtr WheelSlotUI::WheelData() const {
  if (wheelsData.empty()) return nullptr;
  return wheelsData[static_cast<size_t>(dataIndex) % wheelsData.size()];
}

void WheelSlotUI::Initialize() {
  if (PanelGarageUI* p = panel.Get()) p->Initialize();
  Transform* parent = transform().parent();
  Transform* grand = parent ? parent->parent() : nullptr;
  // Dragged wheels move to the grandparent's second child when it has one, else to the grandparent
  // itself. With neither, a taken wheel keeps its parent.
  Transform* layer = grand && grand->childCount() > 1 ? grand->GetChild(1) : grand;
  dragTrasform = layer ? &layer->gameObject() : nullptr;
  wheels.clear();
  if (wheelPrefab && wheelPlace) {
    for (int i = 0; i < wheelsCount; ++i) {
      WheelUI* w = wheelPrefab(&wheelPlace->transform());
      if (!w) continue;
      w->Initialize(wheelsController.Get());
      w->Deactivate();
      wheels.emplace_back(w);
    }
  }
  UpdateWheel();
}

// Pictures and designs wrap apart. With 5 pictures and 3 designs, a new slot shows picture 1 with
// design 1 first, and on the sixth pop-up picture 1 again with design 0.
void WheelSlotUI::UpdateWheel() {
  int n = std::max<int>(1, static_cast<int>(wheels.size()));
  wheelIndex = (wheelIndex + 1) % n;
  int m = std::max<int>(1, static_cast<int>(wheelsData.size()));
  // The index steps before the design is shown, so a new slot with three designs opens on index 1.
  // A series of one gives (0 + 1) % 1 = 0 and repeats; the max keeps an empty series from dividing
  // by zero.
  dataIndex = (dataIndex + 1) % m;
  // The slot stays inactive until EndMove, which tells ActivateNextWheel that the pop-up is still
  // running.
  Deactivate();
  Ref<WheelSlotUI> self = this;
  if (PanelGarageUI* p = panel.Get()) {
    p->StartMove([self] {
      if (WheelSlotUI* s = self.Get()) s->SetWheel();
    });
  } else {
    SetWheel();
  }
}

void WheelSlotUI::SetWheel() {
  if (WheelUI* w = Wheel()) {
    // SetSlot reads the design UpdateWheel has just stepped to, so the picture is right before
    // Activate shows it.
    w->SetSlot(this);
    if (wheelPlace) w->SetParent(&wheelPlace->transform());
    w->Activate();
  }
  // The end of the tween may come after the slot is gone, so the callback holds a Ref and looks
  // the slot up again.
  Ref<WheelSlotUI> self = this;
  if (PanelGarageUI* p = panel.Get()) {
    p->EndMove([self] {
      if (WheelSlotUI* s = self.Get()) s->EndMove();
    });
  } else {
    EndMove();
  }
}

void WheelSlotUI::EndMove() {
  WheelUI* w = Wheel();
  if (w) w->SetDragTransform(dragTrasform ? &dragTrasform->transform() : nullptr);
  Activate();
  if (isActivateNextWheel && w) {
    w->AllowDrag();
    isActivateNextWheel = false;
  }
}

// Works with EndMove so that the later of two events frees the new wheel. If the taken wheel is
// fitted 0.4 s into a 1 s pop-up, the flag waits and EndMove allows the drag at 1 s; if it is
// fitted after 2 s, the slot is active and the drag is allowed here.
void WheelSlotUI::ActivateNextWheel() {
  isActivateNextWheel = true;
  if (IsActive()) {
    if (WheelUI* w = Wheel()) w->AllowDrag();
    isActivateNextWheel = false;
  }
}

// --- WheelUI -------------------------------------------------------------------------------------

Transform* WheelUI::DragTransform() const {
  GameObject* g = dragTransform.Get();
  return g ? &g->transform() : nullptr;
}

void WheelUI::SetDragTransform(Transform* t) { dragTransform = t ? &t->gameObject() : nullptr; }

// The picture is on the first child and is scaled there, while this object is moved and turned.
// Without a child the scale calls do nothing and WorldCircle fails, so no overlap is found.
void WheelUI::Initialize() {
  rTransform = gameObject().GetComponent<RectTransform>();
  canvas = rTransform ? rTransform->canvas() : nullptr;
  if (transform().childCount() > 0) {
    GameObject& child = transform().GetChild(0)->gameObject();
    imageTransform = child.GetComponent<RectTransform>();
    image = child.GetComponent<Image>();
  }
  startScale = {1, 1, 1};
  touching.reserve(8);
}

void WheelUI::Activate() {
  isActive = false;  // shown, not yet draggable: the slot allows it
  falling = false;
  dragged = false;
  // The pooled picture may still have tweens from its last use; they are stopped before position
  // and scale are reset, or they would write over the new values.
  fall.Kill();
  scaleId.Kill();
  wheel = nullptr;
  wheelDist = FLT_MAX;
  if (RectTransform* rt = rTransform.Get()) rt->anchoredPosition = {0, 0};
  transform().SetLocalRotation(0.0f);
  SetLocalScale(startScale);
  gameObject().SetActive(true);
}

void WheelUI::Deactivate() {
  isActive = false;
  dragged = false;
  EndAllOverlaps();
  gameObject().SetActive(false);
}

// Covers hiding that does not come through Deactivate. A second run after Deactivate finds nothing
// left to end.
void WheelUI::OnDisable() { EndAllOverlaps(); }

void WheelUI::SetSlot(WheelSlotUI* s) {
  slot = s;
  wheelData = s ? s->WheelData() : nullptr;
  if (Image* img = image.Get()) img->sprite = wheelData ? wheelData->sprite : nullptr;
}

void WheelUI::SetParent(Transform* parent) {
  transform().SetParent(parent, false);
  transform().SetLocalScale({1, 1, 1});
  transform().SetAsFirstSibling();
  if (RectTransform* rt = rTransform.Get()) {
    rt->SetAnchor({0.5f, 0.5f});
    rt->anchoredPosition = {0, 0};
  }
}

void WheelUI::SetLocalScale(Vector3 scale) {
  if (RectTransform* it = imageTransform.Get()) it->transform().SetLocalScale(scale);
}

void WheelUI::ScaleOut() {
  scaleId.Kill();
  if (RectTransform* it = imageTransform.Get()) scaleId = Tween::Scale(it->transform(), wheelScale, scaleTime);
}

void WheelUI::ScaleIn() {
  scaleId.Kill();
  if (RectTransform* it = imageTransform.Get()) scaleId = Tween::Scale(it->transform(), startScale, scaleTime);
}

// Moves the picture away from the finger bit by bit, up to dragOffset, by the length of the
// finger's path. On a screen 2160 high with a reference of 1080, k is 2, so a move of (3, 4) adds
// 5 x 2 = 10 pixels at speed 1. A dragOffset of 0 keeps the picture under the finger.
void WheelUI::CalculateDragOffset(const PointerEventData& e) {
  Canvas* c = canvas.Get();
  float ref = 1080.0f;
  if (c) {
    if (auto* scaler = c->gameObject().GetComponent<CanvasScaler>()) ref = scaler->referenceResolution.y;
  }
  Camera* cam = Camera::main();
  float screenH = cam ? static_cast<float>(cam->pixelHeight()) : ref;
  float k = screenH / std::max(1.0f, ref);
  float grow = std::hypot(e.delta.x, e.delta.y) * k * dragOffsetSpeed;
  currentDragOffset.x = std::min(currentDragOffset.x + grow, dragOffset.x * k);
  currentDragOffset.y = std::min(currentDragOffset.y + grow, dragOffset.y * k);
}

// Keeps the canvas position and the world point in step. The anchor goes to the centre because the
// canvas point is measured from there; globalPos is what OnWheelStay measures distances from.
void WheelUI::MoveToScreenPoint(Vector2 screen) {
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

bool WheelUI::OnPointerDown(PointerEventData&) { return true; }

bool WheelUI::OnPointerClick(PointerEventData& e) {
  WheelsController* c = wheelsController.Get();
  WheelsManager* m = c ? c->wheelsManager.Get() : nullptr;
  Camera* cam = Camera::main();
  if (!IsActive() || dragged || falling || hopping || !m || !cam || c->draggingWheel) return true;
  CarWheel* target = nullptr;
  for (auto& r : m->wheels) {
    CarWheel* w = r.Get();
    if (!w) continue;
    // The first live wheel is kept as a fallback for when the whole vehicle already wears this
    // design.
    if (!target) target = w;
    if (w->GetData() != wheelData) {
      target = w;
      break;
    }
  }
  if (!target) return true;
  // Until the arc ends, hopping refuses a second tap and the cleared isActive refuses a drag.
  hopping = true;
  isActive = false;
  if (Transform* layer = DragTransform()) transform().SetParent(layer, false);
  transform().SetAsLastSibling();
  PlaySound(shell::SoundType::TakeWheel);
  Vector2 from = e.position;
  Vector2 to = cam->WorldToScreenPoint(target->transform().position()).xy();
  MoveToScreenPoint(from);
  Ref<WheelUI> self = this;
  Ref<CarWheel> onto = target;
  // Up in an arc and down onto the wheel.
  Tween::Value(0.0f, 1.0f, 0.4f,
               [self, from, to](float k) {
                 if (WheelUI* w = self.Get()) {
                   Vector2 p = from + (to - from) * k;
                   // The sine is 0 at both ends and 1 half way, so the arc starts and lands on the
                   // straight line and peaks 140 pixels above it at k = 0.5.
                   p.y += std::sin(k * 3.14159265f) * 140.0f;
                   w->MoveToScreenPoint(p);
                 }
               })
      .SetEase(Ease::Linear)
      .SetTarget(&gameObject())
      .OnComplete([self, onto] {
        WheelUI* w = self.Get();
        if (!w) return;
        w->hopping = false;
        // A hop makes no overlap test, so the target is set by hand for SetWheel to read.
        w->wheel = onto.Get();
        w->SetWheel();
      });
  return true;
}

bool WheelUI::OnBeginDrag(PointerEventData& e) {
  WheelsController* c = wheelsController.Get();
  if (!IsActive() || !c || !(c->IsCurrentPointer(e.pointerId) || c->IsFirstPointer())) return false;
  if (Transform* layer = DragTransform()) transform().SetParent(layer, false);
  transform().SetAsLastSibling();
  c->SetCurrentPointer(e.pointerId);
  currentDragOffset = {0, 0};
  dragged = true;
  wheelDist = FLT_MAX;
  MoveToScreenPoint(e.position);
  PlaySound(shell::SoundType::TakeWheel);
  c->SetDraggingWheel(this);
  // From here the slot works on the next picture of its pool, while this one follows the finger.
  if (WheelSlotUI* s = slot.Get()) s->UpdateWheel();
  return true;
}

bool WheelUI::OnDrag(PointerEventData& e) {
  WheelsController* c = wheelsController.Get();
  if (!IsActive() || !dragged || !c || !c->IsCurrentPointer(e.pointerId)) return true;
  CalculateDragOffset(e);
  MoveToScreenPoint(e.position + currentDragOffset);
  return true;
}

bool WheelUI::OnEndDrag(PointerEventData& e) {
  WheelsController* c = wheelsController.Get();
  if (!IsActive() || !dragged || !c || !c->IsCurrentPointer(e.pointerId)) return true;
  MoveToScreenPoint(e.position + currentDragOffset);
  FixedUpdate();  // the release point counts even between physics steps
  if (wheel) {
    SetWheel();
  } else {
    Fall();
  }
  c->ClearDraggingWheel();
  return true;
}

// The target and slot are read first because Deactivate clears wheel. If the target is gone
// nothing is fitted or reported, but the picture is still hidden and the slot's next wheel
// released.
void WheelUI::SetWheel() {
  CarWheel* target = wheel.Get();
  WheelSlotUI* s = slot.Get();
  if (target) {
    target->SetWheel(wheelData);
    target->Bounce();
    int index = -1;
    if (WheelsController* c = wheelsController.Get())
      if (WheelsManager* m = c->wheelsManager.Get())
        for (size_t i = 0; i < m->wheels.size(); ++i)
          if (m->wheels[i].Get() == target) index = static_cast<int>(i);
    Report::Event("wheel_fitted", {{"wheel", index}, {"design", wheelData ? wheelData->name : std::string()}});
  }
  Deactivate();  // ends the overlap: the fitted wheel fades back in
  if (s) s->ActivateNextWheel();
  PlaySound(shell::SoundType::WheelSet);
}

// The flags go first, so pointer events and physics steps pass a falling wheel by. The next wheel
// is released as the fall begins, without waiting for fallTime.
void WheelUI::Fall() {
  isActive = false;
  dragged = false;
  falling = true;
  EndAllOverlaps();
  ScaleIn();
  RectTransform* rt = rTransform.Get();
  Ref<WheelUI> self = this;
  if (rt) {
    fall.Kill();
    fall = Tween::Value(rt->anchoredPosition.y, fallPosY, fallTime,
                        [self](float y) {
                          if (WheelUI* w = self.Get())
                            if (RectTransform* r = w->rTransform.Get()) r->anchoredPosition.y = y;
                        })
               .SetEase(Ease::InQuad)
               .SetTarget(&gameObject())
               .OnComplete([self] {
                 if (WheelUI* w = self.Get()) {
                   w->falling = false;
                   w->Deactivate();
                 }
               });
    Tween::LocalRotate(transform(), -160.0f, fallTime, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  } else {
    Deactivate();
  }
  Report::Event("wheel_fell", {{"design", wheelData ? wheelData->name : std::string()}});
  if (WheelSlotUI* s = slot.Get()) s->ActivateNextWheel();
}

// Turns the picture's half width into screen pixels and then world units. A picture 200 wide at
// scale 1 and canvas factor 1, with 100 pixels to a unit, has radius 100 / 100 = 1. The current
// scale counts, so the circle changes while ScaleOut or ScaleIn runs.
bool WheelUI::WorldCircle(Vector3& centre, float& radius) const {
  Camera* cam = Camera::main();
  Canvas* c = canvas.Get();
  RectTransform* it = imageTransform.Get();
  if (!cam || !c || !it) return false;
  centre = cam->ScreenToWorldPoint({screenPos.x, screenPos.y, 0});
  float pixels = 0.5f * it->rect().width * std::fabs(it->transform().localScale().x) * c->scaleFactor();
  radius = pixels / std::max(1e-3f, cam->PixelsPerUnit());
  return true;
}

void WheelUI::FixedUpdate() {
  if (!dragged || !IsActive()) return;
  WheelsController* c = wheelsController.Get();
  WheelsManager* m = c ? c->wheelsManager.Get() : nullptr;
  Vector3 centre;
  float radius = 0.0f;
  if (!m || !WorldCircle(centre, radius)) return;
  // A smaller circle than the picture: the wheel must come over the vehicle's wheel, not graze it.
  radius *= 0.5f;
  for (auto& ref : m->wheels) {
    CarWheel* w = ref.Get();
    if (!w) continue;
    // With a picture radius of 1, halved to 0.5, and a vehicle wheel of 0.4, the two touch when
    // their centres are closer than 0.9.
    bool over = w->GetDist(centre) < w->WorldRadius() + radius;
    auto it = std::find(touching.begin(), touching.end(), ref);
    if (over) {
      if (it == touching.end()) touching.push_back(ref);
      OnWheelStay(w);
    } else if (it != touching.end()) {
      touching.erase(it);
      OnWheelExit(w);
    }
  }
}

void WheelUI::OnWheelStay(CarWheel* target) {
  if (!IsActive() || !target) return;
  float d = target->GetDist(globalPos);
  // The chosen wheel renews its distance each step, so a rival is compared with the latest value.
  // Chosen at 0.3 and drawn away to 0.6, it loses to a wheel at 0.5.
  if (wheel.Get() == target) {
    wheelDist = d;
    return;
  }
  if (d < wheelDist) {
    if (CarWheel* old = wheel.Get()) old->FadeIn();
    wheelDist = d;
    wheel = target;
    target->FadeOut();
    // The picture as big as the design will be on that wheel.
    Vector3 ws = target->GetStartScale();
    // A sprite 0.8 wide at start scale 1 and ratio 1.25 is 1 world unit across. With 100 pixels to
    // a unit and canvas factor 2 that is 50 canvas units, so a picture 200 wide gets k = 0.25.
    float ratio = wheelData ? wheelData->scaleRatio : 1.0f;
    float worldDiameter =
        (wheelData && wheelData->sprite ? wheelData->sprite->size().x : 1.0f) * std::fabs(ws.x) * ratio;
    Camera* cam = Camera::main();
    Canvas* c = canvas.Get();
    RectTransform* it = imageTransform.Get();
    if (cam && c && it && it->rect().width > 0.0f) {
      float canvasUnits = worldDiameter * cam->PixelsPerUnit() / std::max(1e-3f, c->scaleFactor());
      float k = canvasUnits / it->rect().width;
      wheelScale = {k, k, 1};
    } else {
      wheelScale = {ratio, ratio, 1};
    }
    ScaleOut();
  }
}

// Leaving a wheel that was touched but not chosen changes nothing. After the chosen one is left,
// the distance goes back to its maximum, so another wheel still touched can take over at its next
// stay.
void WheelUI::OnWheelExit(CarWheel* target) {
  if (!target || wheel.Get() != target) return;
  target->FadeIn();
  wheel = nullptr;
  wheelDist = FLT_MAX;
  ScaleIn();
}

// Entries leave the list before their exit is handled. The last step is for a target set without
// an overlap, as after a hop.
void WheelUI::EndAllOverlaps() {
  while (!touching.empty()) {
    Ref<CarWheel> ref = touching.back();
    touching.pop_back();
    if (CarWheel* w = ref.Get()) OnWheelExit(w);
  }
  if (CarWheel* w = wheel.Get()) w->FadeIn();
  wheel = nullptr;
  wheelDist = FLT_MAX;
}

}  // namespace garage

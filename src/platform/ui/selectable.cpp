/*
 * Turns pointer events into the state of pressable controls. Handlers record which finger holds
 * the control and whether it is inside, and Update eases the tint and the press scale towards that
 * state on unscaled time. Buttons and toggles act on a click, and a toggle that comes on makes its
 * group switch the others off. Scrollbars map a pointer to a value and a value to handle anchors,
 * two conversions that must stay each other's inverse.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// --- Selectable --------------------------------------------------------------------------------

void Selectable::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

Graphic* Selectable::Target() {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (Transform* t = &transform(); t; t = t->parent()) {
    if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) {
      if (!g->interactable) return false;
      // Checked after the group's own flag, so a group that ignores its parents can still disable
      // the control.
      if (g->ignoreParentGroups) break;
    }
  }
  return true;
}

bool Selectable::OnPointerDown(PointerEventData& e) {
  if (pressPointer_ != kNoPointer) return true;  // a second finger on a held control
  pressed_ = true;
  inside_ = true;
  pressPointer_ = e.pointerId;
  // The scale is captured only when no squash is running. Pressing again during the release would
  // otherwise store a half-shrunk scale as the base, and the control would stay smaller.
  if (IsInteractable() && pressedScale != 1.0f && !squashing_) {
    baseScale_ = transform().localScale();
    squashing_ = true;
  }
  return true;
}

bool Selectable::OnPointerUp(PointerEventData& e) {
  // Only the finger that started the press can end it.
  if (e.pointerId != pressPointer_) return true;
  pressed_ = false;
  pressPointer_ = kNoPointer;
  return true;
}

bool Selectable::OnPointerEnter(PointerEventData&) {
  inside_ = true;
  return false;
}

bool Selectable::OnPointerExit(PointerEventData&) {
  inside_ = false;
  return false;
}

// Restores scale and tint at once instead of easing them, so the control does not come back half
// pressed.
void Selectable::OnDisable() {
  pressed_ = inside_ = false;
  pressPointer_ = kNoPointer;
  if (squashing_) {
    transform().SetLocalScale(baseScale_);
    squashing_ = false;
    squash_ = 0.0f;
  }
  if (Graphic* g = Target()) g->stateTint = colors.normalColor;
}

void Selectable::Update() {
  const float dt = world().time().unscaledDeltaTime;
  // The order sets the priority: disabled beats pressed, and pressed beats highlighted.
  Color target = !IsInteractable() ? colors.disabledColor
                 : IsPressed()     ? colors.pressedColor
                 : inside_         ? colors.highlightedColor
                                   : colors.normalColor;
  if (Graphic* g = Target()) {
    // A share of the remaining gap, so the fade slows as it nears the target: a dt of 0.02 with a
    // duration of 0.1 covers a fifth each frame. A zero duration jumps straight there.
    float k = colors.fadeDuration > 0.0f ? std::min(1.0f, dt / colors.fadeDuration) : 1.0f;
    g->stateTint = Color::Lerp(g->stateTint, target, k);
  }
  if (squashing_) {
    float goal = IsPressed() && IsInteractable() ? 1.0f : 0.0f;
    float step = squashDuration > 0.0f ? dt / squashDuration : 1.0f;
    squash_ = goal > squash_ ? std::min(goal, squash_ + step) : std::max(goal, squash_ - step);
    // A pressedScale of 0.9 at half squash gives 0.95.
    float s = 1.0f + (pressedScale - 1.0f) * squash_;
    transform().SetLocalScale({baseScale_.x * s, baseScale_.y * s, baseScale_.z});
    // A finger that slides off still holds pressed_, so the base scale is kept until release in
    // case it slides back.
    if (squash_ == 0.0f && !pressed_) {
      transform().SetLocalScale(baseScale_);
      squashing_ = false;
    }
  }
}

// --- Button ------------------------------------------------------------------------------------

bool Button::OnPointerClick(PointerEventData&) {
  Press();
  return true;
}

void Button::Press() {
  // Checked here and not in the click handler, so direct calls obey it too.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

// --- Toggle ------------------------------------------------------------------------------------

void Toggle::Start() { ShowGraphic(); }

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) {
    // A graphic on the toggle's own object is only disabled as a component, since deactivating
    // that object would switch off the toggle too.
    if (&g->gameObject() != &gameObject()) g->gameObject().SetActive(isOn_);
    else g->SetEnabled(isOn_);
  }
}

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == isOn_) return;
  // Set before the group is told. The others go off first, so their events come before this
  // toggle's own; switching off does not call the group, so there is no recursion.
  isOn_ = on;
  if (on) {
    if (ToggleGroup* g = group_.Get()) g->NotifyToggleOn(this, notify);
  }
  ShowGraphic();
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(this);
  group_ = group;
  if (group) {
    group->Register(this);
    // A toggle that joins while on takes over, and the others go off with their events.
    if (isOn_) group->NotifyToggleOn(this, true);
  }
}

bool Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return true;
  ToggleGroup* g = group_.Get();
  if (isOn_ && g && !g->allowSwitchOff) return true;  // the group keeps one on
  SetIsOn(!isOn_);
  return true;
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.Get()) g->Unregister(this);
}

void ToggleGroup::Register(Toggle* t) {
  for (auto& r : toggles_) {
    if (r.Get() == t) return;
  }
  toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  // Also drops references whose toggle no longer exists.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  // Goes by index because a listener called from SetIsOn may add or remove toggles, which would
  // invalidate iterators.
  for (size_t i = 0; i < toggles_.size(); ++i) {
    Toggle* t = toggles_[i].Get();
    if (t && t != on && t->isOn()) t->SetIsOn(false, notify);
  }
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
  for (auto& r : toggles_) {
    if (Toggle* t = r.Get(); t && t->isOn()) return t;
  }
  return nullptr;
}

// Does not consult allowSwitchOff, so the group can end up with none on.
void ToggleGroup::SetAllTogglesOff(bool notify) {
  for (size_t i = 0; i < toggles_.size(); ++i) {
    if (Toggle* t = toggles_[i].Get()) t->SetIsOn(false, notify);
  }
}

// --- Scrollbar ---------------------------------------------------------------------------------

void Scrollbar::SetValue(float v, bool notify) {
  // Clamping before the comparison means dragging on past an end raises no further events.
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == value_) return;
  value_ = v;
  UpdateHandle();
  if (notify) onValueChanged.Invoke(v);
}

void Scrollbar::SetSize(float s) {
  size_ = std::clamp(s, 0.0f, 1.0f);
  UpdateHandle();
}

void Scrollbar::UpdateHandle() {
  RectTransform* h = handleRect.Get();
  if (!h) return;
  float v = Reversed() ? 1.0f - value_ : value_;
  // The handle travels over what its size leaves free: value 0.5 and size 0.2 give 0.4 to 0.6, and
  // value 1 gives 0.8 to 1.
  float lo = v * (1.0f - size_);
  float hi = lo + size_;
  // With no offsets left, the handle fills exactly the span between its anchors.
  h->sizeDelta = {};
  h->anchoredPosition = {};
  if (Vertical()) h->SetAnchors({0.0f, lo}, {1.0f, hi});
  else h->SetAnchors({lo, 0.0f}, {hi, 1.0f});
}

float Scrollbar::ValueAt(Vector2 screen) {
  RectTransform* rt = GetComponent<RectTransform>();
  Canvas* c = rt ? rt->canvas() : nullptr;
  Vector2 draw;
  if (!c || !c->ScreenToDrawPoint(screen, draw)) return value_;
  Vector2 local = rt->DrawToLocal(draw);
  Rect r = rt->rect();
  float along = Vertical() ? (local.y - r.y) / std::max(1e-3f, r.height) : (local.x - r.x) / std::max(1e-3f, r.width);
  float travel = 1.0f - size_;
  // A handle that fills the bar has no travel to divide by, so the value stays.
  if (travel <= 1e-4f) return value_;
  // Centres the handle on the pointer: 0.5 along with size 0.2 gives 0.4 / 0.8 = 0.5. Points near
  // the ends fall outside 0..1, and SetValue clamps them.
  float v = (along - size_ * 0.5f) / travel;
  return Reversed() ? 1.0f - v : v;
}

bool Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetValue(ValueAt(e.position));
  return true;
}

bool Scrollbar::OnBeginDrag(PointerEventData& e) {
  if (!IsInteractable()) return false;
  dragging_ = true;
  SetValue(ValueAt(e.position));
  return true;
}

bool Scrollbar::OnDrag(PointerEventData& e) {
  if (!dragging_) return false;
  SetValue(ValueAt(e.position));
  return true;
}

bool Scrollbar::OnEndDrag(PointerEventData&) {
  dragging_ = false;
  return true;
}

}  // namespace platform

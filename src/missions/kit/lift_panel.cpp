/*
 * Measures how fast a finger rubs a plate on the screen and reports that speed while it moves.
 * Pointer events add up travel for the one finger being followed, and Update turns the last frames
 * of it into a speed for onLift. Forget clears the press and the measurements together, so each
 * new press starts from zero. LiftAutoPlayer works the same plate through simulated touches at
 * points that ScreenPoint gives, and BuildLiftPanel leaves the canvas off until Open.
 */
#include "missions/kit/lift_panel.h"

#include <algorithm>
#include <cmath>

#include "missions/kit/auto_player.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "road/tuttorial_canvas.h"
#include "shell/ui_kit.h"

using namespace platform;

namespace missions::kit {

float LiftPanel::Scale() const {
  auto* rt = GetComponent<RectTransform>();
  Canvas* c = rt ? rt->canvas() : nullptr;
  float s = c ? c->scaleFactor() : 1.0f;
  // Callers divide by this, so a missing canvas or a scale near zero yields 1.
  return s > 1e-3f ? s : 1.0f;
}

void LiftPanel::Open() {
  Canvas* c = nullptr;
  if (auto* rt = GetComponent<RectTransform>()) c = rt->canvas();
  // The canvas goes on first: the panel below it cannot be active in the hierarchy while the
  // canvas is off, and the hint points need its layout.
  if (c) c->gameObject().SetActive(true);
  gameObject().SetActive(true);
  pressedSinceOpen_ = false;
  Forget();
  Report::Event("lift_opened", {{"panel", gameObject().name}});
  if (road::TuttorialCanvas* t = hint.Get()) {
    t->gameObject().SetActive(true);
    t->SetFirstPoint(ScreenPoint(0.5f, 0.2f));
    t->SetLastPoint(ScreenPoint(0.5f, 0.85f));
    t->Activate();
  }
}

void LiftPanel::Close() {
  if (road::TuttorialCanvas* t = hint.Get()) {
    if (t->gameObject().activeInHierarchy()) t->Deactivate();
  }
  Forget();
  Canvas* c = nullptr;
  if (auto* rt = GetComponent<RectTransform>()) c = rt->canvas();
  if (c && &c->gameObject() != &gameObject()) c->gameObject().SetActive(false);
  else gameObject().SetActive(false);
}

bool LiftPanel::IsOpen() const { return isActiveAndEnabled(); }

Vector2 LiftPanel::ScreenPoint(float fx, float fy) const {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return {};
  // The layout is brought up to date first, as the corners may be asked for right after the canvas
  // was switched on.
  if (Canvas* c = rt->canvas()) c->EnsureLayout();
  Vector2 corners[4];
  rt->GetWorldCorners(corners);
  return {corners[0].x + (corners[2].x - corners[0].x) * fx, corners[0].y + (corners[2].y - corners[0].y) * fy};
}

bool LiftPanel::OnPointerDown(PointerEventData& e) {
  if (pressDetected_) return true;  // another finger is followed: this one is ignored
  pressDetected_ = true;
  pointerId_ = e.pointerId;
  moved_ = 0.0f;
  if (!pressedSinceOpen_) {
    pressedSinceOpen_ = true;
    if (road::TuttorialCanvas* t = hint.Get()) {
      if (t->gameObject().activeInHierarchy()) t->Deactivate();
    }
    if (onFirstPress) onFirstPress();
  }
  return true;
}

bool LiftPanel::OnPointerUp(PointerEventData& e) {
  if (pressDetected_ && e.pointerId == pointerId_) Forget();
  return true;
}

bool LiftPanel::OnPointerExit(PointerEventData& e) {
  if (pressDetected_ && e.pointerId == pointerId_) Forget();
  return false;
}

bool LiftPanel::OnBeginDrag(PointerEventData& e) { return pressDetected_ && e.pointerId == pointerId_; }

bool LiftPanel::OnDrag(PointerEventData& e) {
  if (!pressDetected_ || e.pointerId != pointerId_) return false;
  float d = e.delta.Magnitude();
  // Length is added whatever the direction, so rubbing down counts like rubbing up. Dividing by
  // the scale makes screens comparable: 40 pixels at scale 2 are 20 units. A delta that is not
  // finite is dropped, as it would spoil the sums.
  if (std::isfinite(d)) moved_ += d / Scale();
  return true;
}

bool LiftPanel::OnEndDrag(PointerEventData& e) {
  if (pressDetected_ && e.pointerId == pointerId_) Forget();
  return true;
}

void LiftPanel::OnDisable() { Forget(); }

void LiftPanel::Forget() {
  pressDetected_ = false;
  pointerId_ = kNoPointer;
  moved_ = 0.0f;
  travel_.fill(0.0f);
  // A zero step marks an empty slot and stops the sum in Update, so head_ can stay where it is.
  steps_.fill(0.0f);
  speed_ = 0.0f;
}

void LiftPanel::Update() {
  if (!pressDetected_) return;
  float dt = world().time().deltaTime;
  // On a paused frame the travel stays in moved_ and is counted in the next running one.
  if (dt <= 0.0f) return;
  // The travel of the last frames, up to `window` seconds of them.
  head_ = (head_ + 1) % kWindow;
  travel_[static_cast<size_t>(head_)] = moved_;
  steps_[static_cast<size_t>(head_)] = dt;
  float moved = moved_;
  moved_ = 0.0f;
  float dist = 0.0f, time = 0.0f;
  for (int k = 0; k < kWindow && time < window; ++k) {
    // Walks back from the newest slot; adding kWindow avoids a negative remainder. Three frames of
    // 0.02 seconds with 10 units each give 30 / 0.06 = 500 units per second.
    size_t i = static_cast<size_t>((head_ - k + kWindow) % kWindow);
    if (steps_[i] <= 0.0f) break;
    dist += travel_[i];
    time += steps_[i];
  }
  speed_ = time > 0.0f ? dist / time : 0.0f;
  // A resting finger lets speed_ sink but causes no call, even while older travel is still in the
  // window.
  if (moved > 0.0f && onLift) onLift(speed_, dt);
}

void LiftAutoPlayer::Update() {
  LiftPanel* panel = findPanel ? findPanel() : nullptr;
  double now = world().time().time;
  if (!panel || !panel->IsOpen()) {
    // The simulated finger is lifted when the panel closes under it, so it does not stay down into
    // the next opening.
    if (pressed_) Release(at_, pointerId);
    pressed_ = false;
    opened_ = false;
    return;
  }
  if (!opened_) {
    opened_ = true;
    next_ = now + firstLook;
    // A too fast round is never followed by another: after one, the chance is not even drawn.
    fast_ = !lastFast_ && ChanceOneIn(tooFastOneIn);
    lastFast_ = fast_;
    fy_ = 0.25f;
    dir_ = 1.0f;
  }
  if (now < next_) return;
  Vector2 bottom = panel->ScreenPoint(0.5f, 0.0f), top = panel->ScreenPoint(0.5f, 1.0f);
  float plate = top.y - bottom.y;
  if (plate <= 1.0f) return;
  if (!pressed_) {
    at_ = panel->ScreenPoint(0.5f, fy_);
    Press(at_, pointerId);
    pressed_ = true;
    return;
  }
  if (panel->PointerId() != pointerId) {
    // The press did not take the plate (another finger has it): lift and try again soon.
    Release(at_, pointerId);
    pressed_ = false;
    next_ = now + 0.3;
    return;
  }
  // Up and down the plate between a fifth and four fifths of its height.
  float scale = plate / 620.0f;  // screen pixels per reference pixel
  // The step is a share of the plate's height: a speed of 310 for 0.1 seconds is 31 of 620
  // reference pixels, or 0.05.
  float step = (fast_ ? fastSpeed : safeSpeed) * scale * world().time().deltaTime / plate;
  // Travel left over at an end is spent going back: from 0.75 upwards, a step of 0.1 reaches 0.8
  // and returns to 0.75.
  while (step > 0.0f) {
    float room = dir_ > 0.0f ? 0.8f - fy_ : fy_ - 0.2f;
    float go = std::min(step, std::max(room, 0.0f));
    fy_ += dir_ * go;
    step -= go;
    if (step > 0.0f) dir_ = -dir_;
  }
  at_ = panel->ScreenPoint(0.5f, fy_);
  MoveTo(at_, pointerId);
}

LiftPanel* BuildLiftPanel(World& world, const std::string& name, int sortOrder) {
  Canvas* canvas = shell::UiKit::CreateCanvas(world, name, sortOrder);
  // On the right of the screen, clear of the vehicle and its load in the middle, and above the
  // hidden pedal's place (a finger still resting there does not take the plate).
  Image* plate = shell::UiKit::AddImage(&canvas->transform(), "LiftPlate", "ui/lift_panel.svg", {1.0f, 0.5f},
                                        {-230.0f, 190.0f}, {300.0f, 620.0f});
  auto* panel = plate->gameObject().AddComponent<LiftPanel>();
  canvas->gameObject().SetActive(false);
  return panel;
}

}  // namespace missions::kit

/*
 * Gathers independent helpers that animate, size or look up objects. Effects over time run either
 * as routines, which add up the frame time and wait between steps, or as tweens whose completion
 * callback starts the next one. Both can outlive what they act on, so they keep a Ref and fetch
 * the object again after a wait, treating null as gone. The shake manager is the one piece with
 * shared state, a single registered instance; the other components work on their own object and
 * the references set on them.
 */
#include "shell/utilities.h"

#include <cmath>

#include "platform/anim/skeleton_player.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_render.h"
#include "platform/tween/tween_ui.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace shell {

using platform::Routine;
using platform::Vector2;
using platform::Vector3;
namespace Wait = platform::Wait;
namespace Mathf = platform::Mathf;

// --- screen shake ------------------------------------------------------------------------------

namespace {
platform::Ref<ScreenShakeManager> g_shake;
}  // namespace

ScreenShakeManager* ScreenShakeManager::Instance() { return g_shake.Get(); }

void ScreenShakeManager::Awake() {
  if (ScreenShakeManager* existing = g_shake.Get(); existing && existing != this) {
    // A second manager removes its own object and leaves g_shake pointing at the first.
    world().Destroy(&gameObject());
    return;
  }
  g_shake = this;
}

void ScreenShakeManager::ScreenShake() {
  ++shakeCount_;
  platform::CameraRig* rig = platform::CameraRig::Current();
  platform::VirtualCamera* live = rig ? rig->LiveCamera() : nullptr;
  if (!live) return;
  platform::CameraNoise* noise = live->GetComponent<platform::CameraNoise>();
  // The noise component stays on the camera after a shake and is used again by the next one. The
  // profile is set only when it is created here, so a component already on the camera keeps its
  // own.
  if (!noise) {
    noise = live->gameObject().AddComponent<platform::CameraNoise>();
    noise->profile = noiseSettings;
  }
  StartRoutine(ShakeRoutine(noise));
}

Routine ScreenShakeManager::ShakeRoutine(platform::Ref<platform::CameraNoise> ref) {
  if (auto* n = ref.Get()) {
    n->SetEnabled(true);
    n->frequencyGain = shakeFequency;
    n->amplitudeGain = 0.0f;
  }
  float t = 0.0f;
  while (t < shakeTime) {
    co_await Wait::NextFrame();
    t += platform::Time::deltaTime();
    platform::CameraNoise* n = ref.Get();
    // The camera can be destroyed during the wait, so the noise is looked up again each frame and
    // the shake ends quietly without it.
    if (!n) co_return;
    if (t < shakeTime * 0.5f) {
      // Both ramps run over the full shakeTime with a doubled peak, so they meet at shakeAmplitude
      // halfway. With the defaults, 0.05 s gives 0.5, 0.1 s gives 1 and 0.15 s gives 0.5 again.
      n->amplitudeGain = Mathf::Lerp(0.0f, 2.0f * shakeAmplitude, t / shakeTime);
    } else if (t < shakeTime) {
      n->amplitudeGain = Mathf::Lerp(2.0f * shakeAmplitude, 0.0f, t / shakeTime);
    }
  }
  if (auto* n = ref.Get()) {
    // The loop sets no amplitude once t reaches shakeTime, so the return to zero happens here. A
    // shakeTime of 0 skips the loop and comes straight to this point.
    n->amplitudeGain = 0.0f;
    n->SetEnabled(false);
  }
}

// --- sprite scaler -----------------------------------------------------------------------------

void SpriteScaler::Awake() {
  // References set before Awake are kept; only empty ones are filled from the same object.
  if (!sr) sr = GetComponent<platform::SpriteRenderer>();
  if (!box) box = GetComponent<platform::BoxCollider2D>();
}

void SpriteScaler::UdjustSize() {
  platform::SpriteRenderer* renderer = sr.Get();
  if (!renderer || !renderer->sprite) return;
  float height = renderer->sprite->size().y * std::fabs(transform().localScale().y);
  float sy = transform().localScale().y;
  if (height <= 0.0f || sy == 0.0f) return;
  // Dividing the current scale out again gives the sprite's height at scale 1, so repeated calls
  // don't build on each other.
  unscaledBoundSize = height / std::fabs(sy);
  float s = desiredHeight / unscaledBoundSize;
  transform().SetLocalScale({s, s, s});
  // The collider's size is multiplied by the object's scale, so it is given in unscaled units. A
  // sprite 2 high with desiredHeight 3 gets scale 1.5 and a box of 2 by 2, which measures 3 by 3
  // in the parent.
  if (auto* b = box.Get()) b->SetSize(Vector2{1, 1} * (desiredHeight / s));
}

void SpriteScaler::TweenScale(float scaleFactor, float time) {
  // An earlier tween would keep writing desiredHeight, so it is stopped first. Despite its name,
  // scaleFactor is the height to reach, not a multiplier.
  StopAllRoutines();
  if (time > 0.0f) StartRoutine(TweenRoutine(desiredHeight, scaleFactor, time));
}

Routine SpriteScaler::TweenRoutine(float from, float to, float time) {
  float t = 0.0f;
  while (t < time) {
    co_await Wait::NextFrame();
    t += platform::Time::deltaTime();
    desiredHeight = Mathf::Lerp(from, to, t / time);
    UdjustSize();
  }
}

// --- pulse -------------------------------------------------------------------------------------

void PulseUI::Start() { Pulse(true); }

void PulseUI::Pulse(bool up) {
  platform::Ref<PulseUI> self = this;
  // Each direction takes a whole pulsePeriod, so a full pulse lasts two of them, 2 s by default.
  // The end of one tween starts the opposite one for as long as the component exists.
  platform::Tween::Scale(transform(), up ? maxUpScale : minUpScale, pulsePeriod)
      .SetEase(easeType)
      .OnComplete([self, up] {
        if (PulseUI* p = self.Get()) p->Pulse(!up);
      });
}

// --- scrollbar stepper -------------------------------------------------------------------------

void ScrollbarIncrementer::LateUpdate() { UpdateButtons(); }

void ScrollbarIncrementer::UpdateButtons() {
  platform::Scrollbar* bar = scrollbar.Get();
  if (!bar) return;
  // Within 0.001 of the end counts as the end, so a small rounding error in the value does not
  // leave the button active. The state is refreshed each LateUpdate because the bar can also move
  // without these buttons.
  if (auto* b = incrementButton.Get()) b->interactable = bar->value() < 0.999f;
  if (auto* b = decrementButton.Get()) b->interactable = bar->value() > 0.0f;
}

void ScrollbarIncrementer::Increment() {
  // The clamp shortens the last step: from 0.95 a step of 0.1 ends at 1, not 1.05.
  if (auto* bar = scrollbar.Get()) bar->SetValue(Mathf::Clamp01(bar->value() + Step));
  UpdateButtons();
}

void ScrollbarIncrementer::Decrement() {
  if (auto* bar = scrollbar.Get()) bar->SetValue(Mathf::Clamp01(bar->value() - Step));
  UpdateButtons();
}

void ScrollbarIncrementer::OnPointerDown(bool increment) {
  // Cancels a repeat that is still running; otherwise its id would be overwritten below and
  // OnPointerUp could no longer stop it.
  OnPointerUp();
  platform::Ref<ScrollbarIncrementer> self = this;
  repeat_ = InvokeRepeating(
      [self, increment] {
        if (ScrollbarIncrementer* s = self.Get()) increment ? s->Increment() : s->Decrement();
      },
      0.0f, HoldFrequency);
}

void ScrollbarIncrementer::OnPointerUp() {
  if (repeat_) CancelInvoke(repeat_);
  repeat_ = 0;
}

// --- explosion ---------------------------------------------------------------------------------

void Rigidbody2DExt::AddExplosionForce(platform::Rigidbody2D& body, float explosionForce, Vector2 explosionPosition,
                                       float explosionRadius, bool addRotatingForce, platform::ForceMode2D mode) {
  Vector2 dir = body.position() - explosionPosition;
  float d = dir.Magnitude();
  // Beyond the radius the factor below would turn negative and pull the body in. The second test
  // keeps a radius of 0 out of the division.
  if (d > explosionRadius || explosionRadius <= 0.0f) return;
  // The strength is force * d * (radius - d) / radius, which is zero at the centre and at the rim
  // and largest halfway. With force 10 and radius 4, distance 2 gives 10 and distances 1 and 3
  // give 7.5.
  body.AddForce(dir * explosionForce * (explosionRadius - d) / explosionRadius, mode);
  // The spin is the same at any distance and is applied as an impulse whatever mode the push uses.
  if (addRotatingForce) body.AddTorque(360.0f, platform::ForceMode2D::Impulse);
}

// --- wing, skin, check mark, counters ----------------------------------------------------------

void WingRotator::Start() { initAngle = transform().localRotation(); }

void WingRotator::Update() {
  float t = static_cast<float>(platform::Time::time());
  // The horizontal scale is a factor, so an object mirrored with -1 swings the opposite way and
  // one scaled by 2 swings twice as far. The time is the common clock, so objects of equal
  // frequency keep in step.
  float angle = initAngle + transform().localScale().x * amplitude * std::cos(frequency * t);
  transform().SetLocalRotation(Mathf::NormalizeAngle(angle));
}

void SkinSwitcher::Start() { StartRoutine(Apply()); }

Routine SkinSwitcher::Apply() {
  for (;;) {
    // The player is looked up on every round, so one that appears later is still found. The loop
    // has no exit: it sets the skin again each second, which also picks up a change of the skin
    // field.
    if (auto* player = GetComponent<platform::SkeletonPlayer>(); player && player->HasSkin(skin)) {
      player->SetSkin(skin);
    }
    co_await Wait::Seconds(1.0f);
  }
}

void Checkmark::Start() {
  // It shrinks from 10 to 0.5 in half a second, stays visible until 1 s and has faded out at 2 s.
  // The object itself is not removed here.
  transform().SetLocalScale({10, 10, 10});
  platform::Tween::Scale(transform(), 0.5f, 0.5f);
  if (auto* img = GetComponent<platform::Image>()) {
    platform::Tween::Fade(*img, 0.0f, 1.0f).SetDelay(1.0f);
  } else if (auto* sr = GetComponent<platform::SpriteRenderer>()) {
    platform::Tween::Fade(*sr, 0.0f, 1.0f).SetDelay(1.0f);
  }
}

void TimerDisplay::SetTime(float time) {
  // Halves round away from zero: 2.5 shows 3, 2.4 shows 2, and a countdown shows 0 once it is
  // below half a second.
  if (auto* t = GetComponent<platform::Text>()) t->SetText(std::to_string(static_cast<int>(std::lround(time))));
}

void CountPanel::SetPanel(int count) {
  platform::Text* t = text.Get();
  if (!t) t = GetComponentInChildren<platform::Text>(true);
  if (t) t->SetText(std::to_string(count));
  // The text is written first, so a panel that comes back already shows the new count. A count of
  // zero or less hides the whole object, and a later positive one brings it back.
  gameObject().SetActive(count > 0);
}

Routine TweenSpriteColor(platform::Ref<platform::SpriteRenderer> sprite, platform::Color color, float tweenTime,
                         std::function<void()> callback) {
  platform::SpriteRenderer* s = sprite.Get();
  // With no sprite at the start the callback is not called. If the sprite goes away later, the
  // time still runs out and the callback is called.
  if (!s) co_return;
  platform::Color from = s->color;
  float t = 0.0f;
  while (t < tweenTime) {
    t += platform::Time::deltaTime();
    if (platform::SpriteRenderer* r = sprite.Get()) r->color = platform::Color::Lerp(from, color, t / tweenTime);
    co_await Wait::EndOfFrame();
  }
  // The last step seldom lands exactly on tweenTime, so the end colour is set outright. A
  // tweenTime of 0 comes here at once.
  if (platform::SpriteRenderer* r = sprite.Get()) r->color = color;
  if (callback) callback();
}

namespace {
// The shared body of the trail fades: every key moves from where it started toward color.
Routine FadeTrail(platform::Ref<platform::TrailRenderer> trail, platform::Color color, float tweenTime,
                  std::function<void()> callback, bool startOnly) {
  platform::TrailRenderer* tr = trail.Get();
  if (!tr) co_return;
  // The starting keys stay untouched and each step blends from them. Blending from the current
  // keys would compound the steps and bend the fade: alpha 1 going to 0 must be 0.5 at half time.
  const std::vector<platform::GradientColorKey> colors = tr->colorGradient.colorKeys();
  const std::vector<platform::GradientAlphaKey> alphas = tr->colorGradient.alphaKeys();
  std::vector<platform::GradientColorKey> c = colors;
  std::vector<platform::GradientAlphaKey> a = alphas;
  float t = 0.0f;
  for (;;) {
    t += platform::Time::deltaTime();
    // A duration of zero or less counts as finished, so the first pass sets the final keys and
    // leaves the loop without waiting.
    float f = tweenTime > 0.0f ? Mathf::Clamp01(t / tweenTime) : 1.0f;
    for (size_t i = 0; i < c.size(); ++i) {
      if (startOnly && i > 0) break;
      c[i].color = platform::Color::Lerp(colors[i].color, color, f);
    }
    for (size_t i = 0; i < a.size(); ++i) {
      if (startOnly && i > 0) break;
      a[i].alpha = Mathf::Lerp(alphas[i].alpha, color.a, f);
    }
    if (platform::TrailRenderer* r = trail.Get()) r->colorGradient.SetKeys(c, a);
    if (f >= 1.0f) break;
    co_await Wait::EndOfFrame();
  }
  if (callback) callback();
}
}  // namespace

Routine TweenTrailStartColor(platform::Ref<platform::TrailRenderer> trail, platform::Color color, float tweenTime,
                             std::function<void()> callback) {
  return FadeTrail(trail, color, tweenTime, std::move(callback), true);
}

Routine TweenTrailColor(platform::Ref<platform::TrailRenderer> trail, platform::Color color, float tweenTime,
                        std::function<void()> callback) {
  return FadeTrail(trail, color, tweenTime, std::move(callback), false);
}

void ParticleCamera::Awake() {
  currentCamera = GetComponent<platform::Camera>();
  if (transform().childCount() > 0) particleDrawer = &transform().GetChild(0)->gameObject();
  if (!mainCamera) mainCamera = platform::Camera::main();
  transform().SetLocalPosition({0, 0, 0});
  // Comes last because it needs both cameras and the drawer found above; FixedUpdate then repeats
  // it to follow changes of the main camera.
  Copy();
}

void ParticleCamera::FixedUpdate() { Copy(); }

void ParticleCamera::Copy() {
  platform::Camera* main = mainCamera.Get();
  platform::Camera* own = currentCamera.Get();
  if (!main || !own) return;
  own->SetAspect(main->aspect());
  own->orthographicSize = main->orthographicSize;
  if (platform::GameObject* drawer = particleDrawer.Get()) {
    float size = own->orthographicSize;
    // The orthographic size is half the height of the view, hence the doubling: size 5 at an
    // aspect of 1.6 gives a drawer 16 wide and 10 high.
    drawer->transform().SetLocalScale({own->aspect() * size * 2.0f, size * 2.0f, 0.0f});
  }
}

Vector3 Extensions::WorldToCanvasPosition(platform::Canvas& canvas, Vector3 worldPosition, platform::Camera* camera) {
  if (!camera) camera = platform::Camera::main();
  if (!camera) return {};
  Vector3 viewport = camera->WorldToViewportPoint(worldPosition);
  Vector2 size = canvas.size();
  // The viewport runs from 0 to 1 with its middle at 0.5: (0.75, 0.5) on a canvas of 1920 by 1080
  // gives (480, 0). Without a camera the result is zero, the same as the centre.
  return {(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y, 0.0f};
}

platform::GameObject* Extensions::FirstColliderObjectAt(Vector2 worldPosition,
                                                        const std::function<bool(platform::GameObject&)>& accept) {
  // The colliders that overlap the point (a ray of no length is a point query).
  for (platform::Collider2D* c : platform::Physics2D::OverlapPointAll(worldPosition)) {
    // The search stops at the first object that accept takes, in the order of the query.
    // RaycastForObjectWorld relies on this, since its accept stores the component it finds and a
    // further call would overwrite it.
    if (c && accept(c->gameObject())) return &c->gameObject();
  }
  return nullptr;
}

}  // namespace shell

/*
 * Moves 2D cameras toward what they follow, shakes them with repeatable noise, and blends the
 * chosen one into the render camera. Components enter and leave the rig's lists as they are
 * enabled and disabled. Once a frame the rig runs two passes: the first brings each enabled
 * virtual camera's state up to date, the second hands the winner by priority and stamp to the
 * enabled brains. A brain reads those states, cuts or blends, and writes the result to its own
 * transform and camera, so the first pass must be complete before the second starts.
 */
#include "platform/camera/virtual_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/render/camera.h"

namespace platform {

namespace {
// 1% of a gap is left after the damping time.
constexpr float kLogResidual = 4.60517019f;  // ln(100)

// Part of the gap to close in this step. The exponential makes the result independent of frame
// rate: with damping 1, a step of 0.5 s leaves 10% and two such steps leave 1%, the same as one
// step of 1 s. No damping returns the whole gap even when dt is 0; with damping, a dt of 0 moves
// nothing.
float Damp(float gap, float damping, float dt) {
  if (damping <= 0.0f || dt <= 0.0f) return dt <= 0.0f && damping > 0.0f ? 0.0f : gap;
  return gap * (1.0f - std::exp(-kLogResidual * dt / damping));
}

// Uses integer arithmetic alone, so equal inputs give equal noise on every run. Negative c wraps
// to a large unsigned value, which is well defined.
uint32_t HashU32(uint32_t a, uint32_t b, int64_t c) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(a) * 0xBF58476D1CE4E5B9ull);
  h ^= (static_cast<uint64_t>(b) + 0x94D049BB133111EBull) * 0xD6E8FEB86659FD93ull;
  h ^= static_cast<uint64_t>(c) * 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 29;
  return static_cast<uint32_t>(h);
}
}  // namespace

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
  CameraState s;
  s.position = Vector3::Lerp(a.position, b.position, t);
  s.rotation = Mathf::LerpAngle(a.rotation, b.rotation, t);
  s.orthographicSize = Mathf::Lerp(a.orthographicSize, b.orthographicSize, t);
  return s;
}

// --- virtual camera ------------------------------------------------------------------------------

void VirtualCamera::SetPriority(int priority) {
  // Lowering keeps the old stamp. A camera with stamp 5 that drops from 20 to 10 still beats one
  // at 10 with stamp 3.
  if (priority > priority_) {
    if (CameraRig* rig = world().FindSubsystem<CameraRig>()) stamp_ = rig->NextStamp();
  }
  priority_ = priority;
}

void VirtualCamera::SetFollow(Transform* target) {
  follow_ = target ? &target->gameObject() : nullptr;
  // The request stays pending until Step frames an existing target, so it survives frames without
  // a target or an enabled framing. Setting the same target again also snaps.
  snapNext_ = true;
}
Transform* VirtualCamera::follow() const {
  GameObject* go = follow_.Get();
  return go ? &go->transform() : nullptr;
}

// Asks the rig for the current winner, so the answer can change before a brain has taken up the
// new camera in the next Step.
bool VirtualCamera::IsLive() const {
  CameraRig* rig = world().FindSubsystem<CameraRig>();
  return rig && rig->LiveCamera() == this;
}

CameraFraming* VirtualCamera::framing() const { return GetComponent<CameraFraming>(); }
CameraNoise* VirtualCamera::noise() const { return GetComponent<CameraNoise>(); }
CameraNoise* VirtualCamera::GetOrAddNoise() {
  if (CameraNoise* n = noise()) return n;
  return gameObject().AddComponent<CameraNoise>();
}

void VirtualCamera::OnEnable() {
  CameraRig& rig = world().GetSubsystem<CameraRig>();
  stamp_ = rig.NextStamp();
  snapNext_ = true;
  // Seeds the state from the transform so that a reader before the next Step does not see the pose
  // from before the camera was disabled.
  state_.position = transform().position();
  state_.rotation = transform().rotation();
  state_.orthographicSize = lens.orthographicSize;
  rig.Add(this);
}
void VirtualCamera::OnDisable() {
  if (CameraRig* rig = world().FindSubsystem<CameraRig>()) rig->Remove(this);
}

// --- framing -------------------------------------------------------------------------------------

Vector2 CameraFraming::ScreenPointOf(Vector2 target, Vector2 cam, float size, float aspect) const {
  // With size 5 the view is 10 units high, so a target 3 units above the camera is at 3 / 10 + 0.5
  // = 0.8. A view without extent gives the centre instead of dividing by zero.
  float h = 2.0f * size, w = h * aspect;
  Vector2 t = target + trackedObjectOffset;
  return {w > 0 ? (t.x - cam.x) / w + 0.5f : 0.5f, h > 0 ? (t.y - cam.y) / h + 0.5f : 0.5f};
}

Vector2 CameraFraming::Follow(Vector2 target, Vector2 cam, float size, float aspect, float dt, bool snap) const {
  float h = 2.0f * size, w = h * aspect;
  Vector2 sp = ScreenPointOf(target, cam, size, aspect);
  if (snap) return {cam.x + (sp.x - screenX) * w, cam.y + (sp.y - screenY) * h};
  auto gapOf = [](float p, float centre, float zone) {
    float half = std::max(0.0f, zone) * 0.5f;
    if (p > centre + half) return p - (centre + half);
    if (p < centre - half) return p - (centre - half);
    return 0.0f;
  };
  float gx = gapOf(sp.x, screenX, deadZoneWidth) * w;
  float gy = gapOf(sp.y, screenY, deadZoneHeight) * h;
  return {cam.x + Damp(gx, xDamping, dt), cam.y + Damp(gy, yDamping, dt)};
}

// --- noise ---------------------------------------------------------------------------------------

NoiseProfile NoiseProfile::Handheld() {
  NoiseProfile p;
  p.x = {{0.25f, 0.08f}, {0.9f, 0.03f}};
  p.y = {{0.21f, 0.06f}, {0.8f, 0.025f}};
  p.roll = {{0.3f, 0.4f}};
  return p;
}
NoiseProfile NoiseProfile::Shake() {
  NoiseProfile p;
  p.x = {{8.0f, 0.25f}, {19.0f, 0.08f}};
  p.y = {{9.0f, 0.25f}, {23.0f, 0.08f}};
  p.roll = {{7.0f, 0.6f}};
  return p;
}

// Blends the slopes of the two whole numbers around t. Floor, unlike truncation, keeps the
// fraction in 0..1 for negative t too. The factor 2 restores the range: slopes 1 and -1 meet at
// 0.5 halfway, which becomes 1.
float CameraNoise::Noise1D(double t, uint32_t seed) {
  double fl = std::floor(t);
  auto i = static_cast<int64_t>(fl);
  float f = static_cast<float>(t - fl);
  auto grad = [seed](int64_t k) { return static_cast<float>(HashU32(seed, 0x5EED, k) & 0xFFFF) / 32767.5f - 1.0f; };
  float g0 = grad(i), g1 = grad(i + 1);
  float u = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);  // smootherstep
  float a = g0 * f, b = g1 * (f - 1.0f);
  return 2.0f * (a + (b - a) * u);
}

float CameraNoise::Channel(const std::vector<NoiseProfile::Octave>& octaves, uint32_t channel) const {
  float sum = 0.0f;
  for (size_t k = 0; k < octaves.size(); ++k) {
    // One hash supplies both the octave's starting phase, from 0 up to just under 97, and the seed
    // of its slopes.
    uint32_t s = HashU32(seed, channel, static_cast<int64_t>(k));
    // Each octave starts at its own phase so that channels do not move together.
    double phase = static_cast<double>(s & 0xFFFF) / 65536.0 * 97.0;
    sum += octaves[k].amplitude * Noise1D(time_ * octaves[k].frequency + phase, s);
  }
  return sum * amplitudeGain;
}

// The channel numbers go into the hash, so changing one changes the motion that a given seed
// produces.
Vector3 CameraNoise::PositionOffset() const { return {Channel(profile.x, 1), Channel(profile.y, 2), 0.0f}; }
float CameraNoise::RollOffset() const { return Channel(profile.roll, 3); }

// --- blends --------------------------------------------------------------------------------------

float CameraBlendDefinition::Weight(float t) const {
  t = Mathf::Clamp01(t);
  switch (style) {
    case Style::Cut: return 1.0f;
    case Style::EaseInOut: return Easing::Evaluate(Ease::InOutSine, t);
    case Style::EaseIn: return Easing::Evaluate(Ease::InQuad, t);
    case Style::EaseOut: return Easing::Evaluate(Ease::OutQuad, t);
    case Style::HardIn: return Easing::Evaluate(Ease::InCubic, t);
    case Style::HardOut: return Easing::Evaluate(Ease::OutCubic, t);
    case Style::Linear: return t;
  }
  return t;
}

// --- brain ---------------------------------------------------------------------------------------

float CameraBrain::BlendProgress() const {
  if (!blending_ || blend_.time <= 0.0f) return 1.0f;
  return Mathf::Clamp01(blendElapsed_ / blend_.time);
}

Camera* CameraBrain::outputCamera() const { return GetComponent<Camera>(); }

// A match on the target's name scores 2 and on the source's name 1, so for A to B the pair ("", B)
// beats (A, ""), and (A, B) beats both with 3. On equal scores the earlier entry wins. A null
// camera has an empty name and matches just the "any" side.
CameraBlendDefinition CameraBrain::BlendBetween(const VirtualCamera* from, const VirtualCamera* to) const {
  const std::string empty;
  const std::string& fromName = from ? from->gameObject().name : empty;
  const std::string& toName = to ? to->gameObject().name : empty;
  // Exact pairs win over pairs with "any" on one side.
  const CustomBlend* best = nullptr;
  int bestScore = -1;
  for (const auto& c : customBlends) {
    bool fromOk = c.from.empty() || c.from == fromName;
    bool toOk = c.to.empty() || c.to == toName;
    if (!fromOk || !toOk) continue;
    int score = (c.from.empty() ? 0 : 1) + (c.to.empty() ? 0 : 2);
    if (score > bestScore) {
      best = &c;
      bestScore = score;
    }
  }
  return best ? best->blend : defaultBlend;
}

void CameraBrain::OnEnable() { world().GetSubsystem<CameraRig>().Add(this); }
void CameraBrain::OnDisable() {
  if (CameraRig* rig = world().FindSubsystem<CameraRig>()) rig->Remove(this);
}

void CameraBrain::UpdateBrain(VirtualCamera* live, float dt) {
  VirtualCamera* previous = live_.Get();
  if (live != previous) {
    CameraBlendDefinition def = BlendBetween(previous, live);
    // A missing camera on either side leaves nothing to blend, so the first camera after a gap
    // appears at once. Ruling out a time of 0 here also protects the division by blend_.time
    // below.
    bool cut = !previous || !live || def.style == CameraBlendDefinition::Style::Cut || def.time <= 0.0f;
    if (cut) {
      blending_ = false;
    } else {
      // A blend that begins inside another starts from where the view is now.
      if (blending_) {
        blendFromSnapshot_ = output_;
        blendFromFrozen_ = true;
        blendFrom_ = nullptr;
      } else {
        blendFrom_ = previous;
        blendFromSnapshot_ = previous->state();
        blendFromFrozen_ = false;
      }
      blend_ = def;
      blendElapsed_ = 0.0f;
      blending_ = true;
    }
    live_ = live;
  }
  // With no live camera the transform and lens keep their last written values.
  if (!live) return;

  CameraState target = live->state();
  if (blending_) {
    // The frame that starts a blend already counts. With time 2 and dt 0.5 the fractions are 0.25,
    // 0.5 and 0.75, and the fourth update writes the target exactly.
    blendElapsed_ += dt;
    if (blendElapsed_ >= blend_.time) {
      blending_ = false;
      output_ = target;
    } else {
      CameraState from = blendFromSnapshot_;
      // An enabled source keeps moving during the blend. A disabled one is skipped by Step, so its
      // last state is used.
      if (!blendFromFrozen_) {
        if (VirtualCamera* f = blendFrom_.Get()) {
          from = f->state();
          blendFromSnapshot_ = from;  // kept should it go away mid-blend
        }
      }
      output_ = CameraState::Lerp(from, target, blend_.Weight(blendElapsed_ / blend_.time));
    }
  } else {
    output_ = target;
  }

  // Depth stays with the brain's own transform; the virtual cameras' z is not applied.
  Vector3 p = transform().position();
  transform().SetPosition({output_.position.x, output_.position.y, p.z});
  transform().SetRotation(output_.rotation);
  if (Camera* cam = outputCamera()) cam->orthographicSize = output_.orthographicSize;
}

// --- the rig -------------------------------------------------------------------------------------

CameraRig* CameraRig::Current() {
  World* w = World::Current();
  return w ? &w->GetSubsystem<CameraRig>() : nullptr;
}

void CameraRig::Add(VirtualCamera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void CameraRig::Remove(VirtualCamera* c) { std::erase(cameras_, c); }
void CameraRig::Add(CameraBrain* b) {
  if (std::find(brains_.begin(), brains_.end(), b) == brains_.end()) brains_.push_back(b);
}
void CameraRig::Remove(CameraBrain* b) { std::erase(brains_, b); }

// Stamps come from one rising counter, so cameras of equal priority are ordered by their latest
// enable or raise, not by their place in the list.
VirtualCamera* CameraRig::LiveCamera() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : cameras_) {
    if (!c->isActiveAndEnabled()) continue;
    if (!best || c->priority_ > best->priority_ || (c->priority_ == best->priority_ && c->stamp_ > best->stamp_)) {
      best = c;
    }
  }
  return best;
}

// The comparison with 0 also rejects NaN, so framing never receives an unusable ratio from the
// camera.
float CameraRig::AspectFor() const {
  if (CameraBrain* b = Brain()) {
    if (Camera* cam = b->outputCamera()) {
      float a = cam->aspect();
      if (a > 0.0f && std::isfinite(a)) return a;
    }
  }
  return 16.0f / 9.0f;
}

void CameraRig::OnCameraRig(World& world) { Step(world.time().deltaTime, world.time().unscaledDeltaTime); }

void CameraRig::Step(float dt, float dtReal) {
  CameraBrain* brain = Brain();
  // All virtual cameras share one time step, chosen by the first brain in the list, while each
  // brain below picks its own for blending.
  float step = brain && brain->ignoreTimeScale ? dtReal : dt;
  float aspect = AspectFor();
  for (VirtualCamera* c : cameras_) {
    if (!c->isActiveAndEnabled()) continue;
    c->lens.aspect = aspect;
    Transform& t = c->transform();
    CameraFraming* framing = c->framing();
    Transform* target = c->follow();
    if (framing && framing->enabled() && target) {
      Vector2 p =
          framing->Follow(target->position(), t.position(), c->lens.orthographicSize, aspect, step, c->snapNext_);
      Vector3 cur = t.position();
      t.SetPosition({p.x, p.y, cur.z});
      c->snapNext_ = false;
    }
    // Noise goes into this copy and not into the transform. Otherwise the next Follow would start
    // from the shaken position, and the offsets would pile up from frame to frame.
    CameraState s;
    s.position = t.position();
    s.rotation = t.rotation();
    s.orthographicSize = c->lens.orthographicSize;
    CameraNoise* noise = c->noise();
    if (noise && noise->enabled()) {
      noise->Advance(step);
      s.position += noise->PositionOffset();
      s.rotation += noise->RollOffset();
    }
    c->state_ = s;
  }
  VirtualCamera* live = LiveCamera();
  for (CameraBrain* b : brains_) {
    if (b->isActiveAndEnabled()) b->UpdateBrain(live, b->ignoreTimeScale ? dtReal : dt);
  }
}

}  // namespace platform

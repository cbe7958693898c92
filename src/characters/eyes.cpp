/*
 * Runs the bush on two coroutines that take turns with the skeleton. Start launches the endless
 * idle loop; a fast wheel inside the trigger sets off the leaves and the sound, stops all routines
 * and starts Blink, which waits, blinks once and launches the idle loop again. Without that
 * relaunch the bush would stay still after its first blink.
 */
#include "characters/eyes.h"

#include "platform/anim/skeleton_animation.h"
#include "platform/core/game_object.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "shell/audio_controller.h"

using namespace platform;

namespace characters {

namespace {
constexpr const char* kIdle = "1_long_animation";
constexpr const char* kBlink = "2_quick_animation_blinking_eyes";

bool IsWheelObject(const GameObject& go) { return Eyes::IsWheel ? Eyes::IsWheel(go) : go.tag == "Wheel"; }

// Waits until the track-0 entry started now has completed a pass (or at once without one).
Routine PlayOnce(SkeletonAnimation* s, const char* name) {
  if (!s || !s->valid()) co_return;
  TrackEntry* e = s->SetAnimation(name, false);
  if (!e) co_return;
  Ref<SkeletonAnimation> skel(s);
  // The order of the tests matters: e is read only while it is still the current entry, because a
  // replaced entry may be gone. A destroyed skeleton also ends the wait.
  co_await Wait::Until([skel, e] {
    SkeletonAnimation* a = skel.Get();
    return !a || a->state().GetCurrent(0) != e || e->CompletedPasses() > 0;
  });
}
}  // namespace

void Eyes::Start() {
  if (!skeletonAnimation) skeletonAnimation = GetComponent<SkeletonAnimation>();
  StartRoutine(Idle());
}

Routine Eyes::Idle() {
  for (;;) {
    SkeletonAnimation* s = skeletonAnimation.Get();
    // PlayOnce returns at once when it has nothing to play, so without this test the loop would
    // spin and never yield.
    if (!s || !s->valid() || !s->HasAnimation(kIdle)) co_return;
    co_await PlayOnce(s, kIdle);
  }
}

Routine Eyes::Blink() {
  blinkPending_ = true;
  co_await Wait::Seconds(BlinkDelay);
  blinkPending_ = false;
  shell::AudioController::Instance()->PlaySound(shell::SoundType::BushBlink);
  co_await PlayOnce(skeletonAnimation.Get(), kBlink);
  StartRoutine(Idle());
}

void Eyes::OnTriggerStay2D(Collider2D* other) {
  if (!other || !IsWheelObject(other->gameObject())) return;
  Rigidbody2D* body = other->attachedRigidbody();
  if (!body || body->velocity().Magnitude() <= activationVelocity) return;
  ParticleSystem* leaves = ps.Get();
  // Leaves still playing mark a pass already handled, so a wheel that stays in the trigger does
  // not restart the wait.
  if (leaves && leaves->isPlaying()) return;
  if (leaves) {
    Vector3 at = leaves->transform().position();
    at.x = other->ClosestPoint(transform().position().xy()).x;
    leaves->transform().SetPosition(at);
    leaves->Play();
  }
  auto* audio = shell::AudioController::Instance();
  audio->PlaySoundIfNotPlaying(defaultSound);
  // A second fast pass restarts the wait (the idle loop goes too).
  StopAllRoutines();
  StartRoutine(Blink());
}

}  // namespace characters

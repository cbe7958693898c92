/*
 * Turns one finger's press, drag and release into the work of a medical instrument on a patient.
 * The panel moves and scales the instrument's image, then hands the image's own position, not the
 * finger's, to the instrument, which looks up a problem under that point and works on it.
 * Initialize comes first, because it gives the instrument the panel reference through which it
 * reaches the images. The down action waits for the shrink tween and the up action for the growing
 * back, with dragActive_ marking the time between them. Tween callbacks hold Refs and check them
 * again, since objects may go before a tween ends.
 */
#include "missions/ambulance/treatment_panel.h"

#include "missions/ambulance/ambulance_stop.h"
#include "missions/ambulance/patient.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "shell/audio_controller.h"

using namespace platform;

namespace missions::ambulance {

namespace {
shell::AudioController* Audio() { return shell::AudioController::Instance(); }
void Sound(shell::SoundType s, bool loop = false) {
  if (shell::AudioController* a = Audio()) a->PlaySound(s, loop);
}
// For sounds asked for on each drag event: a loop already playing runs on instead of starting
// again.
void SoundOnce(shell::SoundType s, bool loop = false) {
  if (shell::AudioController* a = Audio()) a->PlaySoundIfNotPlaying(s, loop);
}
void Quiet(shell::SoundType s) {
  if (shell::AudioController* a = Audio()) a->StopSoundIfPlaying(s);
}
void Voice(shell::VoiceType v) {
  if (shell::AudioController* a = Audio()) a->PlayVoice(v, true);
}
float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

// T must sit on the same object as the collider. Colliders without a T are passed over, so a rash
// lying on the zebra does not hide the Patient behind it. The body is in this source file, so
// other files cannot instantiate it for a new T.
template <typename T>
T* Instrument::RaycastForObject(Vector2 position) {
  Collider2D* hits[8];
  // At most eight colliders are looked at, in the order the query gives them.
  int n = Physics2D::OverlapPointAll(position, 1u << kPatientLayer, hits, 8);
  for (int i = 0; i < n; ++i) {
    if (T* t = hits[i] ? hits[i]->gameObject().GetComponent<T>() : nullptr) return t;
  }
  return nullptr;
}

void Instrument::InitializeImages(AmbulanceControl& control) {
  if (SpriteRenderer* image = control.instrumentImage.Get()) image->sprite = instrumentSprite;
}

// --- the instruments -------------------------------------------------------------------------

void Toothbrush::InitializeImages(AmbulanceControl& control) {
  Voice(shell::VoiceType::DinoVoice);
  Sound(shell::SoundType::BrushOut);
  Instrument::InitializeImages(control);
}

// Works per drag event, so a finger held still does not brush. A solved spot is skipped before the
// sound starts.
void Toothbrush::OnDragAction(Vector2 position) {
  Caries* c = RaycastForObject<Caries>(position);
  if (!c || c->Solved()) return;
  SoundOnce(shell::SoundType::BrushUsed, true);
  c->DecreaseIntencity(effectivness);
}

void Toothbrush::OnUpAction(Vector2) {
  Quiet(shell::SoundType::BrushUsed);
  AmbulanceControl* c = panel.Get();
  AmbulanceStop* stop = c ? c->stop.Get() : nullptr;
  Patient* p = stop ? stop->patient.Get() : nullptr;
  // Only the emission stops; foam already in the air lives out its time.
  if (ParticleSystem* foam = p ? p->Foam.Get() : nullptr) foam->Stop(true, ParticleStopBehavior::StopEmitting);
}

void Tweezers::InitializeImages(AmbulanceControl& control) {
  currentSpike = nullptr;
  Voice(shell::VoiceType::CoonVoice);
  Sound(shell::SoundType::TweezersOut);
  Instrument::InitializeImages(control);
}

// With a spike held, the event only moves it and no lookup is made, so one spike is taken at a
// time. The event that takes a spike does not move it yet; the next one does.
void Tweezers::OnDragAction(Vector2 position) {
  if (Spike* held = currentSpike.Get()) {
    held->PointerFollow(position);
    return;
  }
  Spike* s = RaycastForObject<Spike>(position);
  if (!s || s->Solved() || s->Held()) return;
  s->Take();
  currentSpike = s;
  Sound(shell::SoundType::TweezersUsed);
  AmbulanceControl* c = panel.Get();
  if (SpriteRenderer* image = c ? c->instrumentImage.Get() : nullptr; image && InstrumentTake) {
    image->sprite = InstrumentTake;
  }
}

void Tweezers::OnUpAction(Vector2) {
  Spike* s = currentSpike.Get();
  if (!s) return;
  // The reference is dropped before Pull solves the spike, so nothing here holds on to a problem
  // that is finished.
  currentSpike = nullptr;
  s->Pull();
  AmbulanceControl* c = panel.Get();
  if (SpriteRenderer* image = c ? c->instrumentImage.Get() : nullptr) image->sprite = instrumentSprite;
}

void Ointment::InitializeImages(AmbulanceControl& control) {
  Voice(shell::VoiceType::ZebraVoice);
  Sound(shell::SoundType::PastaAppear);
  Instrument::InitializeImages(control);
}

void Ointment::OnDragAction(Vector2 position) {
  if (Rash* r = RaycastForObject<Rash>(position); r && !r->Solved()) r->DecreaseIntencity(effectivness);
  // The sound follows the zebra's body, not the rash: it loops while the point is anywhere on an
  // unhealed zebra and stops once it slides off.
  Patient* p = RaycastForObject<Patient>(position);
  if (p && p->kind == PatientKind::Zebra && !p->Healed()) SoundOnce(shell::SoundType::PastaApply, true);
  else Quiet(shell::SoundType::PastaApply);
}

void Ointment::OnUpAction(Vector2) { Quiet(shell::SoundType::PastaApply); }

void Potion::InitializeImages(AmbulanceControl& control) {
  Instrument::InitializeImages(control);
  applied = false;
  isWaitingForUpAction = false;
  // Close returns early when the potion is already closed. Marking it open first forces the
  // closing tween to run, so the bottle is upright and the cap shown whatever state it was left
  // in.
  isOpened = true;
  Close();
  Voice(shell::VoiceType::HippoVoice);
  Sound(shell::SoundType::PillsSpawn);
}

void Potion::Open() {
  AmbulanceControl* c = panel.Get();
  SpriteRenderer* image = c ? c->instrumentImage.Get() : nullptr;
  if (!image || isOpened) return;
  isOpened = true;
  // The cap is held by Ref, as it may be gone when the tween ends.
  Ref<SpriteRenderer> cap = c->cupImage;
  Tween::LocalRotate(image->transform(), -20.0f, 0.2f).OnComplete([cap] {
    if (SpriteRenderer* r = cap.Get()) r->gameObject().SetActive(false);
  });
}

void Potion::Close() {
  AmbulanceControl* c = panel.Get();
  SpriteRenderer* image = c ? c->instrumentImage.Get() : nullptr;
  if (!image || !isOpened) return;
  isOpened = false;
  Ref<SpriteRenderer> cap = c->cupImage;
  Tween::LocalRotate(image->transform(), 0.0f, 0.2f).OnComplete([cap] {
    if (SpriteRenderer* r = cap.Get()) r->gameObject().SetActive(true);
  });
}

// Runs on the press and again on each drag event, so a finger may slide onto the tummy. Once a
// pill is sent, isWaitingForUpAction turns the rest of that press into nothing. The bottle opens
// even where there is no tummy ache.
void Potion::OnDownAction(Vector2 position) {
  if (isWaitingForUpAction) return;
  Open();
  Stomach* s = RaycastForObject<Stomach>(position);
  // One pill at a time, each to a tummy ache that has none coming.
  if (!s || s->Solved() || s->PillComing() || applied || pillFlying_) return;
  AmbulanceControl* c = panel.Get();
  SpriteRenderer* pill = c ? c->pillImage.Get() : nullptr;
  Mouth* mouth = c ? c->patientMouth.Get() : nullptr;
  if (!pill || !mouth) return;
  applied = true;
  isWaitingForUpAction = true;
  // Kept apart from applied, which the release clears: lifting the finger and pressing again
  // during the flight cannot send a second pill.
  pillFlying_ = true;
  s->PillOnItsWay();
  Transform& pt = pill->transform();
  pt.SetPosition({position.x, position.y, 0.0f});
  pt.SetLocalRotation(0.0f);
  pill->gameObject().SetActive(true);
  Sound(shell::SoundType::PillOut);
  Tween::Kill(pt);
  // Two linear turns of half PillTime each, 0.5 s and 0.5 s, so the spin ends together with the
  // one-second flight.
  Tween::Rotate(pt, 360.0f, PillTime * 0.5f, RotateMode::FastBeyond360).SetLoops(2).SetEase(Ease::Linear);
  Ref<Potion> self = this;
  Ref<Stomach> stomach = s;
  Ref<SpriteRenderer> pillRef = pill;
  Tween::Move(pt, mouth->transform().position(), PillTime).OnComplete([self, stomach, pillRef] {
    if (SpriteRenderer* r = pillRef.Get()) r->gameObject().SetActive(false);
    if (Potion* p = self.Get()) p->pillFlying_ = false;
    Sound(shell::SoundType::PillEat);
    // The ache is solved on arrival, not on sending; until then PillComing keeps it from getting
    // another pill.
    if (Stomach* st = stomach.Get()) st->PillArrived();
  });
}

void Potion::OnUpAction(Vector2) {
  applied = false;
  isWaitingForUpAction = false;
  Close();
}

// --- the panel -------------------------------------------------------------------------------

Vector2 AmbulanceControl::ActingPoint() const {
  SpriteRenderer* image = instrumentImage.Get();
  return image ? image->transform().position().xy() : transform().position().xy();
}

Vector2 AmbulanceControl::RestPoint() const { return transform().TransformPoint(restPosition); }

void AmbulanceControl::Initialize() {
  dragStarted_ = dragActive_ = following_ = false;
  pointerRouteEnded_ = true;
  Instrument* tool = instrument.Get();
  SpriteRenderer* image = instrumentImage.Get();
  if (!tool || !image) {
    Log::Error("AmbulanceControl: ", gameObject().name, " has no instrument or image");
    return;
  }
  Transform& t = image->transform();
  // Tweens from an earlier use would go on changing the transform that is reset below.
  Tween::Kill(t);
  t.SetLocalPosition({restPosition.x, restPosition.y, 0.0f});
  t.SetLocalScale({restScale, restScale, 1.0f});
  t.SetLocalRotation(0.0f);
  if (SpriteRenderer* pill = pillImage.Get()) pill->gameObject().SetActive(false);
  // Must precede InitializeImages: the potion's Close finds its image through panel.
  tool->panel = this;
  tool->InitializeImages(*this);
}

void AmbulanceControl::StartPointerFollow() {
  following_ = true;
  towardsStart_ = true;
}

void AmbulanceControl::Update() {
  SpriteRenderer* image = instrumentImage.Get();
  if (!image) return;
  if (following_) {
    // The image heads for the point of the press first, and only after reaching it for the
    // finger's present place.
    Vector2 target = (towardsStart_ ? pointerStartPosition_ : pointerPosition_) + fingerOffset;
    Vector2 at = image->transform().position().xy();
    // Covers 0.9 of the remaining way each frame: from 2 units off, 0.2 is left after one frame
    // and 0.02 after two, which is within pointerAccuracy.
    at = at + (target - at) * pointerSpeed;
    image->transform().SetPosition({at.x, at.y, 0.0f});
    bool there = Length(target - at) < pointerAccuracy;
    if (towardsStart_ && there) towardsStart_ = false;
    // While the finger is down the following goes on even when the image has caught up, since the
    // finger may move again.
    if (!towardsStart_ && pointerRouteEnded_ && there) following_ = false;
  }
  // The ointment makes the rash under it wobble.
  if (dragActive_ && dynamic_cast<Ointment*>(instrument.Get())) {
    if (Rash* r = Instrument::RaycastForObject<Rash>(ActingPoint())) r->Shake();
  }
}

void AmbulanceControl::OnClickStarted(Vector2 position) {
  if (dragStarted_) return;  // a second finger while one is tracked
  SpriteRenderer* image = instrumentImage.Get();
  Instrument* tool = instrument.Get();
  if (!image || !tool) return;
  if (AmbulanceStop* s = stop.Get()) {
    if (Ambulance* a = s->Vehicle.Get()) a->HideTuttorial();
  }
  dragStarted_ = true;
  pointerRouteEnded_ = false;
  pointerStartPosition_ = pointerPosition_ = position;
  StartPointerFollow();
  Transform& t = image->transform();
  Tween::Kill(t);
  Ref<AmbulanceControl> self = this;
  // The instrument starts work only when it has shrunk, at a restScale of 1 to 0.6 over 0.2 s,
  // which also gives the image time to reach the finger. If the finger was lifted meanwhile, the
  // callback does nothing.
  Tween::Scale(t, restScale * pressScale, scaleTime).OnComplete([self] {
    AmbulanceControl* c = self.Get();
    if (!c || !c->dragStarted_) return;
    if (Instrument* i = c->instrument.Get()) i->OnDownAction(c->ActingPoint());
    c->dragActive_ = true;
  });
}

void AmbulanceControl::OnDrag(Vector2 position) {
  if (!dragStarted_) return;
  // Recorded even before the instrument is active, so the image already follows while the press
  // tween runs.
  pointerPosition_ = position;
  if (!dragActive_) return;
  if (Instrument* i = instrument.Get()) i->OnDragAction(ActingPoint());
}

void AmbulanceControl::OnDrop(Vector2 position, characters::IDropTarget*) {
  if (!dragStarted_) return;
  pointerPosition_ = position;
  // Cleared at once, so later drag events are ignored, while the up action waits for the image to
  // grow back.
  dragStarted_ = false;
  pointerRouteEnded_ = true;
  SpriteRenderer* image = instrumentImage.Get();
  if (!image) return;
  Transform& t = image->transform();
  Tween::Kill(t);
  Ref<AmbulanceControl> self = this;
  Tween::Scale(t, restScale, scaleTime).OnComplete([self] {
    AmbulanceControl* c = self.Get();
    if (!c) return;
    // A tap released before the shrink finished had no down action, so it gets no up action
    // either.
    if (c->dragActive_) {
      if (Instrument* i = c->instrument.Get()) i->OnUpAction(c->ActingPoint());
    }
    c->dragActive_ = false;
  });
}

// The following itself is not cut off: Update carries the image to the last known point and stops
// there.
void AmbulanceControl::OnPointerLeft() {
  dragStarted_ = false;
  pointerRouteEnded_ = true;
}

}  // namespace missions::ambulance

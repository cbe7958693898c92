#include "missions/crane/crane.h"

#include <algorithm>
#include <cmath>

#include "missions/crane/crane_stop.h"
#include "missions/kit/lift_panel.h"
#include "missions/kit/scene_parts.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/rope2d.h"
#include "shell/audio_controller.h"

using namespace platform;

namespace missions::crane {

namespace {
constexpr float kDegToRad = 3.14159265f / 180.0f;
constexpr float kHookDrop = 0.62f;  // from the rope's end down to the hook's point
shell::AudioController* Audio() { return shell::AudioController::Instance(); }
}  // namespace

Vector2 Avtocran::TipPosition() const {
  GameObject* boom = boom_.Get();
  if (!boom) return transform().position().xy();
  Vector2 axis = tipLocal.Normalized();
  return boom->transform().TransformPoint(tipLocal + axis * elongation_);
}

void Avtocran::PrepareJob() {
  if (prepared_) return;
  prepared_ = true;
  World& w = world();
  // The boom is the vehicle's part "boom"; the hook drawn on the body gives way to the rope's.
  for (Transform* child : transform().children()) {
    if (child->gameObject().name == "boom") boom_ = &child->gameObject();
    if (child->gameObject().name == "hook") child->gameObject().SetActive(false);
  }
  GameObject* boom = boom_.Get();
  if (!boom) {
    Log::Error("Avtocran: the vehicle has no boom; the crane cannot lift");
    return;
  }
  angle_ = elbowAngle = boom->transform().localRotation();
  maxRot += angle_ - minRot;  // the angles count from the boom's resting one
  minRot = angle_;
  // The telescope: the inner part slides out along the boom, its pulley at the tip.
  GameObject* inner = w.CreateGameObject("boomInner", &boom->transform());
  float axisAngle = std::atan2(tipLocal.y, tipLocal.x) / kDegToRad;
  inner->transform().SetLocalPosition({tipLocal.x, tipLocal.y, 0.0f});
  inner->transform().SetLocalRotation(axisAngle);
  kit::AddPicture(*inner, "Picture", "vehicles/Avtocran/boom_inner.svg", {378.0f / 400.0f, 0.5f}, {0, 0, 0}, 21);
  inner_ = inner;
  // The rope hangs from a kinematic body that follows the tip, and holds the hook; both live
  // under the container, not on the moving body.
  GameObject& container = Container();
  Vector2 tip = TipPosition();
  GameObject* tipGo = w.CreateGameObject("CraneRopeTip", &container.transform());
  tipGo->transform().SetPosition({tip.x, tip.y, 0.0f});
  auto* tipBody = tipGo->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
  tip_ = tipBody;
  GameObject* hookGo = w.CreateGameObject("CraneHook", &container.transform());
  hookGo->transform().SetPosition({tip.x, tip.y - initRopeLength, 0.0f});
  auto* hook = hookGo->AddComponent<Rigidbody2D>();
  hook->SetMass(1.5f);
  hook->SetGravityScale(3.0f);
  hook->SetDrag(0.5f);
  hook->SetFreezeRotation(true);
  kit::AddPicture(*hookGo, "Picture", "vehicles/Avtocran/hook.svg", {0.5547f, 0.9244f}, {0, 0, 0}, 24);
  hook_ = hook;
  GameObject* ropeGo = w.CreateGameObject("CraneRope", &container.transform());
  kit::RopeLook look;
  look.sortingOrder = 22;
  kit::Rope* rope = kit::AddRope(*ropeGo, tipBody, {}, hook, {}, initRopeLength, 10, &container, look);
  if (!rope) {
    Log::Error("Avtocran: the rope was not made; the crane cannot lift");
    return;
  }
  rope->critElongation = 1e6f;  // the crane never stretches its rope past its normal length
  if (Rope2D* r = rope->Physics()) r->swingDamping = 2.5f;
  rope_ = rope;
  BindPanel();
}

void Avtocran::BindPanel() {
  if (panel_) return;
  auto* panel = world().FindObjectOfType<kit::LiftPanel>(true);
  if (!panel) return;
  panel_ = panel;
  Ref<Avtocran> self = this;
  panel->onLift = [self](float speed, float dt) {
    if (Avtocran* c = self.Get()) c->MoveUp(speed, dt);
  };
  panel->onFirstPress = [self] {
    if (Avtocran* c = self.Get()) {
      if (kit::LiftPanel* p = c->Panel()) p->hint = nullptr;  // the hand is offered until the first lift
    }
  };
  panel->Close();
}

void Avtocran::SetElongation(float target, float dt) {
  float step = MaxElongationSpeed * dt;
  elongation_ = std::clamp(target, elongation_ - step, elongation_ + step);
  if (GameObject* inner = inner_.Get()) {
    Vector2 at = tipLocal + tipLocal.Normalized() * elongation_;
    inner->transform().SetLocalPosition({at.x, at.y, 0.0f});
  }
}

void Avtocran::FixedUpdate() {
  GameObject* boom = boom_.Get();
  if (!boom) return;
  float dt = world().time().fixedDeltaTime;
  float before = angle_;
  float prevElong = elongation_;
  angle_ = Mathf::MoveTowards(angle_, elbowAngle, MaxRotationSpeed * dt);
  boom->transform().SetLocalRotation(angle_);
  // The telescope keeps the tip's reach along the resting boom as it rises, plus the reach out
  // over a load.
  float rise = (angle_ - minRot) * kDegToRad;
  float reach = tipLocal.Magnitude() + (cargoConnected ? cargoElongation : 0.0f);
  float target = reach / std::max(0.2f, std::cos(rise)) - tipLocal.Magnitude();
  SetElongation(std::max(0.0f, target), dt);
  // The rope's start follows the tip where the body will be after this step.
  if (Rigidbody2D* tip = tip_.Get()) {
    Vector2 at = TipPosition();
    if (auto* body = GetComponent<Rigidbody2D>()) at += body->velocity() * dt;
    tip->MovePosition(at);
  }
  // The lift's sounds while the boom moves, and half a second after.
  float now = static_cast<float>(world().time().time);
  if (shell::AudioController* a = Audio()) {
    bool up = angle_ > before + 1e-4f || elongation_ > prevElong + 1e-4f;
    bool down = angle_ < before - 1e-4f || elongation_ < prevElong - 1e-4f;
    if (up || down) {
      a->PlaySoundIfNotPlaying(up ? shell::SoundType::LiftUp : shell::SoundType::LiftDown, true);
      a->StopSoundIfPlaying(up ? shell::SoundType::LiftDown : shell::SoundType::LiftUp);
      liftSoundUntil_ = now + 0.5f;
    } else if (now > liftSoundUntil_ && liftSoundUntil_ > 0.0f) {
      a->StopSoundIfPlaying(shell::SoundType::LiftUp);
      a->StopSoundIfPlaying(shell::SoundType::LiftDown);
      liftSoundUntil_ = 0.0f;
    }
  }
  prevElongation_ = elongation_;
}

Routine Avtocran::RunConnectionSequence(CranCargo& cargoRef) {
  Ref<CranCargo> cargo = &cargoRef;
  kit::Rope* rope = rope_.Get();
  if (!rope) co_return;
  // Reach out over the load.
  GameObject* boom = boom_.Get();
  if (boom && cargo) {
    Vector2 pivot = boom->transform().position().xy();
    float axisCos = tipLocal.Normalized().x;
    float over = (cargo->RingPosition().x - pivot.x) / std::max(0.2f, axisCos) - tipLocal.Magnitude();
    cargoElongation = std::clamp(over, 0.2f, 1.9f);
  }
  cargoConnected = true;
  co_await Wait::Seconds(1.0f);
  if (!cargo || !rope_) co_return;
  // The rope pays out so that the hook reaches the ring, and the hook moves onto it.
  Vector2 hookAt = cargo->RingPosition() + Vector2{0.0f, kHookDrop};
  float normal = std::max(initRopeLength, Vector2::Distance(TipPosition(), hookAt));
  rope->SetNormalLength(normal);
  rope->SetLength(normal);
  co_await rope->HookMove(hookAt, hookMoveSpeed);
  if (!cargo || !hook_) co_return;
  cargo->ConnectToRope(*hook_.Get(), {0.0f, -kHookDrop});
  if (shell::AudioController* a = Audio()) a->PlaySound(shell::SoundType::CargoTake);
  int stopIndex = Stop ? Stop->StopIndex() : -1;
  Report::Event("load_hooked", {{"stop", stopIndex}, {"load", cargo->kind}});
  // Wound up.
  while (rope_ && rope_->Length() > rope_->InitLength()) {
    co_await Wait::Frames(1);
    if (kit::Rope* r = rope_.Get())
      r->SetLength(std::max(r->InitLength(), r->Length() - ropeSpeed * world().time().deltaTime));
  }
  if (kit::Rope* r = rope_.Get()) r->ResetRopeLength();
}

Routine Avtocran::StartElbowReset() {
  cargoConnected = false;
  cargoElongation = 0.0f;
  while (elbowAngle > minRot) {
    elbowAngle = std::max(minRot, elbowAngle - elbowSpeed * world().time().fixedDeltaTime);
    co_await Wait::FixedStep();
  }
  elbowAngle = minRot;
  // Until the boom is down and in.
  co_await Wait::Until([self = Ref<Avtocran>(this)] {
    Avtocran* c = self.Get();
    return !c || (std::fabs(c->BoomAngle() - c->minRot) < 0.01f && c->Elongation() < 0.01f);
  });
}

void Avtocran::OpenControl() {
  BindPanel();
  kit::LiftPanel* panel = panel_.Get();
  if (!panel) {
    Log::Error("Avtocran: no lift panel in the level; the load is placed without it");
    if (AvtocranStopTrigger* stop = Stop.Get()) stop->CraneSuccess();
    return;
  }
  SetPedalVisible(false);
  if (hintShown_) panel->hint = nullptr;
  hintShown_ = true;
  panel->Open();
}

void Avtocran::CloseControl() {
  if (kit::LiftPanel* panel = panel_.Get()) panel->Close();
}

void Avtocran::MoveUp(float speed, float dt) {
  AvtocranStopTrigger* stop = Stop.Get();
  if (!stop || stop->outcome != AvtocranStopTrigger::Outcome::None || !std::isfinite(speed)) return;
  float degreesPerSecond = speed * liftGain;
  elbowAngle += dt * degreesPerSecond;
  elbowAngle = std::clamp(elbowAngle, minRot, maxRot);
  if (degreesPerSecond > criticalSpeed) {
    stop->CraneFail(speed);
    return;
  }
  if (elbowAngle >= maxRot) stop->CraneSuccess();
}

}  // namespace missions::crane

#include "missions/garbage/garbage_stop.h"

#include <algorithm>
#include <cmath>

#include "missions/garbage/garbage_truck.h"
#include "missions/kit/scene_parts.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "road/generation_tile.h"
#include "shell/audio_controller.h"
#include "shell/utilities.h"

using namespace platform;

namespace missions::garbage {

namespace {
shell::AudioController* Audio() { return shell::AudioController::Instance(); }
}  // namespace

// --- Trash, TrashCan, GarbageBay ---------------------------------------------------------------

void Trash::OnCollisionEnter2D(const Collision2D& c) {
  if (!c.gameObject || c.gameObject->layer() != road::kRoadLayer) return;
  TrashCan* owner = can.Get();
  GarbageStopTrigger* stop = owner ? owner->trigger.Get() : nullptr;
  // Only a piece of the can being lifted spills the attempt (a thrown can has failed already).
  if (!owner || !stop || !owner->OnArm || owner->Thrown) return;
  if (shell::AudioController* a = Audio()) a->PlaySoundIfNotPlaying(shell::SoundType::TrashFall);
  stop->GarbageFail("spilled");
}

Rigidbody2D* TrashCan::Rb() const { return GetComponent<Rigidbody2D>(); }

void TrashCan::Fade(bool on) {
  if (SpriteRenderer* f = front.Get()) f->color = Color(1.0f, 1.0f, 1.0f, on ? 0.35f : 1.0f);
}

int TrashCan::TrashCount() const {
  int n = 0;
  for (auto& t : garbage) n += t && t->can.Get() == this ? 1 : 0;
  return n;
}

void TrashCan::SelfDestroy() {
  for (auto it = garbage.rbegin(); it != garbage.rend(); ++it) {
    if (Trash* t = it->Get()) world().Destroy(&t->gameObject());
  }
  garbage.clear();
  world().Destroy(&gameObject());
}

void GarbageBay::OnTriggerStay2D(Collider2D* other) {
  if (!other) return;
  auto* piece = other->gameObject().GetComponent<Trash>();
  GarbageTruck* t = truck.Get();
  if (!piece || !t) return;
  TrashCan* can = piece->can.Get();
  GarbageStopTrigger* stop = t->Stop.Get();
  // Only pieces of the can on the arm count, and none while the attempt has failed.
  if (!can || can != t->Can.Get() || !stop || stop->failed || stop->emptied || t->Angle() < pourAngle) return;
  // Only once it has fallen out of the can.
  if (Rigidbody2D* rb = can->Rb()) {
    Vector2 local = rb->GetPoint(other->transform().position().xy());
    if (local.y < 1.15f && std::fabs(local.x) < 0.5f && local.y > -0.1f) return;
  }
  // Taken: it belongs to no can from now on (it goes only at the end of the frame, and another
  // piece may come in the same step).
  piece->can = nullptr;
  world().Destroy(&piece->gameObject());
  TrashRemaining = can->TrashCount();
  if (shell::AudioController* a = Audio()) a->PlaySound(shell::SoundType::TrashImpact);
  if (TrashRemaining <= 0) stop->Emptied();
}

// --- GarbageStopTrigger ----------------------------------------------------------------------------

bool GarbageStopTrigger::Serves(vehicles::Vehicle& vehicle) {
  auto* truck = dynamic_cast<GarbageTruck*>(&vehicle);
  if (truck) Truck = truck;
  return truck != nullptr;
}

TrashCan* GarbageStopTrigger::MakeCan() {
  if (TrashCan* c = Can.Get()) return c;
  GameObject* point = garbagePoint.Get();
  if (!point) return nullptr;
  GameObject* go = world().Instantiate(canTemplate, point->transform().position(), 0.0f, nullptr);
  if (!go) {
    Log::Error("GarbageStopTrigger: no can template '", canTemplate, "'");
    return nullptr;
  }
  auto* can = go->GetComponent<TrashCan>();
  if (!can) return nullptr;
  can->trigger = this;
  Can = can;
  if (GameObject* w = waitingCan.Get()) w->SetActive(false);
  // The pieces, objects of their own (a body under a moving body would be carried stiffly).
  static const char* kPieces[3] = {"props/trash_bottle.svg", "props/trash_paper.svg", "props/trash_apple.svg"};
  Vector2 base = point->transform().position().xy();
  for (int i = 0; i < 4; ++i) {
    GameObject* p = world().CreateGameObject("Trash", nullptr);
    p->transform().SetPosition(
        {base.x - 0.2f + 0.4f * static_cast<float>(i % 2), base.y + 0.35f + 0.3f * static_cast<float>(i / 2), 0.0f});
    p->SetLayer(kTrashLayer);
    auto* rb = p->AddComponent<Rigidbody2D>();
    rb->SetMass(0.3f);
    rb->SetGravityScale(2.0f);
    auto* c = p->AddComponent<CircleCollider2D>(0.14f);
    c->SetFriction(0.1f);
    kit::AddPicture(*p, "Picture", kPieces[i % 3], {0.5f, 0.5f}, {0, 0, 0}, 17);
    auto* t = p->AddComponent<Trash>();
    t->can = can;
    can->garbage.push_back(t);
  }
  return can;
}

Routine GarbageStopTrigger::Job() {
  GarbageTruck* truck = Truck.Get();
  if (!truck || !garbagePoint) {
    Log::Error("GarbageStopTrigger: ", gameObject().name, " lacks its truck or can place; the stop ends at once");
    co_return;
  }
  truck->PrepareJob();
  truck->SetPedalVisible(false);
  truck->Stop = this;
  Ref<GarbageTruck> truckRef = truck;
  // The can stands where the arm reaches down behind the stopped truck.
  garbagePoint->transform().SetPosition({truck->ForkPosition().x, garbagePoint->transform().position().y, 0.0f});
  while (truckRef) {
    TrashCan* can = MakeCan();
    if (!can) break;
    failed = false;
    emptied = false;
    ++attempts;
    co_await truckRef->TakeCan(*can);
    if (!truckRef) break;
    if (GarbageBay* bay = truckRef->GetComponentInChildren<GarbageBay>()) bay->TrashRemaining = can->TrashCount();
    truckRef->OpenControl();
    auto decided = Wait::Until([self = Ref<GarbageStopTrigger>(this)] {
      GarbageStopTrigger* s = self.Get();
      return !s || s->failed || s->emptied;
    });
    co_await decided;
    if (!truckRef) break;
    truckRef->CloseControl();
    if (emptied) {
      if (shell::AudioController* a = Audio()) a->PlayVoice(shell::VoiceType::Success);
      co_await truckRef->PlaceCan(garbagePoint->transform().position().xy());
      break;
    }
    // Failed: a second, then a fresh can where the old one stood.
    co_await Wait::Seconds(resetDelay);
    if (TrashCan* old = Can.Get()) old->SelfDestroy();
    Can = nullptr;
    if (truckRef) truckRef->Can = nullptr;
    MakeCan();  // the fresh can stands there at once; the arm comes down for it
    if (truckRef) co_await truckRef->LoaderDown();
  }
  if (GarbageTruck* t = truckRef.Get()) {
    t->Stop = nullptr;
    t->SetPedalVisible(true);
  }
}

void GarbageStopTrigger::GarbageFail(const char* reason) {
  if (failed || emptied) return;
  failed = true;
  if (shell::AudioController* a = Audio()) a->PlayVoice(shell::VoiceType::TryAgain);
  if (shell::ScreenShakeManager* shake = shell::ScreenShakeManager::Instance()) shake->ScreenShake();
  Report::Event("can_failed", {{"stop", StopIndex()}, {"attempt", attempts}, {"reason", reason}});
}

void GarbageStopTrigger::Emptied() {
  if (failed || emptied) return;
  emptied = true;
  Report::Event("can_emptied", {{"stop", StopIndex()}, {"attempts", attempts}});
}

}  // namespace missions::garbage

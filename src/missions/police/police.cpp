/*
 * Plays a chase from a bank to a finish on a road laid in pieces. The bank's trigger starts a
 * coroutine that stops the police car, seats the thief in the getaway car and sends both off, the
 * police slightly faster. The getaway car throws garbage that lands in one of the lanes, and a hit
 * there slows the police while they are close. Once the gap is small enough the police car marks
 * the catch and calls onCaught. The finish, armed by Begin, brakes both cars and waits for two
 * arrivals before the handcuffs change hands. References are looked up again in delayed callbacks,
 * since their objects may be gone.
 */
#include "missions/police/police.h"

#include <algorithm>
#include <cmath>

#include "characters/road_character.h"
#include "finish/finish_cup.h"
#include "missions/kit/character_queue.h"
#include "missions/kit/hand_item.h"
#include "missions/kit/lanes.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/assets/assets.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "road/generation_tile.h"
#include "road/level_generator.h"
#include "road/road_level_handler.h"
#include "shell/audio_controller.h"
#include "shell/utilities.h"
#include "vehicles/auto_car_model.h"
#include "vehicles/car_blinker.h"
#include "vehicles/vehicle_controller.h"

using namespace platform;

namespace missions::police {

namespace {
shell::AudioController* Audio() { return shell::AudioController::Instance(); }
std::shared_ptr<Sprite> Picture(const std::string& file) {
  return Sprite::Load(Assets::FullPath(file), 100.0f, {0.5f, 0.5f});
}
}  // namespace

// --- the road -----------------------------------------------------------------------------------

void PoliceGenerationRule::GenerateTilesByRule() {
  if (!Generator) return;
  bankLaid_ = false;
  finishLaid = false;
  GenerateStartingTiles();
  bankTilePool.RandomInitialize(&transform(), -1);
  finishTilePool.RandomInitialize(&transform(), -1);
  flatTilePool.RandomInitialize(&transform(), -1);
  bankTile = bankTilePool.GetRandomTile();
  // The finish is made now (the level dresses it with the cup) and laid at the catch.
  finishTile = finishTilePool.GetRandomTile();
  // Handed out, they stand active where the pool made them: off until they are laid.
  for (road::GenerationTile* t : {bankTile, finishTile}) {
    if (t) t->gameObject().SetActive(false);
  }
  // A tile without length would leave TotalPathLength unchanged, so it ends the loop; the guard
  // caps the start road at 100 tiles whatever their length.
  int guard = 0;
  while (Generator->TotalPathLength < pathLength && guard++ < 100) {
    road::GenerationTile* t = GenerateRight();
    if (!t || t->PathLength <= 0.0f) break;
  }
  if (!bankTile) Log::Error("Police: no bank tile could be made; the chase cannot start");
}

// Lays the bank once, ahead of the tile the car is on. The flag is set only after the road could
// be relaid, so a failed call changes nothing here and may be repeated. Three tiles follow the
// bank so that the road goes on behind it.
void PoliceGenerationRule::GenerateBank() {
  if (bankLaid_ || !Generator || !bankTile) return;
  road::IRoadFollower* car = Generator->car.Get();
  road::GenerationTile* under = car ? car->GetCurrentTile() : nullptr;
  if (!kit::RelayRoadFrom(*Generator, under)) return;
  bankLaid_ = true;
  for (int i = 0; i < tilesToBank; ++i) GenerateRight();
  Generator->AttachTileToRight(bankTile);
  for (int i = 0; i < 3; ++i) GenerateRight();
}

// Works like GenerateBank, but from the tile under the given point. True comes back only from the
// one call that lays the finish; false means it is already laid, has no tile, or the road could
// not be relaid yet. The flat tile before it is optional.
bool PoliceGenerationRule::SpawnFinish(Vector2 at) {
  if (finishLaid || !Generator || !finishTile) return false;
  road::GenerationTile* under = road::GetCurrentTile(at);
  if (!kit::RelayRoadFrom(*Generator, under)) return false;
  finishLaid = true;
  if (road::GenerationTile* flat = flatTilePool.GetRandomTile()) Generator->AttachTileToRight(flat);
  Generator->AttachTileToRight(finishTile);
  for (int i = 0; i < 3; ++i) GenerateRight();
  return true;
}

// World x of the finish tile's left joint: with the tile at 120 and a local start of -10 it is
// 110. It means something only once SpawnFinish has attached the tile; without a tile it is 0.
float PoliceGenerationRule::FinishStartX() const {
  return finishTile ? (finishTile->transform().position() + finishTile->LocalStartPosition).x : 0.0f;
}

// --- the police car -----------------------------------------------------------------------------

void Police::Initialize() {
  Vehicle::Initialize();
  carModel = GetComponent<vehicles::AutoCarModel>();
  // A blinker assigned beforehand is kept; only an empty reference is filled from the car's own
  // components.
  if (!blinker) blinker = GetComponent<vehicles::CarBlinker>();
  TurnOffLights();
}

void Police::TurnOnLights() {
  if (GameObject* l = lights.Get()) l->SetActive(true);
  if (auto* a = Audio()) a->PlaySoundIfNotPlaying(shell::SoundType::Siren, true);
}

void Police::TurnOffLights() {
  if (GameObject* l = lights.Get()) l->SetActive(false);
  if (auto* a = Audio()) a->StopSoundIfPlaying(shell::SoundType::Siren);
}

void Police::Blink() {
  vehicles::CarBlinker* b = blinker.Get();
  if (!b) return;
  // The driver may have changed since the last blink: collect again each time.
  b->Initialize();
  b->StartBlinking();
}

// Each hit is counted, shown and reported, but it slows the car only while the gap is under
// MaxChaseDistance, so a police car already far behind does not lose more ground. With a limit of
// 12, a gap of 9 slows it and a gap of 15 does not. Before StartChase there is no coyote, and
// after the catch the chase is over, so both cases are ignored.
void Police::TakeGarbage(float slowdown, const std::string& kind) {
  CoyoteCar* coyote = CoyoteCarRef.Get();
  vehicles::AutoCarModel* m = carModel.Get();
  if (!coyote || !m || Caught) return;
  ++hits;
  Blink();
  // The spoken advice is held back until adviceTimer has run out, so several hits in a row give
  // one warning.
  if (adviceAvaliable) {
    if (auto* a = Audio()) a->PlayVoice(shell::VoiceType::BeCareful);
    adviceAvaliable = false;
    Ref<Police> self = this;
    Invoke(
        [self] {
          if (Police* p = self.Get()) p->adviceAvaliable = true;
        },
        adviceTimer);
  }
  if (auto* shake = shell::ScreenShakeManager::Instance()) shake->ScreenShake();
  float gap = coyote->transform().position().x - transform().position().x;
  bool slowed = gap < MaxChaseDistance;
  if (slowed) m->SlowDown(slowdown);
  Report::Event("obstacle_hit", {{"kind", kind}, {"lane", m->RoadLine()}, {"slowed", slowed}, {"gap", gap}});
}

// Needs a coyote that is not null. MaxChaseDistance is copied to the camera here, so it must be
// set before this call, as the bank's Job does. Chasing is what lets FixedUpdate start looking for
// the catch.
void Police::StartChase(CoyoteCar* coyote) {
  CoyoteCarRef = coyote;
  if (kit::ChaseCamera* c = chaseCamera.Get()) {
    c->MaxChaseDistance = MaxChaseDistance;
    c->StartChase(&gameObject(), &coyote->gameObject());
  }
  Chasing = true;
}

void Police::Update() {
  Vehicle::Update();
  GameObject* l = lights.Get();
  if (!l || !l->activeSelf()) return;
  // One cycle takes 0.6 seconds, red in the first half and blue in the second: at time 1.4 the
  // remainder is 0.2 and red shows, at 1.0 it is 0.4 and blue shows.
  bool red = std::fmod(world().time().time, 0.6) < 0.3;
  if (Transform* r = l->transform().Find("Red")) r->gameObject().SetActive(red);
  if (Transform* b = l->transform().Find("Blue")) b->gameObject().SetActive(!red);
}

// Looks for the catch on each physics step. The gap is signed, so a police car that has passed the
// coyote in one step also counts as having caught it. Caught is set first and shuts this method
// and TakeGarbage from then on.
void Police::FixedUpdate() {
  if (!Chasing || Caught) return;
  CoyoteCar* coyote = CoyoteCarRef.Get();
  if (!coyote) return;
  float gap = coyote->transform().position().x - transform().position().x;
  if (gap > catchDistance) return;
  Caught = true;
  if (vehicles::AutoCarModel* m = carModel.Get()) {
    // Taking over the getaway car's top speed stops the police from driving on through it before
    // the finish.
    if (vehicles::AutoCarModel* c = coyote->car.Get()) m->SetSpeed(c->MaxSpeed());
    m->ControlIsBlocked = true;
    m->OnFirstLine();
  }
  // Ends the garbage: DropRoutine stops at its next check, and a throw already under way spawns
  // nothing.
  coyote->Active = false;
  if (!caughtLogged_) Report::Event("caught", {{"x", transform().position().x}, {"hits", hits}});
  caughtLogged_ = true;
  // Called last, so the handler finds both cars already in their caught state.
  if (onCaught) onCaught();
}

// --- the getaway car ----------------------------------------------------------------------------

void CoyoteCar::StartDropping() {
  // Must come before the routine starts, because its loop condition reads Active.
  Active = true;
  StartRoutine(DropRoutine());
}

// Waits before every throw, the first one included: with an interval of 2 seconds and a count of
// 5, the throws start at 2, 4, 6, 8 and 10. The catch or the loss of the police car may happen
// during a wait, so both are tested again after it.
Routine CoyoteCar::DropRoutine() {
  while (dropped < dropCount && Active) {
    co_await Wait::Seconds(dropInterval);
    Police* police = PoliceCar.Get();
    if (!Active || !police) co_return;
    // Close behind: no more garbage, for good.
    if (transform().position().x - police->transform().position().x < minDropDistance) co_return;
    DropGarbage();
    ++dropped;
  }
}

// Starts the throwing motion now and the garbage itself dropDelay later, so that the piece appears
// during the motion. Without a seated coyote the piece still comes, just without the animation.
void CoyoteCar::DropGarbage() {
  if (characters::RoadCharacter* c = coyote.Get()) {
    Ref<characters::RoadCharacter> who = c;
    c->RunAnimation("throw", false, [who] {
      if (characters::RoadCharacter* w = who.Get()) w->RunAnimation("idle_car", true, nullptr);
    });
  }
  Ref<CoyoteCar> self = this;
  Invoke(
      [self] {
        // Checked once more because the catch may fall between the motion and the release; that
        // throw still counts in dropped.
        if (CoyoteCar* s = self.Get(); s && s->Active) s->SpawnGarbage();
      },
      dropDelay);
}

void CoyoteCar::SpawnGarbage() {
  if (garbagePrefabs.empty()) return;
  const std::string& name =
      garbagePrefabs[static_cast<size_t>(Random::Range(0, static_cast<int>(garbagePrefabs.size())))];
  GameObject* at = garbagePoint.Get();
  Vector3 p = at ? at->transform().position() : transform().position();
  GameObject* go = world().Instantiate(name, p, 0.0f);
  if (!go) return;
  if (auto* a = Audio()) a->PlaySound(shell::SoundType::ThrowGarbage);
  if (auto* g = go->GetComponent<Garbage>()) {
    // The piece must know its target: Touch ignores every police car but this one.
    g->PoliceCar = PoliceCar;
    Report::Event("garbage_thrown", {{"kind", g->kind}, {"x", p.x}});
  }
}

// --- garbage ------------------------------------------------------------------------------------

void Garbage::Start() {
  // The lane is chosen before the piece lands. It decides the drawing order, the height at which
  // it comes to rest and which lane it blocks.
  Line = Random::Range(0, 2);
  if (SpriteRenderer* s = sr.Get()) s->sortingOrder = lineOrders[Line];
  if (Rigidbody2D* b = rb.Get()) b->SetVelocity(initSpeed);
  // The full scale is read before shrinking, since the tween has to end there: 0.8 with a
  // startScale of 0.25 begins at 0.2 and grows back to 0.8.
  Vector3 full = transform().localScale();
  transform().SetLocalScale(full * startScale);
  Tween::Scale(transform(), full, scaleTime);
  // Pieces that nobody hits remove themselves after destroyTime.
  world().Destroy(&gameObject(), destroyTime);
  if (auto* hz = GetComponent<kit::LaneHazard>()) hz->line = Line;
}

// Lets physics carry the piece until it is at or below its lane's height over the road, then
// freezes it there. If the ray finds no road the piece keeps falling and tries again on the next
// step.
void Garbage::FixedUpdate() {
  Rigidbody2D* b = rb.Get();
  if (!b || Landed) return;
  Vector2 p = transform().position().xy();
  // From above the piece, so that a step that takes it past its lane's height still finds the road.
  RaycastHit2D hit = Physics2D::Raycast(p + Vector2{0.0f, 4.0f}, Vector2::down(), 10.0f, groundLayer);
  if (!hit) return;
  float lane = baseOffset + static_cast<float>(Line) * linesOffset;
  // The lane's height is measured from the road: a baseOffset of 0.2 and a linesOffset of 0.8 give
  // 0.2 in lane 0 and 1.0 in lane 1. A piece still rising never lands, or one thrown from low down
  // would stop at once.
  if (p.y - hit.point.y > lane || b->velocity().y > 0.0f) return;
  Landed = true;
  Report::Event("garbage_landed", {{"kind", kind}, {"lane", Line}, {"x", p.x}});
  // Kinematic and without speed, the piece is no longer pulled down. It is then set exactly on its
  // lane's height, as the last step may have gone below it.
  b->SetBodyType(RigidbodyType2D::Kinematic);
  b->SetVelocity({0, 0});
  b->SetAngularVelocity(0.0f);
  transform().SetPosition({p.x, hit.point.y + lane, 0.0f});
  // Armed only now, so a piece still in the air is no hazard to a lane.
  if (auto* hz = GetComponent<kit::LaneHazard>()) hz->armed = true;
}

// A hit needs a landed piece, the police car of this chase and that car in the same lane. hit_ is
// set before anything else happens, so further contacts cannot count the same piece twice.
void Garbage::Touch(Collider2D* other) {
  if (!Landed || hit_ || !other) return;
  Police* police = other->gameObject().GetComponent<Police>();
  if (!police || police != PoliceCar.Get()) return;
  vehicles::AutoCarModel* m = police->carModel.Get();
  if (!m || m->RoadLine() != Line) return;  // in the other lane it passes by
  hit_ = true;
  if (auto* a = Audio()) a->PlaySound(shell::SoundType::PoliceBombCollision);
  police->TakeGarbage(slowdown, kind);
  if (auto* hz = GetComponent<kit::LaneHazard>()) hz->armed = false;
  // The growing tween from Start may still be running on this object, so it is ended before the
  // object goes.
  Tween::Kill(&gameObject());
  world().Destroy(&gameObject());
}

// --- the bank -----------------------------------------------------------------------------------

void PoliceBank::OnTriggerEnter2D(Collider2D* other) {
  // Only a police car sets the robbery off, and only once; the getaway car may touch the trigger
  // without effect.
  if (started || !other) return;
  Police* police = other->gameObject().GetComponent<Police>();
  if (!police) return;
  started = true;
  StartRoutine(Job(police));
}

// The whole robbery in order: stop the car, walk the thief out, load the bag, seat him, start the
// chase. It takes a Ref because the car may disappear during the waits; police and thief are
// looked up again after them.
Routine PoliceBank::Job(Ref<Police> policeRef) {
  Police* police = policeRef.Get();
  vehicles::AutoCarModel* m = police ? police->carModel.Get() : nullptr;
  if (!m) co_return;
  Report::Event("stop_started", {{"index", 0}});
  Report::Event("bank_reached", {{"x", police->transform().position().x}});
  // The player has no control from here until chaseDelay has passed after the start of the chase.
  m->ControlIsBlocked = true;
  m->AutoAcceleration = false;
  m->OnFirstLine();
  if (auto* a = Audio()) a->StopSoundSmooth(shell::SoundType::CarEngineIdle, 0.5f);
  Ref<PoliceBank> self = this;
  GameObject* stop = stopPoint.Get();
  // Without a stop point the car halts 10 units ahead of where it is: from 50 it stops at 60.
  m->Stop(stop ? stop->transform().position().x : police->transform().position().x + 10.0f, [self] {
    if (PoliceBank* b = self.Get()) {
      if (VirtualCamera* c = b->triggerCamera.Get()) c->SetPriority(b->activeCameraLayer);
    }
  });
  if (VirtualCamera* c = triggerCamera.Get()) c->SetPriority(activeCameraLayer);
  auto stopped = Wait::Until([policeRef] {
    Police* p = policeRef.Get();
    // A police car or model that is gone also ends the wait, so the routine goes on to its later
    // checks instead of hanging.
    return !p || !p->carModel || !p->carModel->Stopping();
  });
  co_await stopped;
  CoyoteCar* getaway = coyoteCar.Get();
  characters::RoadCharacter* thief = coyote.Get();
  if (!getaway || !thief) {
    Log::Error("Police: the bank has no coyote or getaway car; the chase cannot start");
    co_return;
  }
  // Out of the bank with the money bag, to the car's door.
  Ref<characters::RoadCharacter> who = thief;
  thief->gameObject().SetActive(true);
  GameObject* bag = kit::HandTo(*thief, Picture("props/chase/money_bag.svg"), thief->transform().position(),
                                kit::HandItemLook{0.55f, 60, 0.2f});
  Ref<GameObject> bagRef = bag;
  Vector3 door = getaway->transform().position() + Vector3{-1.2f, -0.55f, 0.0f};
  // Only the door's x is used; the thief keeps his own height. With the car at 40 he walks to
  // 38.8.
  co_await kit::Walk(who, {door.x, thief->transform().position().y, 0.0f}, thief->transform().localScale().x);
  co_await kit::PlayOnce(who, "money");
  // The bag into the car.
  if (GameObject* b = bagRef.Get()) world().Destroy(b);
  // The bag in his hand is gone, so a new one is made as a child of the car's money point and
  // rides along with it.
  if (GameObject* mp = getaway->moneyPoint.Get()) {
    GameObject* sack = GameObject::Create("MoneyBag", &mp->transform());
    auto* sr = sack->AddComponent<SpriteRenderer>();
    sr->sprite = Picture("props/chase/money_bag.svg");
    sr->sortingOrder = 8;
    sack->transform().SetLocalScale({0.2f, 0.2f, 1.0f});
    Tween::Scale(sack->transform(), 0.5f, 0.5f);
  }
  if (auto* a = Audio()) a->PlayVoice(shell::VoiceType::CoyoteHappy);
  // Into the driver's seat.
  thief = who.Get();
  characters::PassengerPoint* seat = getaway->DriverPoint();
  if (thief && seat) {
    // Physics goes off before he is hung on the seat, so that his place comes from the seat alone.
    // The local values that follow are then measured from the seat.
    thief->DeactivatePhysics();
    thief->transform().SetParent(&seat->transform(), false);
    thief->transform().SetLocalPosition({0.0f, -0.42f, 0.0f});
    thief->transform().SetLocalRotation(0.0f);
    thief->transform().SetLocalScale({seat->scaleFactor, seat->scaleFactor, 1.0f});
    thief->SetLayer(seat->sortingLayer);
    thief->RunAnimation("idle_car", true, nullptr);
    // DropGarbage takes its thrower from here, and the finish later takes the same character out
    // of the car.
    getaway->coyote = thief;
  }
  Report::Event("stop_ended", {{"index", 0}});
  // The chase.
  if (VirtualCamera* c = triggerCamera.Get()) c->SetPriority(inactiveCameraLayer);
  police = policeRef.Get();
  if (!police) co_return;
  // StartDropping needs the police car, as its routine ends without one, and StartChase copies
  // MaxChaseDistance; both are therefore set first.
  getaway->PoliceCar = police;
  police->MaxChaseDistance = chaseDistance;
  vehicles::AutoCarModel* cm = getaway->car.Get();
  if (cm) {
    cm->SetSpeed(coyoteSpeed);
    cm->AutoAcceleration = true;
  }
  // The surplus speed closes chaseDistance in about chaseTime if nothing slows the car: with 10,
  // 12 and 20 the police get 10 + 12 / 20 = 10.6. The lower bound of 0.1 keeps a chaseTime of zero
  // from dividing by zero.
  m->SetSpeed(coyoteSpeed + chaseDistance / std::max(chaseTime, 0.1f));
  // Freed from its parent with its world position kept, the getaway car can drive off on its own.
  getaway->Container().transform().SetParent(nullptr, true);
  getaway->StartDropping();
  police->StartChase(getaway);
  police->TurnOnLights();
  Report::Event("chase_started", {{"x", police->transform().position().x}});
  // The head start: the getaway car already accelerates while the police car still has neither
  // control nor acceleration.
  co_await Wait::Seconds(chaseDelay);
  police = policeRef.Get();
  if (!police || !police->carModel) co_return;
  if (auto* a = Audio()) {
    a->PlaySound(shell::SoundType::CarEngineIdle, true);
    a->PlaySound(shell::SoundType::CarFired);
  }
  police->carModel->ControlIsBlocked = false;
  police->carModel->AutoAcceleration = true;
  // The child learns to dodge: the hand shows the tap again until the next one.
  if (road::RoadLevelHandler* h = road::RoadLevelHandler::LevelHandler()) {
    if (auto* cm2 = h->ControlManager()) {
      if (auto* lc = dynamic_cast<kit::LaneController*>(cm2->Controller())) lc->ShowHint();
    }
  }
}

// --- the finish ---------------------------------------------------------------------------------

void PoliceFinish::Begin(Police* police, CoyoteCar* coyote) {
  // Arms FixedUpdate, which does nothing before. startX must hold the finish's place by then, as
  // both braking points are measured from it.
  police_ = police;
  coyote_ = coyote;
  begun_ = true;
}

// Each car has its own flag, so Stop is ordered once per car and the two may arrive in either
// order.
void PoliceFinish::FixedUpdate() {
  if (!begun_) return;
  Police* police = police_.Get();
  CoyoteCar* coyote = coyote_.Get();
  Ref<PoliceFinish> self = this;
  // Each car brakes evenly over the last brakeDistance before its point.
  vehicles::AutoCarModel* c = coyote ? coyote->car.Get() : nullptr;
  // With startX 200, coyoteStop 20 and brakeDistance 15, braking begins at 205 and ends at 220.
  if (c && !coyoteBraking_ && c->transform().position().x >= startX + coyoteStop - brakeDistance) {
    coyoteBraking_ = true;
    c->AutoAcceleration = false;
    Ref<CoyoteCar> cc = coyote;
    c->Stop(startX + coyoteStop, [self, cc] {
      PoliceFinish* f = self.Get();
      CoyoteCar* car = cc.Get();
      characters::RoadCharacter* thief = car ? car->coyote.Get() : nullptr;
      if (!f || !thief) return;
      // Out of the car, onto the road in front of it.
      thief->transform().SetParent(nullptr, true);
      thief->transform().SetLocalScale({0.9f, 0.9f, 1.0f});
      thief->SetLayer(30);
      // Takes the car's own offset and that of its lane off its height to get the road: 1.5 - 0.6
      // - 0.4 = 0.5. The thief lands just above that.
      float ground = car->transform().position().y - car->car->offset - car->car->CurrentLineOffset();
      Ref<characters::RoadCharacter> who = thief;
      thief->JumpTo({f->startX + f->coyoteStop + 3.0f, ground + 0.02f, 0.0f}, [self, who] {
        // Set on landing, not at the start of the jump, so the handcuffs wait until he stands on
        // the road.
        if (PoliceFinish* g = self.Get()) g->coyoteOut_ = true;
        if (characters::RoadCharacter* w = who.Get()) w->RunAnimation("idle", true, nullptr);
      });
    });
  }
  vehicles::AutoCarModel* m = police ? police->carModel.Get() : nullptr;
  if (m && !policeBraking_ && m->transform().position().x >= startX + policeStop - brakeDistance) {
    policeBraking_ = true;
    m->AutoAcceleration = false;
    Ref<Police> pr = police;
    m->Stop(startX + policeStop, [self, pr] {
      PoliceFinish* f = self.Get();
      Police* p = pr.Get();
      if (!f || !p) return;
      f->policeStopped_ = true;
      Report::Event("finish_reached", {{"x", p->transform().position().x}});
      if (auto* a = Audio()) {
        a->StopSoundIfPlaying(shell::SoundType::Siren);
        a->StopSoundSmooth(shell::SoundType::CarEngineIdle, 0.5f);
      }
      // The handcuffs in the driver's hand, then the walk to the cup past the coyote.
      if (auto* driver = p->Driver ? p->Driver->GetComponent<characters::RoadCharacter>() : nullptr) {
        // Kept now, while the vehicle still knows its driver; Update needs this reference during
        // the walk.
        f->driver_ = driver;
        f->cuffs_ = kit::HandTo(*driver, Picture("props/chase/handcuffs.svg"), p->transform().position(),
                                kit::HandItemLook{0.5f, 500, 0.3f});
      }
      if (finish::FinishCup* cup = f->finish.Get()) {
        // The cup must know its vehicle before the delayed walk is ordered.
        cup->TargetVehicle = p;
        cup->GoToCupDelayed();
      }
    });
  }
}

// Waits for the police car to stop and the thief to land, in whichever order, and then for the
// driver to reach him. It acts once.
void PoliceFinish::Update() {
  if (handcuffed || !policeStopped_ || !coyoteOut_) return;
  Police* p = police_.Get();
  CoyoteCar* c = coyote_.Get();
  characters::RoadCharacter* thief = c ? c->coyote.Get() : nullptr;
  // The driver as it left the seat (the ceremony takes it out of the vehicle).
  characters::RoadCharacter* driver = driver_.Get();
  (void)p;
  if (!thief || !driver) return;
  // The driver comes from the left and is near enough 0.9 before the thief: with the thief at 223,
  // from 222.1 on. Being past him counts too.
  if (driver->transform().position().x < thief->transform().position().x - 0.9f) return;
  handcuffed = true;
  // The place is read before the driver's handcuffs are destroyed, so the new pair starts out from
  // where they were.
  Vector3 from = cuffs_ ? cuffs_->transform().position() : driver->transform().position();
  if (GameObject* g = cuffs_.Get()) world().Destroy(g);
  kit::HandTo(*thief, Picture("props/chase/handcuffs.svg"), from, kit::HandItemLook{0.5f, 500, 0.25f});
  if (auto* a = Audio()) a->PlayVoice(shell::VoiceType::CoyoteUpset);
  Ref<characters::RoadCharacter> who = thief;
  thief->RunAnimation("no", false, [who] {
    if (characters::RoadCharacter* w = who.Get()) w->RunAnimation("idle", true, nullptr);
  });
  Report::Event("handcuffed", {{"x", thief->transform().position().x}});
  if (VirtualCamera* cam = finishCamera.Get()) cam->SetPriority(activeCameraLayer);
}

}  // namespace missions::police

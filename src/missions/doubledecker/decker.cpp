/*
 * Carries passengers between stops that are marked by landmark pictures. Road generation fills
 * each stop's queue with passengers who want a landmark further along. At a stop, Job opens the
 * door, lets riders off as the child taps them, then boards the queue and shuts the door once
 * nobody is still walking to a seat. The bus's riders array is the state they share: boarding
 * claims a seat, a right tap marks it as leaving, and alighting frees it. Characters and the bus
 * may vanish during a wait, so they are held by Ref and checked again afterwards.
 */
#include "missions/doubledecker/decker.h"

#include <algorithm>

#include "characters/character_cloud.h"
#include "characters/road_character.h"
#include "missions/kit/character_queue.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "road/start_hint.h"
#include "road/tuttorial_canvas.h"
#include "shell/audio_controller.h"
#include "shell/extensions.h"
#include "shell/ui_kit.h"
#include "shell/utilities.h"

using namespace platform;

namespace missions::doubledecker {

namespace {
// A number outside the list is returned as text, so a stop without a tile appears as -1 in
// reports.
std::string LandmarkName(int landmark) {
  const auto& names = LandmarkNames();
  return landmark >= 0 && landmark < static_cast<int>(names.size()) ? names[static_cast<size_t>(landmark)]
                                                                    : std::to_string(landmark);
}
}  // namespace

const std::vector<std::string>& LandmarkNames() {
  // The position in the list is the landmark's number, used for names and pictures alike: 2 is the
  // castle. Reordering the list changes what every stored number means.
  static const std::vector<std::string> names{"wheel", "clocktower", "castle", "lighthouse", "windmill", "circus"};
  return names;
}

std::shared_ptr<Sprite> LandmarkPicture(int landmark) {
  if (landmark < 0 || landmark >= static_cast<int>(LandmarkNames().size())) return nullptr;
  return shell::UiKit::LoadSprite("landmarks/" + LandmarkNames()[static_cast<size_t>(landmark)] + ".svg");
}

// --- DeckerBus --------------------------------------------------------------------------------------

void DeckerBus::Start() {
  if (!hint) hint = road::FindTaskHint(world());  // never the driving hint's hand
}

void DeckerBus::OpenDoor() {
  if (GameObject* d = doorPanel.Get()) Tween::Scale(d->transform(), Vector3{0.2f, 1.0f, 1.0f}, 0.35f);
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(shell::SoundType::GarageDoorOpen);
}

void DeckerBus::CloseDoor() {
  if (GameObject* d = doorPanel.Get()) Tween::Scale(d->transform(), Vector3{1.0f, 1.0f, 1.0f}, 0.35f);
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(shell::SoundType::GarageDoorOpen);
}

// The offsets are added along the world's axes, so the bus's tilt has no effect on where people
// stand outside. DoorInside goes through the bus's transform instead and follows the body.
Vector3 DeckerBus::DoorOutside() const {
  Vector3 o = transform().position();
  return {o.x + door.x, o.y + frontY, 0.0f};
}

Vector3 DeckerBus::DoorInside() const {
  Vector2 p = transform().TransformPoint({door.x, door.y + 0.35f});
  return {p.x, p.y, 0.0f};
}

Vector3 DeckerBus::SeatPoint(int seat) const {
  // A seat out of range gives the nearest real place, so -1 is read as seat 0.
  seat = std::clamp(seat, 0, PlacesNumber - 1);
  Vector2 p = transform().TransformPoint(places[static_cast<size_t>(seat)]);
  return {p.x, p.y, 0.0f};
}

// The lowest free seat wins, and -1 means a full bus. A rider marked as leaving still fills its
// seat until it is out of the door.
int DeckerBus::FindFirstFreePlace() const {
  for (int i = 0; i < PlacesNumber; ++i) {
    if (!riders[static_cast<size_t>(i)].who) return i;
  }
  return -1;
}

std::vector<int> DeckerBus::RidersFor(int landmark) const {
  std::vector<int> seats;
  for (int i = 0; i < PlacesNumber; ++i) {
    const Rider& r = riders[static_cast<size_t>(i)];
    // Riders already tapped are left out, so an empty result means nobody is left to tap, not that
    // everyone is out.
    if (r.who && !r.leaving && r.wants == landmark) seats.push_back(i);
  }
  return seats;
}

// --- DeckerGenerationRule ---------------------------------------------------------------------------

void DeckerGenerationRule::OnStopLaid(int, road::GenerationTile* tile) {
  if (auto* t = dynamic_cast<DeckerStopTile*>(tile)) deckerStopTiles.push_back(t);
}

void DeckerGenerationRule::GenerateTilesByRule() {
  kit::MissionRule::GenerateTilesByRule();
  // This must follow the base call: destinations look ahead along the road, so the whole list of
  // stops has to exist first.
  SetUpStops();
}

// Collects the landmarks a passenger boarding at stop i may ask for, within travel stops. For
// landmarks {0, 1, 0, 2}, stop 0 and travel 3 the result is {1, 2}: the second 0 is skipped
// because it matches the boarding stop.
std::vector<int> DeckerGenerationRule::Destinations(const std::vector<int>& landmarks, int i, int travel) {
  std::vector<int> out;
  const int last = static_cast<int>(landmarks.size()) - 1;
  // A travel distance below one is treated as one, so the next stop is always considered.
  for (int k = 1; k <= std::max(1, travel); ++k) {
    // Past the end of the road j stays on the last stop, whose landmark is then dropped as a
    // repeat. At the last stop itself j equals i and the loop ends with nothing.
    const int j = std::min(i + k, last);
    if (j <= i) break;
    const int l = landmarks[static_cast<size_t>(j)];
    // A passenger gets off at the first stop showing its picture: never the one it boards at.
    if (l == landmarks[static_cast<size_t>(i)]) continue;
    // Each landmark is listed once, so one that appears twice ahead is not drawn more often.
    if (std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
  }
  return out;
}

void DeckerGenerationRule::SetUpStops() {
  std::vector<int> landmarks;
  // A missing tile is kept as -1 to hold its place, since both lists are read with the same index.
  for (DeckerStopTile* t : deckerStopTiles) landmarks.push_back(t ? t->landmark : -1);
  const int n = static_cast<int>(deckerStopTiles.size());
  for (int i = 0; i < n; ++i) {
    DeckerStopTile* tile = deckerStopTiles[static_cast<size_t>(i)];
    kit::CharacterQueue* q = tile ? tile->queue.Get() : nullptr;
    if (!q) continue;
    std::vector<int> to = Destinations(landmarks, i, passengerTravelDistance);
    if (to.empty()) continue;  // nobody boards where no stop is left to ride to
    // Fill reports how many passengers it made, and wishes are given to just that many.
    const int made = q->Fill(passengersPerStop, 0);
    for (int p = 0; p < made; ++p)
      q->SetWish(p, to[static_cast<size_t>(Random::Range(0, static_cast<int>(to.size())))]);
  }
}

// --- DeckerStopTrigger ------------------------------------------------------------------------------

int DeckerStopTrigger::Landmark() const {
  DeckerStopTile* t = deckerStop.Get();
  return t ? t->landmark : -1;
}

bool DeckerStopTrigger::Serves(vehicles::Vehicle& vehicle) { return dynamic_cast<DeckerBus*>(&vehicle) != nullptr; }

void DeckerStopTrigger::OnStopStarted() {
  auto* bus = dynamic_cast<DeckerBus*>(CurrentVehicle.Get());
  kit::CharacterQueue* q = deckerStop ? deckerStop->queue.Get() : nullptr;
  const bool nobodyWaits = !q || q->Empty();
  // Nothing to do here: the bus drives on as soon as it stands.
  if (nobodyWaits && (!bus || bus->RidersFor(Landmark()).empty())) startDelay = 0.0f;
}

Routine DeckerStopTrigger::Job() {
  auto* b = dynamic_cast<DeckerBus*>(CurrentVehicle.Get());
  if (!b) co_return;
  Ref<DeckerBus> bus = b;
  kit::CharacterQueue* q = deckerStop ? deckerStop->queue.Get() : nullptr;
  // Taken before the door opens, as it decides whether the stop begins with unloading or goes
  // straight to boarding.
  const bool off = !b->RidersFor(Landmark()).empty();
  // With nobody to let off and nobody waiting, the job ends here and the door stays shut.
  if (!off && (!q || q->Empty())) co_return;
  b->OpenDoor();
  if (off) {
    co_await Unload(bus);
    if (!bus) co_return;
    co_await Wait::Seconds(loadDelay);
  }
  // Boarding: the waiting list is copied, since each boarder leaves it on the way.
  q = deckerStop ? deckerStop->queue.Get() : nullptr;
  std::vector<characters::RoadCharacter*> waiting = q ? q->All() : std::vector<characters::RoadCharacter*>{};
  // Refs are kept instead of plain pointers, because a passenger may be gone by the time its turn
  // comes.
  std::vector<Ref<characters::RoadCharacter>> boarders(waiting.begin(), waiting.end());
  bool boarded = false;
  for (Ref<characters::RoadCharacter>& who : boarders) {
    // A missing bus or stop ends the whole job, while a missing passenger below is only skipped.
    if (!bus || !deckerStop) co_return;
    kit::CharacterQueue* queue = deckerStop->queue.Get();
    if (!who || !queue) continue;
    // The wish is read first, since the next line takes the passenger out of the queue that is
    // asked for it.
    const int wants = queue->WishOf(who.Get());
    queue->Remove(who.Get());
    co_await Wait::Seconds(DeckerBus::UnloadInterval);
    if (!who || !bus) continue;
    // The flag is shared with Board, which runs on its own. It is set at the door, not at the
    // seat, so the next passenger can set off while this one is still finding its place.
    auto throughDoor = std::make_shared<bool>(false);
    StartRoutine(Board(who, wants, throughDoor));
    Ref<characters::RoadCharacter> boarding = who;
    // A passenger that vanishes on the way also ends the wait, as it could no longer set the flag.
    auto inside = Wait::Until([throughDoor, boarding] { return *throughDoor || !boarding; });
    co_await inside;
    boarded = true;
  }
  std::shared_ptr<int> transit = inTransit_;
  // Board runs alongside this job, so the last passengers may still be on their way to their
  // seats; the door must not shut before they are done.
  auto seated = Wait::Until([transit] { return *transit <= 0; });
  co_await seated;
  // When nobody got on, a pause takes the place of the boarding time before the door closes.
  if (!boarded) co_await Wait::Seconds(lastTileDelay);
  if (DeckerBus* d = bus.Get()) d->CloseDoor();
  co_await Wait::Seconds(0.4f);
}

Routine DeckerStopTrigger::Unload(Ref<DeckerBus> bus) {
  const int here = Landmark();
  std::shared_ptr<Sprite> picture;
  // Every rider shows its stop's landmark; a tap on one that gets off here lines it up for the door.
  auto queue = exitQueue_;
  // Seats left from an earlier unloading are dropped, or they would send the wrong riders to the
  // door.
  queue->clear();
  auto touched = std::make_shared<bool>(false);
  for (int seat = 0; seat < DeckerBus::PlacesNumber; ++seat) {
    DeckerBus::Rider& r = bus->riders[static_cast<size_t>(seat)];
    characters::RoadCharacter* c = r.who.Get();
    if (!c) continue;
    Ref<characters::RoadCharacter> rider = c;
    // The wish is copied because the tap comes later, when the loop's reference to the rider no
    // longer exists.
    const int wants = r.wants;
    Ref<DeckerBus> busRef = bus;
    c->CloudText.clear();
    c->CloudSprite = LandmarkPicture(wants);
    c->CloudAction = [rider, busRef, seat, wants, here, queue, touched] {
      characters::RoadCharacter* ch = rider.Get();
      DeckerBus* b = busRef.Get();
      if (!ch || !b) return;
      *touched = true;
      DeckerBus::Rider& me = b->riders[static_cast<size_t>(seat)];
      // The seat may have changed hands since the cloud was shown, and a second tap on the same
      // rider must not queue its seat twice.
      if (me.who.Get() != ch || me.leaving) return;
      if (wants == here) {
        me.leaving = true;
        ch->CloudAction = nullptr;
        ch->DeactivateCloud();
        queue->push_back(seat);
        // The mark stays on the bus rather than on this stop, so after one right tap the hand is
        // not shown at later stops.
        b->PressDetected = true;
        return;
      }
      if (shell::ScreenShakeManager* s = shell::ScreenShakeManager::Instance()) s->ScreenShake();
      if (shell::AudioController* a = shell::AudioController::Instance())
        a->PlaySound(shell::SoundType::ObjectIncorrect);
      kit::PlayThenIdle(ch, "no");
      // Here "wanted" is this stop's landmark and "chosen" is the one the tapped rider is going
      // to.
      Report::Event("wrong_choice", {{"wanted", LandmarkName(here)}, {"chosen", LandmarkName(wants)}});
    };
    c->SetCloudOffsetAndScale(bus->cloudOffsets[static_cast<size_t>(seat)], bus->cloudScale);
    c->ActivateCloud();
  }
  asking_ = true;
  // The hand taps a rider who gets off here until the child's first touch, until the first right tap.
  bool hintOn = false;
  if (!bus->PressDetected && bus->hint) {
    co_await Wait::Seconds(0.8f);
    if (!bus) co_return;
    road::TuttorialCanvas* t = bus->hint.Get();
    // Looked up after the pause, since riders may have been tapped meanwhile; those already
    // leaving are not pointed at.
    std::vector<int> right = bus->RidersFor(here);
    characters::RoadCharacter* target =
        right.empty() ? nullptr : bus->riders[static_cast<size_t>(right.front())].who.Get();
    if (t && target && !*touched) {
      t->gameObject().SetActive(true);
      Vector2 at = kit::CloudScreenPoint(*target);
      // Both points are the same, so the hand taps on the spot instead of dragging.
      t->SetFirstPoint(at);
      t->SetLastPoint(at);
      t->Activate();
      hintOn = true;
    }
  }
  // One through the door at a time, in the order tapped, until nobody who gets off here is left.
  while (bus) {
    // Any tap on a rider's cloud hides the hand, a wrong one included, because touched is set
    // before the choice is judged.
    if (hintOn && *touched) {
      if (road::TuttorialCanvas* t = bus->hint.Get()) t->Deactivate();
      hintOn = false;
    }
    if (!queue->empty()) {
      const int seat = queue->front();
      // The seat leaves the queue before the walk starts, so taps made during the walk line up
      // behind it. Waiting for Alight keeps the doorway to one rider at a time.
      queue->erase(queue->begin());
      co_await Alight(bus, seat);
      continue;
    }
    // Reached only with an empty queue, so the loop ends when nobody is lined up and nobody for
    // this stop is still untapped.
    if (bus->RidersFor(here).empty()) break;
    co_await Wait::NextFrame();
  }
  asking_ = false;
  if (!bus) co_return;
  if (hintOn) {
    if (road::TuttorialCanvas* t = bus->hint.Get()) t->Deactivate();
  }
  // Riders who travel on lose their clouds and tap actions too, so that tapping them on the road
  // does nothing.
  for (DeckerBus::Rider& r : bus->riders) {
    if (characters::RoadCharacter* c = r.who.Get()) {
      c->CloudAction = nullptr;
      c->DeactivateCloud();
    }
  }
}

Routine DeckerStopTrigger::Alight(Ref<DeckerBus> bus, int seat) {
  DeckerBus::Rider& r = bus->riders[static_cast<size_t>(seat)];
  Ref<characters::RoadCharacter> who = r.who;
  if (!who) {
    r = DeckerBus::Rider{};
    co_return;
  }
  Transform* tile = transform().parent() ? transform().parent() : &transform();
  // The rider now belongs to the road tile, so it stays at the stop when the bus drives away.
  who->transform().SetParent(tile, true);
  who->transform().SetRotation(0.0f);
  who->FaceLeft(false);
  co_await kit::Walk(who, bus->DoorInside(), 0.8f);
  if (!who || !bus) co_return;
  who->SetLayer(25);
  co_await kit::Walk(who, bus->DoorOutside(), 0.9f);
  if (!who || !bus) co_return;
  // Out of the door: the seat is free and the next one may come.
  bus->riders[static_cast<size_t>(seat)] = DeckerBus::Rider{};
  // The count falls together with the freed seat, once the rider is outside; until then the seat
  // cannot be given to anyone else.
  --bus->passengersCount;
  Report::Event("alighted", {{"who", who->gameObject().name}, {"stop", LandmarkName(Landmark())}});
  kit::PlayThenIdle(who.Get(), "hi");
  Vector2 to = tile->TransformPoint(exitPoint.xy());
  // The walk to the landmark runs on its own, so Alight returns at once and the next rider can
  // come to the door.
  StartRoutine(WalkAway(who, {to.x, to.y, 0.0f}));
}

Routine DeckerStopTrigger::WalkAway(Ref<characters::RoadCharacter> who, Vector3 to) {
  if (!who) co_return;
  who->SetLayer(-6);
  co_await kit::Walk(who, to, 0.8f);
  if (characters::RoadCharacter* c = who.Get()) c->gameObject().SetActive(false);  // into the landmark
}

Routine DeckerStopTrigger::Board(Ref<characters::RoadCharacter> who, int wants, std::shared_ptr<bool> throughDoor) {
  // This object lives as long as the coroutine, so each early co_return below ends it as well as a
  // normal finish.
  kit::CountedWalk counting(inTransit_);
  auto* b = dynamic_cast<DeckerBus*>(CurrentVehicle.Get());
  if (!b || !who) co_return;
  Ref<DeckerBus> bus = b;
  kit::PlayThenIdle(who.Get(), "hi");
  who->SetLayer(25);
  co_await kit::Walk(who, b->DoorOutside());
  if (!who || !bus) co_return;
  *throughDoor = true;
  // The seat is looked for only at the door and taken without a wait in between, so two passengers
  // cannot pick the same one.
  const int seat = bus->FindFirstFreePlace();
  // The passenger has already left the queue by now; without a seat it simply stays where it
  // stands, and the ride goes on without it.
  if (seat < 0) {
    Log::Error("Doubledecker: no free seat for a passenger to ", LandmarkName(wants), "; it stays at the door");
    co_return;
  }
  // The seat is claimed before the walk to it, so the next boarder already finds it occupied.
  bus->riders[static_cast<size_t>(seat)] = DeckerBus::Rider{who, wants, false};
  ++bus->passengersCount;
  who->SetLayer(bus->inBusLayer);
  co_await kit::Walk(who, bus->SeatPoint(seat), bus->seatScale);
  if (!who || !bus) co_return;
  // Attached only on arrival: the walk aims at a world position, and from here on the passenger
  // has to move with the bus.
  who->transform().SetParent(&bus->transform(), true);
  who->FaceLeft(false);
  who->RunAnimation("idle_car", true, nullptr);  // sitting
  Report::Event("boarded", {{"who", who->gameObject().name}, {"wants", LandmarkName(wants)}, {"seat", seat}});
}

}  // namespace missions::doubledecker

/*
 * Runs the school bus trip, from dealing seat numbers to walking the children into the school. The
 * rule deals the numbers while the stops are laid; each bus stop's Job then asks for one number at
 * a time and starts Board for the child rightly tapped. Board fills the bus's passengers array,
 * which the school's Job later empties seat by seat. The routines pause over many frames, so they
 * hold Refs and test them again after waiting. Shared walk counters keep a Job open until the last
 * child has arrived.
 */
#include "missions/schoolbus/school_bus.h"

#include <algorithm>

#include "characters/character_cloud.h"
#include "characters/road_character.h"
#include "missions/kit/character_queue.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "road/start_hint.h"
#include "road/tuttorial_canvas.h"
#include "shell/audio_controller.h"
#include "shell/extensions.h"
#include "shell/utilities.h"

using namespace platform;

namespace missions::schoolbus {

// --- SchoolCheckPanel -------------------------------------------------------------------------------

void SchoolCheckPanel::SetPanel(const std::string& number) {
  number_ = number;
  if (Text* t = panelText.Get()) t->SetText(number);
}

void SchoolCheckPanel::Show(bool on) {
  gameObject().SetActive(on);
  if (!on) return;
  Transform& t = transform();
  // Set back to small on each showing, so the pop plays again although the last one left the scale
  // at 1.
  t.SetLocalScale({0.4f, 0.4f, 1.0f});
  Tween::Scale(t, Vector3{1.0f, 1.0f, 1.0f}, 0.3f).SetEase(Ease::OutBack);
}

// Asks for the state in the hierarchy, so a panel under a hidden parent does not count as showing.
bool SchoolCheckPanel::Showing() const { return gameObject().activeInHierarchy(); }

// --- SchoolBus --------------------------------------------------------------------------------------

void SchoolBus::Start() {
  if (!busPanel) busPanel = world().FindObjectOfType<SchoolCheckPanel>(true);
  if (!hint) hint = road::FindTaskHint(world());  // not the driving hint's hand
  if (SchoolCheckPanel* p = busPanel.Get()) p->Show(false);
}

void SchoolBus::OpenDoor() {
  // Folds the door to a fifth of its width; CloseDoor brings it back to 1 in the same 0.35 s. The
  // sound does not depend on the picture being there.
  if (GameObject* d = doorPanel.Get()) Tween::Scale(d->transform(), Vector3{0.2f, 1.0f, 1.0f}, 0.35f);
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(shell::SoundType::GarageDoorOpen);
}

void SchoolBus::CloseDoor() {
  if (GameObject* d = doorPanel.Get()) Tween::Scale(d->transform(), Vector3{1.0f, 1.0f, 1.0f}, 0.35f);
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(shell::SoundType::GarageDoorOpen);
}

Vector3 SchoolBus::DoorOutside() const {
  // The offsets are added straight to the world position, so the bus's scale and rotation play no
  // part, unlike in SeatPoint. A bus at (100, 0) gives (101.2, -0.25) with the default values.
  Vector3 o = transform().position();
  return {o.x + door.x, o.y + frontY, 0.0f};
}

Vector3 SchoolBus::SeatPoint(int seat) const {
  // Out-of-range seats are pulled to the nearest valid one: -1 becomes 0 and 9 becomes 7.
  seat = std::clamp(seat, 0, PlacesNumber - 1);
  Vector2 p = transform().TransformPoint(places[static_cast<size_t>(seat)]);
  return {p.x, p.y, 0.0f};
}

int SchoolBus::FreeSeat() const {
  // The lowest index wins, so children fill the bus in the order they reach the door. This index
  // is not the number in the child's cloud, which only serves the asking.
  for (int i = 0; i < PlacesNumber; ++i) {
    if (!passengers[static_cast<size_t>(i)]) return i;
  }
  return -1;
}

// --- BusGenerationRule ------------------------------------------------------------------------------

std::vector<int> BusGenerationRule::StopOrder() {
  // The bus stops (every template but the last) shuffled, then the school (the last template).
  int stops = stopPool.ListCount() - 1;
  // With four templates and stopCount 4, `stops` is 3: the call gets 2 and 3 for the shuffled
  // stops, and index 3, the school, is appended below.
  std::vector<int> order =
      stops > 0 ? shell::Extensions::GenerateIndexSequence(stops - 1, stopCount - 1) : std::vector<int>{};
  // The clamp keeps the index from going negative when the list is empty.
  order.push_back(std::max(stops, 0));
  return order;
}

void BusGenerationRule::OnLayoutStarted() {
  spawnedPassengersCount = 0;
  generatedTiles = 0;
  avaliablePlaces.clear();
  // Numbers start at 1 because ExtractRandomPlace returns 0 for "none left".
  for (int seat = 1; seat <= SchoolBus::PlacesNumber; ++seat) avaliablePlaces.push_back(seat);
}

int BusGenerationRule::ExtractRandomPlace() {
  if (avaliablePlaces.empty()) return 0;
  int i = Random::Range(0, static_cast<int>(avaliablePlaces.size()));
  int seat = avaliablePlaces[static_cast<size_t>(i)];
  // Taking the number out of the list keeps it unique across all stops of this road, not just
  // within one queue.
  avaliablePlaces.erase(avaliablePlaces.begin() + i);
  return seat;
}

void BusGenerationRule::OnStopLaid(int, road::GenerationTile* tile) {
  auto* stop = dynamic_cast<BusStopTile*>(tile);
  kit::CharacterQueue* q = stop ? stop->queue.Get() : nullptr;
  if (!q) return;  // the school
  ++generatedTiles;
  const int before = spawnedPassengersCount;
  // Gives 2 or 3, as the upper bound is exclusive. If every child asked for is made, the three
  // stops add up to eight: a first stop of 2 is followed by 3 and 3, a first stop of 3 by 3 and
  // then min(3, 8 - 6) = 2.
  int n = Random::Range(2, 4);
  if (generatedTiles > 1 && spawnedPassengersCount < 3 * generatedTiles) n = 3;
  const int count = std::min(n, SchoolBus::PlacesNumber - before);
  if (count <= 0) return;
  int made = q->Fill(count, 0);
  // Fill may make fewer children than asked, so only those made use up a number and count as
  // spawned.
  for (int i = 0; i < made; ++i) q->SetWish(i, ExtractRandomPlace());
  spawnedPassengersCount += made;
}

// --- BusStopActionTrigger ---------------------------------------------------------------------------

bool BusStopActionTrigger::Serves(vehicles::Vehicle& vehicle) { return dynamic_cast<SchoolBus*>(&vehicle) != nullptr; }

void BusStopActionTrigger::OnStopStarted() {
  kit::CharacterQueue* q = queue.Get();
  if (!q || q->Empty()) startDelay = 0.0f;  // nobody waits: the stop ends as soon as the bus stands
}

// Takes the queue one child per turn: show a number, arm the clouds, wait for the right tap, pass
// the child to Board. The next turn begins once that child is through the door, while it may still
// be walking to its seat.
Routine BusStopActionTrigger::Job() {
  auto* bus = dynamic_cast<SchoolBus*>(CurrentVehicle.Get());
  kit::CharacterQueue* q = queue.Get();
  if (!bus || !q || q->Empty()) co_return;
  Ref<SchoolBus> busRef = bus;
  bus->OpenDoor();
  for (characters::RoadCharacter* c : q->All()) kit::PlayThenIdle(c, "hi");
  co_await Wait::Seconds(0.8f);
  while (queue && !queue->Empty()) {
    if (!busRef) co_return;
    std::vector<characters::RoadCharacter*> waiting = queue->All();
    // The number is drawn from the children still waiting, so one of the clouds always matches the
    // panel.
    characters::RoadCharacter* asked = waiting[static_cast<size_t>(Random::Range(0, static_cast<int>(waiting.size())))];
    const int number = queue->WishOf(asked);
    if (SchoolCheckPanel* p = busRef->busPanel.Get()) {
      p->SetPanel(std::to_string(number));
      p->Show(true);
    }
    Report::Event("seat_asked", {{"seat", number}});
    // Every waiting child shows its number; a tap on the one asked for takes it in.
    auto chosen = std::make_shared<Ref<characters::RoadCharacter>>();
    // The tap callbacks and the wait conditions share these two: `chosen` ends the turn, `touched`
    // notes any tap, right or wrong. They are made anew each turn, so an old tap cannot answer a
    // new question.
    auto touched = std::make_shared<bool>(false);
    for (characters::RoadCharacter* c : waiting) {
      Ref<characters::RoadCharacter> child = c;
      const int own = queue->WishOf(c);
      c->CloudText = std::to_string(own);
      c->CloudSprite = nullptr;
      c->CloudAction = [child, own, number, chosen, touched] {
        characters::RoadCharacter* ch = child.Get();
        // Once a child is chosen, further taps in this turn do nothing. Before that a wrong tap
        // only gives feedback: with 5 wanted and 3 tapped, the event reports both and the turn
        // goes on.
        if (!ch || *chosen) return;
        *touched = true;
        if (own == number) {
          *chosen = ch;
          return;
        }
        if (shell::ScreenShakeManager* s = shell::ScreenShakeManager::Instance()) s->ScreenShake();
        if (shell::AudioController* a = shell::AudioController::Instance())
          a->PlaySound(shell::SoundType::ObjectIncorrect);
        kit::PlayThenIdle(ch, "no");
        Report::Event("wrong_choice", {{"wanted", number}, {"chosen", own}});
      };
      c->SetCloudOffsetAndScale({0.0f, 1.5f}, 0.7f);
      c->ActivateCloud();
      // One big digit fills the cloud: the child matches its shape with the panel's.
      if (characters::CharacterCloud* cloud = c->Cloud.Get()) {
        if (Text* text = cloud->cloudText.Get()) text->fontSize = 100.0f;
      }
    }
    // The hand taps the child asked for until the child's first touch, until the first right one.
    bool hintOn = false;
    if (!busRef->PressDetected && busRef->hint) {
      co_await Wait::Seconds(0.8f);
      road::TuttorialCanvas* t = busRef ? busRef->hint.Get() : nullptr;
      // The child may have tapped during the pause, so the state is read again; after any touch
      // the hand does not come.
      characters::RoadCharacter* a = chosen->Get() ? nullptr : asked;
      if (t && a && !*touched) {
        t->gameObject().SetActive(true);
        Vector2 at = kit::CloudScreenPoint(*a);
        t->SetFirstPoint(at);
        t->SetLastPoint(at);
        t->Activate();
        hintOn = true;
      }
    }
    // While the hand is shown, a wrong tap also ends this wait, so that the hand can be put away;
    // the second wait below then holds out for the right child. Without the hand only the right
    // tap counts.
    auto tapped = Wait::Until([chosen, touched, hintOn] { return static_cast<bool>(*chosen) || (hintOn && *touched); });
    co_await tapped;
    if (hintOn) {
      if (road::TuttorialCanvas* t = busRef ? busRef->hint.Get() : nullptr) t->Deactivate();
      auto right = Wait::Until([chosen] { return static_cast<bool>(*chosen); });
      co_await right;
    }
    if (!busRef || !queue) co_return;
    // Runs before Remove, so the chosen child is still in the queue and its cloud closes with the
    // others.
    for (characters::RoadCharacter* c : queue->All()) {
      c->CloudAction = nullptr;
      c->DeactivateCloud();
    }
    if (SchoolCheckPanel* p = busRef->busPanel.Get()) p->Show(false);
    characters::RoadCharacter* child = chosen->Get();
    // If the chosen child has gone since the tap, a new turn starts with those still waiting.
    if (!child) continue;
    // Kept on the bus rather than on the stop, so the hand stays away at later stops too.
    busRef->PressDetected = true;
    queue->Remove(child);
    auto throughDoor = std::make_shared<bool>(false);
    StartRoutine(Board(child, number, throughDoor));
    Ref<characters::RoadCharacter> boarding = child;
    // Also ends when the child is gone, as nothing would then set throughDoor.
    auto inside = Wait::Until([throughDoor, boarding] { return *throughDoor || !boarding; });
    co_await inside;
  }
  // The stop ends once: nobody waits and nobody is still on the way to a seat.
  std::shared_ptr<int> transit = inTransit_;
  auto seated = Wait::Until([transit] { return *transit <= 0; });
  co_await seated;
  if (SchoolBus* b = busRef.Get()) b->CloseDoor();
  // Slightly longer than the 0.35 s the door takes to close.
  co_await Wait::Seconds(0.4f);
}

Routine BusStopActionTrigger::Board(Ref<characters::RoadCharacter> child, int number,
                                    std::shared_ptr<bool> throughDoor) {
  // Counts the child as on its way for as long as this routine lives, early exits included; the
  // stop's Job waits for the count to reach zero.
  kit::CountedWalk counting(inTransit_);
  auto* bus = dynamic_cast<SchoolBus*>(CurrentVehicle.Get());
  if (!bus || !child) co_return;
  Ref<SchoolBus> busRef = bus;
  kit::PlayThenIdle(child.Get(), "hi");
  child->SetLayer(25);
  co_await kit::Walk(child, bus->DoorOutside());
  if (!child || !busRef) co_return;
  // Through the door: the next number may be asked.
  *throughDoor = true;
  // The seat is picked at the door and taken before the next wait. The following child may already
  // be boarding during that walk, and would otherwise be given the same seat.
  const int seat = busRef->FreeSeat();
  if (seat < 0) {
    Log::Error("SchoolBus: no free seat for child ", number, "; it stays at the door");
    co_return;
  }
  busRef->passengers[static_cast<size_t>(seat)] = child;
  ++busRef->passengersCount;
  child->SetLayer(busRef->inBusLayer);
  co_await kit::Walk(child, busRef->SeatPoint(seat), busRef->seatScale);
  if (!child || !busRef) co_return;
  // Attached only after reaching the seat; from here on the child moves with the bus.
  child->transform().SetParent(&busRef->transform(), true);
  child->FaceLeft(false);
  child->RunAnimation("idle_car", true, nullptr);  // sitting
  Report::Event("boarded", {{"who", child->gameObject().name}, {"seat", number}});
}

// --- SchoolStopActionTrigger ------------------------------------------------------------------------

bool SchoolStopActionTrigger::Serves(vehicles::Vehicle& vehicle) {
  return dynamic_cast<SchoolBus*>(&vehicle) != nullptr;
}

Routine SchoolStopActionTrigger::Job() {
  auto* bus = dynamic_cast<SchoolBus*>(CurrentVehicle.Get());
  if (!bus) co_return;
  Ref<SchoolBus> busRef = bus;
  bus->OpenDoor();
  co_await Wait::Seconds(0.5f);
  // schoolDoor is local to the tile, so the trigger's parent converts it; a trigger without a
  // parent uses its own transform.
  Transform* tile = transform().parent() ? transform().parent() : &transform();
  Vector2 to = tile->TransformPoint(schoolDoor.xy());
  for (int seat = 0; seat < SchoolBus::PlacesNumber; ++seat) {
    if (!busRef) co_return;
    Ref<characters::RoadCharacter> child = busRef->passengers[static_cast<size_t>(seat)];
    // The seat is cleared before the child is tested, but passengersCount drops only for a child
    // that is really there.
    busRef->passengers[static_cast<size_t>(seat)] = nullptr;
    if (!child) continue;
    --busRef->passengersCount;
    // Moved from the bus to the tile, so the child no longer moves with the bus.
    child->transform().SetParent(tile, true);
    StartRoutine(WalkIn(child, {to.x, to.y, 0.0f}));
    // Spaces out the starts without waiting for a walk to end: in a full bus the eighth child sets
    // off 7 * 0.4 = 2.8 s after the first.
    co_await Wait::Seconds(SchoolBus::UnloadInterval);
  }
  std::shared_ptr<int> walking = walking_;
  auto arrived = Wait::Until([walking] { return *walking <= 0; });
  co_await arrived;
  if (SchoolBus* b = busRef.Get()) b->CloseDoor();
}

Routine SchoolStopActionTrigger::WalkIn(Ref<characters::RoadCharacter> child, Vector3 to) {
  kit::CountedWalk counting(walking_);
  auto* bus = dynamic_cast<SchoolBus*>(CurrentVehicle.Get());
  if (!bus || !child) co_return;
  // Read once before the first walk, so the later legs no longer need the bus.
  Vector3 door = bus->DoorOutside();
  // The child keeps its layer from inside the bus on this leg and changes to 25 only when it steps
  // out. The last argument is the size, growing from the seat's 0.55 to 0.8 and then 0.9.
  co_await kit::Walk(child, {door.x, door.y + 0.35f, 0.0f}, 0.8f);  // to the door, inside
  if (!child) co_return;
  child->SetLayer(25);
  co_await kit::Walk(child, door, 0.9f);  // out of it
  if (!child) co_return;
  Report::Event("alighted", {{"who", child->gameObject().name}});
  kit::PlayThenIdle(child.Get(), "hi");
  child->SetLayer(-6);
  co_await kit::Walk(child, to, 0.8f);  // into the school
  if (characters::RoadCharacter* c = child.Get()) c->gameObject().SetActive(false);
}

}  // namespace missions::schoolbus

// The queue of characters at a stop, each with a wish (what a buyer wants, the seat a child looks
// for, the stop a passenger goes to), and the walks a stop's job makes them do. The queue's places
// are local to its object, places[0] the head; taking the head off makes the others step up one
// place each. Wishes are numbers into the mission's own list (its pictures).
//
//   queue->Fill(Random::Range(2, 4), static_cast<int>(kinds.size()));
//   while (RoadCharacter* who = queue->Front()) {
//     int wish = queue->FrontWish();
//     queue->Pop();                      // the rest step up
//     co_await kit::Walk(who, window);   // walks (footsteps, the walk animation), then idles
//     ...
//   }
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector.h"

namespace characters {
class RoadCharacter;
}

namespace missions::kit {

class CharacterQueue : public platform::Component {
 public:
  std::vector<std::string> templates;         // each carries a RoadCharacter
  std::vector<platform::Vector3> places;      // where they wait, local; places[0] is the head
  std::vector<platform::Vector3> exitPlaces;  // where the served ones stand, local
  int waitingOrder = -6;                      // drawing order while they wait
  float characterScale = 0.9f;

  // Makes count characters (no more than there are places; none without templates), each of a
  // template drawn at random and never the same template twice in a row when there are others,
  // with a wish drawn from [0, wishCount) (0 when wishCount < 1). Returns how many were made.
  int Fill(int count, int wishCount);
  // Adds one made elsewhere at the end of the queue (placed at its place at once).
  void Push(characters::RoadCharacter* who, int wish);

  // Gives the i-th waiting character (head first) another wish.
  void SetWish(int i, int wish);
  // The wish of a waiting character (-1 when it does not wait here).
  int WishOf(characters::RoadCharacter* who);
  // Takes a waiting character out of the queue wherever it stands (the others keep their places
  // until StepUp); false when it does not wait here.
  bool Remove(characters::RoadCharacter* who);
  characters::RoadCharacter* Front();
  int FrontWish();
  // Takes the head off; the others walk up one place. Null when nobody waits.
  characters::RoadCharacter* Pop();
  int Waiting();
  bool Empty() { return Waiting() == 0; }
  // Everyone still waiting, head first (characters destroyed meanwhile are left out).
  std::vector<characters::RoadCharacter*> All();
  // The world point of place i (the last place for an index beyond them).
  platform::Vector3 PlaceAt(int i) const;
  // The world point of exit place i, clamped to those there are (the queue's origin without any).
  platform::Vector3 ExitPlaceAt(int i) const;
  // Moves the places (and the exit places) along x by dx (exitDx) world units, as the queue lines
  // up at a vehicle that stands where it stands; StepUp walks everyone to their places.
  void ShiftPlaces(float dx, float exitDx);
  // Everyone waiting walks to their place (head first), then idles.
  void StepUp();
  // Removes and destroys everyone still waiting.
  void Clear();

 private:
  struct Entry {
    platform::Ref<characters::RoadCharacter> who;
    int wish = 0;
  };
  void Prune();
  std::deque<Entry> waiting_;
  std::string lastTemplate_;
};

// Walks a character straight to a world point at its walking speed while scaling to scale (its
// sign keeps the facing), the walk animation looping and the footsteps playing, then idles. Ends
// at once when the character is gone, and when it is destroyed on the way.
platform::Routine Walk(platform::Ref<characters::RoadCharacter> who, platform::Vector3 to, float scale = 0.9f);
// Plays a one-shot animation and waits for its end (at once without the animation), then idles.
platform::Routine PlayOnce(platform::Ref<characters::RoadCharacter> who, std::string animation);
// The same without waiting: plays the one-shot animation, then idles.
void PlayThenIdle(characters::RoadCharacter* who, const char* animation);
// The centre of the character's speech cloud on the screen (its layout brought up to date first);
// the origin when it has none.
platform::Vector2 CloudScreenPoint(characters::RoadCharacter& who);

// Counts one character on its way for as long as it lives (a walk's routine holds one), however the
// walk ends: the stop waits for the count to come back to zero.
struct CountedWalk {
  explicit CountedWalk(std::shared_ptr<int> n) : count(std::move(n)) { ++*count; }
  ~CountedWalk() { --*count; }
  CountedWalk(const CountedWalk&) = delete;
  CountedWalk& operator=(const CountedWalk&) = delete;
  std::shared_ptr<int> count;
};

}  // namespace missions::kit

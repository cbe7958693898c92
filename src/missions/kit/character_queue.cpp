/*
 * Keeps a line of characters with their wishes at fixed places, and gives missions routines that
 * walk or animate one character and wait for the end. Fill creates characters and passes them to
 * Push, which stands each behind the last; Pop takes the head off and StepUp walks the others
 * forward. The line holds references that become null when a character is destroyed, so lookups
 * prune first and positions count only the living. All running walks share one counter, which
 * starts and stops the footsteps sound.
 */
#include "missions/kit/character_queue.h"

#include <memory>

#include "characters/character_cloud.h"
#include "characters/road_character.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "shell/audio_controller.h"

using namespace platform;

namespace missions::kit {

int CharacterQueue::Fill(int count, int wishCount) {
  if (templates.empty() || places.empty()) {
    if (count > 0) Log::Info("CharacterQueue: no templates or places; nobody waits at '", gameObject().name, "'");
    return 0;
  }
  // No more are made in one call than there are places.
  if (count > static_cast<int>(places.size())) count = static_cast<int>(places.size());
  int made = 0;
  for (int i = 0; i < count; ++i) {
    int n = static_cast<int>(templates.size());
    int index = Random::Range(0, n);
    // Two characters in a row do not come from the same template when there is a choice: with four
    // templates, a repeated index 3 moves on to 0.
    if (n > 1 && templates[static_cast<size_t>(index)] == lastTemplate_) index = (index + 1) % n;
    int wish = wishCount > 0 ? Random::Range(0, wishCount) : 0;
    const std::string& name = templates[static_cast<size_t>(index)];
    GameObject* go = world().Instantiate(name, PlaceAt(Waiting()), 0.0f, &transform());
    auto* who = go ? go->GetComponentInChildren<characters::RoadCharacter>(true) : nullptr;
    if (!who) {
      Log::Error("CharacterQueue: template '", name, "' made no RoadCharacter");
      // A failed instance is destroyed and not replaced, so the result can be smaller than count.
      if (go) world().Destroy(go);
      continue;
    }
    lastTemplate_ = name;
    Push(who, wish);
    ++made;
  }
  return made;
}

// Place, scale and layer are all set here, so a character made elsewhere joins the line looking
// like one from Fill.
void CharacterQueue::Push(characters::RoadCharacter* who, int wish) {
  if (!who) return;
  Prune();
  Vector3 at = PlaceAt(static_cast<int>(waiting_.size()));
  who->transform().SetPosition(at);
  who->transform().SetLocalScale({characterScale, characterScale, 1.0f});
  who->SetLayer(waitingOrder);
  waiting_.push_back({who, wish});
}

void CharacterQueue::Prune() {
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    // erase returns the next entry, so the iterator advances by itself only when nothing was
    // removed.
    if (!it->who) it = waiting_.erase(it);
    else ++it;
  }
}

void CharacterQueue::SetWish(int i, int wish) {
  Prune();
  if (i >= 0 && i < static_cast<int>(waiting_.size())) waiting_[static_cast<size_t>(i)].wish = wish;
}

int CharacterQueue::WishOf(characters::RoadCharacter* who) {
  Prune();
  for (const Entry& e : waiting_) {
    if (e.who.Get() == who) return e.wish;
  }
  // -1 means not in the line; 0 is a real wish.
  return -1;
}

// Takes the character out without destroying it, and, unlike Pop, does not call StepUp: the others
// stay where they stand.
bool CharacterQueue::Remove(characters::RoadCharacter* who) {
  Prune();
  for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
    if (it->who.Get() == who) {
      waiting_.erase(it);
      return true;
    }
  }
  return false;
}

characters::RoadCharacter* CharacterQueue::Front() {
  Prune();
  return waiting_.empty() ? nullptr : waiting_.front().who.Get();
}

int CharacterQueue::FrontWish() {
  Prune();
  return waiting_.empty() ? -1 : waiting_.front().wish;
}

// The head is only taken off the line, not destroyed; the caller gets it to walk away or remove.
characters::RoadCharacter* CharacterQueue::Pop() {
  Prune();
  if (waiting_.empty()) return nullptr;
  characters::RoadCharacter* head = waiting_.front().who.Get();
  waiting_.pop_front();
  StepUp();  // the others step up one place each
  return head;
}

void CharacterQueue::StepUp() {
  for (size_t i = 0; i < waiting_.size(); ++i) {
    characters::RoadCharacter* c = waiting_[i].who.Get();
    if (!c) continue;
    Vector3 to = PlaceAt(static_cast<int>(i));
    // Whoever already stands at the right place is skipped, so no walk animation starts for a move
    // of no length.
    if (Vector2::Distance(c->transform().position().xy(), to.xy()) < 0.01f) continue;
    // The character may be destroyed before it arrives, so the callback holds a reference it can
    // test, not the bare pointer.
    Ref<characters::RoadCharacter> who = c;
    c->RunAnimation("walk", true, nullptr);
    c->MoveTo(
        to,
        [who] {
          if (characters::RoadCharacter* w = who.Get()) {
            w->RunAnimation("idle", true, nullptr);
            w->FaceLeft(false);
          }
        },
        characterScale);
  }
}

void CharacterQueue::ShiftPlaces(float dx, float exitDx) {
  // The places are local to the queue: a world shift along x is a local one under its scale.
  float sx = transform().lossyScale().x;
  // Avoids a division by zero. With a scale of 2, a world shift of 3 moves the places by 1.5.
  // Characters already standing are not moved here.
  if (sx == 0.0f) sx = 1.0f;
  for (Vector3& p : places) p.x += dx / sx;
  for (Vector3& p : exitPlaces) p.x += exitDx / sx;
}

int CharacterQueue::Waiting() {
  Prune();
  return static_cast<int>(waiting_.size());
}

std::vector<characters::RoadCharacter*> CharacterQueue::All() {
  Prune();
  std::vector<characters::RoadCharacter*> out;
  out.reserve(waiting_.size());
  for (const Entry& e : waiting_) out.push_back(e.who.Get());
  return out;
}

// An index out of range uses the nearest end: with three places, 5 gives the third and -1 the
// first. Only x and y go through the transform; z is taken from the place unchanged. Without
// places, the queue's own position serves.
Vector3 CharacterQueue::PlaceAt(int i) const {
  if (places.empty()) return transform().position();
  if (i < 0) i = 0;
  if (i >= static_cast<int>(places.size())) i = static_cast<int>(places.size()) - 1;
  const Vector3& l = places[static_cast<size_t>(i)];
  Vector2 w = transform().TransformPoint(l.xy());
  return {w.x, w.y, l.z};
}

// Follows the same rules as PlaceAt, over the exit places.
Vector3 CharacterQueue::ExitPlaceAt(int i) const {
  if (exitPlaces.empty()) return transform().position();
  if (i < 0) i = 0;
  if (i >= static_cast<int>(exitPlaces.size())) i = static_cast<int>(exitPlaces.size()) - 1;
  const Vector3& l = exitPlaces[static_cast<size_t>(i)];
  Vector2 w = transform().TransformPoint(l.xy());
  return {w.x, w.y, l.z};
}

// Destroys those still in the line; characters popped or removed earlier are no longer listed and
// are left alone.
void CharacterQueue::Clear() {
  for (Entry& e : waiting_) {
    if (characters::RoadCharacter* c = e.who.Get()) world().Destroy(&c->gameObject());
  }
  waiting_.clear();
}

namespace {
int walkers = 0;  // characters walking with kit::Walk: the footsteps play while there are any

void StepsOn() {
  // Only the first walker starts the sound and only the last stops it: two overlapping walks count
  // 1, 2, 1, 0, with one start and one stop.
  if (walkers++ == 0) {
    if (shell::AudioController* a = shell::AudioController::Instance())
      a->PlaySoundIfNotPlaying(shell::SoundType::Steps, true);
  }
}
void StepsOff() {
  if (walkers > 0 && --walkers == 0) {
    if (shell::AudioController* a = shell::AudioController::Existing()) a->StopSoundIfPlaying(shell::SoundType::Steps);
  }
}
// Held by a walk for its length: a walk stopped on the way (its object switched off, the scene
// gone) still lets the footsteps go.
struct Footsteps {
  Footsteps() { StepsOn(); }
  ~Footsteps() { StepsOff(); }
  // A copy would call StepsOff a second time for a single StepsOn and silence other walkers too
  // early.
  Footsteps(const Footsteps&) = delete;
  Footsteps& operator=(const Footsteps&) = delete;
};
}  // namespace

Routine Walk(Ref<characters::RoadCharacter> who, Vector3 to, float scale) {
  characters::RoadCharacter* c = who.Get();
  if (!c) co_return;
  // The flag lives on the heap because the character keeps the callback, which may still run after
  // a stopped walk's frame is gone.
  auto arrived = std::make_shared<bool>(false);
  // Held for the walk's length; a walk stopped on the way (its object switched off, the scene gone)
  // lets the footsteps go with its frame.
  auto steps = std::make_shared<Footsteps>();
  c->RunAnimation("walk", true, nullptr);
  c->MoveTo(
      to, [arrived] { *arrived = true; }, scale);
  // A wait whose predicate holds a shared_ptr is a named awaiter: with GCC 12 a temporary awaiter
  // of a co_await expression releases its captured count once too often.
  auto there = Wait::Until([arrived, who] { return *arrived || !who; });
  // Also ends when the character is destroyed, since its arrival callback might then never come
  // and the routine would wait for ever.
  co_await there;
  // Lets the footsteps go on arrival, before the idle animation starts, and not only when the
  // routine's frame is released.
  steps.reset();
  if (characters::RoadCharacter* w = who.Get()) w->RunAnimation("idle", true, nullptr);
}

// Waits like Walk, but for the animation's end. The name is taken by value so that it lives in the
// routine's own frame.
Routine PlayOnce(Ref<characters::RoadCharacter> who, std::string animation) {
  characters::RoadCharacter* c = who.Get();
  if (!c) co_return;
  auto done = std::make_shared<bool>(false);
  c->RunAnimation(animation, false, [done] { *done = true; });
  auto ended = Wait::Until([done, who] { return *done || !who; });
  co_await ended;
  if (characters::RoadCharacter* w = who.Get()) w->RunAnimation("idle", true, nullptr);
}

// Does the same as PlayOnce for callers that do not wait: it returns at once and the callback
// brings back the idle animation.
void PlayThenIdle(characters::RoadCharacter* who, const char* animation) {
  if (!who) return;
  Ref<characters::RoadCharacter> ref = who;
  who->RunAnimation(animation, false, [ref] {
    if (characters::RoadCharacter* w = ref.Get()) w->RunAnimation("idle", true, nullptr);
  });
}

Vector2 CloudScreenPoint(characters::RoadCharacter& who) {
  characters::CharacterCloud* cloud = who.Cloud.Get();
  auto* rt = cloud ? cloud->GetComponent<RectTransform>() : nullptr;
  if (!rt) return {};
  // The layout must be up to date before the corners are read, or the point could come from an
  // earlier arrangement.
  if (Canvas* canvas = rt->canvas()) canvas->EnsureLayout();
  Vector2 corners[4];
  rt->GetWorldCorners(corners);
  // Halfway between two opposite corners is the cloud's middle: (100, 200) and (300, 260) give
  // (200, 230). Without a cloud or its rectangle, the result above is a default point.
  return (corners[0] + corners[2]) * 0.5f;
}

}  // namespace missions::kit

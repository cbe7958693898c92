/*
 * Steps and crossfades the animations on each track and turns their progress into events. Update
 * moves the entries' clocks and starts a queued entry when its turn comes; Apply then poses a
 * skeleton from those clocks without changing them. Events collect in pending_ and are raised by
 * Drain once the tracks are consistent, so a listener may call back in. Entries come from a pool
 * and return to it only at the end of a Drain or in a Reset.
 */
#include "platform/anim/animation_state.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/math/mathf.h"

namespace platform {

namespace {
// A frame step that spans more passes than this (a tiny animation after a long stall) raises
// the Complete events of the last ones only.
constexpr int kMaxPassesPerStep = 64;
}  // namespace

void TrackEntry::Reset() {
  animation_ = nullptr;
  track_ = 0;
  trackTime_ = 0.0;
  passStart_ = 0.0;
  waitPasses_ = 0;
  mixTime_ = 0.0f;
  completed_ = 0;
  fresh_ = true;
  ended_ = false;
  released_ = false;
  mixingFrom_ = nullptr;
  next_ = nullptr;
  loop = false;
  timeScale = 1.0f;
  mixDuration = 0.0f;
  delay = 0.0f;
  onStart.RemoveAllListeners();
  onComplete.RemoveAllListeners();
  onEnd.RemoveAllListeners();
  onEvent.RemoveAllListeners();
}

float TrackEntry::TrackEnd() const { return static_cast<float>(passStart_) + AnimationEnd(); }

// passStart_ moves on with each pass, so no modulo is needed: with a length of 2, a loop at track
// time 5 and passStart_ 4 stands at 1. The clamp holds a finished one-shot on its last frame.
float TrackEntry::AnimationTime() const {
  float d = AnimationEnd();
  if (d <= 0.0f) return 0.0f;
  float t = static_cast<float>(trackTime_ - passStart_);
  return Mathf::Clamp(t, 0.0f, d);
}

float TrackEntry::MixAlpha() const {
  if (!mixingFrom_ || mixDuration <= 0.0f) return 1.0f;
  return Mathf::Clamp01(mixTime_ / mixDuration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) data_ = std::make_shared<SkeletonData>();
  tracks_.assign(1, nullptr);
  pending_.reserve(32);
  releaseAfterDrain_.reserve(8);
}

AnimationState::~AnimationState() = default;

// All pooled entries are wiped and freed, so entry pointers held by callers are stale from here
// on. Raising resets_ stops a Drain that is running, since the entries its events name have been
// wiped.
void AnimationState::Reset(std::shared_ptr<const SkeletonData> data) {
  data_ = data ? std::move(data) : std::make_shared<SkeletonData>();
  ++resets_;
  pending_.clear();
  releaseAfterDrain_.clear();
  std::fill(tracks_.begin(), tracks_.end(), nullptr);
  free_.clear();
  for (auto& e : pool_) {
    e->Reset();
    e->released_ = true;
    free_.push_back(e.get());
  }
}

TrackEntry* AnimationState::NewEntry(int track, const Animation* animation, bool loop) {
  TrackEntry* e;
  if (!free_.empty()) {
    e = free_.back();
    free_.pop_back();
    e->Reset();
  } else {
    pool_.push_back(std::make_unique<TrackEntry>());
    e = pool_.back().get();
  }
  e->animation_ = animation;
  e->track_ = track;
  e->loop = loop;
  e->mixDuration = defaultMix;
  return e;
}

void AnimationState::Release(TrackEntry* e) {
  if (!e || e->released_) return;
  e->released_ = true;
  // Events in the queue may still name it; it goes back to the pool once they are raised.
  releaseAfterDrain_.push_back(e);
}

void AnimationState::Free(TrackEntry* e) {
  e->Reset();
  e->released_ = true;
  free_.push_back(e);
}

void AnimationState::Queue(Kind kind, TrackEntry* e, const EventKey* ev) { pending_.push_back({kind, e, ev}); }

void AnimationState::EndEntry(TrackEntry* e) {
  if (e->ended_) return;
  e->ended_ = true;
  Queue(Kind::End, e);
}

void AnimationState::DiscardQueue(TrackEntry* e) {
  TrackEntry* n = e->next_;
  e->next_ = nullptr;
  while (n) {
    TrackEntry* after = n->next_;
    n->next_ = nullptr;
    Release(n);
    n = after;
  }
}

// Entries queued behind the old one are dropped without an End, as they never began. Only one
// fade-out is kept: an entry the old one was itself fading from is released at once. The old entry
// is not released while it fades, because Apply still poses track 0 from it.
void AnimationState::StartEntry(int track, TrackEntry* e, bool mix) {
  TrackEntry* old = tracks_[static_cast<size_t>(track)];
  if (old) {
    DiscardQueue(old);
    EndEntry(old);
    if (old->mixingFrom_) {
      Release(old->mixingFrom_);
      old->mixingFrom_ = nullptr;
    }
    if (mix && old->animation_) {
      e->mixingFrom_ = old;
      e->mixTime_ = 0.0f;
    } else {
      Release(old);
    }
  }
  tracks_[static_cast<size_t>(track)] = e;
  Queue(Kind::Start, e);
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const Animation* a = data_->FindAnimation(name);
  if (!a) {
    Log::Dev("skeleton ", data_->name, ": no animation '", name, "'");
    return nullptr;
  }
  return SetAnimation(track, a, loop);
}

TrackEntry* AnimationState::SetAnimation(int track, const Animation* animation, bool loop) {
  if (!animation || track < 0 || track >= kMaxTracks) return nullptr;
  if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(static_cast<size_t>(track) + 1, nullptr);
  TrackEntry* e = NewEntry(track, animation, loop);
  StartEntry(track, e, true);
  // Start is normally raised before the caller has the entry, so a listener added to the returned
  // entry's onStart comes too late. When a listener calls this, Drain returns at once and the loop
  // already running picks the events up.
  if (updating_ == 0) Drain();
  return e;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  const Animation* a = data_->FindAnimation(name);
  if (!a) {
    Log::Dev("skeleton ", data_->name, ": no animation '", name, "'");
    return nullptr;
  }
  if (track < 0 || track >= kMaxTracks) return nullptr;
  TrackEntry* last = GetCurrent(track);
  if (!last) {
    TrackEntry* e = SetAnimation(track, a, loop);
    return e;
  }
  TrackEntry* current = last;
  while (last->next_) last = last->next_;
  TrackEntry* e = NewEntry(track, a, loop);
  e->delay = delay;
  if (last == current) {
    // waitPasses_ is a total, not a number still to go: a loop that has completed 2 passes gives
    // 3, so the pass under way is played out. A finished one-shot completes no more, so its
    // present count must do.
    e->waitPasses_ = current->IsComplete() ? current->completed_ : current->completed_ + 1;
  } else {
    e->waitPasses_ = 1;
  }
  last->next_ = e;
  return e;
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
  TrackEntry* e = tracks_[static_cast<size_t>(track)];
  if (!e) return;
  tracks_[static_cast<size_t>(track)] = nullptr;
  DiscardQueue(e);
  EndEntry(e);
  if (e->mixingFrom_) Release(e->mixingFrom_);
  e->mixingFrom_ = nullptr;
  Release(e);
  if (updating_ == 0) Drain();
}

void AnimationState::ClearTracks() {
  for (int t = 0; t < static_cast<int>(tracks_.size()); ++t) ClearTrack(t);
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
  return tracks_[static_cast<size_t>(track)];
}

std::string_view AnimationState::CurrentAnimationName(int track) const {
  TrackEntry* e = GetCurrent(track);
  return e ? e->AnimationName() : std::string_view();
}

void AnimationState::Advance(TrackEntry& e, double delta) {
  const double prev = e.trackTime_;
  const double cur = prev + delta;
  const bool fresh = e.fresh_;
  e.fresh_ = false;
  e.trackTime_ = cur;
  const Animation& anim = *e.animation_;
  const double d = anim.duration;
  // The window leaves out its start and takes in its end, so a key on the border of two steps is
  // raised once. The first step also takes in its start, or keys at time 0 would be missed.
  auto inWindow = [&](double t) { return (t > prev || (fresh && t >= prev)) && t <= cur; };

  if (d <= 0.0) {
    // An animation of no length (a pose) completes on its first step, looped or not, and holds.
    if (e.completed_ > 0) return;
    for (const EventKey& ev : anim.events) Queue(Kind::User, &e, &ev);
    ++e.completed_;
    Queue(Kind::Complete, &e);
    return;
  }
  if (!e.loop && prev - e.passStart_ >= d) return;  // a finished one-shot
  if (e.loop && prev - e.passStart_ >= d) {
    // A finished one-shot that was set to loop: its next pass begins now.
    e.passStart_ = prev;
  }
  // With a length of 1, a loop stepped from 0.9 to 2.2 completes at 1 and at 2, so completed_
  // rises by 2 and passStart_ ends at 2. A key at time 0 is due again at 1 and at 2.
  int passes = 0;
  while (true) {
    const double base = e.passStart_;
    const double end = base + d;
    for (const EventKey& ev : anim.events) {
      if (inWindow(base + ev.time)) Queue(Kind::User, &e, &ev);
    }
    if (end > cur) break;
    ++e.completed_;
    Queue(Kind::Complete, &e);
    if (!e.loop) break;
    e.passStart_ = end;
    // With a length of 0.01 and a step from 0 to 1.005, the first 64 passes raise their events, up
    // to 0.64, then passStart_ jumps 36 whole passes to 1.00. The skipped passes raise nothing and
    // are not counted in completed_.
    if (++passes >= kMaxPassesPerStep) {
      e.passStart_ = end + std::floor((cur - end) / d) * d;
      break;
    }
  }
}

void AnimationState::Update(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  ++updating_;
  const double scaled = static_cast<double>(dt) * timeScale;
  for (size_t t = 0; t < tracks_.size(); ++t) {
    TrackEntry* e = tracks_[t];
    if (!e) continue;
    if (TrackEntry* from = e->mixingFrom_) {
      // The outgoing entry only has its clock moved and does not go through Advance, so it queues
      // no more key or Complete events, and a loop that reaches its end stays on its last frame.
      from->trackTime_ += scaled * std::max(0.0f, from->timeScale);
      e->mixTime_ += static_cast<float>(scaled);
      if (e->mixTime_ >= e->mixDuration) {
        e->mixingFrom_ = nullptr;
        Release(from);
      }
    }
    Advance(*e, scaled * std::max(0.0f, e->timeScale));
    if (TrackEntry* n = e->next_) {
      bool begin = n->delay > 0.0f ? e->trackTime_ >= n->delay : e->completed_ >= n->waitPasses_;
      if (begin) {
        // Unlinked first, because StartEntry discards the old entry's queue and would release n
        // with it. n is not stepped here: it plays from time 0 in the next Update.
        e->next_ = nullptr;
        StartEntry(static_cast<int>(t), n, true);
        n->next_ = nullptr;
      }
    }
  }
  --updating_;
  if (updating_ == 0) Drain();
}

void AnimationState::Apply(Skeleton& skeleton) {
  if (&skeleton.data() != data_.get()) return;  // posed by other data: nothing would match
  skeleton.SetToSetupPose();
  for (size_t t = 0; t < tracks_.size(); ++t) {
    TrackEntry* e = tracks_[t];
    if (!e || !e->animation_) continue;
    float alpha = e->MixAlpha();
    if (t == 0) {
      TrackEntry* from = e->mixingFrom_;
      if (from && from->animation_ && alpha < 1.0f) {
        // Blending needs two whole poses, so the outgoing animation is posed and saved, then the
        // incoming one is posed afresh. A saved pose holds no attachments, so these follow the
        // incoming animation from the first frame.
        skeleton.Apply(*from->animation_, from->AnimationTime(), 1.0f);
        skeleton.SavePose(mixPose_);
        skeleton.SetToSetupPose();
        skeleton.Apply(*e->animation_, e->AnimationTime(), 1.0f);
        skeleton.BlendFrom(mixPose_, alpha);
      } else {
        skeleton.Apply(*e->animation_, e->AnimationTime(), 1.0f);
      }
    } else {
      // A higher track fades in over what the lower tracks have posed; the entry it replaced is
      // not posed during the fade.
      skeleton.Apply(*e->animation_, e->AnimationTime(), alpha);
    }
  }
}

void AnimationState::Drain() {
  if (draining_) return;
  draining_ = true;
  const uint32_t resets = resets_;
  for (size_t i = 0; i < pending_.size() && resets == resets_; ++i) {
    Pending p = pending_[i];  // listeners may queue more
    TrackEntry& e = *p.entry;
    switch (p.kind) {
      case Kind::Start:
        e.onStart.Invoke(e);
        if (resets == resets_) onStart.Invoke(e);
        break;
      case Kind::Complete:
        e.onComplete.Invoke(e);
        if (resets == resets_) onComplete.Invoke(e);
        break;
      case Kind::End:
        e.onEnd.Invoke(e);
        if (resets == resets_) onEnd.Invoke(e);
        break;
      case Kind::User:
        e.onEvent.Invoke(e, *p.event);
        if (resets == resets_) onEvent.Invoke(e, *p.event);
        break;
    }
  }
  pending_.clear();
  for (TrackEntry* e : releaseAfterDrain_) Free(e);
  releaseAfterDrain_.clear();
  draining_ = false;
}

}  // namespace platform

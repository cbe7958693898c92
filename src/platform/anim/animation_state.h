// Which animations a skeleton plays: tracks of entries, each entry one animation with its own
// time, time scale and loop flag. Track 0 carries the main animation; higher tracks are applied
// over it (a waving arm over a walk).
//
// Events: Start when an entry begins, Complete at the end of every pass (each loop of a looped
// entry, and once when a one-shot entry reaches its end), End when an entry is replaced or
// cleared, and the animation's own named events when their time is passed. They are raised after
// the state has been stepped (or right after SetAnimation), so listeners may set animations.
#pragma once

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/skeleton.h"
#include "platform/core/events.h"

namespace platform {

class AnimationState;

// One animation playing on a track. An entry stays valid until its End event has been raised and
// any crossfade out of it is over; after that the state reuses it.
class TrackEntry {
 public:
  const Animation* animation() const { return animation_; }
  std::string_view AnimationName() const {
    return animation_ ? std::string_view(animation_->name) : std::string_view();
  }
  int TrackIndex() const { return track_; }

  bool loop = false;
  float timeScale = 1.0f;    // multiplies the state's time scale; 0 holds the entry still
  float mixDuration = 0.0f;  // seconds of crossfade from the entry it replaced
  float delay = 0.0f;        // for a queued entry: see AnimationState::AddAnimation

  // The animation's own length in seconds.
  float AnimationEnd() const { return animation_ ? animation_->duration : 0.0f; }
  // Seconds of animation played since the entry began (grows past the end when looped).
  float TrackTime() const { return static_cast<float>(trackTime_); }
  void SetTrackTime(float t) { trackTime_ = t < 0 ? 0 : t; }
  // Track time at which the entry's pass completes: the animation's end for a one-shot entry,
  // the end of the current pass for a looped one.
  float TrackEnd() const;
  // Where in the animation the entry is, 0..AnimationEnd().
  float AnimationTime() const;
  // Complete events raised so far.
  int CompletedPasses() const { return completed_; }
  // A one-shot entry that has played to its end.
  bool IsComplete() const { return !loop && completed_ > 0 && trackTime_ - passStart_ >= AnimationEnd(); }
  // 0..1 of the crossfade from the entry it replaced (1 when there is none).
  float MixAlpha() const;

  // This entry's own events; the state's events are raised too.
  Event<TrackEntry&> onStart, onComplete, onEnd;
  Event<TrackEntry&, const EventKey&> onEvent;

 private:
  friend class AnimationState;
  void Reset();

  const Animation* animation_ = nullptr;
  int track_ = 0;
  double trackTime_ = 0.0;
  double passStart_ = 0.0;  // track time at which the current pass began
  int waitPasses_ = 0;      // a queued entry begins once the one before has completed this many
  bool released_ = false;
  float mixTime_ = 0.0f;
  int completed_ = 0;
  bool fresh_ = true;  // not yet stepped: events at time 0 still due
  bool ended_ = false;
  TrackEntry* mixingFrom_ = nullptr;
  TrackEntry* next_ = nullptr;  // queued after this one
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  const SkeletonData& data() const { return *data_; }
  // Starts afresh with other data: every track is cleared without events; listeners stay.
  void Reset(std::shared_ptr<const SkeletonData> data);

  // Plays the animation at once on the track, replacing what it played (crossfading over
  // defaultMix seconds). Null, and a development log line, for a name the data does not have.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  TrackEntry* SetAnimation(int track, const Animation* animation, bool loop);
  // Queues the animation after the track's last entry: with delay <= 0 it begins when that entry
  // completes a pass; with delay > 0 once that entry has played delay seconds. On an empty track
  // it begins at once.
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay = 0.0f);
  void ClearTrack(int track);
  void ClearTracks();

  TrackEntry* GetCurrent(int track = 0) const;
  std::string_view CurrentAnimationName(int track = 0) const;
  bool HasAnimation(std::string_view name) const { return data_->HasAnimation(name); }

  // Steps every track by dt seconds (times the state's and the entry's time scales), then raises
  // the events that fell within the step, in time order.
  void Update(float dt);
  // Poses the skeleton: the setup pose, track 0 (crossfaded), then the higher tracks over it.
  void Apply(Skeleton& skeleton);

  float timeScale = 1.0f;
  float defaultMix = 0.1f;  // seconds of crossfade when one animation replaces another

  Event<TrackEntry&> onStart, onComplete, onEnd;
  Event<TrackEntry&, const EventKey&> onEvent;

  // Tracks beyond this are refused.
  static constexpr int kMaxTracks = 8;

 private:
  enum class Kind : uint8_t { Start, Complete, End, User };
  struct Pending {
    Kind kind;
    TrackEntry* entry;
    const EventKey* event;
  };

  TrackEntry* NewEntry(int track, const Animation* animation, bool loop);
  void Release(TrackEntry* e);
  void Free(TrackEntry* e);
  void StartEntry(int track, TrackEntry* entry, bool mix);
  void EndEntry(TrackEntry* e);
  void DiscardQueue(TrackEntry* e);
  void Advance(TrackEntry& e, double delta);
  void Queue(Kind kind, TrackEntry* e, const EventKey* ev = nullptr);
  void Drain();

  std::shared_ptr<const SkeletonData> data_;
  std::vector<TrackEntry*> tracks_;
  std::vector<std::unique_ptr<TrackEntry>> pool_;
  std::vector<TrackEntry*> free_;
  std::vector<Pending> pending_;
  std::vector<TrackEntry*> releaseAfterDrain_;
  SkeletonPose mixPose_;
  bool draining_ = false;
  int updating_ = 0;
  uint32_t resets_ = 0;  // a Reset inside a listener drops the events still queued
};

}  // namespace platform

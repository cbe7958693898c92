// A concrete mixer stop: three wooden moulds on the verge behind where the mixer stands. The child
// taps a mould and the mixer pours: a dollop of concrete flies from its chute into the mould, the
// concrete rises a step, and after three pours the mould is full (a check mark pops over it). A
// full mould tapped again wobbles with the wrong-answer sound. The stop's job is one routine:
// open the moulds, show the hand on the first, wait until all three are full.
#pragma once

#include <array>

#include "characters/drag_targets.h"
#include "missions/kit/auto_player.h"
#include "missions/kit/mission_stop.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class GameObject;
}

namespace missions::mixer {

class MixerStop;

class Mould : public platform::Component, public characters::IDragTarget {
 public:
  static constexpr int kPours = 3;  // pours to fill a mould

  int index = 0;
  platform::Ref<platform::GameObject> concrete;  // the fill, scaled up from its bottom as it rises
  platform::Ref<platform::GameObject> check;     // shown when full
  platform::Ref<MixerStop> stop;

  int Fill() const { return fill_; }
  bool Full() const { return fill_ >= kPours; }
  bool Open() const { return open_; }
  void Reset();
  void SetOpen(bool open) { open_ = open; }
  // Where the concrete lands (the mould's mouth), in the world.
  platform::Vector3 Mouth() const;

  // A press on the mould is a tap: a pour, or (full) a wobble.
  void OnClickStarted(platform::Vector2 position) override;
  void OnDrag(platform::Vector2) override {}
  void OnDrop(platform::Vector2, characters::IDropTarget*) override {}

 private:
  int fill_ = 0;
  bool open_ = false;
};

class MixerStop : public kit::MissionStop {
 public:
  static constexpr float kPourTime = 0.35f;
  std::array<platform::Ref<Mould>, 3> moulds;  // from the mixer back
  platform::Ref<platform::GameObject> dollop;  // the concrete in flight
  platform::Vector2 chute{-2.9f, 1.5f};        // in the mixer's frame

  bool AllFull() const;
  // The child (or the player) touched a mould: the hand goes.
  void Touched();
  // A pour into mould: the dollop flies from the chute, the mould's concrete rises after it.
  void Pour(Mould& mould);

 protected:
  platform::Routine Job() override;

 private:
  platform::Routine SpinDrum();
  bool touched_ = false;
  bool spinning_ = false;
};

}  // namespace missions::mixer

namespace missions::mixer {

// The open stop of the running level (null between stops), for the automatic player.
MixerStop* OpenStop();

// Under --autoplay: taps the moulds as a child would, after a look; on one stop in three it taps
// a full mould once (it wobbles: the game's "no").
class MixerAutoPlayer : public platform::Component {
 public:
  float firstLook = 1.4f;
  float between = 0.45f;
  void Update() override;

 private:
  platform::Ref<MixerStop> seen_;
  kit::ScriptedDrag tap_;
  double next_ = 0.0;
  bool wrongOnce_ = false;
};

}  // namespace missions::mixer

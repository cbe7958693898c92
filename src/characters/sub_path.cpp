/*
 * Sends a character through the positions of an object's children, walking or jumping. A walk runs
 * in stages (optional start animation, looped animation with movement, arrival), each passed to
 * the next as a callback, so PathStart can return while the character is still under way. Objects
 * are therefore held by Ref and looked up again at each stage. Walking paths share one footstep
 * sound through `last`; jump paths leave both alone.
 */
#include "characters/sub_path.h"

#include <memory>
#include <utility>

#include "characters/road_character.h"
#include "platform/core/game_object.h"
#include "shell/audio_controller.h"

using namespace platform;

namespace characters {

void SubPath::Initialize() {
  WayPoints.clear();
  for (Transform* child : transform().children()) WayPoints.emplace_back(&child->gameObject());
}

void SubPath::WayPointPositions(std::vector<Vector3>& out) const {
  out.clear();
  for (const auto& wp : WayPoints) {
    if (GameObject* go = wp.Get()) out.push_back(go->transform().position());
  }
}

void SubPath::PathStart(RoadCharacter* character, std::function<void()> callback, int layerOffset) {
  if (!character) {
    if (callback) callback();
    return;
  }
  // Set before any callback can run, so an earlier path that arrives later finds it is not the
  // owner and leaves the sound on.
  last = this;
  auto* audio = shell::AudioController::Instance();
  audio->PlaySoundIfNotPlaying(shell::SoundType::Steps, true);
  character->SetLayer(layerOffset + pathParams.sortingLayer);
  if (SubPathStartAction) SubPathStartAction();

  Ref<SubPath> self(this);
  Ref<RoadCharacter> who(character);
  auto arrive = [self, callback = std::move(callback)] {
    if (callback) callback();
    // A callback that starts the next path hands the footsteps on to it.
    if (self.Get() && last == self.Get())
      shell::AudioController::Instance()->StopSoundIfPlaying(shell::SoundType::Steps);
  };
  // The way-points and the starting position are read when this runs, after any start animation,
  // not when the path is entered.
  auto move = [self, who, arrive = std::move(arrive)]() mutable {
    SubPath* path = self.Get();
    RoadCharacter* c = who.Get();
    if (!path || !c) return;
    if (!path->subpathLoopedAnimation.empty()) c->RunAnimation(path->subpathLoopedAnimation, true, nullptr);
    std::vector<Vector3> points;
    path->WayPointPositions(points);
    float scale = path->pathParams.scaleFactorOnEnd;
    if (points.empty()) {
      // No way-points: nothing to walk, the chain goes on.
      arrive();
    } else if (points.size() < 2) {
      c->MoveTo(points[0], std::move(arrive), scale);
    } else {
      // [from, from, w0, ..., wn-1, wn-1]: the doubled ends are the curve's end control points.
      Vector3 from = c->transform().position();
      // Two way-points give five entries (from, from, w0, w1, w1), hence the n + 3 reserved.
      std::vector<Vector3> spline;
      spline.reserve(points.size() + 3);
      spline.push_back(from);
      spline.push_back(from);
      spline.insert(spline.end(), points.begin(), points.end());
      spline.push_back(points.back());
      c->MoveTo(spline, std::move(arrive), scale);
    }
  };
  if (subpathStartAnimation.empty()) {
    move();
  } else {
    character->RunAnimation(subpathStartAnimation, false, std::move(move));
  }
}

void JumpSubPath::PathStart(RoadCharacter* character, std::function<void()> callback, int layerOffset) {
  if (!character) {
    if (callback) callback();
    return;
  }
  character->SetLayer(layerOffset + pathParams.sortingLayer);
  if (SubPathStartAction) SubPathStartAction();
  // Positions are read once for the whole chain, so a way-point moved later does not change it.
  auto points = std::make_shared<std::vector<Vector3>>();
  WayPointPositions(*points);
  Ref<RoadCharacter> who(character);
  // Each landing starts the next jump; the last one calls back.
  auto step = std::make_shared<std::function<void(size_t)>>();
  *step = [points, who, callback = std::move(callback),
           weak = std::weak_ptr<std::function<void(size_t)>>(step)](size_t i) {
    RoadCharacter* c = who.Get();
    if (!c) return;
    if (i >= points->size()) {
      if (callback) callback();
      return;
    }
    // The closure refers to itself weakly, as a strong reference would keep it alive for good; the
    // landing callback holds the strong one that carries the chain on.
    auto next = weak.lock();
    c->JumpTo((*points)[i],
              [next, i] {
                if (next) (*next)(i + 1);
              },
              [] { shell::AudioController::Instance()->PlaySound(shell::SoundType::CarJump); });
  };
  (*step)(0);
}

}  // namespace characters

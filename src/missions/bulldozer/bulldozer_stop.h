// A bulldozer's stop: a hole in the road ahead, cones either side, and two or three sand heaps
// between the stopped bulldozer and the hole. The job opens the blade controller, shows the hint
// hand (from the blade to the hole) until the first touch, and ends when every heap lies in the
// hole; the hole fills in stages, the last a patch of sand level with the road.
#pragma once

#include <vector>

#include "missions/kit/mission_stop.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class GameObject;
class SpriteRenderer;
}  // namespace platform
namespace road {
class TuttorialCanvas;
}

namespace missions::bulldozer {

class Bulldozer;

class BulldozerStop : public kit::MissionStop {
 public:
  static constexpr float heapHalfWidth = 0.7f;
  static constexpr float holeHalfWidth = 1.3f;
  platform::Ref<platform::GameObject> hole;
  std::vector<platform::Ref<platform::SpriteRenderer>> holeStages;  // empty … full
  std::vector<platform::Ref<platform::GameObject>> heaps;           // back to front
  platform::Ref<road::TuttorialCanvas> hint;
  float hintDelay = 1.2f;
  platform::Ref<Bulldozer> Dozer;

  bool TaskOpen() const { return open_; }
  int HeapCount() const { return static_cast<int>(heaps.size()); }
  int Filled() const { return filled_; }
  bool Full() const { return filled_ >= HeapCount(); }
  // The hole's near edge in the world, and how far the blade's edge may go: that edge while the
  // hole is still open, beyond it once full.
  float LipX() const;
  float EdgeLimit() const;
  platform::Vector3 HolePoint() const;
  // The heap still on the road under a world point (-1: none); the front heap still on the road.
  int HeapAt(platform::Vector2 world) const;
  int FrontHeap() const;
  platform::Vector3 HeapPoint(int index) const;

  // The hole opens for the heaps (the job does it when the bulldozer has stopped).
  void OpenTask();
  // The blade's edge is at edgeX: the heaps ahead of it move on, and those over the lip fall in.
  void Push(float edgeX);
  // A finger pressed a heap: it wobbles with the wrong-answer sound and the hand shows the blade.
  void RefuseHeap(int index);
  // The child touched the task: the hand goes; ShowHintAgain brings it back a moment later (after
  // a touch that did nothing of the task).
  void Touched();
  void ShowHintAgain();


 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  platform::Routine Job() override;

 private:
  void Drop(int index);
  void ShowStage();
  void ShowHint();
  platform::Routine HintLater();
  bool open_ = false;
  bool touched_ = false;
  int filled_ = 0;
  std::vector<bool> dropped_;
  std::vector<float> xs_;
};

}  // namespace missions::bulldozer

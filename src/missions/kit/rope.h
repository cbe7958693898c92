// The game's rope over the engine's Rope2D: what a mission that lifts or tows needs of a rope. It
// is drawn as one smooth line through its points (a soft dark outline under a lighter core, as
// every shape of the game has), or as two after a break. The mission sets its Length (a winch) and
// NormalLength (what the job expects); a Length critElongation past the normal one breaks the rope
// at its next frame and runs BreakCallback once. A hook move carries the rope's end body to a
// point in a growing share of the gap each physics step (the crane's hook reaching its load).
#pragma once

#include <array>
#include <functional>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace platform {
class LineRenderer;
class Rigidbody2D;
class Rope2D;
class GameObject;
}  // namespace platform

namespace missions::kit {

struct RopeLook {
  float width = 0.09f;  // the core's; the outline is 0.05 wider
  platform::Color core = platform::Color::FromHex(0x6C7A89);
  platform::Color outline = platform::Color::FromHex(0x333949);
  int sortingOrder = 2;
  int samplesPerSpan = 5;  // curve points drawn between two rope points
};

class Rope : public platform::Component {
 public:
  float critElongation = 5.0f;
  std::function<void()> BreakCallback;

  platform::Rope2D* Physics() const { return physics_.Get(); }
  // The rope's length when built, the one the job expects, and the target length now.
  float InitLength() const { return initLength_; }
  float NormalLength() const { return normalLength_; }
  void SetNormalLength(float l) { normalLength_ = l; }
  float Length() const;
  void SetLength(float l);
  void ResetRopeLength() { normalLength_ = initLength_; }
  bool Broken() const;
  void Break();
  // Mends the rope; its length goes back to the normal one.
  void FixBreak();
  // Moves the rope's end body to target (+ offset) in 0.5 / timeScale seconds of physics steps,
  // then places it there; the rope's length does not change (set it first).
  platform::Routine HookMove(platform::Vector2 target, float timeScale);
  // The curve drawn now (for tests): the whole rope's, or a part's after a break.
  int CurvePointCount(int part = 0) const;
  platform::Vector2 CurvePoint(int i, int part = 0) const;

  void LateUpdate() override;

  // --- used by AddRope ------------------------------------------------------------------------------
  void Attach(platform::Rope2D* physics, const RopeLook& look);

 private:
  void Draw();
  void DrawPart(int part, int from, int to);
  platform::Ref<platform::Rope2D> physics_;
  // The whole rope, then the start half and the end half; each an outline and a core.
  std::array<platform::Ref<platform::LineRenderer>, 6> lines_;
  std::array<platform::Vector2, 64> smooth_{};  // the points as drawn (Rope2D::kMaxPoints)
  RopeLook look_;
  float initLength_ = 0.0f;
  float normalLength_ = 0.0f;
  bool breakReported_ = false;
};

// A rope on go from start (at startAnchor, in its body's frame) with `points` points, `length`
// long, hanging free or holding end: the engine's Rope2D and the game's Rope with its lines. The
// points go under pointContainer (never a moving body). Null, with a log line, when it cannot be
// built.
Rope* AddRope(platform::GameObject& go, platform::Rigidbody2D* start, platform::Vector2 startAnchor,
              platform::Rigidbody2D* end, platform::Vector2 endAnchor, float length, int points = 10,
              platform::GameObject* pointContainer = nullptr, const RopeLook& look = {});

}  // namespace missions::kit

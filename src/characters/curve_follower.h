// Runs a small object (a water drop in the fire hose) along the cubic Bezier pieces of a shape
// spline, pulsing its scale: small at both ends of a piece, largest in its middle. It loops
// forwards or backwards until stopped.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace platform {
class ShapeSpline;
}

namespace characters {

struct PathElement {
  platform::Vector3 firstP, firstTan, secondP, secondTan;  // tangents are offsets from their points
  platform::Vector3 Evaluate(float t) const;
};

class CurveFollower : public platform::Component {
 public:
  float speedModifier = 1.0f;  // pieces per second
  float scaleModifier = 2.0f;  // pulse strength
  std::vector<PathElement> path;

  // One piece per pair of neighbouring points (k points give k - 1 pieces).
  void SetPath(const platform::ShapeSpline& spline);
  // Starts at piece floor(startPosition), at its fraction (the last piece's end when beyond).
  // A running movement is stopped first; a path with no pieces does nothing.
  void StartPathMovement(float startPosition = 0.0f);
  void StartReverseMovement(float startPosition = 0.0f);
  // Scale to zero, then FadeCallback.
  void StopPathMovement();
  // Switches the object off and stops its routines.
  void FadeCallback();

  // The scale at parameter t of a piece.
  float ScaleAt(float t) const;
  // Where the movement is: the piece and its parameter.
  int CurrentElement() const { return element_; }
  float CurrentParameter() const { return t_; }

 private:
  platform::Routine Run(int element, float offset, bool forward);
  void Place(int element, float t);
  platform::RoutineId running_ = 0;
  int element_ = 0;
  float t_ = 0.0f;
};

}  // namespace characters

// Lines and trails: a polyline drawn as a strip of quads with mitred joints, its width and colour
// varying along its length.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/gradient.h"
#include "platform/render/drawable.h"
#include "platform/render/sprite.h"

namespace platform {

// A number along 0..1 by keys, linearly between them; no keys: 1.
struct WidthCurve {
  struct Key {
    float time;
    float value;
  };
  std::vector<Key> keys;
  static WidthCurve Of(float start, float end) { return {{{0.0f, start}, {1.0f, end}}}; }
  float Evaluate(float t) const;
};

// Appends a strip along the points: two vertices per point (left then right of the direction of
// travel), widths and colours by the fraction of the length, u along the length (tiled every
// tileLength when > 0, else 0..1 over the whole length), v 0 on the left and 1 on the right.
// Returns the number of vertices added.
int BuildStrip(const Vector2* points, int count, bool loop, const WidthCurve& width, float widthScale,
               const Gradient& colors, const Rect& uv, float tileLength, std::vector<Vertex>& vertices,
               std::vector<int>& indices);

class LineRenderer : public Drawable {
 public:
  std::vector<Vector2> positions;
  bool useWorldSpace = true;  // false: positions are local to the transform
  bool loop = false;
  WidthCurve widthCurve = WidthCurve::Of(0.1f, 0.1f);
  float widthMultiplier = 1.0f;
  Gradient colorGradient;
  std::shared_ptr<Sprite> sprite;  // optional texture along the line
  float textureTileLength = 0.0f;  // world units per repeat; 0: stretched once

  void SetPositions(const std::vector<Vector2>& p) { positions = p; }
  void SetPosition(int index, Vector2 p) {
    if (index >= 0 && index < static_cast<int>(positions.size())) positions[static_cast<size_t>(index)] = p;
  }
  void SetWidth(float start, float end) { widthCurve = WidthCurve::Of(start, end); }
  void SetColors(Color start, Color end) { colorGradient = Gradient::TwoColors(start, end); }

  Bounds GetBounds() const override;
  void Draw(DrawContext& ctx) override;

 private:
  std::vector<Vector2> world_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

// A trail left behind by a moving object: a point is added whenever the object has moved
// minVertexDistance, and each point lives `time` seconds. Points are kept in a fixed ring.
class TrailRenderer : public Drawable {
 public:
  static constexpr int kCapacity = 256;

  float time = 1.0f;
  float minVertexDistance = 0.1f;
  WidthCurve widthCurve = WidthCurve::Of(0.3f, 0.0f);
  float widthMultiplier = 1.0f;
  Gradient colorGradient = Gradient::TwoColors(Color::white(), Color::white().WithAlpha(0.0f));
  bool emitting = true;

  void Clear() { count_ = 0; }
  int positionCount() const { return count_; }
  Vector2 GetPosition(int i) const;  // 0 is the oldest

  void Update() override;
  Bounds GetBounds() const override;
  void Draw(DrawContext& ctx) override;

 private:
  struct Point {
    Vector2 position;
    double born;
  };
  std::array<Point, kCapacity> ring_{};
  int head_ = 0;  // index of the oldest
  int count_ = 0;
  std::vector<Vector2> points_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace platform

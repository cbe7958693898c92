// Sprite shapes: a spline of points with left and right tangents (cubic Bezier segments), drawn as
// a filled body and a textured edge strip along the curve. Roads, ropes, water surfaces and tracks
// are drawn with it. The mesh is rebuilt only when the spline or a setting changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/render/drawable.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite.h"

namespace platform {

enum class ShapeTangentMode : uint8_t { Linear, Continuous, Broken };

struct SplinePoint {
  Vector2 position;
  Vector2 leftTangent;   // relative to position, towards the previous point
  Vector2 rightTangent;  // relative to position, towards the next point
  ShapeTangentMode mode = ShapeTangentMode::Linear;
  float height = 1.0f;  // edge width factor at this point
};

// The points in local space of the shape's object. Every change bumps version().
class ShapeSpline {
 public:
  bool isOpenEnded = true;

  int GetPointCount() const { return static_cast<int>(points_.size()); }
  const SplinePoint& GetPoint(int i) const { return points_[static_cast<size_t>(i)]; }
  Vector2 GetPosition(int i) const { return points_[static_cast<size_t>(i)].position; }
  void InsertPointAt(int index, Vector2 position);
  void AddPoint(Vector2 position) { InsertPointAt(GetPointCount(), position); }
  void RemovePointAt(int index);
  void Clear();
  void SetPosition(int index, Vector2 position);
  // Continuous mode mirrors the other tangent; Broken keeps them apart; Linear ignores both.
  void SetLeftTangent(int index, Vector2 tangent);
  void SetRightTangent(int index, Vector2 tangent);
  void SetTangentMode(int index, ShapeTangentMode mode);
  void SetHeight(int index, float height);
  void SetOpenEnded(bool open) {
    if (open != isOpenEnded) ++version_;
    isOpenEnded = open;
  }
  uint64_t version() const { return version_; }

 private:
  std::vector<SplinePoint> points_;
  uint64_t version_ = 1;
};

enum class ShapeFill : uint8_t {
  None,    // edge only
  Closed,  // a closed spline's inside
  ToBase,  // an open spline filled straight down to baseY (a road's ground)
};

class SpriteShapeRenderer : public Drawable {
 public:
  ShapeSpline spline;

  ShapeFill fill = ShapeFill::ToBase;
  float baseY = -5.0f;  // local y the ToBase fill reaches down to
  Color fillColor = Color::white();
  std::shared_ptr<Sprite> fillSprite;  // null: plain colour
  // World units per repeat of the fill sprite, anchored at the local origin; zero: stretched once
  // over the fill's box.
  Vector2 fillTileSize{0.0f, 0.0f};
  std::shared_ptr<Sprite> edgeSprite;  // along the curve, u along the length; null: plain colour
  Color edgeColor = Color::white();
  float edgeWidth = 0.5f;
  // Where the edge sits across the curve: 0 centred, 0.5 entirely above (to the left of travel),
  // -0.5 entirely below.
  float edgeOffset = 0.0f;
  float edgeTileLength = 2.0f;  // world units per repeat of the edge sprite; 0: stretched
  int splineDetail = 12;        // segments per Bezier span

  // The curve as a polyline in local space (what the collider follows), offset along the normal
  // when asked; a closed spline repeats its first point at the end.
  void GetColliderPoints(std::vector<Vector2>& out, float offset = 0.0f);
  std::vector<Vector2> GetColliderPoints(float offset = 0.0f) {
    std::vector<Vector2> out;
    GetColliderPoints(out, offset);
    return out;
  }
  // Rebuilds now if anything changed (Draw and GetBounds call it).
  void RefreshMesh();
  // How many times the mesh was built (tests).
  int buildCount() const { return buildCount_; }
  // The local fill triangles' area (tests and tools).
  float FillArea() const;

  Bounds GetBounds() const override;
  void Draw(DrawContext& ctx) override;

 private:
  void Tessellate();
  void BuildFill();
  void BuildEdge();
  void TileFill();

  std::vector<Vector2> curve_;     // tessellated spline, local
  std::vector<float> heights_;     // edge factor per curve point
  std::vector<Vertex> fillVerts_;  // local
  std::vector<int> fillIdx_;
  std::vector<Vertex> fillRect_;   // local; a plain fill's rectangle below the curve, if any
  float fillOverlap_ = 0.0f;       // area the columns over that rectangle overlap it by
  std::vector<Vertex> edgeVerts_;  // local
  std::vector<int> edgeIdx_;
  std::vector<Vertex> scratch_;  // world positions for submission
  std::vector<int> earScratch_;
  std::vector<Vertex> tiledVerts_;
  std::vector<int> tiledIdx_;
  Bounds localBounds_;
  uint64_t builtVersion_ = 0;
  struct Settings {
    ShapeFill fill;
    float baseY, edgeWidth, edgeOffset, edgeTile;
    Vector2 fillTile;
    int detail;
    Color fillColor, edgeColor;
    const Sprite* fillSprite;
    const Sprite* edgeSprite;
    bool operator==(const Settings&) const = default;
  } built_{};
  int buildCount_ = 0;
};

}  // namespace platform

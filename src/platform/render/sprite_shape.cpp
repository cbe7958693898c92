/*
 * Turns a spline into a polyline, a fill mesh and an edge strip, then draws them and hands the
 * polyline out for colliders. The spline's mutators raise a version number; RefreshMesh compares
 * it and a snapshot of the settings with the last build and rebuilds only on a difference.
 * Tessellate has to run first, since BuildFill and BuildEdge both read the curve_ and heights_ it
 * leaves. All of this stays in local space, and the object's matrix is applied only in GetBounds
 * and Draw, so moving the object costs no rebuild.
 */
#include "platform/render/sprite_shape.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace platform {

// --- the spline ----------------------------------------------------------------------------------

void ShapeSpline::InsertPointAt(int index, Vector2 position) {
  // Clamping makes an index past the end append and a negative one insert at the front.
  index = std::clamp(index, 0, GetPointCount());
  SplinePoint p;
  p.position = position;
  points_.insert(points_.begin() + index, p);
  ++version_;
}
void ShapeSpline::RemovePointAt(int index) {
  // A bad index changes nothing and leaves the version alone, so it triggers no rebuild.
  if (index < 0 || index >= GetPointCount()) return;
  points_.erase(points_.begin() + index);
  ++version_;
}
void ShapeSpline::Clear() {
  points_.clear();
  ++version_;
}
void ShapeSpline::SetPosition(int i, Vector2 p) {
  // An equal position counts as no change, so writing the same point every frame does not rebuild
  // the mesh. The other setters raise the version even for an equal value.
  if (i < 0 || i >= GetPointCount() || points_[static_cast<size_t>(i)].position == p) return;
  points_[static_cast<size_t>(i)].position = p;
  ++version_;
}
void ShapeSpline::SetLeftTangent(int i, Vector2 t) {
  if (i < 0 || i >= GetPointCount()) return;
  SplinePoint& p = points_[static_cast<size_t>(i)];
  p.leftTangent = t;
  // Continuous keeps the two handles opposite: a left tangent of (-1, 0) sets the right one to (1,
  // 0).
  if (p.mode == ShapeTangentMode::Continuous) p.rightTangent = -t;
  // Tessellate ignores the tangents of Linear points, so the mode has to change for the new one to
  // show.
  if (p.mode == ShapeTangentMode::Linear) p.mode = ShapeTangentMode::Broken;
  ++version_;
}
void ShapeSpline::SetRightTangent(int i, Vector2 t) {
  if (i < 0 || i >= GetPointCount()) return;
  SplinePoint& p = points_[static_cast<size_t>(i)];
  p.rightTangent = t;
  if (p.mode == ShapeTangentMode::Continuous) p.leftTangent = -t;
  if (p.mode == ShapeTangentMode::Linear) p.mode = ShapeTangentMode::Broken;
  ++version_;
}
void ShapeSpline::SetTangentMode(int i, ShapeTangentMode mode) {
  if (i < 0 || i >= GetPointCount()) return;
  // Stored tangents are left as they are; switching to Continuous does not mirror them until one
  // is set again.
  points_[static_cast<size_t>(i)].mode = mode;
  ++version_;
}
void ShapeSpline::SetHeight(int i, float h) {
  if (i < 0 || i >= GetPointCount()) return;
  points_[static_cast<size_t>(i)].height = h;
  ++version_;
}

// --- the mesh ------------------------------------------------------------------------------------

namespace {
// Cubic curve from p0 to p3 with p1 and p2 as handles. At t = 1 only the p3 term is left, so a
// segment ends on its control point and a closed curve on its start.
Vector2 Bezier(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float t) {
  float u = 1.0f - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}
// Twice the signed area of o, a, b: positive when they turn counterclockwise with y up.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return Vector2::Cross(a - o, b - o); }
// Works for either winding, as only mixed signs mean outside. A point on an edge gives a zero,
// which is neither sign, and so counts as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}
}  // namespace

void SpriteShapeRenderer::Tessellate() {
  curve_.clear();
  heights_.clear();
  int n = spline.GetPointCount();
  if (n == 0) return;
  bool closed = !spline.isOpenEnded;
  // Four points make four segments when closed and three when open.
  int segments = closed ? n : n - 1;
  int detail = std::max(1, splineDetail);
  curve_.push_back(spline.GetPosition(0));
  heights_.push_back(spline.GetPoint(0).height);
  for (int s = 0; s < segments; ++s) {
    const SplinePoint& a = spline.GetPoint(s);
    const SplinePoint& b = spline.GetPoint((s + 1) % n);
    // One step is enough only if both ends are Linear. With a single Linear end the segment still
    // curves, and that end's handle falls on the point itself.
    bool straight = a.mode == ShapeTangentMode::Linear && b.mode == ShapeTangentMode::Linear;
    int steps = straight ? 1 : detail;
    Vector2 c1 = a.position + (a.mode == ShapeTangentMode::Linear ? Vector2{} : a.rightTangent);
    Vector2 c2 = b.position + (b.mode == ShapeTangentMode::Linear ? Vector2{} : b.leftTangent);
    // Starts at 1 because the segment's first point is already in the list. Four curved segments
    // at detail 8 give 1 + 4 * 8 = 33 points.
    for (int k = 1; k <= steps; ++k) {
      float t = static_cast<float>(k) / static_cast<float>(steps);
      curve_.push_back(Bezier(a.position, c1, c2, b.position, t));
      heights_.push_back(Mathf::Lerp(a.height, b.height, t));
    }
  }
  // A closed curve ends on its first point; the duplicate stays for the collider and edge strip.
}

void SpriteShapeRenderer::BuildFill() {
  fillVerts_.clear();
  fillIdx_.clear();
  fillRect_.clear();
  fillOverlap_ = 0.0f;
  if (fill == ShapeFill::None || curve_.size() < 2) return;
  Color32 c(fillColor);
  bool rising = true;
  float lowest = curve_.front().y;
  for (size_t i = 1; i < curve_.size(); ++i) {
    // Strictly growing x means the curve never turns back, so its columns stand side by side and
    // the rectangle below spans exactly from the first to the last point.
    rising = rising && curve_[i].x > curve_[i - 1].x;
    lowest = std::min(lowest, curve_[i].y);
  }
  if (fill == ShapeFill::ToBase) {
    float foot = baseY;
    if (!fillSprite && rising && baseY < lowest) {
      // A plain colour down to a base below the whole curve: one rectangle from the base up to
      // the curve's lowest point (renderers fill rectangles far faster than triangles), then the
      // columns from there up to the curve. The columns reach a hair lower so no seam shows.
      float x0 = curve_.front().x, x1 = curve_.back().x;
      fillRect_ = {{{x0, baseY}, c, {}}, {{x1, baseY}, c, {}}, {{x1, lowest}, c, {}}, {{x0, lowest}, c, {}}};
      // With baseY 0 and lowest 2 the columns start at 1.95; over a width of 10 the overlap is
      // 0.5, which FillArea takes off again. The max keeps them from reaching below the base.
      foot = std::max(baseY, lowest - 0.05f);
      fillOverlap_ = (x1 - x0) * (lowest - foot);
    }
    // Vertices go in pairs: even indices on the curve, odd ones straight below or above at the
    // foot.
    for (Vector2 p : curve_) {
      fillVerts_.push_back({p, c, {}});
      fillVerts_.push_back({{p.x, foot}, c, {}});
    }
    for (int i = 0; i + 1 < static_cast<int>(curve_.size()); ++i) {
      int a = 2 * i;
      // Two triangles per column between neighbouring pairs; column 1 uses 2, 4, 5 and 2, 5, 3.
      int q[6] = {a, a + 2, a + 3, a, a + 3, a + 1};
      fillIdx_.insert(fillIdx_.end(), q, q + 6);
    }
  } else {
    // Ear clipping of the closed polygon (the curve without its repeated last point).
    int n = static_cast<int>(curve_.size());
    if (spline.isOpenEnded == false && n > 1 && curve_.front() == curve_.back()) --n;
    // Leaves before any vertex exists, so the code after this branch can rely on fillVerts_[0].
    if (n < 3) return;
    for (int i = 0; i < n; ++i) fillVerts_.push_back({curve_[static_cast<size_t>(i)], c, {}});
    float area = 0;
    for (int i = 0; i < n; ++i)
      area += Vector2::Cross(curve_[static_cast<size_t>(i)], curve_[static_cast<size_t>((i + 1) % n)]);
    // Only the sign of the summed cross products matters: it tells the winding.
    bool ccw = area > 0;
    earScratch_.clear();
    // The ring holds indices into curve_ and is reversed for clockwise shapes, so that a convex
    // corner has a positive Cross in the test below.
    for (int i = 0; i < n; ++i) earScratch_.push_back(ccw ? i : n - 1 - i);
    int guard = 0;
    while (earScratch_.size() > 3 && guard++ < n * n) {
      bool clipped = false;
      int m = static_cast<int>(earScratch_.size());
      for (int i = 0; i < m; ++i) {
        int ia = earScratch_[static_cast<size_t>((i + m - 1) % m)], ib = earScratch_[static_cast<size_t>(i)],
            ic = earScratch_[static_cast<size_t>((i + 1) % m)];
        Vector2 a = curve_[static_cast<size_t>(ia)], b = curve_[static_cast<size_t>(ib)],
                cc = curve_[static_cast<size_t>(ic)];
        if (Cross(a, b, cc) <= 1e-9f) continue;  // reflex or flat
        bool empty = true;
        for (int k = 0; k < m && empty; ++k) {
          int ik = earScratch_[static_cast<size_t>(k)];
          if (ik == ia || ik == ib || ik == ic) continue;
          // Another ring point in or on the triangle means that cutting here could cover area
          // outside the polygon.
          if (InTriangle(curve_[static_cast<size_t>(ik)], a, b, cc)) empty = false;
        }
        if (!empty) continue;
        int tri[3] = {ia, ib, ic};
        fillIdx_.insert(fillIdx_.end(), tri, tri + 3);
        // Dropping the tip joins its neighbours, and the smaller ring is searched again from the
        // start. A simple polygon of n points ends up as n - 2 triangles.
        earScratch_.erase(earScratch_.begin() + i);
        clipped = true;
        break;
      }
      if (!clipped) break;  // self-intersecting: leave the rest unfilled
    }
    // The last three points are the final triangle. After an early break more than three are left
    // and none are added.
    if (earScratch_.size() == 3) fillIdx_.insert(fillIdx_.end(), earScratch_.begin(), earScratch_.end());
  }
  // Both tile sizes must be positive, as TileFill divides by them; otherwise the sprite is
  // stretched. TileFill sets its own texture coordinates, hence the return.
  if (fillSprite && fillTileSize.x > 0 && fillTileSize.y > 0) {
    TileFill();
    return;
  }
  // Fill sprite stretched over the fill's box.
  Vector2 lo = fillVerts_[0].position, hi = lo;
  for (auto& v : fillVerts_) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
  }
  Rect uv = fillSprite ? fillSprite->uv() : Rect{0, 0, 1, 1};
  // The minimum avoids dividing by zero when the fill has no width or height.
  Vector2 size{std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f)};
  for (auto& v : fillVerts_) {
    // Texture v runs down while y runs up, so t is measured from the top: in a box from y 0 to 4,
    // a vertex at y 3 gets t 0.25.
    float s = (v.position.x - lo.x) / size.x, t = (hi.y - v.position.y) / size.y;
    v.uv = {uv.x + s * uv.width, uv.y + t * uv.height};
  }
}

void SpriteShapeRenderer::TileFill() {
  // Texture coordinates cannot wrap, so every triangle is cut along the tile grid and each piece
  // maps into one tile.
  tiledVerts_.clear();
  tiledIdx_.clear();
  Rect uv = fillSprite->uv();
  Vector2 tile = fillTileSize;
  Color32 c(fillColor);
  // Each of the four cuts adds at most one corner to a convex polygon, so a triangle grows to
  // seven at most and fits.
  Vector2 poly[12], next[12];
  for (size_t t = 0; t + 2 < fillIdx_.size(); t += 3) {
    Vector2 a = fillVerts_[static_cast<size_t>(fillIdx_[t])].position;
    Vector2 b = fillVerts_[static_cast<size_t>(fillIdx_[t + 1])].position;
    Vector2 d = fillVerts_[static_cast<size_t>(fillIdx_[t + 2])].position;
    float x0 = std::min({a.x, b.x, d.x}), x1 = std::max({a.x, b.x, d.x});
    float y0 = std::min({a.y, b.y, d.y}), y1 = std::max({a.y, b.y, d.y});
    // Range of grid cells under the triangle's box, the end exclusive. With tiles 2 wide, x from 1
    // to 5 gives floor(0.5) = 0 and ceil(2.5) = 3, so cells 0, 1 and 2. Floor also keeps negative
    // positions in the right cell.
    int cx0 = static_cast<int>(std::floor(x0 / tile.x)), cx1 = static_cast<int>(std::ceil(x1 / tile.x));
    int cy0 = static_cast<int>(std::floor(y0 / tile.y)), cy1 = static_cast<int>(std::ceil(y1 / tile.y));
    for (int cy = cy0; cy < cy1; ++cy) {
      for (int cx = cx0; cx < cx1; ++cx) {
        float lx = cx * tile.x, hx = lx + tile.x, ly = cy * tile.y, hy = ly + tile.y;
        // Every cell starts again from the whole triangle, as the cuts overwrite poly.
        int n = 3;
        poly[0] = a;
        poly[1] = b;
        poly[2] = d;
        // Clip against the cell's four sides.
        for (int side = 0; side < 4 && n > 0; ++side) {
          auto inside = [&](Vector2 q) {
            switch (side) {
              case 0: return q.x >= lx;
              case 1: return q.x <= hx;
              case 2: return q.y >= ly;
              default: return q.y <= hy;
            }
          };
          // Called only when one end is inside and the other is not, so the two differ along the
          // tested axis and the divisor is not zero.
          auto cut = [&](Vector2 p0, Vector2 p1) {
            float f;
            switch (side) {
              case 0: f = (lx - p0.x) / (p1.x - p0.x); break;
              case 1: f = (hx - p0.x) / (p1.x - p0.x); break;
              case 2: f = (ly - p0.y) / (p1.y - p0.y); break;
              default: f = (hy - p0.y) / (p1.y - p0.y); break;
            }
            return Vector2::LerpUnclamped(p0, p1, f);
          };
          int m = 0;
          for (int i = 0; i < n && m < 11; ++i) {
            Vector2 p0 = poly[i], p1 = poly[(i + 1) % n];
            bool in0 = inside(p0), in1 = inside(p1);
            // Walks the outline, keeping inside corners and adding the crossing wherever an edge
            // passes the side, which preserves the corner order.
            if (in0) next[m++] = p0;
            if (in0 != in1 && m < 12) next[m++] = cut(p0, p1);
          }
          n = m;
          std::copy(next, next + n, poly);
        }
        // The box may cover cells that the triangle itself misses.
        if (n < 3) continue;
        int base = static_cast<int>(tiledVerts_.size());
        for (int i = 0; i < n; ++i) {
          // Position within the tile, v again from the top. The clamp below absorbs rounding in
          // the cuts, which could otherwise sample outside the sprite's part of the texture.
          float s = (poly[i].x - lx) / tile.x, v = (hy - poly[i].y) / tile.y;
          tiledVerts_.push_back(
              {poly[i], c, {uv.x + Mathf::Clamp01(s) * uv.width, uv.y + Mathf::Clamp01(v) * uv.height}});
        }
        // A clipped triangle stays convex, so a fan from its first corner fills it; five corners
        // give three triangles.
        for (int i = 1; i + 1 < n; ++i) {
          int tri[3] = {base, base + i, base + i + 1};
          tiledIdx_.insert(tiledIdx_.end(), tri, tri + 3);
        }
      }
    }
  }
  // Swapping rather than copying lets both pairs of buffers keep their memory for the next build.
  fillVerts_.swap(tiledVerts_);
  fillIdx_.swap(tiledIdx_);
}

void SpriteShapeRenderer::BuildEdge() {
  edgeVerts_.clear();
  edgeIdx_.clear();
  if (edgeWidth <= 0.0f || curve_.size() < 2) return;
  WidthCurve width;  // per point heights, by fraction of the point index
  size_t n = curve_.size();
  bool closed = !spline.isOpenEnded;
  // A closed curve of 33 points passes 32 to the strip, as the last repeats the first. The lengths
  // below still use all 33, so the closing segment has its share of the width keys.
  int count = static_cast<int>(closed ? n - 1 : n);  // the strip closes a loop by itself
  if (count < 2) return;
  float total = 0;
  for (size_t i = 1; i < n; ++i) total += Vector2::Distance(curve_[i - 1], curve_[i]);
  float acc = 0;
  width.keys.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) acc += Vector2::Distance(curve_[i - 1], curve_[i]);
    // Heights are keyed by distance along the curve, from 0 to 1. If all points coincide, every
    // key is 0 instead of a division by zero.
    width.keys.push_back({total > 0 ? acc / total : 0.0f, heights_[i]});
  }
  Gradient colors = Gradient::TwoColors(edgeColor, edgeColor);
  Rect uv = edgeSprite ? edgeSprite->uv() : Rect{0, 0, 1, 1};
  int made = BuildStrip(curve_.data(), count, closed, width, edgeWidth, colors, uv, edgeSprite ? edgeTileLength : 0.0f,
                        edgeVerts_, edgeIdx_);
  // Shift the strip across the curve by edgeOffset of its width.
  if (edgeOffset != 0.0f) {
    for (int i = 0; i + 1 < made; i += 2) {
      Vector2 l = edgeVerts_[static_cast<size_t>(i)].position, r = edgeVerts_[static_cast<size_t>(i) + 1].position;
      // Vertices i and i + 1 are the two sides of the strip at one place. Both move by the same
      // vector, so the width is kept: sides at y 1 and 0 with edgeOffset 0.5 go to 1.5 and 0.5.
      Vector2 across = l - r;
      edgeVerts_[static_cast<size_t>(i)].position += across * edgeOffset;
      edgeVerts_[static_cast<size_t>(i) + 1].position += across * edgeOffset;
    }
  }
}

void SpriteShapeRenderer::RefreshMesh() {
  // Sprites are compared by address, so assigning another sprite object rebuilds the mesh.
  Settings now{fill,         baseY,     edgeWidth, edgeOffset,       edgeTileLength,  fillTileSize,
               splineDetail, fillColor, edgeColor, fillSprite.get(), edgeSprite.get()};
  if (builtVersion_ == spline.version() && now == built_) return;
  Tessellate();
  BuildFill();
  BuildEdge();
  builtVersion_ = spline.version();
  built_ = now;
  ++buildCount_;
  // The box starts inside out, so if no point grows it, lo.x stays above hi.x and the bounds
  // become the default ones.
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  auto grow = [&](Vector2 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  };
  for (auto& v : fillVerts_) grow(v.position);
  for (auto& v : edgeVerts_) grow(v.position);
  for (auto p : curve_) grow(p);
  localBounds_ = lo.x <= hi.x ? Bounds::FromMinMax(lo, hi) : Bounds{};
}

void SpriteShapeRenderer::GetColliderPoints(std::vector<Vector2>& out, float offset) {
  RefreshMesh();
  out.clear();
  size_t n = curve_.size();
  for (size_t i = 0; i < n; ++i) {
    // A lone point has no direction to shift along and is passed on as it is.
    if (offset == 0.0f || n < 2) {
      out.push_back(curve_[i]);
      continue;
    }
    // An end point takes the direction of its only segment; the next line replaces it for inner
    // points by the line between both neighbours, which evens out the shift at corners.
    Vector2 d = i + 1 < n ? curve_[i + 1] - curve_[i] : curve_[i] - curve_[i - 1];
    if (i > 0 && i + 1 < n) d = curve_[i + 1] - curve_[i - 1];
    out.push_back(curve_[i] + d.Normalized().Perpendicular() * offset);
  }
}

// Does not refresh, so it measures the mesh as last built. Absolute areas make the triangles'
// winding irrelevant.
float SpriteShapeRenderer::FillArea() const {
  float a = 0;
  for (size_t i = 0; i + 2 < fillIdx_.size() + 0; i += 3) {
    Vector2 p = fillVerts_[static_cast<size_t>(fillIdx_[i])].position;
    Vector2 q = fillVerts_[static_cast<size_t>(fillIdx_[i + 1])].position;
    Vector2 r = fillVerts_[static_cast<size_t>(fillIdx_[i + 2])].position;
    a += std::fabs(Vector2::Cross(q - p, r - p)) * 0.5f;
  }
  if (fillRect_.size() == 4) {
    // Corners 0 and 2 are the lower left and upper right ones, as BuildFill orders them.
    Vector2 lo = fillRect_[0].position, hi = fillRect_[2].position;
    a += (hi.x - lo.x) * (hi.y - lo.y) - fillOverlap_;
  }
  return a;
}

Bounds SpriteShapeRenderer::GetBounds() const {
  const_cast<SpriteShapeRenderer*>(this)->RefreshMesh();
  const Affine2& m = transform().WorldMatrix();
  Vector2 mn = localBounds_.min(), mx = localBounds_.max();
  // All four corners are needed because the matrix may rotate: a 2 x 2 box turned by 45 degrees is
  // about 2.83 wide.
  Vector2 c[4] = {m.Apply(mn), m.Apply({mx.x, mn.y}), m.Apply(mx), m.Apply({mn.x, mx.y})};
  Vector2 lo = c[0], hi = c[0];
  for (Vector2 p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Bounds::FromMinMax(lo, hi);
}

void SpriteShapeRenderer::Draw(DrawContext& ctx) {
  RefreshMesh();
  const Affine2& m = transform().WorldMatrix();
  auto submit = [&](const std::vector<Vertex>& local, const std::vector<int>& idx, Texture* tex) {
    if (local.empty() || idx.empty()) return;
    // Both submit calls share scratch_, so SubmitTriangles must be done with the vertices, or have
    // copied them, when it returns.
    scratch_.resize(local.size());
    for (size_t i = 0; i < local.size(); ++i) scratch_[i] = {m.Apply(local[i].position), local[i].color, local[i].uv};
    ctx.SubmitTriangles(tex, scratch_.data(), static_cast<int>(scratch_.size()), idx.data(),
                        static_cast<int>(idx.size()));
  };
  // Present only for a plain colour filled down to a base below the curve; the columns above it
  // follow in the next submit.
  if (fillRect_.size() == 4) {
    Vertex q[4];
    for (size_t i = 0; i < 4; ++i) q[i] = {m.Apply(fillRect_[i].position), fillRect_[i].color, {}};
    ctx.SubmitQuads(nullptr, q, 1);
  }
  submit(fillVerts_, fillIdx_, fillSprite ? fillSprite->texture() : nullptr);
  // Submitted last so that the edge lies over the fill.
  submit(edgeVerts_, edgeIdx_, edgeSprite ? edgeSprite->texture() : nullptr);
}

}  // namespace platform

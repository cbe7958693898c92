/*
 * Turns a list of points into a strip of triangles with mitred joints, and draws lines and trails
 * with it. Both Draw methods gather world-space points into a scratch vector, pass them to
 * BuildStrip and submit the vertices and indices it appended. A line's points come from its
 * positions; a trail's come from a ring that Update fills and ages, oldest at head_. GetBounds
 * refills the same point scratch as Draw even though it is const, so the two must not run at once
 * on one object.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace platform {

// Holds the first and last values outside the keys' range, and needs the keys in ascending time.
// Two keys at one time make a step: with 1 and then 3 both at 0.5, t = 0.5 gives 1 and anything
// just above starts from 3.
float WidthCurve::Evaluate(float t) const {
  if (keys.empty()) return 1.0f;
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      float span = b.time - a.time;
      return Mathf::Lerp(a.value, b.value, span > 0 ? (t - a.time) / span : 1.0f);
    }
  }
  return keys.back().value;
}

int BuildStrip(const Vector2* p, int n, bool loop, const WidthCurve& width, float widthScale, const Gradient& colors,
               const Rect& uv, float tileLength, std::vector<Vertex>& verts, std::vector<int>& idx) {
  if (n < 2) return 0;
  float total = 0;
  for (int i = 1; i < n; ++i) total += Vector2::Distance(p[i - 1], p[i]);
  if (loop) total += Vector2::Distance(p[n - 1], p[0]);
  if (total <= 1e-6f) return 0;
  // A loop visits its first point again as an extra station, because there the fraction of the
  // length is 1 instead of 0. Four looped points without tiling give 10 vertices.
  int points = loop ? n + 1 : n;
  int base = static_cast<int>(verts.size());

  // Stations: where each point's two strip vertices go.
  struct Station {
    Vector2 pos, offset;
    Color32 color;
    float along;
  };
  auto station = [&](int k, float along) {
    int i = k % n;
    Vector2 cur = p[i];
    bool hasPrev = loop || k > 0, hasNext = loop || k < n - 1;
    // At an open end the index wraps to the far end of the line; hasPrev and hasNext keep that
    // neighbour out of the result.
    Vector2 prev = p[(i + n - 1) % n], next = p[(i + 1) % n];
    Vector2 dIn = hasPrev ? (cur - prev).Normalized() : Vector2{};
    Vector2 dOut = hasNext ? (next - cur).Normalized() : Vector2{};
    if (!hasPrev) dIn = dOut;
    if (!hasNext) dOut = dIn;
    Vector2 miter = (dIn.Perpendicular() + dOut.Perpendicular()).Normalized();
    // A full reversal makes the two perpendiculars cancel out, so the outgoing side's is used.
    if (miter.SqrMagnitude() < 1e-6f) miter = dOut.Perpendicular();
    float cosHalf = Vector2::Dot(miter, dOut.Perpendicular());
    // A right-angle turn has cosHalf 0.707 and widens the offset 1.41 times, which keeps the
    // strip's width constant along both segments. The limit caps this at about 2.86, reached at
    // turns of roughly 139 degrees.
    float scale = 1.0f / std::max(cosHalf, 0.35f);  // mitre limit for sharp turns
    float t = along / total;
    return Station{cur, miter * (0.5f * width.Evaluate(t) * widthScale * scale), Color32(colors.Evaluate(t)), along};
  };
  auto emit = [&](const Station& s, float u) {
    float uu = uv.x + u * uv.width;
    verts.push_back({s.pos + s.offset, s.color, {uu, uv.y}});
    verts.push_back({s.pos - s.offset, s.color, {uu, uv.y + uv.height}});
  };
  // Expects four consecutive vertices from a: the earlier station's pair, then the later one's.
  auto quad = [&](int a) {
    int q[6] = {a, a + 1, a + 3, a, a + 3, a + 2};
    idx.insert(idx.end(), q, q + 6);
  };

  float along = 0;
  Station prev = station(0, 0.0f);
  if (tileLength <= 0) {
    emit(prev, 0.0f);
    for (int k = 1; k < points; ++k) {
      along += Vector2::Distance(p[(k - 1) % n], p[k % n]);
      Station cur = station(k, along);
      emit(cur, along / total);
      quad(static_cast<int>(verts.size()) - 4);
    }
    return static_cast<int>(verts.size()) - base;
  }
  // Tiled: texture coordinates cannot wrap, so the strip is cut wherever u crosses a whole tile
  // and each piece runs from its own u to at most 1.
  auto lerp = [](const Station& a, const Station& b, float f) {
    Color c = Color::Lerp(a.color.ToColor(), b.color.ToColor(), f);
    return Station{Vector2::LerpUnclamped(a.pos, b.pos, f), Vector2::LerpUnclamped(a.offset, b.offset, f), Color32(c),
                   a.along + (b.along - a.along) * f};
  };
  for (int k = 1; k < points; ++k) {
    along += Vector2::Distance(p[(k - 1) % n], p[k % n]);
    Station cur = station(k, along);
    float ua = prev.along / tileLength, ub = cur.along / tileLength;
    float start = ua;
    // With tileLength 2, a segment from 1 to 5 along the line has ua 0.5 and ub 2.5. It becomes
    // three pieces with u 0.5 to 1, 0 to 1 and 0 to 0.5. Each has its own four vertices, since u
    // jumps from 1 back to 0 at a cut.
    while (start < ub - 1e-6f) {
      // The small bias counts a start just short of a whole tile as the next tile, which avoids a
      // sliver.
      float tile = std::floor(start + 1e-6f);
      float end = std::min(ub, tile + 1.0f);
      float fa = ub > ua ? (start - ua) / (ub - ua) : 0.0f, fb = ub > ua ? (end - ua) / (ub - ua) : 1.0f;
      emit(lerp(prev, cur, fa), start - tile);
      emit(lerp(prev, cur, fb), end - tile);
      quad(static_cast<int>(verts.size()) - 4);
      start = end;
    }
    prev = cur;
  }
  return static_cast<int>(verts.size()) - base;
}

namespace {
Bounds BoundsOf(const std::vector<Vector2>& pts, float pad) {
  if (pts.empty()) return {};
  Vector2 lo = pts[0], hi = pts[0];
  for (Vector2 q : pts) {
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  Bounds b = Bounds::FromMinMax(lo, hi);
  b.extents = b.extents + Vector2{pad, pad};
  return b;
}
// Checking the keys is enough, as linear interpolation never rises above them; without keys the
// width is 1, as in Evaluate.
float MaxWidth(const WidthCurve& w, float mul) {
  float m = w.keys.empty() ? 1.0f : 0.0f;
  for (auto& k : w.keys) m = std::max(m, k.value);
  return m * mul;
}
}  // namespace

Bounds LineRenderer::GetBounds() const {
  auto& self = const_cast<LineRenderer&>(*this);
  self.world_.clear();
  const Affine2& m = transform().WorldMatrix();
  for (Vector2 q : positions) self.world_.push_back(useWorldSpace ? q : m.Apply(q));
  // The mitre limit lets a corner reach 0.5 / 0.35, about 1.43 widths, from its point, so 1.5
  // covers it.
  return BoundsOf(world_, MaxWidth(widthCurve, widthMultiplier) * 1.5f);
}

void LineRenderer::Draw(DrawContext& ctx) {
  if (positions.size() < 2) return;
  world_.clear();
  const Affine2& m = transform().WorldMatrix();
  for (Vector2 q : positions) world_.push_back(useWorldSpace ? q : m.Apply(q));
  vertices_.clear();
  indices_.clear();
  Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
  int n = BuildStrip(world_.data(), static_cast<int>(world_.size()), loop, widthCurve, widthMultiplier, colorGradient,
                     uv, sprite ? textureTileLength : 0.0f, vertices_, indices_);
  if (n == 0) return;
  ctx.SubmitTriangles(sprite ? sprite->texture() : nullptr, vertices_.data(), n, indices_.data(),
                      static_cast<int>(indices_.size()));
}

// i must be within 0 to count_ - 1; it is not checked.
Vector2 TrailRenderer::GetPosition(int i) const { return ring_[static_cast<size_t>((head_ + i) % kCapacity)].position; }

void TrailRenderer::Update() {
  double now = world().time().time;
  // Drop points older than the trail's time.
  while (count_ > 0 && now - ring_[static_cast<size_t>(head_)].born > time) {
    head_ = (head_ + 1) % kCapacity;
    --count_;
  }
  if (!emitting) return;
  Vector2 p = transform().position();
  // The newest point follows the object; it is left behind once the object is minVertexDistance
  // away from the point before it.
  if (count_ >= 2 && Vector2::Distance(GetPosition(count_ - 2), p) < minVertexDistance) {
    Point& newest = ring_[static_cast<size_t>((head_ + count_ - 1) % kCapacity)];
    newest.position = p;
    newest.born = now;
    return;
  }
  if (count_ == kCapacity) {  // full: the oldest goes
    head_ = (head_ + 1) % kCapacity;
    --count_;
  }
  ring_[static_cast<size_t>((head_ + count_) % kCapacity)] = {p, now};
  ++count_;
}

Bounds TrailRenderer::GetBounds() const {
  auto& self = const_cast<TrailRenderer&>(*this);
  self.points_.clear();
  for (int i = 0; i < count_; ++i) self.points_.push_back(GetPosition(i));
  if (points_.empty()) return {transform().position(), {}};
  return BoundsOf(points_, MaxWidth(widthCurve, widthMultiplier));
}

void TrailRenderer::Draw(DrawContext& ctx) {
  if (count_ < 2) return;
  // Newest first, so the curves' 0 is at the object, as a trail reads.
  points_.clear();
  for (int i = count_ - 1; i >= 0; --i) points_.push_back(GetPosition(i));
  vertices_.clear();
  indices_.clear();
  int n = BuildStrip(points_.data(), count_, false, widthCurve, widthMultiplier, colorGradient, {0, 0, 1, 1}, 0.0f,
                     vertices_, indices_);
  if (n) ctx.SubmitTriangles(nullptr, vertices_.data(), n, indices_.data(), static_cast<int>(indices_.size()));
}

}  // namespace platform

/*
 * Draws a simulated rope as smooth lines and decides when it snaps. Rope2D holds the points and
 * the length; after each frame's updates LateUpdate compares that length with the limit, breaks
 * the rope if needed and redraws it. Six line renderers are made once in Attach and switched on or
 * off as the rope breaks or is mended. AddRope is the way in: the physics rope must be built
 * before Attach, which reads its length and draws at once.
 */
#include "missions/kit/rope.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/rope2d.h"
#include "platform/render/line_renderer.h"

using namespace platform;

namespace missions::kit {

namespace {
// A uniform Catmull-Rom curve through p1..p2 with neighbours p0 and p3, at t in 0..1.
Vector2 CatmullRom(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float t) {
  // The curve passes through its inner points: t = 0 gives p1 and t = 1 gives p2, so neighbouring
  // spans join without a gap.
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}
}  // namespace

float Rope::Length() const {
  Rope2D* r = physics_.Get();
  return r ? r->Length() : 0.0f;
}

void Rope::SetLength(float l) {
  if (Rope2D* r = physics_.Get()) r->SetLength(l);
}

bool Rope::Broken() const {
  Rope2D* r = physics_.Get();
  return r && r->Broken();
}

void Rope::Break() {
  Rope2D* r = physics_.Get();
  // A rope already broken returns here, so BreakCallback runs once per break until FixBreak mends
  // it.
  if (!r || r->Broken()) return;
  r->Break();
  breakReported_ = true;
  Draw();
  if (BreakCallback) BreakCallback();
}

void Rope::FixBreak() {
  Rope2D* r = physics_.Get();
  if (!r) return;
  // The length goes back first: left past the limit, it would make LateUpdate break the mended
  // rope again.
  r->SetLength(normalLength_);
  r->Mend();  // an end attachment or none: the rope lays its points either way
  breakReported_ = false;
  Draw();
}

Routine Rope::HookMove(Vector2 target, float timeScale) {
  float t = 0.0f;
  // Zero, negative, infinite or NaN scales count as 1; a zero scale would keep t at 0 and the loop
  // would never end.
  float scale = std::isfinite(timeScale) && timeScale > 0.0f ? timeScale : 1.0f;
  while (t < 0.5f) {
    t += world().time().fixedDeltaTime * scale;
    // Looked up again on each step, because the rope or its end body may have gone during the
    // wait; the move then stops quietly.
    Rope2D* r = physics_.Get();
    Rigidbody2D* end = r ? r->EndBody() : nullptr;
    if (!end) co_return;
    Vector2 at = end->position();
    // The share of the remaining gap grows with t: with a 0.02 s step and scale 1 it is 0.02, then
    // 0.04, up to about 0.5. The clamp keeps a very large scale from overshooting the target.
    float f = std::clamp(t, 0.0f, 1.0f);
    end->SetPosition(at + (target - at) * f);
    // Clears the speed the body had gathered, which would otherwise carry it away from the
    // position just set.
    end->SetVelocity({});
    co_await Wait::FixedStep();
  }
  Rope2D* r = physics_.Get();
  // The loop only closes shares of the gap, so this last placement removes what is left.
  if (Rigidbody2D* end = r ? r->EndBody() : nullptr) {
    end->SetPosition(target);
    end->SetVelocity({});
  }
}

void Rope::LateUpdate() {
  Rope2D* r = physics_.Get();
  if (!r) return;
  // With a normal length of 4 and critElongation at 5, the rope breaks once its length reaches 9.
  if (!r->Broken() && Length() >= normalLength_ + critElongation) Break();
  Draw();
}

void Rope::Draw() {
  Rope2D* r = physics_.Get();
  if (!r || !r->Built()) return;
  bool broken = r->Broken();
  for (size_t i = 0; i < lines_.size(); ++i) {
    // Renderers 0 and 1 draw the whole rope, 2 to 5 the two halves, so one set is hidden while the
    // other shows.
    if (LineRenderer* l = lines_[i].Get()) l->SetEnabled(broken ? i >= 2 : i < 2);
  }
  int n = r->PointCount();
  if (!broken) {
    DrawPart(0, 0, n - 1);
    return;
  }
  // Capped so that the end half keeps at least one point: with 10 points mid is at most 8 and the
  // half starts at 9.
  int mid = std::min(r->MiddleIndex(), n - 2);
  DrawPart(1, 0, mid);
  DrawPart(2, mid + 1, n - 1);
}

void Rope::DrawPart(int part, int from, int to) {
  Rope2D* r = physics_.Get();
  LineRenderer* outline = lines_[static_cast<size_t>(part) * 2].Get();
  LineRenderer* core = lines_[static_cast<size_t>(part) * 2 + 1].Get();
  if (!outline || !core) return;
  int count = to - from + 1;
  const int s = std::max(1, look_.samplesPerSpan);
  // Ten points with 5 samples per span give 9 * 5 + 1 = 46 positions. A part of one point still
  // gets 2, both at the same place.
  size_t size = count >= 2 ? static_cast<size_t>((count - 1) * s + 1) : 2;
  if (outline->positions.size() != size) outline->positions.resize(size);
  auto raw = [&](int i) {
    i = std::clamp(i, from, to);
    // The whole rope starts and ends at its anchors (its end points are pinned there).
    if (i == 0) return r->StartAnchorPosition();
    // A rope hanging free has no end body, so its last point is drawn where the solver left it.
    if (i == r->PointCount() - 1 && r->EndBody() && !(part == 1)) return r->EndAnchorPosition();
    return r->PointPosition(i);
  };
  // The solver leaves the light points a little jitter across the rope; one pass of smoothing
  // over the inner points draws the rope's shape without it (the ends stay on their anchors).
  for (int i = from; i <= to; ++i) {
    Vector2 p = raw(i);
    // Weights of a quarter, a half and a quarter: heights 0, 1, 0 bring the middle point to 0.5.
    // Neighbours are read raw, not from smooth_, so the result does not depend on the loop's
    // direction.
    if (i > from && i < to) p = p * 0.5f + (raw(i - 1) + raw(i + 1)) * 0.25f;
    // Indexed by the rope's own point number, so a rope may have no more points than smooth_ has
    // entries.
    smooth_[static_cast<size_t>(i)] = p;
  }
  auto point = [&](int i) { return smooth_[static_cast<size_t>(std::clamp(i, from, to))]; };
  auto& out = outline->positions;
  if (count < 2) {
    out[0] = out[1] = point(from);
  } else {
    size_t k = 0;
    for (int i = from; i < to; ++i) {
      Vector2 p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
      // The curve needs a neighbour beyond each end, so one is mirrored: points at 0 and 1 give -1
      // before the first.
      if (i == from) p0 = p1 * 2.0f - p2;
      if (i + 1 == to) p3 = p2 * 2.0f - p1;
      // Stops short of t = 1, since the next span starts at that point; the last point is added
      // after the loop.
      for (int j = 0; j < s; ++j) out[k++] = CatmullRom(p0, p1, p2, p3, static_cast<float>(j) / static_cast<float>(s));
    }
    out[k] = point(to);
  }
  core->positions = out;  // same size every frame: no allocation
}

int Rope::CurvePointCount(int part) const {
  // A part outside 0 to 2 counts as having no curve points.
  LineRenderer* l = part >= 0 && part < 3 ? lines_[static_cast<size_t>(part) * 2].Get() : nullptr;
  return l ? static_cast<int>(l->positions.size()) : 0;
}

Vector2 Rope::CurvePoint(int i, int part) const {
  LineRenderer* l = part >= 0 && part < 3 ? lines_[static_cast<size_t>(part) * 2].Get() : nullptr;
  if (!l || i < 0 || i >= static_cast<int>(l->positions.size())) return {};
  return l->positions[static_cast<size_t>(i)];
}

void Rope::Attach(Rope2D* physics, const RopeLook& look) {
  physics_ = physics;
  look_ = look;
  initLength_ = normalLength_ = physics ? physics->Length() : 0.0f;
  static const char* kNames[3] = {"Whole", "StartPart", "EndPart"};
  for (int part = 0; part < 3; ++part) {
    for (int layer = 0; layer < 2; ++layer) {
      GameObject* go =
          GameObject::Create(std::string("Rope") + kNames[part] + (layer ? "Core" : "Outline"), &transform());
      auto* line = go->AddComponent<LineRenderer>();
      line->useWorldSpace = true;
      float w = layer ? look.width : look.width + 0.05f;
      line->SetWidth(w, w);
      Color c = layer ? look.core : look.outline;
      line->SetColors(c, c);
      // The core sorts one above its outline, so the wider dark line shows only as a rim.
      line->sortingOrder = look.sortingOrder + layer;
      line->SetEnabled(part == 0);
      lines_[static_cast<size_t>(part * 2 + layer)] = line;
    }
  }
  Draw();
}

Rope* AddRope(GameObject& go, Rigidbody2D* start, Vector2 startAnchor, Rigidbody2D* end, Vector2 endAnchor,
              float length, int points, GameObject* pointContainer, const RopeLook& look) {
  auto* physics = go.AddComponent<Rope2D>();
  physics->pointCount = points;
  physics->pointContainer = pointContainer;
  // On failure only the physics component is removed; go itself stays with the caller.
  if (!physics->Build(start, startAnchor, end, endAnchor, length)) {
    go.world().Destroy(physics);
    return nullptr;
  }
  auto* rope = go.AddComponent<Rope>();
  rope->Attach(physics, look);
  return rope;
}

}  // namespace missions::kit

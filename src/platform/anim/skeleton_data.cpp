/*
 * Evaluates easing curves and keyframe timelines, answers lookups by name and loads a skeleton
 * from disk. A Bezier curve is solved into a table when it is built. Sampling a timeline finds the
 * key before the time, eases the elapsed fraction through that key's curve and blends towards the
 * next key. Lookups scan linearly and give -1 or null on a miss. Loading hands the text and the
 * file's folder to Parse, then fills in the source path and, if needed, the name.
 */
#include "platform/anim/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/file.h"
#include "platform/core/log.h"

namespace platform {

namespace {
float CubicAt(float p1, float p2, float s) {
  // A cubic Bezier from 0 to 1 with control values p1, p2.
  float u = 1.0f - s;
  return 3.0f * u * u * s * p1 + 3.0f * u * s * s * p2 + s * s * s;
}
// The derivative of CubicAt in s, which the Newton step in Solve divides by.
float CubicSlope(float p1, float p2, float s) {
  float u = 1.0f - s;
  return 3.0f * u * u * p1 + 6.0f * u * s * (p2 - p1) + 3.0f * s * s * (1.0f - p2);
}

struct NamedEase {
  const char* name;
  float x1, y1, x2, y2;
};
// The x values lie in 0..1 so that x never falls as s grows. The y values may leave that range,
// which is how the back eases overshoot.
constexpr NamedEase kEases[] = {
    {"ease", 0.25f, 0.1f, 0.25f, 1.0f},           {"easeIn", 0.42f, 0.0f, 1.0f, 1.0f},
    {"easeOut", 0.0f, 0.0f, 0.58f, 1.0f},         {"easeInOut", 0.42f, 0.0f, 0.58f, 1.0f},
    {"easeInSine", 0.12f, 0.0f, 0.39f, 0.0f},     {"easeOutSine", 0.61f, 1.0f, 0.88f, 1.0f},
    {"easeInOutSine", 0.37f, 0.0f, 0.63f, 1.0f},  {"easeInQuad", 0.11f, 0.0f, 0.5f, 0.0f},
    {"easeOutQuad", 0.5f, 1.0f, 0.89f, 1.0f},     {"easeInOutQuad", 0.45f, 0.0f, 0.55f, 1.0f},
    {"easeInCubic", 0.32f, 0.0f, 0.67f, 0.0f},    {"easeOutCubic", 0.33f, 1.0f, 0.68f, 1.0f},
    {"easeInOutCubic", 0.65f, 0.0f, 0.35f, 1.0f}, {"easeInBack", 0.36f, 0.0f, 0.66f, -0.56f},
    {"easeOutBack", 0.34f, 1.56f, 0.64f, 1.0f},   {"easeInOutBack", 0.68f, -0.6f, 0.32f, 1.6f},
};
}  // namespace

Curve Curve::Bezier(float x1, float y1, float x2, float y2) {
  Curve c;
  c.kind = Kind::Bezier;
  c.x1 = x1;
  c.y1 = y1;
  c.x2 = x2;
  c.y2 = y2;
  // The control points must be set before this, because Solve reads them.
  for (int i = 0; i <= kSamples; ++i) c.samples[i] = c.Solve(static_cast<float>(i) / kSamples);
  return c;
}

float Curve::Evaluate(float t) const {
  switch (kind) {
    case Kind::Linear: return t;
    // Holds the earlier key's value for the whole span and jumps at its end.
    case Kind::Stepped: return t >= 1.0f ? 1.0f : 0.0f;
    case Kind::Bezier: break;
  }
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // With 24 steps, t = 0.51 gives f = 12.24, so the result lies 0.24 of the way from samples[12]
  // to samples[13].
  float f = t * kSamples;
  int i = static_cast<int>(f);
  if (i >= kSamples) return samples[kSamples];
  return samples[i] + (samples[i + 1] - samples[i]) * (f - static_cast<float>(i));
}

float Curve::Solve(float t) const {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // Solve x(s) = t: Newton from s = t, bisection when the slope is flat.
  float s = t;
  for (int i = 0; i < 6; ++i) {
    float err = CubicAt(x1, x2, s) - t;
    if (std::fabs(err) < 1e-5f) return CubicAt(y1, y2, s);
    float slope = CubicSlope(x1, x2, s);
    // Dividing by a nearly zero slope would throw s far away, so bisection takes over.
    if (std::fabs(slope) < 1e-4f) break;
    s -= err / slope;
    if (s < 0.0f || s > 1.0f) break;
  }
  // Halving the interval works because x does not fall as s grows, given x1 and x2 in 0..1: an x
  // below t means that s must go up.
  float lo = 0.0f, hi = 1.0f;
  s = t;
  for (int i = 0; i < 24; ++i) {
    float x = CubicAt(x1, x2, s);
    if (std::fabs(x - t) < 1e-6f) break;
    if (x < t) lo = s;
    else hi = s;
    s = 0.5f * (lo + hi);
  }
  return CubicAt(y1, y2, s);
}

// An unknown name leaves out untouched.
bool Curve::FromName(std::string_view curveName, Curve& out) {
  if (curveName == "linear") {
    out = Curve{};
    return true;
  }
  if (curveName == "stepped") {
    out = Curve{};
    out.kind = Kind::Stepped;
    return true;
  }
  for (const NamedEase& e : kEases) {
    if (curveName == e.name) {
      out = Bezier(e.x1, e.y1, e.x2, e.y2);
      return true;
    }
  }
  return false;
}

// The corners are a stored result, so this must run again after the size, pivot, position or
// rotation changes.
void AttachmentData::ComputeCorners() {
  float rad = rotation * 0.017453292519943295f;
  float cs = std::cos(rad), sn = std::sin(rad);
  // The pivot becomes the local origin, so the rotation below turns the picture about it. Width 2
  // with pivot 0.5 spans -1 to 1.
  const float x0 = -pivot.x * width, y0 = -pivot.y * height;
  const Vector2 local[4] = {{x0, y0}, {x0 + width, y0}, {x0 + width, y0 + height}, {x0, y0 + height}};
  for (int i = 0; i < 4; ++i) {
    corners[i] = {x + cs * local[i].x - sn * local[i].y, y + sn * local[i].x + cs * local[i].y};
  }
}

int Timeline::KeyBefore(float time) const {
  // Needs ascending times. A key exactly at time counts as reached, and of several keys at one
  // time the last wins: times 0, 1, 1, 2 at time 1 give key 2.
  auto it = std::upper_bound(times.begin(), times.end(), time);
  return static_cast<int>(it - times.begin()) - 1;
}

bool Timeline::Sample(float time, float* out) const {
  int k = KeyBefore(time);
  if (k < 0) return false;
  const int n = ValueCount();
  const float* a = &values[static_cast<size_t>(k * n)];
  // The last key's value holds for any later time, and attachment ids are copied because a blend
  // of two ids would name something else.
  if (k + 1 >= static_cast<int>(times.size()) || kind == TimelineKind::Attachment) {
    for (int i = 0; i < n; ++i) out[i] = a[i];
    return true;
  }
  const float* b = a + n;
  float span = times[static_cast<size_t>(k) + 1] - times[static_cast<size_t>(k)];
  // Keys at 1 and 3 sampled at 1.5 give t = 0.25.
  float t = span > 0.0f ? (time - times[static_cast<size_t>(k)]) / span : 1.0f;
  float f = curves[static_cast<size_t>(k)].Evaluate(t);
  for (int i = 0; i < n; ++i) out[i] = a[i] + (b[i] - a[i]) * f;
  return true;
}

Vector2 SkeletonData::SetupPosition(std::string_view boneName) const {
  int i = FindBone(boneName);
  if (i < 0) return {};
  // From the bone up its parents: each parent's rotation and scale carry what lies below it.
  Vector2 p{bones[static_cast<size_t>(i)].x, bones[static_cast<size_t>(i)].y};
  // The walk ends because a parent's index is lower than its child's.
  for (int j = bones[static_cast<size_t>(i)].parent; j >= 0; j = bones[static_cast<size_t>(j)].parent) {
    const BoneData& b = bones[static_cast<size_t>(j)];
    float r = b.rotation * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
    // Scale comes first, then rotation, then the parent's offset. A point (1, 0) under a parent at
    // (1, 0) with scale 2 and a 90 degree turn lands at (1, 2).
    Vector2 q{p.x * b.scaleX, p.y * b.scaleY};
    p = {b.x + q.x * c - q.y * s, b.y + q.x * s + q.y * c};
  }
  return p;
}

int SkeletonData::FindBone(std::string_view boneName) const {
  for (const BoneData& b : bones) {
    if (b.name == boneName) return b.index;
  }
  return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
  for (const SlotData& s : slots) {
    if (s.name == slotName) return s.index;
  }
  return -1;
}

// The pointer refers into the skins vector, so it is valid only while that vector is unchanged.
const SkinData* SkeletonData::FindSkin(std::string_view skinName) const {
  for (const SkinData& s : skins) {
    if (s.name == skinName) return &s;
  }
  return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
  for (const Animation& a : animations) {
    if (a.name == animationName) return &a;
  }
  return nullptr;
}

int SkeletonData::FindAttachmentName(std::string_view attachmentName) const {
  for (size_t i = 0; i < attachmentNames.size(); ++i) {
    if (attachmentNames[i] == attachmentName) return static_cast<int>(i);
  }
  return -1;
}

const AttachmentData* SkeletonData::ResolveAttachment(const SkinData* skin, int slot, int nameId) const {
  if (nameId < 0) return nullptr;
  int index = skin ? skin->Find(slot, nameId) : -1;
  // The default skin fills in what the given skin lacks; it is not searched twice when it is the
  // given skin.
  if (index < 0 && DefaultSkin() && DefaultSkin() != skin) index = DefaultSkin()->Find(slot, nameId);
  return index >= 0 ? &attachments[static_cast<size_t>(index)] : nullptr;
}

std::shared_ptr<SkeletonData> SkeletonData::LoadFile(const std::string& path) {
  std::string text, why;
  if (!File::Read(path, text, &why)) {
    Log::Error("skeleton ", path, ": cannot read the file (", why, ")");
    return nullptr;
  }
  std::string dir;
  size_t slash = path.find_last_of('/');
  // Without a slash the folder stays empty and Parse uses image paths as written.
  if (slash != std::string::npos) dir = path.substr(0, slash);
  auto data = Parse(text, path, dir);
  if (data) {
    data->sourcePath = path;
    std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    // "figure.skeleton.json" and "figure.json" are both "figure".
    for (const char* ending : {".json", ".skeleton"}) {
      std::string_view e(ending);
      // The strict size test keeps a file called just ".json" from ending up with an empty name.
      if (stem.size() > e.size() && stem.compare(stem.size() - e.size(), e.size(), e) == 0) {
        stem.resize(stem.size() - e.size());
      }
    }
    // A name given inside the file takes precedence over the stem.
    if (data->name.empty()) data->name = stem;
  }
  return data;
}

}  // namespace platform

/*
 * Keeps a picture that can be painted on, with the original to erase back to, an optional clip
 * mask and a limited undo history. Stamp changes result_ pixel by pixel, and Line places stamps at
 * even distances along a stroke. BeginStep copies the whole picture, Touch gathers the area
 * changed, and EndStep stores the old pixels of that area for Undo. Reset must come first, as it
 * creates result_ and sets the size that the other buffers share. Painting only marks areas as
 * changed; Render then calls Apply on the texture.
 */
#include "platform/paint/paint_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::paint {

namespace {

RectInt Union(const RectInt& a, const RectInt& b) {
  // An empty rectangle counts as nothing. Without these tests a fresh box at 0,0 would stretch
  // every union to the picture's corner.
  if (a.empty()) return b;
  if (b.empty()) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
  return {x0, y0, x1 - x0, y1 - y0};
}

// Rounds to the nearest value: 127.6 becomes 128. Clamping first keeps the sum at 255.5 or less,
// which still fits a byte.
inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

}  // namespace

// d is the distance from the centre as a fraction of the radius. Full strength up to hardness,
// then a straight fall to 0 at the rim: hardness 0.5 and d 0.75 give 0.25 / 0.5 = 0.5.
float BrushFalloff(float d, float hardness) {
  if (d >= 1.0f) return 0.0f;
  float h = std::clamp(hardness, 0.0f, 1.0f);
  if (d <= h) return 1.0f;
  return (1.0f - d) / std::max(1e-4f, 1.0f - h);
}

// A base decides the size and the arguments are ignored; without one the picture starts fully
// transparent. The clip is dropped too, so call SetClip again afterwards.
void PaintLayer::Reset(const Texture* base, int width, int height) {
  if (base) {
    width = base->width();
    height = base->height();
  }
  // At least 1 by 1, so the buffers are never empty.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  base_.assign(n, Color32{0, 0, 0, 0});
  if (base) std::memcpy(base_.data(), base->data(), n * sizeof(Color32));
  result_ = Texture::Create(width_, height_);
  std::memcpy(result_->data(), base_.data(), n * sizeof(Color32));
  result_->MarkAllChanged();
  clip_.clear();
  checkpoint_.clear();
  undo_.assign(kUndoSteps, UndoStep{});
  undoHead_ = undoCount_ = 0;
  inStep_ = autoStep_ = false;
  stepBox_ = {};
}

void PaintLayer::SetClip(const Texture* clip) {
  clip_.clear();
  // A missing clip or one of another size leaves clip_ empty, which means painting is allowed
  // everywhere.
  if (!clip || clip->width() != width_ || clip->height() != height_) return;
  const Color32* p = clip->data();
  clip_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  for (size_t i = 0; i < clip_.size(); ++i) clip_[i] = p[i].a;
}

// Replaces the painted result along with the base, so existing paint is lost. The history goes as
// well, because its pixels belong to the earlier picture. The clip stays, and a base of another
// size changes nothing.
bool PaintLayer::SetBase(const Texture& base) {
  if (base.width() != width_ || base.height() != height_) return false;
  size_t n = base_.size();
  std::memcpy(base_.data(), base.data(), n * sizeof(Color32));
  std::memcpy(result_->data(), base_.data(), n * sizeof(Color32));
  result_->MarkAllChanged();
  undoHead_ = undoCount_ = 0;
  inStep_ = autoStep_ = false;
  stepBox_ = {};
  return true;
}

std::shared_ptr<Texture> PaintLayer::CopyResult() const {
  auto t = Texture::Create(width_, height_);
  if (result_) std::memcpy(t->data(), static_cast<const Texture&>(*result_).data(), base_.size() * sizeof(Color32));
  t->MarkAllChanged();
  return t;
}

std::shared_ptr<Texture> PaintLayer::CopyBase() const {
  auto t = Texture::Create(width_, height_);
  std::memcpy(t->data(), base_.data(), base_.size() * sizeof(Color32));
  t->MarkAllChanged();
  return t;
}

bool PaintLayer::Covers(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  if (clip_.empty()) return true;
  // Nearly transparent clip pixels, up to 8 of 255, do not count as covered here, though Stamp
  // still paints on them faintly.
  return clip_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] > 8;
}

// Rounds outward to whole pixels and cuts at the picture's edges. With cx 10 and diameter 4 the
// columns are 8 to 11; with cx 1 they are 0 to 2. Empty when the brush lies wholly outside.
RectInt PaintLayer::Clipped(float cx, float cy, float diameter) const {
  float r = 0.5f * diameter;
  int x0 = std::max(0, static_cast<int>(std::floor(cx - r)));
  int y0 = std::max(0, static_cast<int>(std::floor(cy - r)));
  int x1 = std::min(width_, static_cast<int>(std::ceil(cx + r)));
  int y1 = std::min(height_, static_cast<int>(std::ceil(cy + r)));
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

void PaintLayer::Touch(const RectInt& r) {
  if (r.empty()) return;
  stepBox_ = Union(stepBox_, r);
  result_->MarkChanged(r);
}

// Returns the area that may have changed, which is empty when the brush misses the picture or only
// samples from it.
RectInt PaintLayer::Stamp(float cx, float cy, float pressure, const BrushSettings& brush) {
  float diameter = std::max(1.0f, brush.size);
  RectInt box = Clipped(cx, cy, diameter);
  if (box.empty() || !result_) return {};
  if (brush.tool == PaintTool::BrushSampler) {
    Sample(box, cx, cy, diameter, brush);
    return {};
  }
  // A stamp outside a step becomes an undo step of its own, and each step begins with a copy of
  // the whole picture. Wrap a stroke in BeginStep and EndStep to copy once and undo it as a whole.
  bool lone = !inStep_;
  if (lone) BeginStep();
  float r = 0.5f * diameter;
  float inv = 1.0f / diameter;
  const Texture* tex = brush.texture.get();
  const Color32* texels = tex ? static_cast<const Texture*>(tex)->data() : nullptr;
  int tw = tex ? tex->width() : 0, th = tex ? tex->height() : 0;
  // A textured brush at full hardness paints its whole square; a softer one is also cut to a
  // circle with a fading rim.
  bool round = !tex || brush.hardness < 1.0f;
  float p = std::clamp(pressure, 0.0f, 1.0f);
  float cr = brush.colour.r, cg = brush.colour.g, cb = brush.colour.b, ca = brush.colour.a / 255.0f;
  bool erase = brush.tool == PaintTool::Erase;
  Color32* out = result_->data();
  const float inv255 = 1.0f / 255.0f;
  const float h = std::clamp(brush.hardness, 0.0f, 1.0f);
  // The loop follows the same curve as BrushFalloff but compares squared distances, so only pixels
  // in the soft rim need a square root.
  const float h2 = h * h;
  const float soft = 1.0f / std::max(1e-4f, 1.0f - h);
  const float tint[3] = {cr * inv255, cg * inv255, cb * inv255};
  for (int y = box.y; y < box.yMax(); ++y) {
    // Measured at the pixel's centre. With cy 10 and diameter 4, row 8 gives (8.5 - 8) / 4 =
    // 0.125, so dy is -0.75.
    float fy = (static_cast<float>(y) + 0.5f - (cy - r)) * inv;  // 0..1 down the brush
    float dy = (fy - 0.5f) * 2.0f;
    size_t row = static_cast<size_t>(y) * static_cast<size_t>(width_);
    int ty = texels ? std::clamp(static_cast<int>(fy * static_cast<float>(th)), 0, th - 1) : 0;
    const Color32* texRow = texels ? texels + static_cast<size_t>(ty) * static_cast<size_t>(tw) : nullptr;
    const uint8_t* clipRow = clip_.empty() ? nullptr : clip_.data() + row;
    for (int x = box.x; x < box.xMax(); ++x) {
      float fx = (static_cast<float>(x) + 0.5f - (cx - r)) * inv;
      float shape = 1.0f;
      float sr = 255.0f, sg = 255.0f, sb = 255.0f;
      if (round) {
        float dx = (fx - 0.5f) * 2.0f;
        float d2 = dx * dx + dy * dy;
        if (d2 >= 1.0f) continue;
        if (d2 > h2) shape = (1.0f - std::sqrt(d2)) * soft;
      }
      if (texRow) {
        // The box is rounded outward, so fx can fall just outside 0 to 1; the clamp keeps the
        // index inside the texture.
        int tx = std::clamp(static_cast<int>(fx * static_cast<float>(tw)), 0, tw - 1);
        const Color32& t = texRow[tx];
        if (t.a == 0) continue;
        shape *= t.a * inv255;
        sr = t.r;
        sg = t.g;
        sb = t.b;
      }
      size_t i = row + static_cast<size_t>(x);
      Color32& d = out[i];
      if (erase) {
        // Erasing moves each channel, alpha included, towards the base: 200 over a base of 100 at
        // strength 0.25 gives 175. The clip and the brush colour play no part.
        float a = shape * p;
        const Color32& b = base_[i];
        d = {ToByte(d.r + (b.r - d.r) * a), ToByte(d.g + (b.g - d.g) * a), ToByte(d.b + (b.b - d.b) * a),
             ToByte(d.a + (b.a - d.a) * a)};
        continue;
      }
      float clip = clipRow ? clipRow[x] * inv255 : 1.0f;
      if (clip <= 0.0f) continue;
      // Blends over the existing pixel with colours not multiplied by alpha, hence the division by
      // oa. Red 255 at a = 0.5 over opaque black gives k = 0.5, oa = 1 and a red of 128.
      float a = shape * p * ca * clip;
      float da = d.a * inv255;
      float oa = a + da * (1.0f - a);
      if (oa <= 0.0f) continue;
      float k = da * (1.0f - a);
      float io = 1.0f / oa;
      // Alpha is capped at the clip's own value, so overlapping stamps do not build up a soft
      // edge: with clip 0.5, da 0.4 and a 0.5, oa is 0.7 but 0.5 is stored. Alpha that was already
      // higher is kept.
      d = {ToByte((sr * tint[0] * a + d.r * k) * io), ToByte((sg * tint[1] * a + d.g * k) * io),
           ToByte((sb * tint[2] * a + d.b * k) * io), ToByte(std::min(oa, std::max(da, clip)) * 255.0f)};
    }
  }
  // Must come before EndStep, which stores nothing for undo while stepBox_ is empty.
  Touch(box);
  if (lone) EndStep();
  return box;
}

void PaintLayer::Sample(const RectInt& box, float cx, float cy, float diameter, const BrushSettings& brush) {
  int n = std::max(1, static_cast<int>(std::ceil(diameter)));
  if (!sampled_ || sampled_->width() != n) sampled_ = Texture::Create(n, n);
  Color32* s = sampled_->data();
  const Color32* src = static_cast<const Texture&>(*result_).data();
  const Texture* tex = brush.texture.get();
  // The brush may already be using sampled_ as its texture. Its alpha would then be overwritten
  // while being read as the shape, so the round falloff is used instead.
  const Color32* texels = tex && tex != sampled_.get() ? static_cast<const Texture*>(tex)->data() : nullptr;
  int tw = texels ? tex->width() : 0, th = texels ? tex->height() : 0;
  float x0 = cx - 0.5f * diameter, y0 = cy - 0.5f * diameter;
  (void)box;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      int lx = static_cast<int>(std::floor(x0 + static_cast<float>(x) + 0.5f));
      int ly = static_cast<int>(std::floor(y0 + static_cast<float>(y) + 0.5f));
      // Parts of the brush beyond the picture's edge are sampled as transparent.
      Color32 c{0, 0, 0, 0};
      if (lx >= 0 && ly >= 0 && lx < width_ && ly < height_)
        c = src[static_cast<size_t>(ly) * static_cast<size_t>(width_) + static_cast<size_t>(lx)];
      float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(n);
      float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(n);
      float shape;
      if (texels) {
        int tx = std::clamp(static_cast<int>(fx * static_cast<float>(tw)), 0, tw - 1);
        int ty = std::clamp(static_cast<int>(fy * static_cast<float>(th)), 0, th - 1);
        shape = texels[static_cast<size_t>(ty) * static_cast<size_t>(tw) + static_cast<size_t>(tx)].a / 255.0f;
      } else {
        float dx = (fx - 0.5f) * 2.0f, dy = (fy - 0.5f) * 2.0f;
        shape = BrushFalloff(std::sqrt(dx * dx + dy * dy), brush.hardness);
      }
      c.a = ToByte(c.a * shape);
      s[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)] = c;
    }
  }
  sampled_->MarkAllChanged();
}

// carried is the distance since the last stamp, and the return value is meant for the next call,
// which keeps the spacing even across segments. With spacing 4, length 10 and carried 0, stamps
// fall at 4 and 8 and 2 is returned; the next segment then stamps first at 2. The starting point
// itself gets no stamp from a fresh stroke.
float PaintLayer::Line(float x0, float y0, float x1, float y1, float spacing, float pressure,
                       const BrushSettings& brush, float carried) {
  float dx = x1 - x0, dy = y1 - y0;
  float dist = std::sqrt(dx * dx + dy * dy);
  // A spacing of 0 would keep the loop below from ever ending.
  spacing = std::max(0.5f, spacing);
  if (dist <= 0.0f) return carried;
  float ux = dx / dist, uy = dy / dist;
  float t = spacing - carried;
  // If the segment is too short for a stamp, the distances add up: length 1 with 2 carried returns
  // 3.
  float last = -carried;
  while (t <= dist) {
    Stamp(x0 + ux * t, y0 + uy * t, pressure, brush);
    last = t;
    t += spacing;
  }
  return dist - last;
}

void PaintLayer::BeginStep() {
  // Calling this inside an open step changes nothing, so the first checkpoint stays valid.
  if (inStep_ || !result_) return;
  inStep_ = true;
  stepBox_ = {};
  size_t n = base_.size();
  // The whole picture is copied because the area the step will touch is not yet known.
  checkpoint_.resize(n);
  std::memcpy(checkpoint_.data(), static_cast<const Texture&>(*result_).data(), n * sizeof(Color32));
}

void PaintLayer::EndStep() {
  if (!inStep_) return;
  inStep_ = false;
  // A step that touched nothing is not stored, so no Undo is spent on it.
  if (stepBox_.empty() || undo_.empty()) return;
  UndoStep& s = undo_[static_cast<size_t>(undoHead_)];
  // The history is a ring: once it is full, the new step overwrites the oldest and the count stays
  // at the maximum.
  undoHead_ = (undoHead_ + 1) % static_cast<int>(undo_.size());
  undoCount_ = std::min(undoCount_ + 1, static_cast<int>(undo_.size()));
  s.box = stepBox_;
  s.pixels.resize(static_cast<size_t>(stepBox_.width) * static_cast<size_t>(stepBox_.height));
  for (int y = 0; y < stepBox_.height; ++y) {
    const Color32* from = checkpoint_.data() + static_cast<size_t>(stepBox_.y + y) * static_cast<size_t>(width_) +
                          static_cast<size_t>(stepBox_.x);
    std::memcpy(s.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(stepBox_.width), from,
                static_cast<size_t>(stepBox_.width) * sizeof(Color32));
  }
  stepBox_ = {};
}

// An open step is closed first, so its changes are the ones undone. Steps come back newest first,
// since each holds the pixels as they were just before it. There is no redo.
bool PaintLayer::Undo() {
  if (inStep_) EndStep();
  if (undoCount_ <= 0 || !result_) return false;
  // Adding the size before the modulo keeps the index from going negative: from 0 it wraps to the
  // last slot.
  undoHead_ = (undoHead_ - 1 + static_cast<int>(undo_.size())) % static_cast<int>(undo_.size());
  --undoCount_;
  UndoStep& s = undo_[static_cast<size_t>(undoHead_)];
  Color32* out = result_->data();
  for (int y = 0; y < s.box.height; ++y) {
    Color32* to = out + static_cast<size_t>(s.box.y + y) * static_cast<size_t>(width_) + static_cast<size_t>(s.box.x);
    std::memcpy(to, s.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(s.box.width),
                static_cast<size_t>(s.box.width) * sizeof(Color32));
  }
  result_->MarkChanged(s.box);
  return true;
}

void PaintLayer::Render() {
  if (result_) result_->Apply();
}

}  // namespace platform::paint

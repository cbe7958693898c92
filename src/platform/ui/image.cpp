/*
 * Draws a sprite, or plain white when there is none, into its rectangle, either whole or partly
 * filled. DrawRect settles the area, straight fills trim that area and its uv rectangle by the
 * same share, and the result goes out as one quad. Partial radial fills become a triangle fan in
 * DrawRadial instead. Shapes are worked out in local units and transformed last, so rotation and
 * scale apply to the finished shape.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/math/mathf.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"

namespace platform {

Rect Image::DrawRect() {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  if (!preserveAspect || !sprite || sprite->size().x <= 0 || sprite->size().y <= 0 || r.height <= 0) {
    return r;
  }
  float spriteAspect = sprite->size().x / sprite->size().y;
  float rectAspect = r.width / r.height;
  Vector2 c = r.center();
  // A 200x100 sprite in a 100x100 rectangle is limited by width: it becomes 100x50, centred with
  // 25 free above and below.
  if (spriteAspect > rectAspect) {
    float h = r.width / spriteAspect;
    return {r.x, c.y - h * 0.5f, r.width, h};
  }
  float w = r.height * spriteAspect;
  return {c.x - w * 0.5f, r.y, w, r.height};
}

void Image::DrawGraphic(UiDrawContext& ui) {
  Rect r = DrawRect();
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  Texture* tex = sprite ? sprite->texture() : Texture::White();
  Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
  Color c = color * stateTint;
  float f = std::clamp(fillAmount, 0.0f, 1.0f);
  if (type == Type::Filled) {
    if (f <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal) {
      // Filling from the right at 0.25 keeps x 75..100 of a 100 wide rectangle and the last
      // quarter of the uv width.
      if (fillOrigin == 1) {
        r = {r.xMax() - r.width * f, r.y, r.width * f, r.height};
        uv = {uv.x + uv.width * (1.0f - f), uv.y, uv.width * f, uv.height};
      } else {
        r.width *= f;
        uv.width *= f;
      }
    } else if (fillMethod == FillMethod::Vertical) {
      if (fillOrigin == 1) {
        r = {r.x, r.yMax() - r.height * f, r.width, r.height * f};
        uv.height *= f;
      } else {
        r.height *= f;
        // v runs down while y runs up, so keeping the bottom of the rectangle means skipping the
        // upper part of the texture.
        uv = {uv.x, uv.y + uv.height * (1.0f - f), uv.width, uv.height * f};
      }
    } else if (f < 1.0f) {
      // A full radial fill skips this and is drawn as a quad, which can be clipped exactly;
      // triangles are only kept or dropped whole.
      DrawRadial(ui, r, uv, c);
      return;
    }
  }
  const Affine2& m = transform().WorldMatrix();
  Vector2 corners[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMax(), r.yMin()}), m.Apply({r.xMax(), r.yMax()}),
                        m.Apply({r.xMin(), r.yMax()})};
  ui.Quad(tex, corners, uv, c);
}

void Image::DrawRadial(UiDrawContext& ui, const Rect& r, const Rect& uv, Color c) {
  constexpr float kDeg = 0.017453292519943295f;
  // The origins are bottom, right, top and left, as counter-clockwise angles from the x axis.
  const float startAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  const float start = startAngles[std::clamp(fillOrigin, 0, 3)];
  const float sweep = std::clamp(fillAmount, 0.0f, 1.0f) * 360.0f * (fillClockwise ? -1.0f : 1.0f);
  const Vector2 centre = r.center();
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;

  // Angles along the sweep: its two ends and every corner of the rectangle in between.
  float angles[8];
  // Two ends and at most four corners make six angles, hence at most seven vertices and fifteen
  // indices, within the arrays below.
  int n = 0;
  angles[n++] = 0.0f;
  const float cornerAngles[4] = {std::atan2(hh, hw) / kDeg, 180.0f - std::atan2(hh, hw) / kDeg,
                                 180.0f + std::atan2(hh, hw) / kDeg, 360.0f - std::atan2(hh, hw) / kDeg};
  float corners[4];
  int cn = 0;
  for (float a : cornerAngles) {
    // Distance from the start along the sweep's direction, in 0..360.
    float d = fillClockwise ? start - a : a - start;
    // The second fmod handles negatives: clockwise from 90, the corner at 135 is -45 and becomes
    // 315.
    d = std::fmod(std::fmod(d, 360.0f) + 360.0f, 360.0f);
    // Strict bounds keep a corner that coincides with either end from being added twice.
    if (d > 0.0f && d < std::fabs(sweep)) corners[cn++] = d;
  }
  for (int i = 1; i < cn; ++i) {  // at most four: a plain insertion sort
    for (int j = i; j > 0 && corners[j] < corners[j - 1]; --j) std::swap(corners[j], corners[j - 1]);
  }
  for (int i = 0; i < cn; ++i) angles[n++] = corners[i];
  angles[n++] = std::fabs(sweep);

  const Affine2& m = transform().WorldMatrix();
  Vertex v[9];
  int idx[24];
  Color32 col = c.WithAlpha(c.a * ui.alpha);
  auto vertexAt = [&](Vector2 p) {
    Vertex out;
    out.position = m.Apply(p);
    out.color = col;
    out.uv = {uv.x + uv.width * (p.x - r.x) / r.width, uv.y + uv.height * (r.yMax() - p.y) / r.height};
    return out;
  };
  v[0] = vertexAt(centre);
  for (int i = 0; i < n; ++i) {
    float a = (start + (fillClockwise ? -angles[i] : angles[i])) * kDeg;
    Vector2 d{std::cos(a), std::sin(a)};
    // The ray stops at whichever edge it meets first. With hw 50 and hh 20, at 45 degrees the
    // distances are about 70.7 and 28.3, so it ends on the top edge.
    float t = std::min(std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f,
                       std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f);
    v[i + 1] = vertexAt(centre + d * t);
  }
  int k = 0;
  // A clockwise quarter from the top of a square has angles 0, 45 and 90, giving triangles 0-1-2
  // and 0-2-3 around the centre.
  for (int i = 1; i < n; ++i) {
    idx[k++] = 0;
    idx[k++] = i;
    idx[k++] = i + 1;
  }
  Texture* tex = sprite ? sprite->texture() : Texture::White();
  ui.Triangles(tex, v, n + 1, idx, k);
}

}  // namespace platform

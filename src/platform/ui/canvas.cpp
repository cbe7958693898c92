/*
 * Lays out, draws and hit-tests a tree of UI rectangles. A layout pass walks the hierarchy depth
 * first and flattens it into items_, with one entry per graphic holding its inherited alpha, clip
 * index and pointer flag, and clips_, the mask rectangles those indices refer to. Draw reads the
 * list forwards and Raycast reads it backwards, so what is painted last is hit first. Each of the
 * two rebuilds the lists on its first call in a frame, keeping its own frame stamp.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/texture.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

// The comparisons are exact, so even a tiny rotation counts as turned. The two order tests reject
// mirrored quads, whose edges are parallel to the axes too.
bool AxisAligned(const Vector2 c[4]) {
  return c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x && c[0].x <= c[1].x &&
         c[0].y <= c[3].y;
}

// Disjoint inputs give a zero size instead of a negative one: x ranges 0..10 and 20..30 give x0 =
// 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// --- drawing helpers ---------------------------------------------------------------------------

void UiDrawContext::Quad(Texture* texture, const Vector2 corners[4], const Rect& uv, Color color) const {
  Color c = color.WithAlpha(color.a * alpha);
  if (c.a <= 0.0f) return;
  if (!clipped) {
    ctx->SubmitQuad(texture, corners, uv, c);
    return;
  }
  if (!AxisAligned(corners)) {
    // Turned or mirrored quads are kept or dropped whole.
    Vector2 mn = corners[0], mx = corners[0];
    for (int i = 1; i < 4; ++i) {
      mn = {std::min(mn.x, corners[i].x), std::min(mn.y, corners[i].y)};
      mx = {std::max(mx.x, corners[i].x), std::max(mx.y, corners[i].y)};
    }
    // The test uses the bounding box, so a turned quad whose box merely touches the clip area is
    // still submitted, uncut.
    if (!Rect::MinMax(mn, mx).Overlaps(clip)) return;
    ctx->SubmitQuad(texture, corners, uv, c);
    return;
  }
  Rect q = Rect::MinMax(corners[0], corners[2]);
  Rect k = Intersect(q, clip);
  // The checks on q also protect the divisions by its width and height below.
  if (k.width <= 0.0f || k.height <= 0.0f || q.width <= 0.0f || q.height <= 0.0f) return;
  // The same cut in texture space (v runs down from the quad's top edge).
  float u0 = uv.x + uv.width * (k.xMin() - q.xMin()) / q.width;
  // With q spanning x 0..100, k spanning 25..100 and a full uv of 0..1, u0 is 0.25 and u1 is 1.
  float u1 = uv.x + uv.width * (k.xMax() - q.xMin()) / q.width;
  float v0 = uv.y + uv.height * (q.yMax() - k.yMax()) / q.height;
  float v1 = uv.y + uv.height * (q.yMax() - k.yMin()) / q.height;
  Vector2 cut[4] = {{k.xMin(), k.yMin()}, {k.xMax(), k.yMin()}, {k.xMax(), k.yMax()}, {k.xMin(), k.yMax()}};
  ctx->SubmitQuad(texture, cut, Rect{u0, v0, u1 - u0, v1 - v0}, c);
}

void UiDrawContext::Triangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount) const {
  // The first vertex seeds the bounding box, so there must be at least one.
  if (vertexCount <= 0) return;
  if (clipped) {
    Vector2 mn = vertices[0].position, mx = mn;
    for (int i = 1; i < vertexCount; ++i) {
      mn = {std::min(mn.x, vertices[i].position.x), std::min(mn.y, vertices[i].position.y)};
      mx = {std::max(mx.x, vertices[i].position.x), std::max(mx.y, vertices[i].position.y)};
    }
    if (!Rect::MinMax(mn, mx).Overlaps(clip)) return;
  }
  // Vertex colours go through untouched, so callers must have multiplied alpha into them already,
  // as Image::DrawRadial does.
  ctx->SubmitTriangles(texture, vertices, vertexCount, indices, indexCount);
}

// --- Graphic -----------------------------------------------------------------------------------

void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() {
  if (RectTransform* r = rect_.Get()) return r;
  rect_ = GetComponent<RectTransform>();
  return rect_.Get();
}

Canvas* Graphic::canvas() {
  RectTransform* r = rectTransform();
  return r ? r->canvas() : nullptr;
}

bool Graphic::HitTest(Vector2 drawPoint) {
  RectTransform* r = rectTransform();
  return r && r->ContainsDrawPoint(drawPoint);
}

// --- CanvasScaler ------------------------------------------------------------------------------

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  // ForceUpdateLayout divides by the result, so a zero or negative factor is replaced by 1.
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) {
    return 1.0f;
  }
  // A 1600x1200 screen with a 1920x1080 reference gives ratios 0.833 and 1.111; taking 0.833 makes
  // the canvas 1920x1440 units.
  if (expand) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  // Blending logarithms makes doubling and halving cancel out: ratios 2 and 0.5 with a match of
  // 0.5 become 1 and -1, blend to 0 and give scale 1, where a plain average would give 1.25.
  float w = std::log2(screen.x / referenceResolution.x);
  float h = std::log2(screen.y / referenceResolution.y);
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(w + (h - w) * m);
}

// --- Canvas ------------------------------------------------------------------------------------

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  rect_ = GetComponent<RectTransform>();
  items_.reserve(128);
  clips_.reserve(8);
}

RectTransform* Canvas::rectTransform() {
  if (!rect_) rect_ = GetComponent<RectTransform>();
  return rect_.Get();
}

// The search starts at the parent, so the canvas does not find itself.
bool Canvas::IsNested() const {
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>()) return true;
  }
  return false;
}

void Canvas::OnEnable() {
  space = renderMode == RenderMode::ScreenSpaceOverlay ? DrawSpace::Screen : DrawSpace::World;
  if (IsNested()) return;  // drawn and hit by the canvas above it
  Drawable::OnEnable();
  world().GetSubsystem<EventSystem>().AddRaycaster(this);
  registered_ = true;
}

// registered_ remembers what OnEnable did, so a canvas that was nested then removes nothing here,
// even if its parent has changed since.
void Canvas::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  Drawable::OnDisable();
  if (auto* es = world().FindSubsystem<EventSystem>()) es->RemoveRaycaster(this);
}

Camera* Canvas::ViewCamera() const {
  if (Camera* c = worldCamera.Get()) return c;
  return Camera::main();
}

Vector2 Canvas::size() const {
  const RectTransform* r = rect_.Get();
  return r ? r->rect().size() : Vector2{};
}

// A layout from any caller counts here, while Draw and Raycast go by their own stamps and may lay
// out again in the same frame. Changes made between input and drawing therefore still show.
void Canvas::EnsureLayout() {
  if (anyLayoutFrame_ != world().time().frameCount) ForceUpdateLayout();
}

void Canvas::ForceUpdateLayout() {
  RectTransform* root = rectTransform();
  if (!root) return;
  // Stamped before the work starts, so an EnsureLayout call reached during this pass returns at
  // once instead of recursing.
  anyLayoutFrame_ = world().time().frameCount;
  items_.clear();
  clips_.clear();
  Transform& tr = transform();
  space = renderMode == RenderMode::ScreenSpaceOverlay ? DrawSpace::Screen : DrawSpace::World;

  const auto* scaler = GetComponent<CanvasScaler>();
  if (renderMode == RenderMode::WorldSpace) {
    scaleFactor_ = 1.0f;
    Rect r = root->RectIn({0, 0, 0, 0});
    // The rectangle is relative to the pivot: size 200x100 with pivot (0.5, 0.5) gives x -100, y
    // -50. A CanvasScaler has no effect in this mode.
    r = {-root->pivot.x * root->sizeDelta.x, -root->pivot.y * root->sizeDelta.y, root->sizeDelta.x, root->sizeDelta.y};
    root->SetRootRect(r);
  } else {
    Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? ViewCamera() : nullptr;
    if (cam) {
      Rect px = cam->pixelRect();
      screen = {px.width, px.height};
    }
    scaleFactor_ = scaler && scaler->enabled() ? scaler->ComputeScaleFactor(screen) : 1.0f;
    // A 1920x1080 screen at scale 1.5 gives a canvas of 1280x720 units.
    Vector2 sz = screen / scaleFactor_;
    // These root values are overwritten on every layout, so changes made to them elsewhere do not
    // last in the screen modes.
    root->anchorMin = root->anchorMax = {0.5f, 0.5f};
    root->pivot = {0.5f, 0.5f};
    root->sizeDelta = sz;
    root->anchoredPosition = {};
    root->SetRootRect({-sz.x * 0.5f, -sz.y * 0.5f, sz.x, sz.y});
    Vector3 pos, scale;
    float rot = 0.0f;
    if (cam) {
      Vector3 cp = cam->transform().position();
      Rect px = cam->pixelRect();
      // orthographicSize is half the view height, hence the 2. Size 5 over 1000 pixels is 0.01
      // units per pixel; at scale factor 2 the canvas is 500 units high and scaled by 0.02, which
      // again fills the 10 world units in view.
      float unitsPerPixel = 2.0f * cam->orthographicSize / std::max(1.0f, px.height);
      pos = {cp.x, cp.y, tr.position().z};
      rot = cam->transform().rotation();
      float s = unitsPerPixel * scaleFactor_;
      scale = {s, s, 1.0f};
    } else {
      // The pivot is central, so the origin goes to the middle of the screen. A ScreenSpaceCamera
      // canvas that finds no camera is placed this way too.
      pos = {screen.x * 0.5f, screen.y * 0.5f, 0.0f};
      scale = {scaleFactor_, scaleFactor_, 1.0f};
    }
    if (tr.localPosition() != pos) tr.SetLocalPosition(pos);
    if (tr.localRotation() != rot) tr.SetLocalRotation(rot);
    if (tr.localScale() != scale) tr.SetLocalScale(scale);
  }

  float alpha = 1.0f;
  bool blocks = true, interactable = true;
  if (auto* g = GetComponent<CanvasGroup>(); g && g->enabled()) {
    alpha = g->alpha;
    blocks = g->blocksRaycasts;
    interactable = g->interactable;
  }
  root->groupAlpha = alpha;
  root->groupBlocksRaycasts = blocks;
  root->groupInteractable = interactable;
  // The canvas object's own graphics enter the list before its children and so lie behind them.
  const auto& comps = gameObject().components();
  for (const auto& c : comps) {
    if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->isActiveAndEnabled()) {
      items_.push_back({gr, alpha, -1, blocks});
    }
  }
  if (auto* lg = GetComponent<LayoutGroup>(); lg && lg->enabled()) lg->Arrange(*root);
  LayoutChildren(*root, alpha, blocks, interactable, -1);
}

// A child without a RectTransform is skipped together with everything below it. The inherited
// values are passed by value, so one sibling's group or mask cannot leak into the next.
void Canvas::LayoutChildren(RectTransform& rt, float alpha, bool blocks, bool interactable, int clip) {
  const auto& kids = rt.transform().children();
  for (size_t i = 0; i < kids.size(); ++i) {
    GameObject& go = kids[i]->gameObject();
    if (!go.activeSelf() || go.IsDestroying()) continue;
    if (auto* child = go.GetComponent<RectTransform>()) Layout(*child, alpha, blocks, interactable, clip);
  }
}

void Canvas::Layout(RectTransform& rt, float alpha, bool blocks, bool interactable, int clip) {
  GameObject& go = rt.gameObject();
  LayoutGroup* group = nullptr;
  CanvasGroup* cg = nullptr;
  bool mask = false;
  const auto& comps = go.components();
  // If several enabled components of one kind are present, the last one is used.
  for (const auto& c : comps) {
    Component* comp = c.get();
    if (!comp->enabled()) continue;
    if (auto* lg = dynamic_cast<LayoutGroup*>(comp)) group = lg;
    else if (auto* g = dynamic_cast<CanvasGroup*>(comp)) cg = g;
    else if (dynamic_cast<RectMask2D*>(comp)) mask = true;
  }
  // FitSize has to come before ApplyLayout, which computes the rectangle from the size in force at
  // that moment.
  if (group) group->FitSize(rt);
  Transform* parent = rt.transform().parent();
  RectTransform* parentRt = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
  rt.ApplyLayout(parentRt ? parentRt->rect() : Rect{});

  // Nested groups multiply: 0.5 inside 0.5 gives 0.25, or 0.5 when the inner one ignores its
  // parents. Ignoring them does not lift an ancestor's clipping.
  if (cg) {
    if (cg->ignoreParentGroups) {
      alpha = cg->alpha;
      blocks = cg->blocksRaycasts;
      interactable = cg->interactable;
    } else {
      alpha *= cg->alpha;
      blocks = blocks && cg->blocksRaycasts;
      interactable = interactable && cg->interactable;
    }
  }
  rt.groupAlpha = alpha;
  rt.groupBlocksRaycasts = blocks;
  rt.groupInteractable = interactable;

  // A turned mask clips to the box around its corners. Intersecting with the inherited clip here
  // means that drawing and hit tests need to check only one rectangle per graphic. The new index
  // applies to this object's own graphics as well as its descendants.
  if (mask) {
    Vector2 c[4];
    rt.GetWorldCorners(c);
    Vector2 mn = c[0], mx = c[0];
    for (int i = 1; i < 4; ++i) {
      mn = {std::min(mn.x, c[i].x), std::min(mn.y, c[i].y)};
      mx = {std::max(mx.x, c[i].x), std::max(mx.y, c[i].y)};
    }
    Rect r = Rect::MinMax(mn, mx);
    if (clip >= 0) r = Intersect(r, clips_[static_cast<size_t>(clip)]);
    clips_.push_back(r);
    clip = static_cast<int>(clips_.size()) - 1;
  }
  for (const auto& c : comps) {
    if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->enabled()) {
      items_.push_back({gr, alpha, clip, blocks});
    }
  }
  // This rectangle is final by now and the children have not been laid out, so whatever Arrange
  // sets on them is picked up by the next call.
  if (group) group->Arrange(rt);
  LayoutChildren(rt, alpha, blocks, interactable, clip);
}

// Fails only when a camera is needed and none is found; draw is then left unchanged.
bool Canvas::ScreenToDrawPoint(Vector2 screen, Vector2& draw) const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) {
    draw = screen;
    return true;
  }
  Camera* cam = ViewCamera();
  if (!cam) return false;
  draw = cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  return true;
}

Vector2 Canvas::DrawPointToScreen(Vector2 draw) const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) return draw;
  Camera* cam = ViewCamera();
  return cam ? Vector2(cam->WorldToScreenPoint({draw.x, draw.y, 0.0f})) : draw;
}

bool Canvas::ScreenToCanvasPoint(Vector2 screen, Vector2& canvasPoint) {
  Vector2 d;
  if (!ScreenToDrawPoint(screen, d)) return false;
  // Uses the transform set by the last layout. On a 1920x1080 overlay at scale 1.5, the screen
  // point (1920, 1080) becomes (640, 360).
  canvasPoint = transform().InverseTransformPoint(d);
  return true;
}

Bounds Canvas::GetBounds() const {
  const RectTransform* r = rect_.Get();
  if (!r) return {};
  Vector2 c[4];
  r->GetWorldCorners(c);
  // Starting from a corner, not from empty bounds, keeps the world origin from being included.
  Bounds b{c[0], {}};
  for (int i = 1; i < 4; ++i) b.Encapsulate(c[i]);
  return b;
}

void Canvas::Draw(DrawContext& ctx) {
  const int64_t frame = world().time().frameCount;
  if (renderLayoutFrame_ != frame) {
    ForceUpdateLayout();
    renderLayoutFrame_ = frame;
  }
  UiDrawContext ui;
  ui.ctx = &ctx;
  for (const Item& it : items_) {
    if (it.alpha <= 0.0f) continue;
    ui.alpha = it.alpha;
    ui.clipped = it.clip >= 0;
    if (ui.clipped) ui.clip = clips_[static_cast<size_t>(it.clip)];
    it.graphic->DrawGraphic(ui);
  }
}

void Canvas::Raycast(Vector2 screenPosition, std::vector<PointerHit>& out) {
  const int64_t frame = world().time().frameCount;
  if (inputLayoutFrame_ != frame) {
    ForceUpdateLayout();
    inputLayoutFrame_ = frame;
  }
  Vector2 p;
  if (!ScreenToDrawPoint(screenPosition, p)) return;
  // Layers are 4096 apart, so layer 2 with order 5 gives 8197, and orders from 0 to 4095 never
  // reach the next layer. Overlays start at 16777216, above all layers below 4096.
  const int group =
      renderMode == RenderMode::ScreenSpaceOverlay ? (1 << 24) + sortingOrder : sortingLayer * 4096 + sortingOrder;
  // Every graphic under the point is reported, not just the topmost. The index is tested before it
  // is decremented, so the unsigned loop also copes with an empty list.
  for (size_t i = items_.size(); i-- > 0;) {
    const Item& it = items_[i];
    Graphic* g = it.graphic;
    // The list may date from an earlier call in this frame, so the graphic's current state is
    // checked again.
    if (!it.blocks || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
    if (it.clip >= 0 && !clips_[static_cast<size_t>(it.clip)].Contains(p)) continue;
    if (!g->HitTest(p)) continue;
    PointerHit h;
    h.gameObject = &g->gameObject();
    h.kind = PointerHit::UI;
    h.group = group;
    h.order = static_cast<int>(i);
    h.worldPosition = p;
    out.push_back(h);
  }
}

}  // namespace platform

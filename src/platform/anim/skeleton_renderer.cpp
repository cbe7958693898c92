/*
 * Turns skeleton data and an animation state into tinted, textured quads. Initialize builds both
 * objects. Each frame Update goes through Step, which advances the state and calls Pose to
 * recompute the bones. Draw or the part renderers then read those bones through DrawSlots.
 * Positions, bounds and quads all pass through SkeletonToWorld, which the subclasses supply. A
 * split skeleton draws nothing itself: its parts hold slot ranges and call back into it.
 */
#include "platform/anim/skeleton_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/skeleton_textures.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/render/texture.h"

namespace platform {

SkeletonRenderer::SkeletonRenderer() = default;
SkeletonRenderer::~SkeletonRenderer() = default;

void SkeletonRenderer::Initialize(bool overwrite) {
  if (!skeletonData) return;
  // The test compares the data's address only. A changed initialSkinName or startingAnimation
  // takes effect only with overwrite true.
  if (!overwrite && skeleton_ && &skeleton_->data() == skeletonData.get()) return;
  skeleton_ = std::make_unique<Skeleton>(skeletonData);
  // The state object is reset, not replaced, so references from state() survive a change of data.
  // The Skeleton is a new object, so Bone and Slot pointers taken from the old one dangle.
  if (state_) {
    state_->Reset(skeletonData);
  } else {
    state_ = std::make_unique<AnimationState>(skeletonData);
  }
  // SetSkin comes before the name test because it must run for "original" too. Only the log line
  // is left out for that default name.
  if (!initialSkinName.empty() && !skeleton_->SetSkin(initialSkinName) &&
      initialSkinName != "original") {
    Log::Dev("skeleton ", skeletonData->name, ": no skin '", initialSkinName, "'");
  }
  LoadSkeletonTextures(*skeletonData);
  // The parts are not rebuilt, so a caller that still wants them must call Split again.
  if (split_) {
    // The slot ranges belong to the old data.
    Unsplit();
  }
  if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
  // Posing at once lets bounds and bone queries give real positions before the first Update.
  Pose();
}

// Forces a rebuild even when the same data is passed again, which restarts the animation.
void SkeletonRenderer::Initialize(std::shared_ptr<const SkeletonData> data) {
  skeletonData = std::move(data);
  Initialize(true);
}

TrackEntry* SkeletonRenderer::SetAnimation(std::string_view name, bool loop) {
  if (!state_) return nullptr;
  return state_->SetAnimation(0, name, loop);
}

TrackEntry* SkeletonRenderer::AddAnimation(std::string_view name, bool loop, float delay) {
  if (!state_) return nullptr;
  return state_->AddAnimation(0, name, loop, delay);
}

// Asks the data and not the state, so it can answer before Initialize has run.
bool SkeletonRenderer::HasAnimation(std::string_view name) const {
  return skeletonData && skeletonData->HasAnimation(name);
}

std::string_view SkeletonRenderer::CurrentAnimationName() const {
  return state_ ? state_->CurrentAnimationName(0) : std::string_view();
}

bool SkeletonRenderer::SetSkin(std::string_view name) {
  if (!skeleton_) return false;
  if (!skeleton_->SetSkin(name)) {
    Log::Dev("skeleton ", skeletonData->name, ": no skin '", name, "'; the look stays");
    return false;
  }
  return true;
}

bool SkeletonRenderer::HasSkin(std::string_view name) const {
  return skeletonData && skeletonData->FindSkin(name);
}

std::string_view SkeletonRenderer::SkinName() const {
  return skeleton_ ? skeleton_->SkinName() : std::string_view();
}

Bone* SkeletonRenderer::FindBone(std::string_view name) {
  return skeleton_ ? skeleton_->FindBone(name) : nullptr;
}

// The bone matrix applies first, then the object's. A bone origin at (1, 2) in skeleton space,
// under an unrotated, unscaled SkeletonAnimation at (10, 0), lands at (11, 2).
Vector2 SkeletonRenderer::BoneToWorld(const Bone& bone, Vector2 local) const {
  return SkeletonToWorld().Apply(bone.world.Apply(local));
}

Vector3 SkeletonRenderer::GetBoneWorldPosition(std::string_view boneName, Vector2 local) const {
  const Bone* b = skeleton_ ? skeleton_->FindBone(boneName) : nullptr;
  if (!b) return transform().position();
  Vector2 p = BoneToWorld(*b, local);
  return {p.x, p.y, 0.0f};
}

// Takes the angle of the bone's transformed x axis, so parent rotation and mirroring are included
// and the axis length does not matter: (0, 2) gives 90. Results lie between -180 and 180. An
// unknown bone gives the object's own rotation.
float SkeletonRenderer::GetBoneWorldRotation(std::string_view boneName) const {
  const Bone* b = skeleton_ ? skeleton_->FindBone(boneName) : nullptr;
  if (!b) return transform().rotation();
  Vector2 axis = SkeletonToWorld().ApplyVector({b->world.a, b->world.b});
  return std::atan2(axis.y, axis.x) * Mathf::Rad2Deg;
}

// World transforms come last because they are computed from what Apply has just written. DrawSlots
// reads the skeleton's copy of color, so a new color shows only after the next Pose.
void SkeletonRenderer::Pose() {
  state_->Apply(*skeleton_);
  skeleton_->color = color;
  skeleton_->UpdateWorldTransform();
}

void SkeletonRenderer::Step(float dt) {
  if (!skeleton_) return;
  state_->Update(dt * timeScale);
  // A listener may have given the skeleton other data meanwhile; Pose uses whatever is current.
  if (skeleton_) Pose();
}

// Passing false keeps a skeleton built from the same data before waking, with any animation
// already set on it.
void SkeletonRenderer::Awake() {
  if (skeletonData) Initialize(false);
}

void SkeletonRenderer::Update() {
  const TimeState& t = world().time();
  Step(unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void SkeletonRenderer::OnDestroy() { split_ = {}; }

// Any earlier split is removed first, even if the new slot turns out to be unknown; the skeleton
// then draws whole again. Layer, sorting values and space are copied here, so later changes on
// this component do not reach the parts.
SkeletonSplit SkeletonRenderer::Split(std::string_view slotName) {
  Unsplit();
  if (!skeleton_) return {};
  int at = skeleton_->FindSlotIndex(slotName);
  if (at < 0) {
    Log::Error("skeleton ", skeletonData->name, ": cannot split at unknown slot '", slotName, "'");
    return {};
  }
  auto make = [&](const char* suffix, int first, int end) {
    GameObject* go = world().CreateGameObject(gameObject().name + suffix, &transform());
    go->SetLayer(gameObject().layer());
    auto* part = go->AddComponent<SkeletonPartRenderer>();
    part->source = this;
    part->firstSlot = first;
    part->endSlot = end;
    part->sortingLayer = sortingLayer;
    part->sortingOrder = sortingOrder;
    part->space = space;
    return part;
  };
  // With 10 slots and a split at index 3, back draws slots 0 to 2 and front 3 to 9. A split at
  // index 0 still creates back, with an empty range.
  split_.back = make(" back", 0, at);
  split_.front = make(" front", at, static_cast<int>(skeleton_->slots().size()));
  return split_;
}

// Does nothing when there is no split. Clearing split_ is what lets Draw work again.
void SkeletonRenderer::Unsplit() {
  if (split_.back) world().Destroy(&split_.back->gameObject());
  if (split_.front) world().Destroy(&split_.front->gameObject());
  split_ = {};
}

Bounds SkeletonRenderer::SlotBounds(int first, int end) const {
  if (!skeleton_) return {transform().position(), {}};
  const Affine2 m = SkeletonToWorld();
  const auto& slots = skeleton_->slots();
  const auto& bones = skeleton_->bones();
  end = std::min(end, static_cast<int>(slots.size()));
  // The box starts from the first corner found, not from zero: corners at x 5 and 7 give 5 to 7,
  // not 0 to 7.
  bool any = false;
  Vector2 mn, mx;
  for (int i = std::max(0, first); i < end; ++i) {
    const Slot& s = slots[static_cast<size_t>(i)];
    if (!s.attachment) continue;
    const Affine2 bm = m * bones[static_cast<size_t>(s.bone)].world;
    for (const Vector2& c : s.attachment->corners) {
      Vector2 p = bm.Apply(c);
      if (!any) {
        mn = mx = p;
        any = true;
      } else {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
      }
    }
  }
  if (!any) return {m.Apply({0, 0}), {}};
  return Bounds::FromMinMax(mn, mx);
}

Bounds SkeletonRenderer::GetBounds() const {
  return SlotBounds(0, skeleton_ ? static_cast<int>(skeleton_->slots().size()) : 0);
}

void SkeletonRenderer::Draw(DrawContext& ctx) {
  if (!skeleton_ || split_) return;
  DrawSlots(ctx, 0, static_cast<int>(skeleton_->slots().size()));
}

// Gathers quads while the texture stays the same and submits at each change. Slots are never
// reordered to save calls, since later ones must cover earlier ones: textures A, A, B, A make
// three submissions of 2, 1 and 1 quads.
void SkeletonRenderer::DrawSlots(DrawContext& ctx, int first, int end) {
  if (!skeleton_) return;
  const SkeletonData& data = skeleton_->data();
  const Affine2 m = SkeletonToWorld();
  const auto& slots = skeleton_->slots();
  const auto& bones = skeleton_->bones();
  end = std::min(end, static_cast<int>(slots.size()));
  vertices_.clear();
  Texture* run = nullptr;
  auto flush = [&] {
    if (!vertices_.empty()) {
      ctx.SubmitQuads(run, vertices_.data(), static_cast<int>(vertices_.size() / 4));
      vertices_.clear();
    }
  };
  const Color tint = skeleton_->color;
  for (int i = std::max(0, first); i < end; ++i) {
    const Slot& s = slots[static_cast<size_t>(i)];
    const AttachmentData* att = s.attachment;
    // An attachment without an image draws nothing, though SlotBounds still counts its corners.
    if (!att || att->image < 0) continue;
    Texture* tex = data.images[static_cast<size_t>(att->image)].texture.get();
    if (!tex) continue;
    Color c = tint * s.color * att->color;
    if (c.a <= 0.0f) continue;
    const Affine2 bm = m * bones[static_cast<size_t>(s.bone)].world;

    Rect uv{0, 0, 1, 1};
    // Regions are measured at raster scale 1, so the texture size is divided by its scale first. A
    // 256-pixel texture at scale 2 counts as 128 wide, and regionX 32 becomes u 0.25.
    if (att->hasRegion) {
      float own = tex->rasterScale() > 0 ? tex->rasterScale() : 1.0f;
      float w = static_cast<float>(tex->width()) / own, h = static_cast<float>(tex->height()) / own;
      if (w > 0 && h > 0) uv = {att->regionX / w, att->regionY / h, att->regionW / w, att->regionH / h};
    } else if (tex->isVector()) {
      // Ask for a sharper raster when the part shows larger than its texture.
      float onScreen = att->width * ctx.pixelsPerUnit() * std::sqrt(bm.a * bm.a + bm.b * bm.b);
      float ownWidth = static_cast<float>(tex->width()) / tex->rasterScale();
      float needed = ownWidth > 0 ? onScreen / ownWidth : 0.0f;
      // The margin stops slight zooming from asking for new rasters. With an own width of 128 at
      // scale 2, 300 pixels on screen need 2.34 and pass, while 400 need 3.125, above the limit of
      // 2.5. A smaller raster is never requested.
      if (needed > tex->rasterScale() * 1.25f) TextureCache::RequestResolution(tex, needed);
    }
    // The flush must precede the assignment, because it submits the gathered quads with the old
    // run texture.
    if (tex != run) {
      flush();
      run = tex;
    }
    const Color32 c32(c);
    const Vector2 uvs[4] = {{uv.x, uv.y + uv.height},
                            {uv.x + uv.width, uv.y + uv.height},
                            {uv.x + uv.width, uv.y},
                            {uv.x, uv.y}};
    for (int k = 0; k < 4; ++k) vertices_.push_back({bm.Apply(att->corners[k]), c32, uvs[k]});
  }
  flush();
}

Affine2 SkeletonAnimation::SkeletonToWorld() const { return transform().WorldMatrix(); }

SkeletonGraphic::SkeletonGraphic() { space = DrawSpace::Screen; }

Affine2 SkeletonGraphic::SkeletonToWorld() const {
  // The scale is the right-hand factor, so it applies before the transform: at 100 pixels per
  // unit, (1, 2) becomes (100, 200), then is rotated and moved.
  Affine2 s{pixelsPerUnit, 0, 0, pixelsPerUnit, 0, 0};
  return transform().WorldMatrix() * s;
}

Bounds SkeletonPartRenderer::GetBounds() const {
  SkeletonRenderer* src = source.Get();
  if (!src) return {transform().position(), {}};
  return src->SlotBounds(firstSlot, endSlot);
}

void SkeletonPartRenderer::Draw(DrawContext& ctx) {
  if (SkeletonRenderer* src = source.Get()) src->DrawSlots(ctx, firstSlot, endSlot);
}

bool BoneFollower::valid() const {
  SkeletonRenderer* r = skeletonRenderer.Get();
  return r && r->valid() && r->skeleton().FindBone(boneName);
}

// Keeps the object's own z. If the skeleton or bone is missing the object stays where it is,
// whereas GetBoneWorldPosition would fall back to the skeleton's position.
void BoneFollower::LateUpdate() {
  SkeletonRenderer* r = skeletonRenderer.Get();
  if (!r || !r->valid()) return;
  const Bone* b = r->skeleton().FindBone(boneName);
  if (!b) return;
  Vector2 p = r->BoneToWorld(*b, offset);
  Vector3 cur = transform().position();
  if (followRotation) {
    transform().SetPositionAndRotation({p.x, p.y, cur.z}, r->GetBoneWorldRotation(boneName));
  } else {
    transform().SetPosition({p.x, p.y, cur.z});
  }
}

}  // namespace platform

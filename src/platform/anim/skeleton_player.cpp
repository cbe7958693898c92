/*
 * Turns shared skeleton data into a posed skeleton and then into textured quads. Initialize builds
 * the skeleton and its animation state; each Step advances the state and rewrites the pose, which
 * the bone queries, SlotBounds and EmitQuads then read. Image records live in the data, so players
 * of the same data share their textures and sharpening requests. EmitQuads only notes that a part
 * needs a finer raster, and SharpenParts acts on it in a later Step.
 */
#include "platform/anim/skeleton_player.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/skeleton_textures.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/render/texture.h"

namespace platform {

SkeletonPlayer::~SkeletonPlayer() = default;

void SkeletonPlayer::Initialize(bool overwrite) {
  if (!skeletonData) return;
  // Compares the data by address, so a second object with equal content still causes a rebuild.
  if (!overwrite && skeleton_ && &skeleton_->data() == skeletonData.get()) return;
  skeleton_ = std::make_unique<Skeleton>(skeletonData);
  if (state_) {
    state_->Reset(skeletonData);
  } else {
    state_ = std::make_unique<AnimationState>(skeletonData);
  }
  // A missing "original" stays silent because it is the default value of initialSkinName, not a
  // name somebody asked for.
  if (!initialSkinName.empty() && !skeleton_->SetSkin(initialSkinName) && initialSkinName != "original") {
    Log::Dev("skeleton ", skeletonData->name, ": no skin '", initialSkinName, "'");
  }
  LoadSkeletonTextures(*skeletonData);
  if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
  // Posing here means OnInitialized already sees finished bone transforms, without waiting for the
  // first Step.
  Pose();
  OnInitialized();
}

void SkeletonPlayer::Initialize(std::shared_ptr<const SkeletonData> data) {
  skeletonData = std::move(data);
  // Forces the rebuild: with overwrite false, passing the data already in use would return early
  // and not start afresh.
  Initialize(true);
}

TrackEntry* SkeletonPlayer::SetAnimation(std::string_view name, bool loop) {
  return state_ ? state_->SetAnimation(0, name, loop) : nullptr;
}

TrackEntry* SkeletonPlayer::AddAnimation(std::string_view name, bool loop, float delay) {
  return state_ ? state_->AddAnimation(0, name, loop, delay) : nullptr;
}

// Asks the data and not the state, so it answers even before Initialize has run.
bool SkeletonPlayer::HasAnimation(std::string_view name) const {
  return skeletonData && skeletonData->HasAnimation(name);
}

std::string_view SkeletonPlayer::CurrentAnimationName() const {
  return state_ ? state_->CurrentAnimationName(0) : std::string_view();
}

bool SkeletonPlayer::SetSkin(std::string_view name) {
  if (!skeleton_) return false;
  if (!skeleton_->SetSkin(name)) {
    Log::Dev("skeleton ", skeletonData->name, ": no skin '", name, "'; the look stays");
    return false;
  }
  return true;
}

bool SkeletonPlayer::HasSkin(std::string_view name) const { return skeletonData && skeletonData->FindSkin(name); }

std::string_view SkeletonPlayer::SkinName() const { return skeleton_ ? skeleton_->SkinName() : std::string_view(); }

Bone* SkeletonPlayer::FindBone(std::string_view name) { return skeleton_ ? skeleton_->FindBone(name) : nullptr; }

Vector2 SkeletonPlayer::BoneToWorld(const Bone& bone, Vector2 local) const {
  // The point goes through the bone first and the object second; the two transforms can't be
  // swapped.
  return SkeletonToWorld().Apply(bone.world.Apply(local));
}

Vector3 SkeletonPlayer::GetBoneWorldPosition(std::string_view boneName, Vector2 local) const {
  const Bone* b = skeleton_ ? skeleton_->FindBone(boneName) : nullptr;
  if (!b) return self_.transform().position();
  Vector2 p = BoneToWorld(*b, local);
  return {p.x, p.y, 0.0f};
}

float SkeletonPlayer::GetBoneWorldRotation(std::string_view boneName) const {
  const Bone* b = skeleton_ ? skeleton_->FindBone(boneName) : nullptr;
  if (!b) return self_.transform().rotation();
  // The vector (a, b) is the bone's x axis in skeleton space. Its length doesn't affect atan2, so
  // scale drops out: an axis of (0, 2) gives 90 degrees. Results lie between -180 and 180.
  Vector2 axis = SkeletonToWorld().ApplyVector({b->world.a, b->world.b});
  return std::atan2(axis.y, axis.x) * Mathf::Rad2Deg;
}

// Needs both the skeleton and the state. The animation is applied before the world transforms are
// computed, or they would show the previous pose. The tint is copied on each call, so a changed
// tint shows from the next pose on.
void SkeletonPlayer::Pose() {
  state_->Apply(*skeleton_);
  skeleton_->color = tint;
  skeleton_->UpdateWorldTransform();
}

void SkeletonPlayer::SharpenParts() {
  // Outside drawing, so no batch of the renderer still points at a texture replaced here.
  for (const SkeletonImage& img : skeleton_->data().images) {
    if (img.wantedWidth <= 0) continue;
    int width = std::min(img.wantedWidth, TextureCache::kMaxRasterSide);
    // Cleared before the attempt, so a failing SVG isn't retried each step; it is tried again only
    // when EmitQuads asks anew.
    img.wantedWidth = 0;
    auto sharper = Texture::FromSvg(img.svgSource, width, 0);
    if (sharper && sharper->valid()) {
      img.texture = std::move(sharper);
      // The atlas still holds the old, coarser pixels, so the image must be drawn from its own
      // texture from now on.
      img.inAtlas = false;
    }
    break;  // one raster per step at most
  }
}

void SkeletonPlayer::Step(float dt) {
  // Initialize creates the state along with the skeleton, so this one check covers both.
  if (!skeleton_) return;
  SharpenParts();
  state_->Update(dt * timeScale);
  if (skeleton_) Pose();  // a listener may have replaced the data meanwhile
}

void SkeletonPlayer::StepFrame() {
  const TimeState& t = self_.world().time();
  Step(unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

Bounds SkeletonPlayer::SlotBounds(int first, int end) const {
  if (!skeleton_) return {self_.transform().position(), {}};
  const Affine2 m = SkeletonToWorld();
  const auto& slots = skeleton_->slots();
  const auto& bones = skeleton_->bones();
  end = std::min(end, static_cast<int>(slots.size()));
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
  // With no attachment in the range the box has no size and sits at the skeleton's origin.
  if (!any) return {m.Apply({0, 0}), {}};
  return Bounds::FromMinMax(mn, mx);
}

void SkeletonPlayer::EmitQuads(int first, int end, Color color, float pixelsPerUnit, QuadSink& sink) {
  if (!skeleton_) return;
  const SkeletonData& data = skeleton_->data();
  const Affine2 m = SkeletonToWorld();
  const auto& slots = skeleton_->slots();
  const auto& bones = skeleton_->bones();
  end = std::min(end, static_cast<int>(slots.size()));
  vertices_.clear();
  Texture* run = nullptr;
  // Submits the collected quads under the current run's texture, so it has to be called before run
  // changes.
  auto flush = [&] {
    if (!vertices_.empty()) {
      sink.Submit(run, vertices_.data(), static_cast<int>(vertices_.size() / 4));
      vertices_.clear();
    }
  };
  const Color tintAll = skeleton_->color * color;
  for (int i = std::max(0, first); i < end; ++i) {
    const Slot& s = slots[static_cast<size_t>(i)];
    const AttachmentData* att = s.attachment;
    if (!att || att->image < 0) continue;
    const SkeletonImage& img = data.images[static_cast<size_t>(att->image)];
    Texture* own = img.texture.get();
    if (!own) continue;
    Color c = tintAll * s.color * att->color;
    // Invisible slots leave here, before they could ask for a sharper raster.
    if (c.a <= 0.0f) continue;
    const Affine2 bm = m * bones[static_cast<size_t>(s.bone)].world;

    Rect uv{0, 0, 1, 1};
    if (att->hasRegion) {
      // Regions are measured at raster scale 1, so the texture size is scaled back first: 512
      // pixels at scale 2 count as 256, and a regionX of 64 gives u = 0.25.
      float scale = own->rasterScale() > 0 ? own->rasterScale() : 1.0f;
      float w = static_cast<float>(own->width()) / scale, h = static_cast<float>(own->height()) / scale;
      if (w > 0 && h > 0) uv = {att->regionX / w, att->regionY / h, att->regionW / w, att->regionH / h};
    } else {
      // A part shown larger than its raster leaves the atlas for a sharper texture of its own.
      float onScreen = att->width * pixelsPerUnit * std::sqrt(bm.a * bm.a + bm.b * bm.b);
      // The margin of 1.25 avoids a new raster for slight enlargement. A part 2 units wide at 100
      // pixels per unit on an unscaled bone covers 200 pixels; a raster 150 wide allows 187.5, so
      // a sharper one is requested.
      if (onScreen > static_cast<float>(own->width()) * 1.25f) {
        if (own->isVector()) {
          img.inAtlas = false;
          float ownWidth = static_cast<float>(own->width()) / own->rasterScale();
          if (ownWidth > 0) TextureCache::RequestResolution(own, onScreen / ownWidth);
        } else if (!img.svgSource.empty()) {
          // Keeps the largest request, since several slots or players may show the same image
          // before SharpenParts runs.
          img.wantedWidth = std::max(img.wantedWidth, static_cast<int>(std::ceil(onScreen)));
        }
      }
    }
    Texture* tex = own;
    if (img.inAtlas && data.atlas) {
      tex = data.atlas.get();
      // Squeezes the image's own coordinates into its atlas rectangle: with atlasU 0.5 and atlasW
      // 0.25, u = 0.4 becomes 0.6.
      uv = {img.atlasU + uv.x * img.atlasW, img.atlasV + uv.y * img.atlasH, uv.width * img.atlasW,
            uv.height * img.atlasH};
    }
    if (tex != run) {
      flush();
      run = tex;
    }
    const Color32 c32(c);
    // Follows the corner order from lower left; v grows downwards in the image, so the lower
    // corners take uv.y + uv.height.
    const Vector2 uvs[4] = {
        {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}, {uv.x, uv.y}};
    for (int k = 0; k < 4; ++k) vertices_.push_back({bm.Apply(att->corners[k]), c32, uvs[k]});
  }
  flush();
}

}  // namespace platform

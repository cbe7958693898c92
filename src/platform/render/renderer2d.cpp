/*
 * Draws a world's frame when OnRender runs: registered drawables are sorted once, culled per
 * camera and asked to submit triangles or quads through a DrawContext. Submissions gather in a
 * shared vertex and index batch, which Flush sends to SDL or to the software painter; a change of
 * texture or blend mode starts a new batch. The clip rectangle, render target and painting mode
 * live outside the batch, so pending geometry has to be flushed before they change. Masked sprites
 * take a longer route through off-screen targets, and screen-space drawables come last, over the
 * finished cameras.
 */
#include "platform/render/renderer2d.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/render_device.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/texture.h"

namespace platform {

// --- sorting layers ------------------------------------------------------------------------------

namespace SortingLayers {
namespace {
// The map is a function-local static, so it is built on first use and Define can be called during
// static initialisation. The transparent std::less<> lets ValueOf search by string_view without
// building a std::string.
std::map<std::string, int, std::less<>>& Layers() {
  static std::map<std::string, int, std::less<>> layers{{"Default", 0}};
  return layers;
}
}  // namespace
// Defining a name again replaces its value, and this includes "Default".
void Define(std::string_view name, int value) { Layers()[std::string(name)] = value; }
// An unknown name is logged and sorts at 0, the value "Default" starts with, so a misspelt layer
// still draws.
int ValueOf(std::string_view name) {
  auto it = Layers().find(name);
  if (it != Layers().end()) return it->second;
  Log::Error("render: unknown sorting layer '", name, "'");
  return 0;
}
// Two names may share a value; the map is walked in name order, so the alphabetically first one is
// returned. The view points at the map's own key, which stays in place because entries are not
// erased here. An unused value gives an empty view.
std::string_view NameOf(int value) {
  for (auto& [name, v] : Layers()) {
    if (v == value) return name;
  }
  return {};
}
}  // namespace SortingLayers

// --- drawables -----------------------------------------------------------------------------------

void Drawable::OnEnable() { world().GetSubsystem<Renderer2D>().AddDrawable(this); }
// The lookup may find no renderer, in which case there is nothing to unregister from. A renderer
// that is destroyed first has already reset its drawables' registryIndex_.
void Drawable::OnDisable() {
  if (auto* r = world().FindSubsystem<Renderer2D>()) r->RemoveDrawable(this);
}

// Positions are in the context's space; Append converts them to output pixels. Indices count from
// the first vertex of this call, not from the start of the batch.
void DrawContext::SubmitTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                  int indexCount, BlendMode blend) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  renderer_->Append(texture, blend, vertices, vertexCount, indices, indexCount, *this);
}

void DrawContext::SubmitQuad(Texture* texture, const Vector2 corners[4], const Rect& uv, Color32 color,
                             BlendMode blend) {
  // Texture v grows downwards, so the two lower corners take uv.y + uv.height and the two upper
  // ones uv.y. CopyAlignedQuad and AppendQuads rely on this corner order.
  Vertex v[4] = {{corners[0], color, {uv.x, uv.y + uv.height}},
                 {corners[1], color, {uv.x + uv.width, uv.y + uv.height}},
                 {corners[2], color, {uv.x + uv.width, uv.y}},
                 {corners[3], color, {uv.x, uv.y}}};
  renderer_->AppendQuads(texture, blend, v, 1, *this);
}

// Takes four vertices per quad, in the corner order of SubmitQuad, so the array must hold
// quadCount * 4 of them.
void DrawContext::SubmitQuads(Texture* texture, const Vertex* vertices, int quadCount, BlendMode blend) {
  if (quadCount <= 0) return;
  renderer_->AppendQuads(texture, blend, vertices, quadCount, *this);
}

// --- render targets for masks --------------------------------------------------------------------

struct Renderer2D::Targets {
  SDL_Texture* scene = nullptr;    // the frame, when masks are in use
  SDL_Texture* scratch = nullptr;  // a masked run drawn over a copy of the frame
  SDL_Texture* mask = nullptr;     // mask coverage m in grey
  SDL_Texture* inverse = nullptr;  // 1 - m
  int width = 0, height = 0;
  // The RenderDevice generation the textures were created under. A different current generation
  // means that their SDL renderer is gone, and the pointers with it.
  uint32_t generation = 0;
  // Destroys the textures only while the device that made them is still open, because SDL frees a
  // renderer's textures together with the renderer. The pointers are cleared in both cases, so
  // calling it twice does no harm.
  void Release() {
    if (generation == RenderDevice::Generation() && RenderDevice::IsOpen()) {
      for (SDL_Texture* t : {scene, scratch, mask, inverse}) {
        if (t) SDL_DestroyTexture(t);
      }
    }
    scene = scratch = mask = inverse = nullptr;
    width = height = 0;
  }
};

// --- the renderer --------------------------------------------------------------------------------

Renderer2D::Renderer2D(World& world) : world_(world), targets_(new Targets) {
  drawables_.reserve(1024);
  sorted_.reserve(1024);
  visible_.reserve(1024);
  visibleBounds_.reserve(1024);
  // Room for 4096 quads: 4 vertices each gives 16384 and 6 indices each gives 24576. These are
  // starting capacities, not limits.
  vertices_.reserve(16384);
  indices_.reserve(24576);
  cameras_.reserve(8);
}

Renderer2D::~Renderer2D() {
  // Drawables may outlive the renderer. With the index back at -1 they count as unregistered and
  // could be added to another one.
  for (Drawable* d : drawables_) d->registryIndex_ = -1;
  targets_->Release();
  delete targets_;
}

// registryIndex_ is the drawable's position in drawables_, with -1 for unregistered, so adding it
// twice changes nothing.
void Renderer2D::AddDrawable(Drawable* d) {
  if (d->registryIndex_ >= 0) return;
  // The sequence number breaks ties in the draw order. It is handed out once and kept over
  // disabling and enabling, so a drawable returns to its old place among equals.
  if (d->sequence_ == 0) d->sequence_ = nextSequence_++;
  d->registryIndex_ = static_cast<int>(drawables_.size());
  drawables_.push_back(d);
}

// Removes in constant time by moving the last entry into the gap: taking A from [A, B, C] leaves
// [C, B], with C now at index 0. The order of drawables_ carries no meaning, since Render sorts a
// copy.
void Renderer2D::RemoveDrawable(Drawable* d) {
  int i = d->registryIndex_;
  if (i < 0 || static_cast<size_t>(i) >= drawables_.size() || drawables_[static_cast<size_t>(i)] != d) return;
  Drawable* last = drawables_.back();
  drawables_[static_cast<size_t>(i)] = last;
  last->registryIndex_ = i;
  drawables_.pop_back();
  // This has to come after the last entry's index is set: when d is itself the last entry, that
  // assignment has just given it a valid index again.
  d->registryIndex_ = -1;
}

void Renderer2D::AddCamera(Camera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) != cameras_.end()) return;
  if (c->sequence_ == 0) c->sequence_ = nextSequence_++;
  cameras_.push_back(c);
  SortCameras();
}

void Renderer2D::RemoveCamera(Camera* c) {
  auto it = std::find(cameras_.begin(), cameras_.end(), c);
  if (it != cameras_.end()) cameras_.erase(it);
}

// The built mask textures are dropped even for a duplicate. MasksFor names masks by their position
// in masks_, so a saved set is meaningful only while that list stays the same.
void Renderer2D::AddMask(SpriteMask* m) {
  if (std::find(masks_.begin(), masks_.end(), m) == masks_.end()) masks_.push_back(m);
  builtMaskValid_ = false;
}

// Erasing shifts the later masks down by one bit in the sets from MasksFor, so a set saved earlier
// would now name other masks.
void Renderer2D::RemoveMask(SpriteMask* m) {
  auto it = std::find(masks_.begin(), masks_.end(), m);
  if (it != masks_.end()) masks_.erase(it);
  builtMaskValid_ = false;
}

// Orders by depth, lowest first, and by age among equal depths. Render calls it again each frame
// because depth can change after a camera was added; on an already sorted list it costs one
// comparison per neighbouring pair.
void Renderer2D::SortCameras() {
  // Insertion sort: few cameras, and no allocation.
  for (size_t i = 1; i < cameras_.size(); ++i) {
    Camera* c = cameras_[i];
    size_t j = i;
    while (j > 0 && (cameras_[j - 1]->depth > c->depth ||
                     (cameras_[j - 1]->depth == c->depth && cameras_[j - 1]->sequence_ > c->sequence_))) {
      cameras_[j] = cameras_[j - 1];
      --j;
    }
    cameras_[j] = c;
  }
}

// Takes the first camera tagged "MainCamera" in drawing order, or else the camera drawn first.
// Returns null when there are no cameras.
Camera* Renderer2D::MainCamera() const {
  for (Camera* c : cameras_) {
    if (c->gameObject().tag == "MainCamera") return c;
  }
  return cameras_.empty() ? nullptr : cameras_.front();
}

void Renderer2D::OnRender(World&) {
  // A frame skipped here also skips the beforePresent hook and the present; the same goes for the
  // repeated empty frame below.
  if (!drawing || !RenderDevice::IsOpen()) return;
  // A world with no camera and nothing on the screen shows a black frame: clearing it once is
  // enough until something appears (a physics-only run costs no drawing).
  bool empty = cameras_.empty() && drawables_.empty();
  if (empty && shownEmpty_ && RenderDevice::Generation() == emptyGeneration_) return;
  shownEmpty_ = empty;
  // A reopened device has not had its black frame yet, so the generation is remembered along with
  // the empty state.
  emptyGeneration_ = RenderDevice::Generation();
  Render();
  // The hook runs when all drawing has reached the output but before it is shown, so it can still
  // read or add to the frame.
  if (beforePresent) beforePresent();
  if (autoPresent) Present();
}

void Renderer2D::OnEndOfFrame(World&) { TextureCache::ProcessRequests(); }

void Renderer2D::OnSceneUnloaded(World&) { TextureCache::ReleaseUnused(); }

void Renderer2D::Present() {
  if (SDL_Renderer* r = RenderDevice::Renderer()) SDL_RenderPresent(r);
}

// --- batching ------------------------------------------------------------------------------------

namespace {
// Alpha leaves the switch and shares the final return with values outside the enum. ToPaint must
// keep matching cases, or the painter and SDL would show the same drawable differently.
SDL_BlendMode ToSdl(BlendMode b) {
  switch (b) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
    case BlendMode::Alpha: break;
  }
  return SDL_BLENDMODE_BLEND;
}
PaintBlend ToPaint(BlendMode b) {
  switch (b) {
    case BlendMode::Additive: return PaintBlend::Add;
    case BlendMode::Multiply: return PaintBlend::Mod;
    case BlendMode::Opaque: return PaintBlend::None;
    case BlendMode::Alpha: break;
  }
  return PaintBlend::Blend;
}
constexpr size_t kMaxBatchVertices = 65536;
// Flush hands SDL_Vertex data to the painter through a reinterpret_cast, so a layout difference
// has to stop the build here.
static_assert(sizeof(PaintVertex) == sizeof(SDL_Vertex) &&
                  offsetof(PaintVertex, color) == offsetof(SDL_Vertex, color) &&
                  offsetof(PaintVertex, u) == offsetof(SDL_Vertex, tex_coord),
              "the painter reads the batch's vertices as they are");
}  // namespace

// Makes the batch ready for vertexCount more vertices with this texture and blend mode. Returns
// false when the texture has no usable pixels or SDL texture, and callers must then add nothing.
bool Renderer2D::BeginBatch(Texture* texture, BlendMode blend, int vertexCount, int indexCount) {
  if (texture != batchTexture_ || blend != batchBlend_ ||
      vertices_.size() + static_cast<size_t>(vertexCount) > kMaxBatchVertices) {
    // Flush clears the batch texture fields, so the new ones are set after it. A single submission
    // above the vertex limit is not divided; it simply starts its own batch.
    Flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    if (painting_) {
      // Only one of the two texture forms is filled in: pixels for the painter, or an SDL texture
      // for the SDL renderer.
      batchImage_ = texture ? texture->PaintSource() : PaintImage{};
      batchSdlTexture_ = nullptr;
    } else {
      batchSdlTexture_ = texture ? texture->Bind() : nullptr;
    }
  }
  (void)indexCount;
  // A texture that could not be made ready draws nothing (rather than plain triangles).
  return !texture || (painting_ ? batchImage_.pixels != nullptr : batchSdlTexture_ != nullptr);
}

// Converts the vertices to output pixels and shifts the caller's indices by the number of vertices
// already batched: with 8 batched, the caller's 0, 1, 2 become 8, 9, 10.
void Renderer2D::Append(Texture* texture, BlendMode blend, const Vertex* v, int vn, const int* idx, int in,
                        const DrawContext& ctx) {
  if (!BeginBatch(texture, blend, vn, in)) return;
  int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < vn; ++i) {
    Vector2 p = ctx.ToOutput(v[i].position);
    vertices_.push_back({{p.x, p.y}, {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a}, {v[i].uv.x, v[i].uv.y}});
  }
  size_t firstIndex = indices_.size();
  // Indices left over after the last whole triangle are ignored, so 7 indices give 2 triangles.
  for (int i = 0; i + 2 < in; i += 3) {
    int a = idx[i], b = idx[i + 1], c = idx[i + 2];
    if (a < 0 || a >= vn || b < 0 || b >= vn || c < 0 || c >= vn) continue;  // SDL would reject the batch
    int tri[3] = {base + a, base + b, base + c};
    indices_.insert(indices_.end(), tri, tri + 3);
  }
  if (software_ && texture && !painting_) SplitLargeTriangles(firstIndex);
  stats_.triangles += in / 3;
}

// Tries the cheap rectangle routes first for each quad and falls back to two triangles. The quad
// is written into the batch before the tests, because the helpers work on it there.
void Renderer2D::AppendQuads(Texture* texture, BlendMode blend, const Vertex* v, int quads, const DrawContext& ctx) {
  if (!BeginBatch(texture, blend, quads * 4, quads * 6)) return;
  for (int q = 0; q < quads; ++q) {
    // Read anew for each quad: a copy or fill empties the batch, so the next quad may start at 0
    // again.
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
      const Vertex& s = v[q * 4 + i];
      Vector2 p = ctx.ToOutput(s.position);
      vertices_.push_back({{p.x, p.y}, {s.color.r, s.color.g, s.color.b, s.color.a}, {s.uv.x, s.uv.y}});
    }
    // Must run before the copy test, so that the copy gets both the cut rectangle and its matching
    // texture coordinates.
    if (texture) ClipScreenAlignedQuad(&vertices_[static_cast<size_t>(base)]);
    if (software_ && texture && CopyAlignedQuad(static_cast<size_t>(base))) continue;
    if (software_ && !texture && blend == BlendMode::Alpha && FillAlignedQuad(static_cast<size_t>(base))) continue;
    if (software_ && texture && !painting_) {
      // SDL's software renderer copies screen-aligned quads as rectangles and gets quarter-turned
      // texture coordinates wrong; a nudge too small to see sends such quads down its triangle path.
      SDL_Vertex& a = vertices_[static_cast<size_t>(base)];
      const SDL_Vertex& b = vertices_[static_cast<size_t>(base) + 1];
      bool vertical = std::fabs(b.position.x - a.position.x) < 1e-3f;
      bool horizontal = std::fabs(b.position.y - a.position.y) < 1e-3f;
      bool uChanges = b.tex_coord.x != a.tex_coord.x, vChanges = b.tex_coord.y != a.tex_coord.y;
      // Corners 0 and 1 form the quad's bottom edge, along which u should change when the edge is
      // horizontal and v when it is vertical. The other pairing means quarter-turned coordinates,
      // and moving one corner stops the quad from being exactly rectangular.
      if ((vertical && uChanges) || (horizontal && vChanges)) a.position.x += 0.004f;
    }
    size_t firstIndex = indices_.size();
    // Two triangles share the diagonal from corner 0 to corner 2.
    int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), quad, quad + 6);
    if (software_ && texture && !painting_) SplitLargeTriangles(firstIndex);
  }
  // Counts submitted quads, including those drawn as copies or fills, and leaves out the pieces
  // made by SplitLargeTriangles.
  stats_.triangles += quads * 2;
}

struct Renderer2D::OutOfBatch {
  // One quad taken from the end of the batch, with the batch state that Flush is about to clear,
  // so that ResumeBatch can put that state back.
  SDL_Vertex quad[4];
  Texture* texture = nullptr;
  SDL_Texture* sdlTexture = nullptr;
  PaintImage image;
  BlendMode blend = BlendMode::Alpha;
};

// Draws the batch's last quad as a rectangle copy and returns true, or returns false with the
// batch untouched so that the caller can add triangles. The refusals therefore all come before
// TakeQuadOut.
bool Renderer2D::CopyAlignedQuad(size_t base) {
  // In the software renderer a screen-aligned, evenly tinted quad is a scaled blit, several times
  // faster than SDL rasterising its two triangles; the pixels are the same.
  const SDL_Vertex* q = &vertices_[base];
  const SDL_Color c = q[0].color;
  for (int i = 1; i < 4; ++i) {
    // A copy has a single tint, so corners of different colours need the triangle route.
    if (std::memcmp(&q[i].color, &c, sizeof(c)) != 0) return false;
  }
  // Corners in the order SubmitQuad gives them: lower left, lower right, upper right, upper left.
  if (q[0].position.y != q[1].position.y || q[2].position.y != q[3].position.y || q[0].position.x != q[3].position.x ||
      q[1].position.x != q[2].position.x) {
    return false;
  }
  if (q[0].tex_coord.y != q[1].tex_coord.y || q[2].tex_coord.y != q[3].tex_coord.y ||
      q[0].tex_coord.x != q[3].tex_coord.x || q[1].tex_coord.x != q[2].tex_coord.x) {
    return false;  // turned texture coordinates
  }
  float x0 = std::min(q[0].position.x, q[1].position.x), x1 = std::max(q[0].position.x, q[1].position.x);
  float y0 = std::min(q[0].position.y, q[3].position.y), y1 = std::max(q[0].position.y, q[3].position.y);
  // Quads thinner than half a pixel, including those ClipScreenAlignedQuad has squashed flat, are
  // left to the triangle route.
  if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) return false;
  // Which texture edge is on the left and on the top.
  bool leftIsFirst = q[0].position.x < q[1].position.x;
  float uLeft = leftIsFirst ? q[0].tex_coord.x : q[1].tex_coord.x;
  float uRight = leftIsFirst ? q[1].tex_coord.x : q[0].tex_coord.x;
  bool topIsLast = q[3].position.y < q[0].position.y;
  float vTop = topIsLast ? q[3].tex_coord.y : q[0].tex_coord.y;
  float vBottom = topIsLast ? q[0].tex_coord.y : q[3].tex_coord.y;
  int flip = SDL_FLIP_NONE;
  // A source rectangle cannot have a negative width, so mirroring is passed on as a flag: u
  // running from 0.75 to 0.25 becomes 0.25 to 0.75 plus a horizontal flip.
  if (uLeft > uRight) {
    std::swap(uLeft, uRight);
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (vTop > vBottom) {
    std::swap(vTop, vBottom);
    flip |= SDL_FLIP_VERTICAL;
  }
  float tw = static_cast<float>(painting_ ? batchImage_.width : batchTexture_->boundWidth());
  float th = static_cast<float>(painting_ ? batchImage_.height : batchTexture_->boundHeight());
  // Both edges are rounded and the size is their difference, so neighbouring regions meet without
  // a gap. With a 64-pixel texture, u from 0.25 to 0.75 gives x = 16 and w = 32.
  SDL_Rect src{static_cast<int>(std::lround(uLeft * tw)), static_cast<int>(std::lround(vTop * th)), 0, 0};
  src.w = static_cast<int>(std::lround(uRight * tw)) - src.x;
  src.h = static_cast<int>(std::lround(vBottom * th)) - src.y;
  if (src.w <= 0 || src.h <= 0) return false;

  // Draw what is batched so far, then the blit, then carry on batching with the same texture.
  OutOfBatch out = TakeQuadOut(base);
  Texture* texture = out.texture;
  SDL_Texture* sdlTexture = out.sdlTexture;
  BlendMode blend = out.blend;
  SDL_Renderer* r = RenderDevice::Renderer();
  // Only Alpha can be replaced by a plain overwrite; Additive and Multiply depend on what lies
  // beneath even when the source is fully opaque.
  bool opaque = blend == BlendMode::Alpha && c.a == 255 && texture->opaque();
  SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
  if (opaque && texture->uniform()) {
    // One opaque colour all over (a ground fill, a plain panel): a fill, many times faster than
    // even an unblended scaled copy.
    Color32 texel = texture->uniformColour();
    // The tint scales each channel as blending would: a texel of 200 under a tint of 128 gives 200
    // * 128 / 255 = 100.
    FillOpaque(dst, Color32(static_cast<uint8_t>(texel.r * c.r / 255), static_cast<uint8_t>(texel.g * c.g / 255),
                            static_cast<uint8_t>(texel.b * c.b / 255), 255));
  } else if (painting_) {
    painter_->Copy(out.image, {src.x, src.y, src.w, src.h}, dst.x, dst.y, dst.w, dst.h, Color32(c.r, c.g, c.b, c.a),
                   opaque ? PaintBlend::None : ToPaint(blend), (flip & SDL_FLIP_HORIZONTAL) != 0,
                   (flip & SDL_FLIP_VERTICAL) != 0);
  } else {
    SDL_SetTextureBlendMode(sdlTexture, opaque ? SDL_BLENDMODE_NONE : ToSdl(blend));
    SDL_SetTextureColorMod(sdlTexture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(sdlTexture, c.a);
    SDL_RenderCopyExF(r, sdlTexture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    // Tint and alpha are stored on the SDL texture itself, so they are set back to neutral for its
    // next user.
    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
  }
  ResumeBatch(out, sdlTexture);
  return true;
}

// Lifts the quad that starts at base, which must be the last one in the batch, and draws
// everything before it. Earlier geometry lands first, so the painting order is kept.
Renderer2D::OutOfBatch Renderer2D::TakeQuadOut(size_t base) {
  OutOfBatch out;
  std::memcpy(out.quad, &vertices_[base], sizeof(out.quad));
  // The quad is cut off before Flush, otherwise it would be drawn twice. The batch state is saved
  // before Flush for the opposite reason: Flush clears it.
  vertices_.resize(base);
  out.texture = batchTexture_;
  out.sdlTexture = batchSdlTexture_;
  out.image = batchImage_;
  out.blend = batchBlend_;
  Flush();
  return out;
}

// Needs the empty batch that TakeQuadOut leaves. Restoring the texture fields lets the next quad
// with the same texture go on without binding it again.
void Renderer2D::ResumeBatch(const OutOfBatch& out, SDL_Texture* drawnWith, bool drawn) {
  // A quad drawn out of the batch (a copy or a fill) is counted and shown to the observer; the
  // batch carries on with the texture it had.
  if (drawn) {
    ++stats_.blits;
    if (batchObserver) {
      int idx[6] = {0, 1, 2, 0, 2, 3};
      batchObserver(drawnWith, out.quad, 4, idx, 6);
    }
  }
  batchTexture_ = out.texture;
  batchSdlTexture_ = out.sdlTexture;
  batchImage_ = out.image;
  batchBlend_ = out.blend;
}

// Draws the batch's last quad as a solid rectangle, or returns false with the batch untouched.
// Once the quad is taken out the answer is true even if nothing of it shows, because the quad has
// been dealt with.
bool Renderer2D::FillAlignedQuad(size_t base) {
  // An untextured, opaque, evenly coloured screen-aligned quad is a rectangle fill.
  const SDL_Vertex* q = &vertices_[base];
  const SDL_Color c = q[0].color;
  // FillOpaque overwrites what is beneath, so a translucent colour has to go through blending
  // instead.
  if (c.a != 255) return false;
  for (int i = 1; i < 4; ++i) {
    if (std::memcmp(&q[i].color, &c, sizeof(c)) != 0) return false;
  }
  if (q[0].position.y != q[1].position.y || q[2].position.y != q[3].position.y || q[0].position.x != q[3].position.x ||
      q[1].position.x != q[2].position.x) {
    return false;
  }
  float x0 = std::min(q[0].position.x, q[1].position.x), x1 = std::max(q[0].position.x, q[1].position.x);
  float y0 = std::min(q[0].position.y, q[3].position.y), y1 = std::max(q[0].position.y, q[3].position.y);
  OutOfBatch out = TakeQuadOut(base);
  // Only the part inside the camera's viewport (the clip rectangle would cut it anyway).
  x0 = std::max(x0, static_cast<float>(cameraClip_[0]));
  y0 = std::max(y0, static_cast<float>(cameraClip_[1]));
  x1 = std::min(x1, static_cast<float>(cameraClip_[0] + cameraClip_[2]));
  y1 = std::min(y1, static_cast<float>(cameraClip_[1] + cameraClip_[3]));
  bool shows = x1 > x0 && y1 > y0;
  if (shows) FillOpaque({x0, y0, x1 - x0, y1 - y0}, Color32(c.r, c.g, c.b, 255));
  ResumeBatch(out, nullptr, shows);
  return true;
}

// The rectangle is x, y, width, height in output pixels from the top left; null removes the clip.
// The painter and SDL keep separate clips, so painting_ must already be right for the frame.
void Renderer2D::SetClip(const int* rect) {
  if (painting_) {
    RectInt clip = rect ? RectInt{rect[0], rect[1], rect[2], rect[3]} : RectInt{};
    painter_->SetClip(rect ? &clip : nullptr);
    return;
  }
  SDL_Rect clip = rect ? SDL_Rect{rect[0], rect[1], rect[2], rect[3]} : SDL_Rect{};
  SDL_RenderSetClipRect(RenderDevice::Renderer(), rect ? &clip : nullptr);
}

void Renderer2D::FillRect(const int* rect, Color32 colour) {
  if (painting_) {
    painter_->Fill({rect[0], rect[1], rect[2], rect[3]}, colour, PaintBlend::None);
    return;
  }
  SDL_Renderer* r = RenderDevice::Renderer();
  SDL_SetRenderDrawColor(r, colour.r, colour.g, colour.b, colour.a);
  // SDL_RenderClear ignores the clip rectangle, so the shortcut is taken only for a rectangle that
  // covers the whole screen.
  if (!software_ && rect[0] <= 0 && rect[1] <= 0 && rect[0] + rect[2] >= Screen::width() &&
      rect[1] + rect[3] >= Screen::height()) {
    // The whole screen: a clear, which a GPU (or Mesa's llvmpipe) does without shading a pixel.
    SDL_RenderClear(r);
    return;
  }
  SDL_Rect whole{rect[0], rect[1], rect[2], rect[3]};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(r, &whole);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

// Edges are rounded to whole pixels separately, so rectangles that share an edge neither overlap
// nor leave a gap. One that rounds to no width or height is skipped.
void Renderer2D::FillOpaque(const SDL_FRect& rect, Color32 colour) {
  int x0 = static_cast<int>(std::lround(rect.x)), x1 = static_cast<int>(std::lround(rect.x + rect.w));
  int y0 = static_cast<int>(std::lround(rect.y)), y1 = static_cast<int>(std::lround(rect.y + rect.h));
  if (x1 <= x0 || y1 <= y0) return;
  if (painting_) {
    painter_->Fill({x0, y0, x1 - x0, y1 - y0}, colour, PaintBlend::None);
    return;
  }
  // SDL's software fill is several times faster on rows that start on a 16-pixel boundary and
  // span a multiple of 16 pixels; a rectangle is filled as its aligned middle and two thin edges.
  SDL_Renderer* r = RenderDevice::Renderer();
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, colour.r, colour.g, colour.b, 255);
  // Rounds the left edge up and the right edge down to multiples of 16. For 5 to 100 this gives 16
  // and 96, so the strips are 11, 80 and 4 pixels wide; for 5 to 30 both are 16, no middle
  // remains, and one plain rectangle is drawn.
  int a = (x0 + 15) & ~15, b = x1 & ~15;
  if (!software_ || b - a < 16) {
    SDL_Rect whole{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderFillRect(r, &whole);
    return;
  }
  SDL_Rect parts[3];
  int n = 0;
  if (a > x0) parts[n++] = {x0, y0, a - x0, y1 - y0};
  parts[n++] = {a, y0, b - a, y1 - y0};
  if (x1 > b) parts[n++] = {b, y0, x1 - b, y1 - y0};
  SDL_RenderFillRects(r, parts, n);
}

// Works on the triangles from firstIndex to the end of indices_. New triangles are appended there
// too, so the outer loop reaches them later and cuts them again if needed.
void Renderer2D::SplitLargeTriangles(size_t firstIndex) {
  // SDL's software rasteriser computes texture coordinates in 32-bit integers as (twice the
  // triangle's area in half pixels) times (texels spanned); big textures on big triangles overflow
  // and show the wrong part of the texture. Such triangles are cut into four at their midpoints
  // until the product is safe; the mapping stays exactly affine.
  if (!batchTexture_) return;
  float tw = static_cast<float>(std::max(1, batchTexture_->boundWidth()));
  float th = static_cast<float>(std::max(1, batchTexture_->boundHeight()));
  constexpr float kLimit = 1.0e8f;
  for (size_t t = firstIndex; t + 2 < indices_.size(); t += 3) {
    for (;;) {
      const SDL_Vertex& a = vertices_[static_cast<size_t>(indices_[t])];
      const SDL_Vertex& b = vertices_[static_cast<size_t>(indices_[t + 1])];
      const SDL_Vertex& c = vertices_[static_cast<size_t>(indices_[t + 2])];
      // The cross product gives twice the triangle's area in square pixels.
      float area = std::fabs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                             (c.position.x - a.position.x) * (b.position.y - a.position.y));
      float su = std::max({a.tex_coord.x, b.tex_coord.x, c.tex_coord.x}) -
                 std::min({a.tex_coord.x, b.tex_coord.x, c.tex_coord.x});
      float sv = std::max({a.tex_coord.y, b.tex_coord.y, c.tex_coord.y}) -
                 std::min({a.tex_coord.y, b.tex_coord.y, c.tex_coord.y});
      float span = std::max(su * tw, sv * th) + 2.0f;
      // A cut leaves a quarter of the area and about half the span. Half of an 800 by 600 quad
      // with a 1024-texel texture has 480000 * 1026, about 4.9e8, and is cut once; the pieces have
      // 120000 * 514, about 6.2e7, and stay. Cutting also ends at tiny triangles and at the vertex
      // limit.
      if (area * span < kLimit || area < 64.0f || vertices_.size() + 3 > kMaxBatchVertices) break;
      auto mid = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        return SDL_Vertex{
            {(p.position.x + q.position.x) * 0.5f, (p.position.y + q.position.y) * 0.5f},
            {static_cast<Uint8>((p.color.r + q.color.r) / 2), static_cast<Uint8>((p.color.g + q.color.g) / 2),
             static_cast<Uint8>((p.color.b + q.color.b) / 2), static_cast<Uint8>((p.color.a + q.color.a) / 2)},
            {(p.tex_coord.x + q.tex_coord.x) * 0.5f, (p.tex_coord.y + q.tex_coord.y) * 0.5f}};
      };
      int ia = indices_[t], ib = indices_[t + 1], ic = indices_[t + 2];
      // The three midpoints are made before the first push_back, because growing vertices_ can
      // move it and leave a, b and c dangling.
      SDL_Vertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
      int iab = static_cast<int>(vertices_.size());
      vertices_.push_back(ab);
      vertices_.push_back(bc);
      vertices_.push_back(ca);
      int ibc = iab + 1, ica = iab + 2;
      // The corner piece at a replaces the original triangle, and the inner loop tests it again at
      // once. The other two corner pieces and the middle one are appended, in the same winding.
      indices_[t] = ia;
      indices_[t + 1] = iab;
      indices_[t + 2] = ica;
      int more[9] = {iab, ib, ibc, ica, ibc, ic, iab, ibc, ica};
      indices_.insert(indices_.end(), more, more + 9);
    }
  }
}

// Changes the four vertices in place. A quad wholly outside the viewport collapses onto its edge
// with no area; a rotated or degenerate quad is left alone, and the clip rectangle deals with it.
void Renderer2D::ClipScreenAlignedQuad(SDL_Vertex* q) const {
  // A screen-aligned quad reaching past the viewport is cut to it here, with its texture
  // coordinates carried along in floats: SDL's software renderer would clip it with whole source
  // pixels, which shifts a magnified picture visibly at the viewport's edge.
  float x0 = static_cast<float>(cameraClip_[0]), y0 = static_cast<float>(cameraClip_[1]);
  float x1 = x0 + static_cast<float>(cameraClip_[2]), y1 = y0 + static_cast<float>(cameraClip_[3]);
  float minX = q[0].position.x, maxX = minX, minY = q[0].position.y, maxY = minY;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, q[i].position.x);
    maxX = std::max(maxX, q[i].position.x);
    minY = std::min(minY, q[i].position.y);
    maxY = std::max(maxY, q[i].position.y);
  }
  if (minX >= x0 && maxX <= x1 && minY >= y0 && maxY <= y1) return;
  for (int i = 0; i < 4; ++i) {
    const SDL_FPoint& p = q[i].position;
    if ((p.x != minX && p.x != maxX) || (p.y != minY && p.y != maxY)) return;  // not screen-aligned
  }
  if (maxX - minX < 1e-3f || maxY - minY < 1e-3f) return;
  // Texture coordinates are affine in x and y over the rectangle: from corner 0 along its two edges.
  const SDL_Vertex& o = q[0];
  // The neighbours of corner 0 along x and along y are found by position rather than by index, so
  // mirrored and quarter-turned quads work too.
  const SDL_Vertex* ex = nullptr;
  const SDL_Vertex* ey = nullptr;
  for (int i = 1; i < 4; ++i) {
    if (q[i].position.y == o.position.y && q[i].position.x != o.position.x) ex = &q[i];
    if (q[i].position.x == o.position.x && q[i].position.y != o.position.y) ey = &q[i];
  }
  if (!ex || !ey) return;
  float dx = ex->position.x - o.position.x, dy = ey->position.y - o.position.y;
  // Both u and v get a slope along each axis. For a quad from x = -100 to 100 with u from 0 to 1,
  // the slope is 1/200; a viewport starting at x = 0 moves the left corners there with u = 0.5.
  float dudx = (ex->tex_coord.x - o.tex_coord.x) / dx, dvdx = (ex->tex_coord.y - o.tex_coord.y) / dx;
  float dudy = (ey->tex_coord.x - o.tex_coord.x) / dy, dvdy = (ey->tex_coord.y - o.tex_coord.y) / dy;
  // Copied because o refers to q[0], which the first pass of the loop overwrites.
  SDL_FPoint origin = o.position;
  SDL_FPoint uv0 = o.tex_coord;
  for (int i = 0; i < 4; ++i) {
    // std::clamp needs its upper bound to be no lower than its lower one, and the inner max keeps
    // that true for a viewport of negative size.
    SDL_FPoint p{std::clamp(q[i].position.x, x0, std::max(x0, x1)), std::clamp(q[i].position.y, y0, std::max(y0, y1))};
    float ox = p.x - origin.x, oy = p.y - origin.y;
    q[i].position = p;
    q[i].tex_coord = {uv0.x + dudx * ox + dudy * oy, uv0.y + dvdx * ox + dvdy * oy};
  }
}

// Sends the batch out with the current target and clip, then empties it whether or not anything
// was drawn. The next submission with a texture has to go through BeginBatch's set-up again, since
// the texture fields are cleared here.
void Renderer2D::Flush() {
  if (!vertices_.empty() && !indices_.empty()) {
    // Opaque colour over an opaque texture (or none) at full alpha needs no blending, which
    // software drawing does much faster.
    bool opaque = batchBlend_ == BlendMode::Alpha && (!batchTexture_ || batchTexture_->opaque());
    // A single translucent vertex makes the whole batch blend; the scan stops at the first one.
    for (size_t i = 0; opaque && i < vertices_.size(); ++i) opaque = vertices_[i].color.a == 255;
    const int vn = static_cast<int>(vertices_.size()), in = static_cast<int>(indices_.size());
    SDL_Texture* observed = nullptr;
    if (painting_) {
      if (!batchTexture_ || batchImage_.pixels) {
        painter_->Triangles(batchTexture_ ? &batchImage_ : nullptr, opaque ? PaintBlend::None : ToPaint(batchBlend_),
                            reinterpret_cast<const PaintVertex*>(vertices_.data()), vn, indices_.data(), in);
      }
    } else {
      SDL_Renderer* r = RenderDevice::Renderer();
      const SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : ToSdl(batchBlend_);
      if (batchSdlTexture_) SDL_SetTextureBlendMode(batchSdlTexture_, mode);
      else SDL_SetRenderDrawBlendMode(r, mode);
      SDL_RenderGeometry(r, batchSdlTexture_, vertices_.data(), vn, indices_.data(), in);
      observed = batchSdlTexture_;
    }
    // The observer sees a null texture for untextured batches and also for whatever the painter
    // draws.
    if (batchObserver) batchObserver(observed, vertices_.data(), vn, indices_.data(), in);
    ++stats_.batches;
  }
  vertices_.clear();
  indices_.clear();
  batchTexture_ = nullptr;
  batchSdlTexture_ = nullptr;
  batchImage_ = {};
}

// --- the frame -----------------------------------------------------------------------------------

void Renderer2D::SetupCameraContext(const Camera& cam, DrawContext& ctx) const {
  Rect p = cam.pixelRect();
  float H = static_cast<float>(Screen::height());
  // Keeps a zero or negative size from dividing by zero in the two scales below.
  float ortho = std::max(cam.orthographicSize, 1e-6f);
  // The orthographic size is half the visible height. A 600-pixel viewport with size 5 gives 600 /
  // 10 = 60 pixels per unit; at 800 pixels wide and aspect 4/3, kx comes to 60 as well.
  float ky = p.height / (2.0f * ortho);
  float kx = p.width / (2.0f * ortho * cam.aspect());
  float rot = cam.transform().rotation() * Mathf::Deg2Rad;
  float cs = std::cos(rot), sn = std::sin(rot);
  Vector2 c = cam.transform().position();
  ctx.renderer_ = const_cast<Renderer2D*>(this);
  ctx.camera_ = &cam;
  ctx.space_ = DrawSpace::World;
  ctx.pixelsPerUnit_ = ky;
  // The four factors turn the world by the opposite of the camera's rotation and then scale it.
  // Those for the output y have the reverse sign because output rows count downwards while world y
  // points up.
  ctx.a_ = kx * cs;
  ctx.c_ = kx * sn;
  ctx.b_ = ky * sn;
  ctx.d_ = -ky * cs;
  // The offsets put the camera's position at the centre of its viewport. pixelRect measures y from
  // the bottom of the screen, hence the subtraction from H.
  ctx.tx_ = p.x + p.width * 0.5f - (ctx.a_ * c.x + ctx.c_ * c.y);
  ctx.ty_ = H - p.y - p.height * 0.5f - (ctx.b_ * c.x + ctx.d_ * c.y);
  ctx.visible_ = cam.ViewBounds();
}

void Renderer2D::Render() {
  SDL_Renderer* r = RenderDevice::Renderer();
  if (!r) return;
  int64_t frame = world_.time().frameCount;
  stats_ = {};
  // DrawCamera and DrawMaskedRun read the frame number from the stats to mark drawables as
  // visible, so it is set before they run.
  stats_.frame = frame;
  software_ = RenderDevice::IsSoftware();
  stats_.drawables = static_cast<int>(drawables_.size());
  Drawable::lastRenderedFrame_ = frame;

  // Sort once for the whole frame.
  sorted_.clear();
  for (Drawable* d : drawables_) {
    sorted_.push_back({d->sortingLayer, d->sortingOrder, d->sequence_, d, static_cast<uint8_t>(d->space)});
  }
  // Space comes first so that the world drawables form one block at the front, where DrawCamera
  // can stop at its end. std::sort is not stable; the sequence number settles equal layers and
  // orders the same way each frame.
  std::sort(sorted_.begin(), sorted_.end(), [](const SortItem& a, const SortItem& b) {
    if (a.space != b.space) return a.space < b.space;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
  SortCameras();

  bool anyMasked = false;
  if (!masks_.empty()) {
    for (const SortItem& s : sorted_) {
      // Masks apply to world drawables only, so a screen drawable with a mask setting does not
      // bring in the targets.
      if (s.drawable->maskInteraction != SpriteMaskInteraction::None && s.space == 0) {
        anyMasked = true;
        break;
      }
    }
  }
  bool useTargets = anyMasked && EnsureTargets();
  // Masks may have moved since the last frame, and the targets may have just been recreated.
  builtMaskValid_ = false;

  SDL_Surface* surface = RenderDevice::OffscreenSurface();
  // The offscreen screen is drawn by the multi-threaded software painter, except frames that need
  // mask targets (SDL's software renderer draws those).
  painting_ = RenderDevice::DrawsFromPixels() && surface && !useTargets;
  stats_.painted = painting_;
  if (painting_) {
    if (!painter_) painter_ = std::make_unique<SoftPainter>();
    SDL_RenderFlush(r);  // what SDL still holds lands first
    // SDL gives the pitch in bytes and the painter takes pixels of 4 bytes, so a 3200-byte row is
    // 800 pixels.
    painter_->Begin(static_cast<Color32*>(surface->pixels), surface->w, surface->h, surface->pitch / 4);
  } else {
    SDL_SetRenderTarget(r, useTargets ? targets_->scene : nullptr);
  }
  // The scene target still holds the last frame, and without cameras nothing else would clear the
  // output. In other frames clearing is left to the cameras, each within its own viewport.
  if (useTargets || cameras_.empty()) {
    const int whole[4] = {0, 0, Screen::width(), Screen::height()};
    SetClip(nullptr);
    FillRect(whole, Color32(0, 0, 0, 255));
  }
  // Cameras come in ascending depth, so a deeper-numbered one paints over those before it.
  for (Camera* cam : cameras_) DrawCamera(*cam, useTargets);
  Flush();
  SetClip(nullptr);

  if (useTargets) {
    // The finished scene is copied to the output before the overlays, which are then drawn
    // straight to it.
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetTextureBlendMode(targets_->scene, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, targets_->scene, nullptr, nullptr);
  }

  // Screen drawables (overlay canvases) after every camera.
  cameraClip_[0] = 0;
  // ClipScreenAlignedQuad and FillAlignedQuad cut to cameraClip_, so it has to cover the whole
  // screen here or overlays would be cut to the last camera's viewport.
  cameraClip_[1] = 0;
  cameraClip_[2] = Screen::width();
  cameraClip_[3] = Screen::height();
  DrawContext ctx;
  ctx.renderer_ = this;
  ctx.space_ = DrawSpace::Screen;
  float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  // One unit is one pixel, with the origin at the bottom left: on a 600-pixel-high screen, y = 20
  // lands on output y = 580.
  ctx.a_ = 1;
  ctx.b_ = 0;
  ctx.c_ = 0;
  ctx.d_ = -1;
  ctx.tx_ = 0;
  ctx.ty_ = H;
  ctx.visible_ = Bounds::FromMinMax({0, 0}, {W, H});
  for (const SortItem& s : sorted_) {
    if (s.space != static_cast<uint8_t>(DrawSpace::Screen)) continue;
    s.drawable->visibleFrame_ = frame;
    s.drawable->Draw(ctx);
    ++stats_.drawn;
  }
  // The last batch has to reach the painter before Finish, while painting_ still sends it there.
  Flush();
  if (painting_) {
    painter_->Finish();
    painting_ = false;
  }
}

void Renderer2D::DrawCamera(Camera& cam, bool useTargets) {
  Rect p = cam.pixelRect();
  int H = Screen::height();
  // Turns the viewport from bottom-left to top-left coordinates: on a 600-pixel-high screen, y =
  // 300 with height 300 starts at output row 0.
  SDL_Rect clip{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(H - p.y - p.height)),
                static_cast<int>(std::lround(p.width)), static_cast<int>(std::lround(p.height))};
  // Geometry still pending belongs to the previous clip rectangle.
  Flush();
  cameraClip_[0] = clip.x;
  cameraClip_[1] = clip.y;
  cameraClip_[2] = clip.w;
  cameraClip_[3] = clip.h;
  SetClip(cameraClip_);
  if (cam.clearFlags == CameraClearFlags::SolidColor) {
    Color32 bg(cam.backgroundColor);
    // The background replaces what was there instead of blending, whatever alpha the camera's
    // colour has.
    bg.a = 255;
    FillRect(cameraClip_, bg);
  }

  DrawContext ctx;
  SetupCameraContext(cam, ctx);
  const Bounds view = ctx.visible_;
  builtMaskValid_ = false;  // masks are drawn through each camera anew

  // Cull.
  visible_.clear();
  visibleBounds_.clear();
  for (size_t i = 0; i < sorted_.size(); ++i) {
    const SortItem& s = sorted_[i];
    if (s.space != 0) break;  // screen drawables sort last
    Drawable* d = s.drawable;
    int layer = d->gameObject().layer();
    // The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined. Layer 5 tests bit value 32 of the culling mask.
    if (layer < 0 || layer > 31 || !(cam.cullingMask & (1u << layer))) {
      ++stats_.culled;
      continue;
    }
    Bounds b = d->GetBounds();
    if (!b.Intersects(view)) {
      ++stats_.culled;
      continue;
    }
    // visible_ and visibleBounds_ grow together: entry k of each describes the same drawable,
    // which DrawMaskedRun depends on.
    visible_.push_back(static_cast<uint32_t>(i));
    visibleBounds_.push_back(b);
  }

  int64_t frame = stats_.frame;
  size_t i = 0;
  while (i < visible_.size()) {
    Drawable* d = sorted_[visible_[i]].drawable;
    if (useTargets && d->maskInteraction != SpriteMaskInteraction::None) {
      size_t j = i + 1;
      uint64_t set = MasksFor(*d, cam);
      // Only neighbours in the draw order join a run, since reaching past a different drawable
      // would change what covers what. Members share one interaction and one mask set, so a single
      // pair of mask textures serves the whole run.
      while (j < visible_.size()) {
        Drawable* e = sorted_[visible_[j]].drawable;
        if (e->maskInteraction != d->maskInteraction || MasksFor(*e, cam) != set) break;
        ++j;
      }
      DrawMaskedRun(cam, ctx, i, j);
      i = j;
      continue;
    }
    if (!useTargets && masks_.empty() && d->maskInteraction == SpriteMaskInteraction::VisibleInsideMask) {
      ++i;  // inside no mask at all: nothing shows
      continue;
    }
    // The frame number is stored before Draw, so the drawable can already see itself as visible
    // while drawing.
    d->visibleFrame_ = frame;
    d->Draw(ctx);
    ++stats_.drawn;
    ++i;
  }
  // Drawn now, while this camera's clip is still in force.
  Flush();
}

// Returns a set in which bit k stands for masks_[k], holding the masks that this camera shows and
// that affect the drawable's place in the sort order. Masks 0 and 2 give 5. An empty set is a
// valid result and means no coverage anywhere.
uint64_t Renderer2D::MasksFor(const Drawable& d, const Camera& cam) const {
  uint64_t set = 0;
  int layer = 0;
  for (size_t k = 0; k < masks_.size(); ++k) {
    if (k >= 64) {
      if (!warnedMaskCount_) {
        // The flag limits the warning to one per renderer, although this method runs for many
        // drawables each frame.
        const_cast<Renderer2D*>(this)->warnedMaskCount_ = true;
        Log::Warning("render: more than 64 sprite masks; the rest are ignored");
      }
      break;
    }
    const SpriteMask* m = masks_[k];
    layer = m->gameObject().layer();
    if (layer < 0 || layer > 31 || !(cam.cullingMask & (1u << layer))) continue;
    if (!m->Affects(d.sortingLayer, d.sortingOrder)) continue;
    set |= 1ull << k;
  }
  return set;
}

// Keeps the four screen-sized targets from frame to frame and makes them again when the screen
// size or the device changes. On false none are held, and Render draws the frame without masking.
bool Renderer2D::EnsureTargets() {
  SDL_Renderer* r = RenderDevice::Renderer();
  int w = Screen::width(), h = Screen::height();
  Targets& t = *targets_;
  if (t.scene && t.generation == RenderDevice::Generation() && t.width == w && t.height == h) return true;
  t.Release();
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  if (!(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
    Log::Error("render: this renderer has no render targets; sprite masks are ignored");
    return false;
  }
  // Set before the textures are created, because Release destroys only textures of the current
  // generation and is needed if a later creation fails.
  t.generation = RenderDevice::Generation();
  t.width = w;
  t.height = h;
  for (SDL_Texture** slot : {&t.scene, &t.scratch, &t.mask, &t.inverse}) {
    *slot = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!*slot) {
      Log::Error("render: cannot create a mask target: ", SDL_GetError());
      t.Release();
      return false;
    }
  }
  return true;
}

// Draws the masks in the set, as this camera sees them, into the mask target and its inverse.
// Leaves the scene as the render target with the camera's clip.
void Renderer2D::BuildMaskTextures(Camera& cam, DrawContext& ctx, uint64_t maskSet) {
  SDL_Renderer* r = RenderDevice::Renderer();
  Flush();
  SDL_Rect clip{cameraClip_[0], cameraClip_[1], cameraClip_[2], cameraClip_[3]};
  // Coverage m in the mask target (white on black) and 1 - m in the inverse (black on white).
  SDL_SetRenderTarget(r, targets_->mask);
  SDL_RenderSetClipRect(r, &clip);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  for (size_t k = 0; k < masks_.size() && k < 64; ++k) {
    if (maskSet & (1ull << k)) masks_[k]->DrawShape(ctx, Color32{255, 255, 255, 255});
  }
  // The shapes may still be in the batch, so they are drawn before the target changes.
  Flush();
  SDL_SetRenderTarget(r, targets_->inverse);
  SDL_RenderSetClipRect(r, &clip);
  SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
  SDL_RenderClear(r);
  for (size_t k = 0; k < masks_.size() && k < 64; ++k) {
    if (maskSet & (1ull << k)) masks_[k]->DrawShape(ctx, Color32{0, 0, 0, 255});
  }
  Flush();
  SDL_SetRenderTarget(r, targets_->scene);
  SDL_RenderSetClipRect(r, &clip);
  builtMaskSet_ = maskSet;
  builtMaskValid_ = true;
  (void)cam;
}

// Draws the visible entries from begin up to, but not including, end, which must share an
// interaction and a mask set. The result is a mix per pixel: where m = 0.25, a frame value of 100
// and a run value of 200 give 200 * 0.25 + 100 * 0.75 = 125.
void Renderer2D::DrawMaskedRun(Camera& cam, DrawContext& ctx, size_t begin, size_t end) {
  SDL_Renderer* r = RenderDevice::Renderer();
  Flush();
  SpriteMaskInteraction mode = sorted_[visible_[begin]].drawable->maskInteraction;
  uint64_t set = MasksFor(*sorted_[visible_[begin]].drawable, cam);
  // Runs with the same set under one camera reuse the mask textures, even when other drawables
  // come between them.
  if (!builtMaskValid_ || builtMaskSet_ != set) BuildMaskTextures(cam, ctx, set);

  // The region the run can touch, in output pixels.
  Vector2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
  for (size_t i = begin; i < end; ++i) {
    const Bounds& b = visibleBounds_[i];
    // All four corners are converted because a rotated camera turns the box, and two opposite
    // corners would no longer give its full extent.
    Vector2 corners[4] = {b.min(), {b.max().x, b.min().y}, b.max(), {b.min().x, b.max().y}};
    for (Vector2 c : corners) {
      Vector2 o = ctx.ToOutput(c);
      mn = {std::min(mn.x, o.x), std::min(mn.y, o.y)};
      mx = {std::max(mx.x, o.x), std::max(mx.y, o.y)};
    }
  }
  SDL_Rect clip{cameraClip_[0], cameraClip_[1], cameraClip_[2], cameraClip_[3]};
  // One extra pixel on each side allows for edges that touch a neighbouring pixel, and the
  // camera's viewport bounds the result.
  int x0 = std::max(clip.x, static_cast<int>(std::floor(mn.x)) - 1);
  int y0 = std::max(clip.y, static_cast<int>(std::floor(mn.y)) - 1);
  int x1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(mx.x)) + 1);
  int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(mx.y)) + 1);
  int64_t frame = stats_.frame;
  if (x1 <= x0 || y1 <= y0) {
    // The run passed culling and so still counts as visible, though no pixel of it would show.
    for (size_t i = begin; i < end; ++i) sorted_[visible_[i]].drawable->visibleFrame_ = frame;
    SDL_SetRenderTarget(r, targets_->scene);
    SDL_RenderSetClipRect(r, &clip);
    return;
  }
  SDL_Rect region{x0, y0, x1 - x0, y1 - y0};

  // scratch = frame; draw the run on it; scratch *= m; frame *= (1 - m); frame += scratch.
  SDL_SetRenderTarget(r, targets_->scratch);
  SDL_RenderSetClipRect(r, &region);
  SDL_SetTextureBlendMode(targets_->scene, SDL_BLENDMODE_NONE);
  // The run is drawn over a copy of the frame so that its own blending sees the right background.
  SDL_RenderCopy(r, targets_->scene, &region, &region);
  for (size_t i = begin; i < end; ++i) {
    Drawable* d = sorted_[visible_[i]].drawable;
    d->visibleFrame_ = frame;
    d->Draw(ctx);
    ++stats_.drawn;
  }
  // The run has to be in the scratch target before the mask multiplies it.
  Flush();
  // Outside-mask runs use the same steps with the two textures exchanged.
  SDL_Texture* keep = mode == SpriteMaskInteraction::VisibleInsideMask ? targets_->mask : targets_->inverse;
  SDL_Texture* drop = mode == SpriteMaskInteraction::VisibleInsideMask ? targets_->inverse : targets_->mask;
  // Multiplying scales the scratch picture by the kept share and the scene by the remaining share,
  // so the final addition brings the two weights back to one.
  SDL_SetTextureBlendMode(keep, SDL_BLENDMODE_MOD);
  SDL_RenderCopy(r, keep, &region, &region);
  SDL_SetRenderTarget(r, targets_->scene);
  SDL_RenderSetClipRect(r, &clip);
  SDL_SetTextureBlendMode(drop, SDL_BLENDMODE_MOD);
  SDL_RenderCopy(r, drop, &region, &region);
  SDL_SetTextureBlendMode(targets_->scratch, SDL_BLENDMODE_ADD);
  SDL_RenderCopy(r, targets_->scratch, &region, &region);
  ++stats_.maskedRuns;
}

// --- pixel probes --------------------------------------------------------------------------------

Color32 Renderer2D::ReadPixel(int x, int y) const {
  SDL_Renderer* r = RenderDevice::Renderer();
  if (!r) return {};
  int h = Screen::height();
  SDL_Rect rect{x, h - 1 - y, 1, 1};
  Color32 c;
  if (SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_RGBA32, &c, 4) != 0) return {};
  return c;
}

// Fills out row by row from the top, unlike ReadPixel's y, with no padding between rows. Without a
// renderer the outputs are left as they were; after a failed read they are already resized, so the
// return value has to be checked.
bool Renderer2D::ReadPixels(std::vector<Color32>& out, int& width, int& height) const {
  SDL_Renderer* r = RenderDevice::Renderer();
  if (!r) return false;
  width = Screen::width();
  height = Screen::height();
  out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  return SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), width * 4) == 0;
}

}  // namespace platform

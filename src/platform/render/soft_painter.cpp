/*
 * Records fills, image copies and triangles, then paints them on the CPU into a caller's buffer of
 * 32-bit pixels. Begin sets the target; each later call clips its input and appends a command, and
 * no pixel changes until Paint, which Fence and Finish also reach. Paint cuts the target into
 * bands of kBandRows rows, which the calling thread and the workers claim from one atomic counter.
 * Every band replays the commands in their recorded order within its own rows, so overlapping
 * draws stack correctly and no two threads share a row. Image pixels are held by pointer and read
 * during Paint, so they must stay valid and unchanged until then.
 */
#include "platform/render/soft_painter.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>

namespace platform {

namespace {

// The painter that called Begin last; null again once that painter finishes or is destroyed.
SoftPainter* g_current = nullptr;
// Goes up at every Begin and after every Paint that had commands. A stamp noted while recording
// that still equals this one means those commands have not been painted yet.
uint64_t g_stamp = 1;
// The thread that called Begin; Fence compares against it because the command list has no lock.
std::thread::id g_currentOwner;

// a * b / 255, rounded.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
  // Rounds without a division. For 255 * 255, x is 65153, x >> 8 is 254, and 65407 >> 8 gives 255;
  // for 128 * 128 the result is 64 (64.25 rounded).
  uint32_t x = a * b + 128;
  return (x + (x >> 8)) >> 8;
}

// A float position to an index in 0..last; infinities and NaN land inside too.
inline int ToIndex(float f, int last) {
  // The argument order matters. With NaN both comparisons are false, so min hands the NaN on and
  // max returns its first argument, 0; with max's arguments swapped NaN would reach the cast.
  return static_cast<int>(std::max(0.0f, std::min(f, static_cast<float>(last))));
}
// The same clamp with the fraction kept, which the bilinear weights need.
inline float Within(float f, int last) { return std::max(0.0f, std::min(f, static_cast<float>(last))); }

// C++ division drops the fraction towards zero, which is wrong for positions left of or above the
// origin: -7 / 2 gives -3, and the correction makes it -4. The divisor may be negative but not
// zero.
inline int64_t FloorDiv(int64_t n, int64_t d) {
  int64_t q = n / d;
  if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
  return q;
}
inline int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

// Pixels as 32-bit words (R in the low byte, as Color32 lies in memory on little-endian machines);
// two channels at a time go through one multiply in 16-bit lanes.
constexpr uint32_t kLanes = 0x00FF00FF;

// Copying the bytes avoids reading a Color32 through a pointer of another type; alpha ends up in
// the top byte.
inline uint32_t Word(Color32 c) {
  uint32_t w;
  std::memcpy(&w, &c, 4);
  return w;
}

// x / 255 in both 16-bit lanes (each lane at most 255 * 255 + 255).
inline uint32_t Div255Lanes(uint32_t x) { return ((x + ((x >> 8) & kLanes) + 0x00010001u) >> 8) & kLanes; }

// A texel tinted by a colour (each channel times the tint's, over 255).
inline uint32_t Tint(uint32_t t, Color32 c) {
  // A white tint returns the texel unchanged, since x * 255 / 255 is x; the copy and triangle
  // loops rely on this when they skip the tint.
  return Mul255(t & 0xFF, c.r) | (Mul255((t >> 8) & 0xFF, c.g) << 8) | (Mul255((t >> 16) & 0xFF, c.b) << 16) |
         (Mul255(t >> 24, c.a) << 24);
}

// Writes source s (straight alpha) onto d.
template <PaintBlend B>
inline void Put(uint32_t& d, uint32_t s) {
  if constexpr (B == PaintBlend::None) {
    d = s;
  } else if constexpr (B == PaintBlend::Blend) {
    const uint32_t a = s >> 24;
    // Both shortcuts give what the full sum would: at alpha 0 the target stays as it is, at 255
    // the source replaces it.
    if (a == 0) return;
    if (a == 255) {
      d = s;
      return;
    }
    const uint32_t ia = 255 - a;
    // The weights add up to 255, so a lane holds at most 255 * 255 and cannot carry into its
    // neighbour. Source 200 at alpha 128 over 100: 25600 + 12700 = 38300, which gives 150.
    const uint32_t rb = Div255Lanes((s & kLanes) * a + (d & kLanes) * ia);
    // Green, and in the alpha lane 255: the result's alpha is a + dA * (1 - a).
    const uint32_t ga = Div255Lanes((((s >> 8) & 0xFF) | 0x00FF0000u) * a + ((d >> 8) & kLanes) * ia);
    d = rb | (ga << 8);
  } else if constexpr (B == PaintBlend::Add) {
    const uint32_t a = s >> 24;
    if (a == 0) return;
    uint32_t rb = (d & kLanes) + Div255Lanes((s & kLanes) * a);
    // Two channels sum to at most 510, so bit 8 of a lane marks an overflow. 200 + 100 = 300 has
    // that bit set, and the 0xFF it is turned into fills the low byte.
    rb = (rb | (((rb >> 8) & 0x00010001u) * 0xFF)) & kLanes;  // saturate each lane at 255
    const uint32_t g = std::min<uint32_t>(255, ((d >> 8) & 0xFF) + Mul255((s >> 8) & 0xFF, a));
    d = rb | (g << 8) | (d & 0xFF000000u);
  } else {
    // Mod multiplies colour by colour and ignores the source's alpha, so a clear texel can still
    // darken the target. The target's own alpha is kept.
    d = Mul255(s & 0xFF, d & 0xFF) | (Mul255((s >> 8) & 0xFF, (d >> 8) & 0xFF) << 8) |
        (Mul255((s >> 16) & 0xFF, (d >> 16) & 0xFF) << 16) | (d & 0xFF000000u);
  }
}

// Between two texels by w/256 (w in 0..256).
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
  // The weights add up to 256, so equal texels mix to exactly themselves; the one-colour shortcuts
  // further down depend on that. 100 and 200 with w = 64 give (19200 + 12800) >> 8 = 125.
  const uint32_t v = 256 - w;
  const uint32_t rb = (((a & kLanes) * v + (b & kLanes) * w) >> 8) & kLanes;
  const uint32_t ga = ((((a >> 8) & kLanes) * v + ((b >> 8) & kLanes) * w) >> 8) & kLanes;
  return rb | (ga << 8);
}

// Paints columns x0 up to but not including x1; callers pass x0 < x1. Unblended colour does not
// depend on what is there, so it goes to std::fill.
template <PaintBlend B>
void FillSpan(uint32_t* row, int x0, int x1, uint32_t c) {
  if constexpr (B == PaintBlend::None) {
    std::fill(row + x0, row + x1, c);
  } else {
    for (int x = x0; x < x1; ++x) Put<B>(row[x], c);
  }
}

// Turns the run-time blend mode into a type, so the generic lambda passed in is built once per
// mode and its pixel loops carry no test of the mode.
template <typename F>
void WithBlend(PaintBlend b, F&& f) {
  switch (b) {
    case PaintBlend::None: f(std::integral_constant<PaintBlend, PaintBlend::None>{}); break;
    case PaintBlend::Blend: f(std::integral_constant<PaintBlend, PaintBlend::Blend>{}); break;
    case PaintBlend::Add: f(std::integral_constant<PaintBlend, PaintBlend::Add>{}); break;
    case PaintBlend::Mod: f(std::integral_constant<PaintBlend, PaintBlend::Mod>{}); break;
  }
}

// Vertices beyond this many pixels from the origin are pulled in (the fixed-point maths stays
// inside 64 bits); nothing that far away is ever on screen.
constexpr float kFarPixels = 1 << 22;

}  // namespace

// One triangle ready to fill: edge functions in sixteenths of a pixel and its attributes as planes
// over pixel indices (value at pixel (i, j) = base + dx * i + dy * j).
struct SoftPainter::Triangle {
  int x0, y0, x1, y1;  // pixel bounds, clipped, exclusive ends
  // Edge e is E(X, Y) = a * X + b * Y + c with X and Y in sixteenths of a pixel. Triangles orders
  // the corners so that E is positive inside for all three edges.
  int64_t a[3], b[3], c[3];
  int64_t bias[3];                     // 0 on top and left edges, 1 on the others: inside is E >= bias
  float u, dudx, dudy, v, dvdx, dvdy;  // in texels
  // Red, green, blue and alpha in that order. The planes stay zero when flat is set, because the
  // span then uses flatColour.
  float col[4], dcdx[4], dcdy[4];
  bool flat;
  Color32 flatColour;
};

namespace {
// Zero means that no default was set, and DefaultThreads falls back to the number of usable cores.
std::atomic<int> g_defaultThreads{0};
}

// The affinity mask counts the cores this thread may run on: confined to 2 cores of 16, it gives
// 2. If the query fails, hardware_concurrency stands in, and since that may return 0 the result is
// raised to 1.
int SoftPainter::UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Zero or a negative number goes back to the core count. Painters that already exist keep the
// workers they started with.
void SoftPainter::SetDefaultThreads(int threads) { g_defaultThreads.store(std::max(0, threads)); }

int SoftPainter::DefaultThreads() {
  int n = g_defaultThreads.load();
  return std::clamp(n > 0 ? n : UsableCores(), 1, kMaxThreads);
}

// The thread that calls Paint works on bands too, so one worker fewer is started: 4 threads mean 3
// workers, and 1 means none.
SoftPainter::SoftPainter(int threads) {
  threads = std::clamp(threads > 0 ? threads : DefaultThreads(), 1, kMaxThreads);
  for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

// Commands not yet painted are dropped. The workers are joined here because they use this object's
// members.
SoftPainter::~SoftPainter() {
  {
    // Setting the flag under the lock keeps a worker from testing it, finding it false and going
    // to sleep just after the wake-up call.
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
  if (g_current == this) g_current = nullptr;
}

SoftPainter* SoftPainter::Current() { return g_current; }
uint64_t SoftPainter::RecordingStamp() { return g_stamp; }

// Paints what has been recorded so far while recording stays on, so later commands land on top. A
// call from a thread other than the one that began the recording does nothing.
void SoftPainter::Fence() {
  if (g_current && g_current->recording_ && std::this_thread::get_id() == g_currentOwner) g_current->Paint();
}

// The pitch counts pixels, not bytes. Commands left from an earlier recording are dropped, and
// null pixels leave recording off, so that the drawing calls return at once.
void SoftPainter::Begin(Color32* pixels, int width, int height, int pitch) {
  target_ = pixels;
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pitch_ = pitch;
  commands_.clear();
  triangles_.clear();
  stats_ = {};
  // Has to follow the assignments of width_ and height_, from which the full clip is taken.
  SetClip(nullptr);
  recording_ = pixels != nullptr;
  ++g_stamp;
  g_current = this;
  g_currentOwner = std::this_thread::get_id();
}

// Affects only commands recorded afterwards, since each command stores its bounds already clipped.
void SoftPainter::SetClip(const RectInt* clip) {
  if (!clip) {
    clip_[0] = 0;
    clip_[1] = 0;
    clip_[2] = width_;
    clip_[3] = height_;
    return;
  }
  clip_[0] = std::clamp(clip->x, 0, width_);
  clip_[1] = std::clamp(clip->y, 0, height_);
  // Using the clamped start as the lower limit makes a clip outside the target empty instead of
  // inverted: on a width of 100, x = 120 and w = 10 give 100..100.
  clip_[2] = std::clamp(clip->xMax(), clip_[0], width_);
  clip_[3] = std::clamp(clip->yMax(), clip_[1], height_);
}

void SoftPainter::Fill(const RectInt& rect, Color32 colour, PaintBlend blend) {
  if (!recording_) return;
  // Holds for Blend alone: unblended, a clear colour still overwrites the pixels, and Mod does not
  // look at alpha.
  if (blend == PaintBlend::Blend && colour.a == 0) return;
  Command c{};
  c.kind = Kind::Fill;
  c.blend = blend;
  c.colour = colour;
  c.x0 = std::max(rect.x, clip_[0]);
  c.y0 = std::max(rect.y, clip_[1]);
  c.x1 = std::min(rect.xMax(), clip_[2]);
  c.y1 = std::min(rect.yMax(), clip_[3]);
  if (c.x1 <= c.x0 || c.y1 <= c.y0) return;
  commands_.push_back(c);
  ++stats_.commands;
}

void SoftPainter::Copy(const PaintImage& image, const RectInt& src, float x, float y, float w, float h, Color32 mod,
                       PaintBlend blend, bool flipX, bool flipY) {
  if (!recording_ || !image.pixels || image.width <= 0 || image.height <= 0) return;
  // Written as !(w > 0) so that NaN sizes are turned away along with zero and negative ones.
  if (!(w > 0 && h > 0) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return;
  Command c{};
  c.kind = Kind::Copy;
  c.blend = blend;
  c.colour = mod;
  c.image = image;
  c.flipX = flipX;
  c.flipY = flipY;
  // The source is cut to the image but keeps at least one texel, so every later index is valid. In
  // an image 64 wide, x = 60 and w = 10 become srcX = 60 and srcW = 4.
  c.srcX = std::clamp(src.x, 0, image.width - 1);
  c.srcY = std::clamp(src.y, 0, image.height - 1);
  c.srcW = std::clamp(src.xMax(), c.srcX + 1, image.width) - c.srcX;
  c.srcH = std::clamp(src.yMax(), c.srcY + 1, image.height) - c.srcY;
  // The unclipped rectangle is kept for sampling; with the clipped edge as its start, a partly
  // hidden picture would shift or stretch.
  c.dstX = x;
  c.dstY = y;
  c.dstW = w;
  c.dstH = h;
  // Pixels whose centres lie inside the rectangle.
  auto edge = [](float v) { return std::ceil(std::clamp(v - 0.5f, -kFarPixels, kFarPixels)); };
  // With x = 2.5 and w = 3 the bounds are 2 and 5, so pixels 2, 3 and 4 are painted. Rectangles
  // that share an edge therefore neither overlap nor leave a gap.
  float fx0 = edge(x), fy0 = edge(y), fx1 = edge(x + w), fy1 = edge(y + h);
  c.x0 = std::max(static_cast<int>(fx0), clip_[0]);
  c.y0 = std::max(static_cast<int>(fy0), clip_[1]);
  c.x1 = std::min(static_cast<int>(fx1), clip_[2]);
  c.y1 = std::min(static_cast<int>(fy1), clip_[3]);
  if (c.x1 <= c.x0 || c.y1 <= c.y0) return;
  commands_.push_back(c);
  ++stats_.commands;
}

void SoftPainter::Triangles(const PaintImage* image, PaintBlend blend, const PaintVertex* v, int vertexCount,
                            const int* indices, int indexCount) {
  if (!recording_ || !v || !indices) return;
  if (image && (!image->pixels || image->width <= 0 || image->height <= 0)) return;
  Command c{};
  c.kind = Kind::Triangles;
  c.blend = blend;
  if (image) c.image = *image;
  c.firstTriangle = static_cast<uint32_t>(triangles_.size());
  // The bounds start inside out, so the first accepted triangle sets them and later ones widen
  // them.
  c.x0 = clip_[2];
  c.y0 = clip_[3];
  c.x1 = clip_[0];
  c.y1 = clip_[1];
  const float tw = image ? static_cast<float>(image->width) : 0.0f;
  const float th = image ? static_cast<float>(image->height) : 0.0f;
  for (int k = 0; k + 2 < indexCount; k += 3) {
    int i0 = indices[k], i1 = indices[k + 1], i2 = indices[k + 2];
    // A bad index drops its own triangle and leaves the rest of the batch alone.
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
    const PaintVertex* p[3] = {&v[i0], &v[i1], &v[i2]};
    int64_t X[3], Y[3];
    bool finite = true;
    for (int q = 0; q < 3; ++q) {
      finite = finite && std::isfinite(p[q]->x) && std::isfinite(p[q]->y) && std::isfinite(p[q]->u) &&
               std::isfinite(p[q]->v);
      // Corners snap to sixteenths of a pixel, 10.3 becoming 165, so that the edge tests are exact
      // integers and triangles sharing corners share exactly the same edge.
      X[q] = std::llround(std::clamp(p[q]->x, -kFarPixels, kFarPixels) * 16.0f);
      Y[q] = std::llround(std::clamp(p[q]->y, -kFarPixels, kFarPixels) * 16.0f);
    }
    if (!finite) continue;
    // Twice the signed area after snapping. Zero covers triangles that collapsed to a line or a
    // point, and would later divide by zero in the attribute planes.
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    if (area == 0) continue;
    // Both windings are drawn: a negative one has two corners exchanged, positions together with
    // their attributes, so that the inside is where all edge functions are positive.
    if (area < 0) {
      std::swap(p[1], p[2]);
      std::swap(X[1], X[2]);
      std::swap(Y[1], Y[2]);
    }
    Triangle t{};
    int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    // Pixels whose centres (16i + 8) can be inside.
    t.x0 = static_cast<int>(std::max<int64_t>(CeilDiv(minX - 8, 16), clip_[0]));
    // For maxX = 200 this gives floor(192 / 16) + 1 = 13, so pixel 12, whose centre lies at 200,
    // is the last one considered.
    t.x1 = static_cast<int>(std::min<int64_t>(FloorDiv(maxX - 8, 16) + 1, clip_[2]));
    t.y0 = static_cast<int>(std::max<int64_t>(CeilDiv(minY - 8, 16), clip_[1]));
    t.y1 = static_cast<int>(std::min<int64_t>(FloorDiv(maxY - 8, 16) + 1, clip_[3]));
    if (t.x1 <= t.x0 || t.y1 <= t.y0) continue;
    for (int e = 0; e < 3; ++e) {
      int s = e, q = (e + 1) % 3;
      t.a[e] = Y[s] - Y[q];
      t.b[e] = X[q] - X[s];
      t.c[e] = -t.a[e] * X[s] - t.b[e] * Y[s];
      // With a > 0 the inside lies to the right, and with a == 0 and b > 0 it lies below. Two
      // triangles meeting at an edge see it with opposite signs, so a centre exactly on it belongs
      // to one of them and a translucent seam is not blended twice.
      bool topLeft = t.a[e] > 0 || (t.a[e] == 0 && t.b[e] > 0);
      t.bias[e] = topLeft ? 0 : 1;
    }
    // Attribute planes over the snapped positions, evaluated at pixel centres.
    double x0 = static_cast<double>(X[0]) / 16.0, y0 = static_cast<double>(Y[0]) / 16.0;
    double ex1 = static_cast<double>(X[1] - X[0]) / 16.0, ey1 = static_cast<double>(Y[1] - Y[0]) / 16.0;
    double ex2 = static_cast<double>(X[2] - X[0]) / 16.0, ey2 = static_cast<double>(Y[2] - Y[0]) / 16.0;
    double det = ex1 * ey2 - ex2 * ey1;
    // Solves for the plane through the three corner values. The base is the value at the centre of
    // pixel (0, 0), so painting can use plain pixel indices: a value running from 0 at x = 0 to 10
    // at x = 10 has dx = 1 and base 0.5.
    auto plane = [&](double f0, double f1, double f2, float& base, float& dx, float& dy) {
      double gx = ((f1 - f0) * ey2 - (f2 - f0) * ey1) / det;
      double gy = ((f2 - f0) * ex1 - (f1 - f0) * ex2) / det;
      // Kept inside the float range (absurd texture coordinates then sample the image's edges).
      auto narrow = [](double d) { return static_cast<float>(std::clamp(d, -3.0e38, 3.0e38)); };
      dx = narrow(gx);
      dy = narrow(gy);
      base = narrow(f0 + gx * (0.5 - x0) + gy * (0.5 - y0));
    };
    if (image) {
      plane(static_cast<double>(p[0]->u) * tw, static_cast<double>(p[1]->u) * tw, static_cast<double>(p[2]->u) * tw,
            t.u, t.dudx, t.dudy);
      plane(static_cast<double>(p[0]->v) * th, static_cast<double>(p[1]->v) * th, static_cast<double>(p[2]->v) * th,
            t.v, t.dvdx, t.dvdy);
    }
    t.flat = p[0]->color == p[1]->color && p[0]->color == p[2]->color;
    t.flatColour = p[0]->color;
    if (!t.flat) {
      const uint8_t* c0 = &p[0]->color.r;
      const uint8_t* c1 = &p[1]->color.r;
      const uint8_t* c2 = &p[2]->color.r;
      for (int ch = 0; ch < 4; ++ch) plane(c0[ch], c1[ch], c2[ch], t.col[ch], t.dcdx[ch], t.dcdy[ch]);
    }
    if (blend == PaintBlend::Blend && t.flat && t.flatColour.a == 0) continue;
    c.x0 = std::min(c.x0, t.x0);
    c.y0 = std::min(c.y0, t.y0);
    c.x1 = std::max(c.x1, t.x1);
    c.y1 = std::max(c.y1, t.y1);
    triangles_.push_back(t);
  }
  // The triangles of one command lie next to each other in triangles_, so a start and a count
  // describe them. If none was accepted, nothing was added and no command is needed.
  c.triangleCount = static_cast<uint32_t>(triangles_.size()) - c.firstTriangle;
  if (c.triangleCount == 0) return;
  commands_.push_back(c);
  ++stats_.commands;
  stats_.triangles += static_cast<int>(c.triangleCount);
}

// --- painting ------------------------------------------------------------------------------------

void SoftPainter::Paint() {
  // May run several times in one recording; clearing the lists keeps their memory for the commands
  // that follow.
  if (!recording_ || commands_.empty()) return;
  bandCount_ = (height_ + kBandRows - 1) / kBandRows;
  RunBands();
  // Raised once the bands are done, so stamps noted before this point now read as painted.
  ++g_stamp;
  ++stats_.paints;
  commands_.clear();
  triangles_.clear();
}

// After this the drawing calls are ignored until the next Begin.
void SoftPainter::Finish() {
  Paint();
  recording_ = false;
  if (g_current == this) g_current = nullptr;
}

void SoftPainter::RunBands() {
  // No worker is claiming bands here, because the previous run waited for all of them. The relaxed
  // store becomes visible to the workers through the mutex taken below.
  nextBand_.store(0, std::memory_order_relaxed);
  if (!workers_.empty()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++generation_;
      // Counts every worker, including those that wake too late to find a band left, since each of
      // them reports back.
      busy_ = static_cast<int>(workers_.size());
    }
    wake_.notify_all();
  }
  for (int b; (b = nextBand_.fetch_add(1, std::memory_order_relaxed)) < bandCount_;) PaintBand(b);
  if (!workers_.empty()) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Once this returns no worker reads commands_ or triangles_ any more, which is what lets Paint
    // clear them.
    done_.wait(lock, [this] { return busy_ == 0; });
  }
}

void SoftPainter::WorkerLoop() {
  uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Comparing generations starts a worker once per run: a false wake-up goes back to sleep,
      // and a run begun before the worker got here is still noticed.
      wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
      if (quit_) return;
      seen = generation_;
    }
    for (int b; (b = nextBand_.fetch_add(1, std::memory_order_relaxed)) < bandCount_;) PaintBand(b);
    bool last = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The count drops under the lock, so exactly one worker sees it reach zero, and the waiting
      // thread cannot miss the change.
      last = --busy_ == 0;
    }
    if (last) done_.notify_one();
  }
}

void SoftPainter::PaintBand(int band) {
  int y0 = band * kBandRows, y1 = std::min(height_, y0 + kBandRows);
  // What lies under the last unblended fill or copy across the whole band (the sky, the ground) is
  // never seen: painting starts there.
  size_t first = 0;
  // Searched from the end to find the latest such command. Triangles do not qualify because their
  // bounds do not prove that every pixel is covered. The test is made for this band's rows alone,
  // so another band may start elsewhere in the list.
  for (size_t i = commands_.size(); i-- > 0;) {
    const Command& c = commands_[i];
    if (c.kind != Kind::Triangles && c.blend == PaintBlend::None && c.x0 <= 0 && c.x1 >= width_ && c.y0 <= y0 &&
        c.y1 >= y1) {
      first = i;
      break;
    }
  }
  for (size_t i = first; i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    if (c.y1 <= y0 || c.y0 >= y1) continue;
    PaintCommand(c, std::max(y0, c.y0), std::min(y1, c.y1));
  }
}

void SoftPainter::PaintCommand(const Command& c, int y0, int y1) {
  switch (c.kind) {
    case Kind::Fill: PaintFill(c, y0, y1); break;
    case Kind::Copy: PaintCopy(c, y0, y1); break;
    case Kind::Triangles:
      for (uint32_t k = 0; k < c.triangleCount; ++k) {
        const Triangle& t = triangles_[c.firstTriangle + k];
        // A command's bounds enclose all its triangles, so many of them may still miss this band.
        if (t.y1 <= y0 || t.y0 >= y1) continue;
        PaintTriangle(c, t, std::max(y0, t.y0), std::min(y1, t.y1));
      }
      break;
  }
}

namespace {

// Pixel words read and written over Color32 memory.
typedef uint32_t __attribute__((may_alias)) PixelWord;

// Widening y first keeps the product with the pitch from overflowing an int.
inline PixelWord* RowOf(Color32* target, int pitch, int y) {
  return reinterpret_cast<PixelWord*>(target + static_cast<ptrdiff_t>(y) * pitch);
}
// Image rows are packed without padding, so the width is also the step from row to row.
inline const PixelWord* ImageRow(const PaintImage& im, int y) {
  return reinterpret_cast<const PixelWord*>(im.pixels + static_cast<ptrdiff_t>(y) * im.width);
}

}  // namespace

void SoftPainter::PaintFill(const Command& c, int y0, int y1) {
  const uint32_t colour = Word(c.colour);
  WithBlend(c.blend, [&](auto blend) {
    for (int y = y0; y < y1; ++y) FillSpan<decltype(blend)::value>(RowOf(target_, pitch_, y), c.x0, c.x1, colour);
  });
}

namespace {

// Entry 0 of columns belongs to pixel x0; a caller that narrows the span has to move the pointer
// by the same amount.
template <PaintBlend B, bool Tinted>
void CopyRowNearest(PixelWord* row, const PixelWord* srcRow, const int* columns, int x0, int x1, Color32 tint) {
  for (int x = x0; x < x1; ++x) {
    uint32_t t = srcRow[columns[x - x0]];
    if constexpr (Tinted) t = Tint(t, tint);
    Put<B>(row[x], t);
  }
}

struct BilinearColumn {
  // Columns of the whole image, already mirrored: in a flipped copy q1 lies to the left of q0, and
  // at the last texel of the source the two are equal.
  int q0, q1;  // the two source columns
  uint32_t w;  // weight of q1, 0..256
};

template <PaintBlend B, bool Tinted>
void CopyRowBilinear(PixelWord* row, const PixelWord* row0, const PixelWord* row1, uint32_t wy,
                     const BilinearColumn* columns, int x0, int x1, Color32 tint) {
  for (int x = x0; x < x1; ++x) {
    const BilinearColumn& k = columns[x - x0];
    const uint32_t a = row0[k.q0], b = row0[k.q1], c = row1[k.q0], d = row1[k.q1];
    // Inside a flat colour (most of a cartoon picture, and all of its clear surround) there is
    // nothing to mix.
    uint32_t t = (a == b && a == c && a == d) ? a : Lerp(Lerp(a, b, k.w), Lerp(c, d, k.w), wy);
    if constexpr (Tinted) t = Tint(t, tint);
    Put<B>(row[x], t);
  }
}

}  // namespace

void SoftPainter::PaintCopy(const Command& c, int y0, int y1) {
  const PaintImage& im = c.image;
  // Source texels per target pixel: 16 texels stretched over 64 pixels give 0.25.
  const float sx = static_cast<float>(c.srcW) / c.dstW, sy = static_cast<float>(c.srcH) / c.dstH;
  const bool tinted = !(c.colour == Color32(255, 255, 255, 255));
  // An unscaled copy reads single texels even from a bilinear image, so a picture placed at a
  // fraction of a pixel is not blurred.
  const bool sameSize =
      std::fabs(c.dstW - static_cast<float>(c.srcW)) < 1e-3f && std::fabs(c.dstH - static_cast<float>(c.srcH)) < 1e-3f;
  const bool bilinear = im.bilinear && !sameSize;
  const int n = c.x1 - c.x0;
  // Per target column, where it reads (worked out once per band), on the stack for ordinary widths.
  constexpr int kStack = 4096;
  // A copy uses one of the two tables, so they share the space.
  union {
    int nearest[kStack];
    BilinearColumn linear[kStack];
  } stack;
  std::vector<BilinearColumn> heapLinear;
  std::vector<int> heapNearest;
  BilinearColumn* linear = stack.linear;
  int* nearest = stack.nearest;
  if (n > kStack) {
    if (bilinear) {
      heapLinear.resize(static_cast<size_t>(n));
      linear = heapLinear.data();
    } else {
      heapNearest.resize(static_cast<size_t>(n));
      nearest = heapNearest.data();
    }
  }
  // k counts texels from the left edge as drawn. With srcX = 10 and srcW = 4, a flipped copy reads
  // 13 for k = 0 and 10 for k = 3.
  auto mirrorX = [&](int k) { return c.flipX ? c.srcX + c.srcW - 1 - k : c.srcX + k; };
  auto mirrorY = [&](int k) { return c.flipY ? c.srcY + c.srcH - 1 - k : c.srcY + k; };
  // Stretched far across (a sky's gradient, a band of colour), a source row is often one colour
  // over every column read: each target row is then one colour (mixed between two rows only when
  // bilinear), the same as working out every pixel. Checking a row costs a fraction of painting
  // it only when few columns are read for many painted.
  const bool tryRows = n >= 64 && sx <= 0.25f;
  int colLo = 0, colHi = -1;  // the source columns read
  auto oneColour = [&](const PixelWord* row) {
    const PixelWord first = row[colLo];
    for (int k = colLo + 1; k <= colHi; ++k) {
      if (row[k] != first) return false;
    }
    return true;
  };
  // The last two rows checked (consecutive target rows read the same or the next source rows).
  const PixelWord* checkedRow[2] = {nullptr, nullptr};
  bool checkedOne[2] = {false, false};
  // Two slots suffice for bilinear copies: moving down one source row, the old lower row becomes
  // the upper one and is still remembered.
  int nextSlot = 0;
  auto rowIsOneColour = [&](const PixelWord* row) {
    for (int i = 0; i < 2; ++i) {
      if (checkedRow[i] == row) return checkedOne[i];
    }
    checkedRow[nextSlot] = row;
    checkedOne[nextSlot] = oneColour(row);
    bool one = checkedOne[nextSlot];
    nextSlot ^= 1;
    return one;
  };
  // Blending or adding a clear texel changes nothing: where the image says which texels of a row are
  // not clear, a row paints only the columns that read one of them (the reads run monotonically
  // along a row, so those columns are one run, found by halving) and a clear row nothing at all.
  // Reads of a column: lowest and highest source column.
  auto narrow = [&](int spanLo, int spanHi, auto reads, int& from, int& to) {
    // An empty span marks a row that is clear throughout. Otherwise, with columns reading 0 0 1 1
    // 2 2 3 3 and a span of 1 up to 3, the halving finds a = 2 and b = 6, so columns 2 to 5 are
    // painted.
    if (spanLo >= spanHi) return false;
    auto firstNot = [&](auto pred) {
      int lo = 0, hi = n;
      while (lo < hi) {
        const int m = lo + (hi - lo) / 2;
        if (pred(m)) lo = m + 1;
        else hi = m;
      }
      return lo;
    };
    auto before = [&](int i) { return reads(i).second < spanLo; };
    auto after = [&](int i) { return reads(i).first >= spanHi; };
    int a, b;
    if (!c.flipX) {
      a = firstNot(before);
      b = firstNot([&](int i) { return !after(i); });
    } else {
      // In a flipped copy the reads fall from left to right, so the columns beyond the span's end
      // come first and the two tests trade places.
      a = firstNot(after);
      b = firstNot([&](int i) { return !before(i); });
    }
    from = c.x0 + a;
    to = c.x0 + std::max(a, b);
    return to > from;
  };
  WithBlend(c.blend, [&](auto blend) {
    constexpr PaintBlend B = decltype(blend)::value;
    // Row y has its first column that is not clear at entry 2 * y and the end, exclusive, at 2 * y
    // + 1. None and Mod cannot use them, because there a clear texel does change the target. A
    // tint does not matter: alpha 0 stays 0.
    const int32_t* spans = (B == PaintBlend::Blend || B == PaintBlend::Add) ? im.rowSpans : nullptr;
    if (!bilinear) {
      for (int x = c.x0; x < c.x1; ++x) {
        // Maps the pixel's centre back into the source: with dstX = 10 and sx = 0.5, pixel 13
        // reads at 3.5 * 0.5 = 1.75, which is texel 1.
        nearest[x - c.x0] = mirrorX(ToIndex((static_cast<float>(x) + 0.5f - c.dstX) * sx, c.srcW - 1));
      }
      if (tryRows) {
        // The reads run in one direction, so the first and last columns hold the extremes.
        colLo = std::min(nearest[0], nearest[n - 1]);
        colHi = std::max(nearest[0], nearest[n - 1]);
      }
      for (int y = y0; y < y1; ++y) {
        int k = ToIndex((static_cast<float>(y) + 0.5f - c.dstY) * sy, c.srcH - 1);
        const int sr = mirrorY(k);
        const PixelWord* srcRow = ImageRow(im, sr);
        int from = c.x0, to = c.x1;
        if (spans && !narrow(
                         spans[2 * sr], spans[2 * sr + 1],
                         [&](int i) { return std::pair<int, int>(nearest[i], nearest[i]); }, from, to)) {
          continue;
        }
        if (tryRows && rowIsOneColour(srcRow)) {
          uint32_t t = srcRow[colLo];
          if (tinted) t = Tint(t, c.colour);
          // The full width is right even after narrowing, since every column reads the same
          // colour.
          FillSpan<B>(RowOf(target_, pitch_, y), c.x0, c.x1, t);
          continue;
        }
        const int* columns = nearest + (from - c.x0);
        if (tinted) CopyRowNearest<B, true>(RowOf(target_, pitch_, y), srcRow, columns, from, to, c.colour);
        else CopyRowNearest<B, false>(RowOf(target_, pitch_, y), srcRow, columns, from, to, c.colour);
      }
      return;
    }
    // Bilinear: the four texels around the sample point, within the source rectangle.
    for (int x = c.x0; x < c.x1; ++x) {
      // Texel centres lie at halves, so taking off 0.5 makes the whole part the left neighbour. A
      // sample at 2.25 becomes 1.75: texel 1 counts a quarter and texel 2 three quarters, a weight
      // of 192.
      float fx = Within((static_cast<float>(x) + 0.5f - c.dstX) * sx - 0.5f, c.srcW - 1);
      int kx = static_cast<int>(fx);
      // The right neighbour stops at the source rectangle's edge, so a sprite does not pick up
      // colour from whatever lies next to it in a shared image.
      linear[x - c.x0] = {mirrorX(kx), mirrorX(std::min(kx + 1, c.srcW - 1)),
                          static_cast<uint32_t>((fx - static_cast<float>(kx)) * 256.0f)};
    }
    if (tryRows) {
      colLo = std::min(std::min(linear[0].q0, linear[0].q1), std::min(linear[n - 1].q0, linear[n - 1].q1));
      colHi = std::max(std::max(linear[0].q0, linear[0].q1), std::max(linear[n - 1].q0, linear[n - 1].q1));
    }
    for (int y = y0; y < y1; ++y) {
      float fy = Within((static_cast<float>(y) + 0.5f - c.dstY) * sy - 0.5f, c.srcH - 1);
      int ky = static_cast<int>(fy);
      uint32_t wy = static_cast<uint32_t>((fy - static_cast<float>(ky)) * 256.0f);
      const int r0 = mirrorY(ky), r1 = mirrorY(std::min(ky + 1, c.srcH - 1));
      const PixelWord* row0 = ImageRow(im, r0);
      const PixelWord* row1 = ImageRow(im, r1);
      int from = c.x0, to = c.x1;
      if (spans) {
        // Both rows' texels that are not clear lie within the hull of their spans.
        const bool clear0 = spans[2 * r0] >= spans[2 * r0 + 1], clear1 = spans[2 * r1] >= spans[2 * r1 + 1];
        // A clear row's span is left out of the hull, as its numbers could widen it for nothing.
        // If both rows are clear, the empty span of r1 is passed on and the row is skipped.
        const int lo = clear0 ? spans[2 * r1] : clear1 ? spans[2 * r0] : std::min(spans[2 * r0], spans[2 * r1]);
        const int hi = clear0   ? spans[2 * r1 + 1]
                       : clear1 ? spans[2 * r0 + 1]
                                : std::max(spans[2 * r0 + 1], spans[2 * r1 + 1]);
        auto reads = [&](int i) {
          return std::pair<int, int>(std::min(linear[i].q0, linear[i].q1), std::max(linear[i].q0, linear[i].q1));
        };
        if (!narrow(lo, hi, reads, from, to)) continue;
      }
      if (tryRows && rowIsOneColour(row0) && rowIsOneColour(row1)) {
        const uint32_t a = row0[colLo], d = row1[colLo];
        // Both rows are flat across the columns read, so the mix between them is worked out once
        // for the whole row.
        uint32_t t = a == d ? a : Lerp(a, d, wy);
        if (tinted) t = Tint(t, c.colour);
        FillSpan<B>(RowOf(target_, pitch_, y), c.x0, c.x1, t);
        continue;
      }
      const BilinearColumn* columns = linear + (from - c.x0);
      if (tinted) CopyRowBilinear<B, true>(RowOf(target_, pitch_, y), row0, row1, wy, columns, from, to, c.colour);
      else CopyRowBilinear<B, false>(RowOf(target_, pitch_, y), row0, row1, wy, columns, from, to, c.colour);
    }
  });
}

namespace {

// Triangles read the nearest texel whatever the image's bilinear flag says. Without Flat the
// colour is stepped from pixel to pixel by dcdx.
template <PaintBlend B, bool Textured, bool Flat>
void TriangleSpan(PixelWord* row, int x0, int x1, const PaintImage& im, float u, float v, float dudx, float dvdx,
                  const float* col, const float* dcdx, Color32 flat) {
  const int w = im.width, h = im.height;
  // Half a texel below the size, so that cutting off the fraction gives the last column or row at
  // most.
  const float maxU = static_cast<float>(w) - 0.5f, maxV = static_cast<float>(h) - 0.5f;
  float cr = col[0], cg = col[1], cb = col[2], ca = col[3];
  const uint32_t flatWord = Word(flat);
  const bool white = Flat && flat == Color32(255, 255, 255, 255);
  const PixelWord* texels = reinterpret_cast<const PixelWord*>(im.pixels);
  for (int x = x0; x < x1; ++x) {
    Color32 colour = flat;
    if constexpr (!Flat) {
      // Clamped before rounding, because stepping can drift slightly past the ends; 255 + 0.5
      // still cuts to 255.
      colour = Color32(static_cast<uint8_t>(std::clamp(cr, 0.0f, 255.0f) + 0.5f),
                       static_cast<uint8_t>(std::clamp(cg, 0.0f, 255.0f) + 0.5f),
                       static_cast<uint8_t>(std::clamp(cb, 0.0f, 255.0f) + 0.5f),
                       static_cast<uint8_t>(std::clamp(ca, 0.0f, 255.0f) + 0.5f));
      cr += dcdx[0];
      cg += dcdx[1];
      cb += dcdx[2];
      ca += dcdx[3];
    }
    if constexpr (Textured) {
      // min first, then max: a coordinate that ran off to infinity or NaN still lands in the image.
      int tx = static_cast<int>(std::max(0.0f, std::min(u, maxU)));
      int ty = static_cast<int>(std::max(0.0f, std::min(v, maxV)));
      u += dudx;
      v += dvdx;
      uint32_t t = texels[static_cast<ptrdiff_t>(ty) * w + tx];
      Put<B>(row[x], white ? t : Tint(t, colour));
    } else {
      Put<B>(row[x], Flat ? flatWord : Word(colour));
    }
  }
}

}  // namespace

void SoftPainter::PaintTriangle(const Command& c, const Triangle& t, int y0, int y1) {
  const bool textured = c.image.pixels != nullptr;
  WithBlend(c.blend, [&](auto blend) {
    constexpr PaintBlend B = decltype(blend)::value;
    for (int y = y0; y < y1; ++y) {
      // The span of pixel centres inside all three edges on this row.
      int64_t lo = t.x0, hi = t.x1 - 1;
      const int64_t yc = 16 * static_cast<int64_t>(y) + 8;
      bool empty = false;
      for (int e = 0; e < 3 && !empty; ++e) {
        // The part of the edge function that is fixed along this row; what remains is a * (16x +
        // 8).
        const int64_t r = t.b[e] * yc + t.c[e];
        const int64_t a = t.a[e];
        if (a == 0) {
          // A horizontal edge does not depend on x, so it takes in or rules out the whole row.
          empty = r < t.bias[e];
          continue;
        }
        // Solves a * (16x + 8) + r >= bias for x. With a = 16, r = -640 and bias 0, num is 512 and
        // x starts at 512 / 256 = 2, whose centre 40 gives exactly 0. A negative a turns the
        // comparison round and limits the right end instead.
        const int64_t num = t.bias[e] - r - 8 * a;
        if (a > 0) lo = std::max(lo, CeilDiv(num, 16 * a));
        else hi = std::min(hi, FloorDiv(num, 16 * a));
      }
      if (empty || lo > hi) continue;
      const int x0 = static_cast<int>(lo), x1 = static_cast<int>(hi) + 1;
      PixelWord* row = RowOf(target_, pitch_, y);
      // Attributes are worked out afresh at the start of each row, so stepping errors do not build
      // up down the triangle and the result does not depend on which band or thread paints the
      // row.
      const float fx = static_cast<float>(x0), fy = static_cast<float>(y);
      float u = t.u + t.dudx * fx + t.dudy * fy;
      float v = t.v + t.dvdx * fx + t.dvdy * fy;
      float col[4];
      for (int k = 0; k < 4; ++k) col[k] = t.col[k] + t.dcdx[k] * fx + t.dcdy[k] * fy;
      if (textured) {
        if (t.flat) TriangleSpan<B, true, true>(row, x0, x1, c.image, u, v, t.dudx, t.dvdx, col, t.dcdx, t.flatColour);
        else TriangleSpan<B, true, false>(row, x0, x1, c.image, u, v, t.dudx, t.dvdx, col, t.dcdx, t.flatColour);
      } else {
        if (t.flat) TriangleSpan<B, false, true>(row, x0, x1, c.image, u, v, t.dudx, t.dvdx, col, t.dcdx, t.flatColour);
        else TriangleSpan<B, false, false>(row, x0, x1, c.image, u, v, t.dudx, t.dvdx, col, t.dcdx, t.flatColour);
      }
    }
  });
}

}  // namespace platform

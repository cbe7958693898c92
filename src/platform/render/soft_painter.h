// The software painter: draws a frame's fills, copies and textured triangles into an RGBA image
// on several threads at once. It is what the offscreen screen (headless runs, tests) draws with;
// windows keep the GPU renderer.
//
// A frame is recorded first (Begin, then SetClip / Fill / Copy / Triangles in drawing order) and
// painted by Paint or Finish: the target is cut into bands of rows, each thread takes the next
// free band and paints every recorded command that reaches it, in order, clipped to the band. So
// the result is exactly what painting the commands one after another would give, whatever the
// number of threads.
//
// Triangles are snapped to a sixteenth of a pixel and filled by the top-left rule, so two
// triangles sharing an edge cover each pixel along it exactly once (no seams, no doubled blending).
// Texture coordinates are fractions of the image, clamped to its edges; triangles sample the
// nearest texel, copies the nearest or (for bilinear images drawn at another size) the four nearest
// texels. Colours are straight alpha, blended as SDL blends them.
//
// Images must stay unchanged until the commands that use them are painted: whoever changes or frees
// pixels the painter may still read calls SoftPainter::Fence() first (textures do).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/render/color32.h"

namespace platform {

enum class PaintBlend : uint8_t {
  None,   // dst = src
  Blend,  // dst = src * a + dst * (1 - a)
  Add,    // dst = dst + src * a
  Mod,    // dst = dst * src
};

// Laid out as SDL_Vertex: position, colour, texture coordinate.
struct PaintVertex {
  float x = 0, y = 0;
  Color32 color;
  float u = 0, v = 0;
};

struct PaintImage {
  const Color32* pixels = nullptr;  // rows from the top, width pixels each
  int width = 0, height = 0;
  bool bilinear = false;
  // Optional, two per row: the first texel that is not clear (alpha above 0) and one past the last
  // (first >= end for a clear row). Blended and added copies then skip what they would not change.
  const int32_t* rowSpans = nullptr;
};

class SoftPainter {
 public:
  // threads 0: DefaultThreads(). At most kMaxThreads.
  explicit SoftPainter(int threads = 0);
  ~SoftPainter();
  SoftPainter(const SoftPainter&) = delete;
  SoftPainter& operator=(const SoftPainter&) = delete;

  static constexpr int kMaxThreads = 8;
  static constexpr int kBandRows = 16;

  // Starts recording a frame for this target (pitch in pixels). Makes this the current painter.
  void Begin(Color32* pixels, int width, int height, int pitch);
  // Later commands are clipped to this rectangle of the target (null: the whole target).
  void SetClip(const RectInt* clip);
  void Fill(const RectInt& rect, Color32 colour, PaintBlend blend);
  // A scaled copy of src (image pixels) to the rectangle at (x, y) of size w x h, tinted by mod.
  void Copy(const PaintImage& image, const RectInt& src, float x, float y, float w, float h, Color32 mod,
            PaintBlend blend, bool flipX, bool flipY);
  // Indexed triangles; image null for plain colour. Indices out of range drop their triangle.
  void Triangles(const PaintImage* image, PaintBlend blend, const PaintVertex* vertices, int vertexCount,
                 const int* indices, int indexCount);
  // Paints what was recorded so far and goes on recording.
  void Paint();
  // Paints what is left and ends the frame.
  void Finish();
  bool recording() const { return recording_; }
  int threads() const { return static_cast<int>(workers_.size()) + 1; }

  // The cores this process may run on (its CPU affinity mask, as `taskset` sets it), at least 1.
  static int UsableCores();
  // Threads of painters made with threads 0: the number set here, or with 0 (the default) one per
  // usable core; at most kMaxThreads either way.
  static void SetDefaultThreads(int threads);
  static int DefaultThreads();

  // The painter that is recording, if any.
  static SoftPainter* Current();
  // Paints whatever the current painter holds, so pixels it may read can change.
  static void Fence();
  // Names the commands recorded since the last paint: images used in them compare it to know
  // whether a change must Fence first.
  static uint64_t RecordingStamp();

  struct Stats {
    int commands = 0;
    int triangles = 0;
    int paints = 0;  // Paint/Finish calls that had work
  };
  const Stats& stats() const { return stats_; }

 private:
  enum class Kind : uint8_t { Fill, Copy, Triangles };
  struct Command {
    Kind kind;
    PaintBlend blend;
    bool flipX = false, flipY = false;
    int x0, y0, x1, y1;  // pixels it may touch (already clipped), x1 and y1 exclusive
    Color32 colour;      // fill colour or copy tint
    PaintImage image;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // copies
    float dstX = 0, dstY = 0, dstW = 0, dstH = 0;
    uint32_t firstTriangle = 0, triangleCount = 0;
  };
  struct Triangle;

  void PaintBand(int band);
  void PaintCommand(const Command& c, int bandY0, int bandY1);
  void PaintTriangle(const Command& c, const Triangle& t, int bandY0, int bandY1);
  void PaintCopy(const Command& c, int bandY0, int bandY1);
  void PaintFill(const Command& c, int bandY0, int bandY1);
  void RunBands();
  void WorkerLoop();

  Color32* target_ = nullptr;
  int width_ = 0, height_ = 0, pitch_ = 0;
  int clip_[4] = {0, 0, 0, 0};  // x0, y0, x1, y1
  bool recording_ = false;
  std::vector<Command> commands_;
  std::vector<Triangle> triangles_;
  Stats stats_;

  // Threads: the caller paints bands too; workers wait for a new generation.
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  uint64_t generation_ = 0;
  int busy_ = 0;
  bool quit_ = false;
  std::atomic<int> nextBand_{0};
  int bandCount_ = 0;
};

}  // namespace platform

// The texture-painting kit's pixel work: one paintable layer (a base picture under the strokes, the
// result the layer shows, an optional clip that keeps paint inside a shape) and the brush stamps
// that change it. Nothing here knows about objects, cameras or input: the paint manager
// (paint_manager.h) turns screen positions into layer pixels and calls these.
//
// A stamp is a brush picture (or a round spot) of a given diameter in layer pixels, tinted by the
// brush colour, its edge softened by the hardness (1: hard edge; 0.5: the outer half fades). Brush
// paints over the result, Erase brings the base back, Sampler takes the result under the brush as
// a new brush picture (a pattern layer painted through another layer). The result keeps only what
// changed since the last upload dirty, so an upload after a stamp sends the stamp's box alone.
//
// Undo keeps whole steps (a stroke from pointer down to up, or one lone stamp): the pixels of the
// step's box as they were before it. At most kUndoSteps are kept; the buffers are reused, so a
// long session of painting does not grow memory.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/color32.h"
#include "platform/render/texture.h"

namespace platform::paint {

enum class PaintTool { Brush, Erase, BrushSampler };

struct BrushSettings {
  PaintTool tool = PaintTool::Brush;
  std::shared_ptr<Texture> texture;  // the stamp picture; null: a round spot
  float size = 32.0f;                // diameter in layer pixels
  float hardness = 1.0f;             // 0..1
  Color32 colour{255, 255, 255, 255};
};

class PaintLayer {
 public:
  static constexpr int kUndoSteps = 12;

  // The layer starts as a copy of base's pixels (a transparent one of width x height when base
  // is null). The clip (same size, or none) limits every stamp to its opaque pixels.
  void Reset(const Texture* base, int width, int height);
  void SetClip(const Texture* clip);
  // New base pixels: the result becomes them, strokes and undo steps are dropped. A base of
  // another size is refused (false).
  bool SetBase(const Texture& base);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::shared_ptr<Texture>& result() const { return result_; }
  // An owned copy of the result (for whoever keeps the picture after the layer is gone).
  std::shared_ptr<Texture> CopyResult() const;
  // The unpainted picture as an owned texture.
  std::shared_ptr<Texture> CopyBase() const;

  // One stamp centred at (cx, cy) in layer pixels (y down). Returns the pixels it changed (empty
  // when it missed the layer). Brush and Erase change the result; BrushSampler changes nothing
  // and fills the sampled brush instead (see sampled()).
  RectInt Stamp(float cx, float cy, float pressure, const BrushSettings& brush);
  // Stamps every spacing pixels from (x0, y0) to (x1, y1), the first spacing past (x0, y0).
  // Returns the distance left over past the last stamp.
  float Line(float x0, float y0, float x1, float y1, float spacing, float pressure, const BrushSettings& brush,
             float carried);
  // The brush picture the last sampler stamp took (null before any).
  const std::shared_ptr<Texture>& sampled() const { return sampled_; }
  // Whether a layer pixel lies on the layer (inside it and, with a clip, on its shape).
  bool Covers(int x, int y) const;

  // Undo steps. A stamp outside a step makes a step of its own.
  void BeginStep();
  void EndStep();
  bool InStep() const { return inStep_; }
  bool CanUndo() const { return undoCount_ > 0; }
  bool Undo();
  int undoCount() const { return undoCount_; }

  // Uploads the changed box of the result (to the GPU copy when there is one).
  void Render();

 private:
  RectInt Clipped(float cx, float cy, float diameter) const;
  void Touch(const RectInt& r);
  void Sample(const RectInt& box, float cx, float cy, float diameter, const BrushSettings& brush);

  struct UndoStep {
    RectInt box;
    std::vector<Color32> pixels;
  };

  int width_ = 0, height_ = 0;
  std::shared_ptr<Texture> result_;
  std::vector<Color32> base_;
  std::vector<uint8_t> clip_;        // empty: no clip
  std::vector<Color32> checkpoint_;  // the result as the current step began
  RectInt stepBox_{};
  bool inStep_ = false;
  bool autoStep_ = false;
  std::vector<UndoStep> undo_;  // ring of kUndoSteps
  int undoHead_ = 0, undoCount_ = 0;
  std::shared_ptr<Texture> sampled_;
};

// The shape value of a round brush at distance d (0 centre, 1 edge) for a hardness.
float BrushFalloff(float d, float hardness);

}  // namespace platform::paint

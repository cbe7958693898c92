// A colour gradient: colour keys and alpha keys over 0..1, blended linearly (or held, in fixed
// mode). Trails, lines and particles colour themselves over their length or life with it.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/math/color.h"

namespace platform {

struct GradientColorKey {
  Color color;  // alpha ignored
  float time = 0.0f;
};
struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

class Gradient {
 public:
  enum class Mode { Blend, Fixed };
  Mode mode = Mode::Blend;

  Gradient() = default;
  Gradient(std::initializer_list<GradientColorKey> colors, std::initializer_list<GradientAlphaKey> alphas) {
    SetKeys(std::vector<GradientColorKey>(colors), std::vector<GradientAlphaKey>(alphas));
  }
  // From one colour to another, alpha included.
  static Gradient TwoColors(Color a, Color b) { return Gradient({{a, 0.0f}, {b, 1.0f}}, {{a.a, 0.0f}, {b.a, 1.0f}}); }

  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    colorKeys_ = std::move(colors);
    alphaKeys_ = std::move(alphas);
    SortByTime(colorKeys_);
    SortByTime(alphaKeys_);
  }
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  // Colour at t in 0..1; white without keys.
  Color Evaluate(float t) const {
    Color c = Color::white();
    if (!colorKeys_.empty()) {
      size_t i = 0;
      while (i < colorKeys_.size() && colorKeys_[i].time < t) ++i;
      if (i == 0) c = colorKeys_.front().color;
      else if (i == colorKeys_.size()) c = colorKeys_.back().color;
      else {
        const auto& a = colorKeys_[i - 1];
        const auto& b = colorKeys_[i];
        if (mode == Mode::Fixed) c = b.color;
        else {
          float span = b.time - a.time;
          c = Color::Lerp(a.color, b.color, span > 0.0f ? (t - a.time) / span : 1.0f);
        }
      }
    }
    float alpha = 1.0f;
    if (!alphaKeys_.empty()) {
      size_t i = 0;
      while (i < alphaKeys_.size() && alphaKeys_[i].time < t) ++i;
      if (i == 0) alpha = alphaKeys_.front().alpha;
      else if (i == alphaKeys_.size()) alpha = alphaKeys_.back().alpha;
      else {
        const auto& a = alphaKeys_[i - 1];
        const auto& b = alphaKeys_[i];
        if (mode == Mode::Fixed) alpha = b.alpha;
        else {
          float span = b.time - a.time;
          alpha = Mathf::Lerp(a.alpha, b.alpha, span > 0.0f ? (t - a.time) / span : 1.0f);
        }
      }
    }
    c.a = alpha;
    return c;
  }

 private:
  // A stable insertion sort: gradients have a handful of keys, and sorting them in place needs no
  // buffer (std::stable_sort would take one from the heap).
  template <typename Key>
  static void SortByTime(std::vector<Key>& keys) {
    for (size_t i = 1; i < keys.size(); ++i) {
      Key k = keys[i];
      size_t j = i;
      while (j > 0 && keys[j - 1].time > k.time) {
        keys[j] = keys[j - 1];
        --j;
      }
      keys[j] = k;
    }
  }
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace platform

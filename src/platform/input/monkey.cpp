#include "platform/input/monkey.h"

#include <algorithm>

#include "platform/core/random.h"

namespace platform {

namespace Monkey {

namespace {

constexpr uint64_t kSeedMix = 0x6d6f6e6b65790001ull;  // the monkey's own stream, not the game's
constexpr double kMoveStep = 1.0 / 30.0;              // seconds between a moving finger's samples

struct Writer {
  std::vector<PointerSample>& out;
  void Add(double t, PointerKind kind, int32_t id, Vector2 at) {
    at.x = std::clamp(at.x, 0.0f, 1.0f);
    at.y = std::clamp(at.y, 0.0f, 1.0f);
    out.push_back({t, kind, id, at});
  }
};

}  // namespace

std::vector<PointerSample> Script(uint64_t seed, double seconds, double startTime, Counts* counts) {
  RandomSource r(seed ^ kSeedMix);
  std::vector<PointerSample> out;
  Writer w{out};
  Counts c;
  auto place = [&r] { return Vector2{r.Range(0.01f, 0.99f), r.Range(0.01f, 0.99f)}; };
  double t = startTime;
  // Each gesture ends before `end`, so no finger is left down.
  const double end = seconds - 0.05;
  while (t < end) {
    const size_t first = out.size();
    int kind = r.Range(0, 100);
    Vector2 at = place();
    if (kind < 45) {  // a tap
      double up = std::min(end, t + r.Range(0.03f, 0.25f));
      w.Add(t, PointerKind::Down, 0, at);
      w.Add(up, PointerKind::Up, 0, at);
      t = up;
      ++c.taps;
    } else if (kind < 70) {  // a drag or a sweep
      Vector2 to = r.Range(0, 2) ? place() : at + Vector2{r.Range(-0.2f, 0.2f), r.Range(-0.2f, 0.2f)};
      double length = std::min(end - t, static_cast<double>(r.Range(0.15f, 1.5f)));
      w.Add(t, PointerKind::Down, 0, at);
      int steps = std::max(1, static_cast<int>(length / kMoveStep));
      for (int i = 1; i <= steps; ++i) {
        float f = static_cast<float>(i) / static_cast<float>(steps);
        w.Add(t + length * f, PointerKind::Move, 0, at + (to - at) * f);
      }
      w.Add(t + length, PointerKind::Up, 0, to);
      t += length;
      ++c.drags;
    } else if (kind < 80) {  // a long press, the finger wobbling a little
      double length = std::min(end - t, static_cast<double>(r.Range(0.6f, 3.5f)));
      w.Add(t, PointerKind::Down, 0, at);
      for (double s = 0.2; s < length; s += 0.2) {
        w.Add(t + s, PointerKind::Move, 0, at + Vector2{r.Range(-0.02f, 0.02f), r.Range(-0.02f, 0.02f)});
      }
      w.Add(t + length, PointerKind::Up, 0, at);
      t += length;
      ++c.longPresses;
    } else if (kind < 92) {  // a burst of quick taps around one place
      int taps = r.Range(3, 9);
      for (int i = 0; i < taps && t < end; ++i) {
        Vector2 p = at + Vector2{r.Range(-0.05f, 0.05f), r.Range(-0.05f, 0.05f)};
        double up = std::min(end, t + r.Range(0.02f, 0.08f));
        w.Add(t, PointerKind::Down, 0, p);
        w.Add(up, PointerKind::Up, 0, p);
        t = up + r.Range(0.02f, 0.12f);
      }
      ++c.bursts;
    } else {  // several fingers at once
      int fingers = r.Range(2, 5);
      double hold = std::min(end - t - 0.2, static_cast<double>(r.Range(0.1f, 1.0f)));
      if (hold <= 0.0) break;
      for (int f = 0; f < fingers; ++f) {
        double down = t + 0.05 * f;
        Vector2 p = f == 0 ? at : place();
        w.Add(down, PointerKind::Down, 1 + f, p);
        if (r.Range(0, 2)) w.Add(down + hold * 0.5, PointerKind::Move, 1 + f, p + Vector2{0.03f, -0.02f});
        w.Add(down + hold, PointerKind::Up, 1 + f, p);
      }
      t += 0.05 * fingers + hold;
      ++c.multiFinger;
    }
    // A gesture's own samples in time order (the fingers of one gesture interleave).
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [](const PointerSample& a, const PointerSample& b) { return a.t < b.t; });
    t += r.Range(0.05f, 1.2f);  // a pause
  }
  if (counts) *counts = c;
  return out;
}

}  // namespace Monkey

}  // namespace platform

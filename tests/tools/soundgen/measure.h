// Measurements the sound tests listen with: frequency from zero crossings, sample steps, and the
// share of energy above a frequency from a small FFT.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "soundgen/sound_buffer.h"

namespace soundgen::test {

// One channel as a vector.
inline std::vector<float> Channel(const SoundBuffer& b, int c = 0) {
  std::vector<float> out(static_cast<size_t>(b.Frames()));
  for (int64_t i = 0; i < b.Frames(); ++i) out[static_cast<size_t>(i)] = b.At(i, c);
  return out;
}

// Frequency from upward zero crossings between frames [from, to).
inline double ZeroCrossingFrequency(const std::vector<float>& x, int rate, size_t from, size_t to) {
  to = std::min(to, x.size());
  std::vector<double> crossings;
  for (size_t i = from + 1; i < to; ++i) {
    if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
      double frac = x[i - 1] / static_cast<double>(x[i - 1] - x[i]);
      crossings.push_back(static_cast<double>(i - 1) + frac);
    }
  }
  if (crossings.size() < 2) return 0.0;
  return (crossings.size() - 1) * static_cast<double>(rate) / (crossings.back() - crossings.front());
}

// Largest |x[i] - x[i-1]| inside the clip, and the step from its last frame to its first.
inline double MaxInnerStep(const std::vector<float>& x) {
  double m = 0.0;
  for (size_t i = 1; i < x.size(); ++i) m = std::max(m, static_cast<double>(std::abs(x[i] - x[i - 1])));
  return m;
}
inline double SeamStep(const std::vector<float>& x) {
  return x.empty() ? 0.0 : std::abs(static_cast<double>(x.front()) - x.back());
}
// The step a loop's seam makes, in the same units but judged against the clip's own motion: the
// 99.9th percentile of inner steps.
inline double InnerStepPercentile(const std::vector<float>& x, double q) {
  std::vector<double> steps;
  for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::abs(x[i] - x[i - 1]));
  if (steps.empty()) return 0.0;
  size_t k = std::min(steps.size() - 1, static_cast<size_t>(q * steps.size()));
  std::nth_element(steps.begin(), steps.begin() + k, steps.end());
  return steps[k];
}

inline void Fft(std::vector<std::complex<double>>& a) {
  // In place on the numbers' two doubles (the standard lays complex<double> out so), which keeps
  // it quick in unoptimised sanitizer builds too.
  const size_t n = a.size();
  double* d = reinterpret_cast<double*>(a.data());
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) {
      std::swap(d[2 * i], d[2 * j]);
      std::swap(d[2 * i + 1], d[2 * j + 1]);
    }
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double ang = -2.0 * 3.14159265358979323846 / static_cast<double>(len);
    const double wr0 = std::cos(ang), wi0 = std::sin(ang);
    const size_t half = len / 2;
    for (size_t i = 0; i < n; i += len) {
      double wr = 1.0, wi = 0.0;
      for (size_t j = 0; j < half; ++j) {
        double* u = d + 2 * (i + j);
        double* v = d + 2 * (i + j + half);
        const double vr = v[0] * wr - v[1] * wi, vi = v[0] * wi + v[1] * wr;
        v[0] = u[0] - vr;
        v[1] = u[1] - vi;
        u[0] += vr;
        u[1] += vi;
        const double t = wr * wr0 - wi * wi0;
        wi = wr * wi0 + wi * wr0;
        wr = t;
      }
    }
  }
}

// Power spectrum averaged over Hann-windowed blocks of 2048 frames (half overlap), all channels.
inline std::vector<double> PowerSpectrum(const SoundBuffer& b, size_t n = 2048) {
  std::vector<double> power(n / 2 + 1, 0.0);
  std::vector<std::complex<double>> a(n);
  std::vector<double> window(n);
  for (size_t i = 0; i < n; ++i) window[i] = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * i / (n - 1));
  for (int c = 0; c < b.channels; ++c) {
    std::vector<float> x = Channel(b, c);
    if (x.size() < n) x.resize(n, 0.0f);
    for (size_t start = 0; start + n <= x.size(); start += n / 2) {
      for (size_t i = 0; i < n; ++i) a[i] = x[start + i] * window[i];
      Fft(a);
      for (size_t k = 0; k <= n / 2; ++k) power[k] += std::norm(a[k]);
    }
  }
  return power;
}

// Share of a power spectrum's energy (PowerSpectrum of n frames at rate) above freq (0..1).
inline double EnergyAbove(const std::vector<double>& p, int rate, double freq) {
  const size_t n = (p.size() - 1) * 2;
  double total = 0.0, above = 0.0;
  for (size_t k = 1; k < p.size(); ++k) {
    total += p[k];
    if (k * static_cast<double>(rate) / n > freq) above += p[k];
  }
  return total > 0.0 ? above / total : 0.0;
}

// Share of the clip's energy above freq (0..1).
inline double EnergyAbove(const SoundBuffer& b, double freq) {
  return EnergyAbove(PowerSpectrum(b, 2048), b.rate, freq);
}

// Frequency of the strongest bin.
inline double PeakFrequency(const SoundBuffer& b) {
  const size_t n = 8192;
  std::vector<double> p = PowerSpectrum(b, n);
  size_t best = 1;
  for (size_t k = 1; k < p.size(); ++k)
    if (p[k] > p[best]) best = k;
  return best * static_cast<double>(b.rate) / n;
}

}  // namespace soundgen::test

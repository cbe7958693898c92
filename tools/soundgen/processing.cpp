/*
 * Measures and reshapes whole clips in memory: level, loudness, spectrum, filtering, resampling,
 * trimming and loop seams. The small operations mostly change a buffer in place, while those that
 * change rate or length by resampling return a new one. FinishVoice chains them for a spoken line:
 * mono, rate and shift once, then FinishVoiceAt for filtering, trimming, fading and levelling,
 * repeated with a higher high-pass until ShareAbove is satisfied. Loudness reports silence as
 * -240, and the levelling code relies on that to leave silent clips alone.
 */
#include "soundgen/processing.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "soundgen/dsp.h"

namespace soundgen {

float Peak(const SoundBuffer& b) {
  float p = 0.0f;
  for (float s : b.samples) p = std::max(p, std::abs(s));
  return p;
}

double Rms(const SoundBuffer& b) {
  if (b.samples.empty()) return 0.0;
  double sum = 0.0;
  for (float s : b.samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(b.samples.size()));
}

// Channels are pooled, so opposite offsets cancel: +0.1 on the left and -0.1 on the right give 0.
// RemoveDc works per channel instead.
double DcOffset(const SoundBuffer& b) {
  if (b.samples.empty()) return 0.0;
  double sum = 0.0;
  for (float s : b.samples) sum += s;
  return sum / static_cast<double>(b.samples.size());
}

double Loudness(const SoundBuffer& input) {
  if (input.samples.empty()) return -240.0;
  // Filtering happens on a copy; the caller's clip is only measured.
  SoundBuffer b = input;
  HighPass(b, 60.0, 1);
  // A gentle lift of the presence region, as ears (and K-weighting) weigh it.
  {
    SoundBuffer presence = b;
    HighPass(presence, 1500.0, 1);
    for (size_t i = 0; i < b.samples.size(); ++i) b.samples[i] += 0.4f * presence.samples[i];
  }
  const int64_t frames = b.Frames();
  // At 22050 Hz a block is 8820 frames and the hop 2205. Capping at the clip's length gives a
  // short clip one block, and the minimum of 1 keeps the loop moving.
  const int64_t block = std::max<int64_t>(1, std::min<int64_t>(frames, b.rate * 4 / 10));
  const int64_t hop = std::max<int64_t>(1, block / 4);
  std::vector<double> powers;
  for (int64_t start = 0; start + block <= frames; start += hop) {
    double sum = 0.0;
    for (int64_t i = start; i < start + block; ++i)
      for (int c = 0; c < b.channels; ++c) sum += static_cast<double>(b.At(i, c)) * b.At(i, c);
    powers.push_back(sum / static_cast<double>(block));  // channels summed, as LUFS does
  }
  // Mean power of the blocks strictly above the threshold, or 0 if there are none.
  auto gatedMean = [&](double threshold) {
    double sum = 0.0;
    int n = 0;
    for (double p : powers)
      if (p > threshold) {
        sum += p;
        ++n;
      }
    return n > 0 ? sum / n : 0.0;
  };
  // These are powers, hence the division by 10 and not 20: -70 dB is 1e-7.
  double absGate = std::pow(10.0, -70.0 / 10.0);
  double m = gatedMean(absGate);
  if (m <= 0.0) return -240.0;
  // 10 dB below the mean is a tenth of its power. This second gate keeps pauses from pulling down
  // the figure for the sounding parts.
  double rel = m * std::pow(10.0, -10.0 / 10.0);
  double g = gatedMean(std::max(absGate, rel));
  return 10.0 * std::log10(std::max(g, 1e-24));
}

void ApplyGain(SoundBuffer& b, float gain) {
  for (float& s : b.samples) s *= gain;
}

void NormalizePeak(SoundBuffer& b, double peakDb) {
  float p = Peak(b);
  // Near silence there is nothing to scale by, and the division would give a huge gain.
  if (p < 1e-9f) return;
  ApplyGain(b, DbToGain(peakDb) / p);
}

void NormalizeLoudness(SoundBuffer& b, double targetDb, double peakCeilingDb) {
  double l = Loudness(b);
  // Catches the -240 that Loudness returns for silence, which would otherwise ask for an enormous
  // boost.
  if (l < -200.0) return;
  ApplyGain(b, DbToGain(targetDb - l));
  float p = Peak(b);
  float ceiling = DbToGain(peakCeilingDb);
  // The ceiling wins over the target: with a target of -18 and a ceiling of -2.5, a clip whose
  // peak lands at +1.5 dB is lowered by 4 dB and ends near -22.
  if (p > ceiling) ApplyGain(b, ceiling / p);
}

namespace {

// In-place forward transform, unscaled; the size must be a power of two, as the 2048 in ShareAbove
// is. Reordering by reversed bits first lets the passes below combine ever longer halves.
void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2.0 * kPi / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0, 0.0);
      for (size_t k = 0; k < len / 2; ++k, w *= step) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

}  // namespace

double ShareAbove(const SoundBuffer& b, double freq) {
  constexpr size_t n = 2048;
  std::vector<double> window(n), power(n / 2 + 1, 0.0);
  for (size_t i = 0; i < n; ++i) window[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / (n - 1));
  std::vector<std::complex<double>> a(n);
  const int64_t frames = b.Frames();
  // Frames overlap by half. The first one is taken even if the clip is shorter than 2048 frames,
  // with zeros after its end.
  for (int c = 0; c < b.channels; ++c)
    for (int64_t start = 0; start == 0 || start + static_cast<int64_t>(n) <= frames; start += n / 2) {
      for (size_t i = 0; i < n; ++i) {
        const int64_t at = start + static_cast<int64_t>(i);
        a[i] = at < frames ? b.At(at, c) * window[i] : 0.0;
      }
      Fft(a);
      for (size_t k = 0; k <= n / 2; ++k) power[k] += std::norm(a[k]);
    }
  double total = 0.0, above = 0.0;
  // Bin 0 is left out so that a DC offset does not count as energy.
  for (size_t k = 1; k <= n / 2; ++k) {
    total += power[k];
    // At 22050 Hz bins lie about 10.8 Hz apart, so for 250 Hz the share starts at bin 24 (258.4
    // Hz); bin 23 (247.6 Hz) is still below.
    if (static_cast<double>(k) * b.rate / n > freq) above += power[k];
  }
  return total > 0.0 ? above / total : 0.0;
}

void LimitPeaks(SoundBuffer& b, double ceilingDb, double windowSeconds) {
  const int64_t frames = b.Frames();
  const int64_t w = std::max<int64_t>(1, static_cast<int64_t>(windowSeconds * b.rate));
  const float ceiling = DbToGain(ceilingDb);
  // One gain per frame, set by its loudest channel, so all channels are lowered together and the
  // stereo balance holds.
  std::vector<float> need(frames, 1.0f);
  for (int64_t i = 0; i < frames; ++i)
    for (int c = 0; c < b.channels; ++c) {
      const float a = std::abs(b.At(i, c));
      if (a > ceiling) need[i] = std::min(need[i], ceiling / a);
    }
  // The least gain any sample within w needs, then its average over the same span: every sample
  // within w of a peak has at most the gain that peak needs, and the gain moves smoothly.
  std::vector<float> least(frames, 1.0f);
  for (int64_t i = 0; i < frames; ++i)
    if (need[i] < 1.0f)
      for (int64_t j = std::max<int64_t>(0, i - w); j <= std::min(frames - 1, i + w); ++j)
        least[j] = std::min(least[j], need[i]);
  // Has to come before the averaging, which reads least[0] and least[frames - 1].
  if (frames == 0) return;
  std::vector<double> prefix(frames + 1, 0.0);  // sums of least; beyond the ends, the end's value
  for (int64_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + least[i];
  std::vector<float> gain(frames);
  for (int64_t i = 0; i < frames; ++i) {
    // The window is always 2 * w + 1 long. At frame 0 with w = 88, the 88 places before the clip
    // count as least[0]. At a peak, every value averaged is at or below the gain it needs, so the
    // average is too.
    const int64_t lo = i - w, hi = i + w;
    const int64_t a = std::max<int64_t>(0, lo), z = std::min(frames - 1, hi);
    const double outside = static_cast<double>(a - lo) * least[0] + static_cast<double>(hi - z) * least[frames - 1];
    gain[i] = static_cast<float>((prefix[z + 1] - prefix[a] + outside) / (2 * w + 1));
  }
  for (int64_t i = 0; i < frames; ++i)
    for (int c = 0; c < b.channels; ++c) b.At(i, c) *= gain[i];
}

void Fade(SoundBuffer& b, double inSeconds, double outSeconds) {
  const int64_t frames = b.Frames();
  // Half the clip at most for each fade, so the two never overlap.
  int64_t in = std::min<int64_t>(frames / 2, static_cast<int64_t>(inSeconds * b.rate));
  int64_t out = std::min<int64_t>(frames / 2, static_cast<int64_t>(outSeconds * b.rate));
  for (int64_t i = 0; i < in; ++i) {
    // The half-frame offset keeps the curve symmetric and clear of exact 0 and 1: a fade of 2
    // frames gives about 0.15 and 0.85.
    float g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * (i + 0.5) / in));
    for (int c = 0; c < b.channels; ++c) b.At(i, c) *= g;
  }
  for (int64_t i = 0; i < out; ++i) {
    float g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * (i + 0.5) / out));
    for (int c = 0; c < b.channels; ++c) b.At(frames - 1 - i, c) *= g;
  }
}

namespace {

void Filter(SoundBuffer& b, FilterType type, double cutoff, int stages) {
  for (int c = 0; c < b.channels; ++c) {
    for (int s = 0; s < stages; ++s) {
      // A new filter for each channel and stage, so that no state carries over from one run to the
      // next.
      Biquad f;
      f.Set(type, cutoff, 0.7071, b.rate);
      for (int64_t i = 0; i < b.Frames(); ++i) b.At(i, c) = f.Process(b.At(i, c));
    }
  }
}

// Catmull-Rom interpolation between frames i and i + 1, using one more neighbour on either side.
// Positions on a frame return that sample exactly, and neighbours beyond the clip read as 0.
float Cubic(const SoundBuffer& b, int c, double pos) {
  const int64_t n = b.Frames();
  auto at = [&](int64_t i) { return (i >= 0 && i < n) ? b.At(i, c) : 0.0f; };
  int64_t i = static_cast<int64_t>(std::floor(pos));
  float t = static_cast<float>(pos - i);
  float y0 = at(i - 1), y1 = at(i), y2 = at(i + 1), y3 = at(i + 2);
  float a = -0.5f * y0 + 1.5f * y1 - 1.5f * y2 + 0.5f * y3;
  float bb = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
  float cc = -0.5f * y0 + 0.5f * y2;
  return ((a * t + bb) * t + cc) * t + y1;
}

}  // namespace

void LowPass(SoundBuffer& b, double cutoff, int stages) { Filter(b, FilterType::LowPass, cutoff, stages); }
void HighPass(SoundBuffer& b, double cutoff, int stages) { Filter(b, FilterType::HighPass, cutoff, stages); }

void RemoveDc(SoundBuffer& b) {
  for (int c = 0; c < b.channels; ++c) {
    double sum = 0.0;
    for (int64_t i = 0; i < b.Frames(); ++i) sum += b.At(i, c);
    float mean = b.Frames() > 0 ? static_cast<float>(sum / b.Frames()) : 0.0f;
    for (int64_t i = 0; i < b.Frames(); ++i) b.At(i, c) -= mean;
  }
}

SoundBuffer Resample(const SoundBuffer& b, double factor) {
  SoundBuffer out;
  out.rate = b.rate;
  out.channels = b.channels;
  // A factor of 0 or less returns an empty clip that still has the rate and channel count.
  if (factor <= 0.0) return out;
  // Guard against aliasing when reading faster.
  SoundBuffer src = b;
  // Reading faster shifts content up, and what passes half the rate would fold back. At 22050 Hz
  // and factor 1.2 the cutoff is about 8269 Hz, which ends up at 0.45 of the rate.
  if (factor > 1.0) LowPass(src, 0.45 * b.rate / factor, 2);
  // 1000 frames at factor 1.25 give 800; the last is read at position 998.75.
  const int64_t frames = static_cast<int64_t>(std::floor(b.Frames() / factor));
  out.samples.resize(static_cast<size_t>(frames * b.channels));
  for (int64_t i = 0; i < frames; ++i)
    for (int c = 0; c < b.channels; ++c) out.At(i, c) = Cubic(src, c, i * factor);
  return out;
}

SoundBuffer ConvertRate(const SoundBuffer& b, int rate) {
  if (rate == b.rate) return b;
  SoundBuffer out = Resample(b, static_cast<double>(b.rate) / rate);
  // Resample keeps the old rate label. From 44100 to 22050 it halves the frames, and the new label
  // then restores duration and pitch.
  out.rate = rate;
  return out;
}

void TrimSilence(SoundBuffer& b, double thresholdDb, double marginSeconds) {
  // The limit is relative to the clip's own peak, so the trim does not depend on how loud the clip
  // is.
  const float limit = Peak(b) * DbToGain(thresholdDb);
  const int64_t frames = b.Frames();
  auto loud = [&](int64_t i) {
    for (int c = 0; c < b.channels; ++c)
      if (std::abs(b.At(i, c)) > limit) return true;
    return false;
  };
  int64_t first = 0;
  while (first < frames && !loud(first)) ++first;
  int64_t last = frames - 1;
  while (last > first && !loud(last)) --last;
  // No frame is strictly above the limit in a silent clip, so it is kept whole rather than cut to
  // nothing.
  if (first >= frames) return;
  const int64_t margin = static_cast<int64_t>(marginSeconds * b.rate);
  first = std::max<int64_t>(0, first - margin);
  last = std::min<int64_t>(frames - 1, last + margin);
  // last is inclusive, hence the + 1; frame indices are multiplied by channels because samples are
  // interleaved.
  std::vector<float> kept(b.samples.begin() + first * b.channels, b.samples.begin() + (last + 1) * b.channels);
  b.samples = std::move(kept);
}

void Pad(SoundBuffer& b, double seconds) {
  // Converted to whole frames before multiplying by channels, so channels stay aligned.
  b.samples.resize(b.samples.size() + static_cast<size_t>(seconds * b.rate) * b.channels, 0.0f);
}

void RotateToZeroCrossing(SoundBuffer& loop) {
  const int64_t n = loop.Frames();
  // Mono only, since channels rarely cross zero at the same frame.
  if (n < 2 || loop.channels != 1) return;
  int64_t best = -1;
  float bestValue = 0.0f;
  for (int64_t i = 0; i < n; ++i) {
    // Frame 0 is compared with the last frame, because the loop wraps there.
    const float prev = loop.At((i + n - 1) % n, 0), cur = loop.At(i, 0);
    if (prev < 0.0f && cur >= 0.0f && (best < 0 || cur - prev < bestValue)) {
      best = i;
      bestValue = cur - prev;  // the gentlest crossing
    }
  }
  // Nothing to do if the best crossing is already at the start (0) or none was found (-1).
  if (best > 0) std::rotate(loop.samples.begin(), loop.samples.begin() + best, loop.samples.end());
}

namespace {

SoundBuffer FinishVoiceAt(SoundBuffer b, const VoiceFinish& finish, double highPass) {
  HighPass(b, highPass, 1);
  if (finish.presence > 0.0) {
    // Taken after the high-pass, so the mixed-back part does not restore the lows just removed.
    SoundBuffer top = b;
    HighPass(top, 1200.0, 1);
    for (size_t i = 0; i < b.samples.size(); ++i) b.samples[i] += static_cast<float>(finish.presence) * top.samples[i];
  }
  LowPass(b, finish.lowPass, 1);
  // A second, higher low-pass steepens the slope: 6000 Hz gives 8400. The cap at 0.45 of the rate
  // keeps the cutoff below Nyquist.
  LowPass(b, std::min(finish.lowPass * 1.4, 0.45 * b.rate), 1);
  // Trimming goes before the fades so that they land on the ends that are kept.
  TrimSilence(b, -40.0, 0.02);
  RemoveDc(b);
  Fade(b, 0.01, 0.04);
  // Limiting lowers the loudness a little, so level and limit again until both hold; a last
  // normalisation keeps the ceiling whatever is left.
  for (int pass = 0; pass < 6; ++pass) {
    const double l = Loudness(b);
    if (l < -200.0) break;
    ApplyGain(b, DbToGain(finish.levelDb - l));
    if (GainToDb(Peak(b)) <= finish.peakCeilingDb) break;
    // Limiting 0.2 dB under the ceiling leaves room for the small boost of the next pass.
    LimitPeaks(b, finish.peakCeilingDb - 0.2, 0.004);
  }
  NormalizeLoudness(b, finish.levelDb, finish.peakCeilingDb);
  return b;
}

}  // namespace

SoundBuffer FinishVoice(const SoundBuffer& raw, const VoiceFinish& finish) {
  SoundBuffer b = raw;
  if (b.channels == 2) {
    SoundBuffer mono(b.rate, 1, b.Frames());
    // Halving the sum keeps the mono peak no higher than the louder channel's.
    for (int64_t i = 0; i < b.Frames(); ++i) mono.At(i, 0) = 0.5f * (b.At(i, 0) + b.At(i, 1));
    b = std::move(mono);
  }
  b = ConvertRate(b, finish.rate);
  if (finish.shift != 1.0) b = Resample(b, finish.shift);
  // Each attempt starts from this copy, so the high-passes do not pile up on one another.
  const SoundBuffer shaped = b;
  // From the default 90 Hz this tries 90, 115 and so on up to 290; the next step would pass 300,
  // so that result is returned whatever its share. With minShareAbove250 at 0 the first attempt is
  // kept.
  for (double highPass = finish.highPass;; highPass += 25.0) {
    b = FinishVoiceAt(shaped, finish, highPass);
    if (highPass + 25.0 > 300.0 || ShareAbove(b, 250.0) >= finish.minShareAbove250) return b;
  }
}

SoundBuffer ExtractLoop(const SoundBuffer& render, int64_t loopFrames, int64_t crossfadeFrames) {
  SoundBuffer out(render.rate, render.channels, loopFrames);
  // At most half the loop is blended, so the rest is a plain copy.
  crossfadeFrames = std::min(crossfadeFrames, loopFrames / 2);
  for (int64_t i = 0; i < loopFrames; ++i) {
    for (int c = 0; c < render.channels; ++c) {
      // Taken from the second pass, as the first still holds the onset, before earlier notes or
      // tails ring into it.
      float v = render.At(loopFrames + i, c);
      if (i < crossfadeFrames && 2 * loopFrames + i < render.Frames()) {
        // Equal-gain blend from what would follow the previous pass into this one: the periodic
        // parts are identical in both and pass unchanged; only noise dips a little mid-blend.
        double w = (i + 0.5) / crossfadeFrames;
        float a = static_cast<float>(0.5 - 0.5 * std::cos(kPi * w));
        // With loopFrames 1000, frame 0 is almost entirely render frame 2000, the natural
        // successor of 1999, which is the loop's last frame. By the end of the blend it is almost
        // entirely the second pass, which then runs on unblended.
        float z = 1.0f - a;
        v = a * v + z * render.At(2 * loopFrames + i, c);
      }
      out.At(i, c) = v;
    }
  }
  return out;
}

}  // namespace soundgen

/*
 * Computes sound one sample at a time: waveforms, noise, note envelopes, filtering and reverb,
 * plus the lookup of their names in text. WaveAt and Adsr::At depend only on their arguments and
 * the envelope's settings, so they can be asked for any moment in any order. NoiseSource, Biquad
 * and Reverb carry state from one sample to the next, so they need one call per sample in time
 * order. A Biquad serves a single channel, while Reverb handles left and right itself.
 */
#include "soundgen/dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

bool ParseWave(const std::string& name, Wave* wave) {
  if (name == "sine") *wave = Wave::Sine;
  else if (name == "square") *wave = Wave::Square;
  else if (name == "saw") *wave = Wave::Saw;
  else if (name == "triangle") *wave = Wave::Triangle;
  else if (name == "noise") *wave = Wave::Noise;
  else return false;
  return true;
}

bool ParseFilterType(const std::string& name, FilterType* type) {
  if (name == "none") *type = FilterType::None;
  else if (name == "lp" || name == "lowpass") *type = FilterType::LowPass;
  else if (name == "hp" || name == "highpass") *type = FilterType::HighPass;
  else if (name == "bp" || name == "bandpass") *type = FilterType::BandPass;
  else return false;
  return true;
}

bool ParseNoiseColour(const std::string& name, NoiseColour* colour) {
  if (name == "white") *colour = NoiseColour::White;
  else if (name == "pink") *colour = NoiseColour::Pink;
  else if (name == "brown") *colour = NoiseColour::Brown;
  else return false;
  return true;
}

namespace {

// PolyBLEP residual for a discontinuity at phase 0 (t in [0,1), dt the phase step).
double PolyBlep(double t, double dt) {
  if (dt <= 0.0) return 0.0;
  // The correction runs from -1 just after the jump to 0 one step later, and from 0 up to 1 over
  // the step before it. With dt = 0.1, t = 0.05 gives -0.25 and t = 0.95 gives 0.25.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

double WaveAt(Wave wave, double phase, double dt, double duty) {
  double t = phase - std::floor(phase);
  dt = std::min(std::abs(dt), 0.5);
  switch (wave) {
    case Wave::Sine: return std::sin(2.0 * kPi * t);
    case Wave::Saw: return 2.0 * t - 1.0 - PolyBlep(t, dt);
    case Wave::Square: {
      double v = t < duty ? 1.0 : -1.0;
      v += PolyBlep(t, dt);
      // The falling edge sits at duty, so its phase is measured from there: duty 0.25 and t 0.2
      // give -0.05, wrapped to 0.95.
      double t2 = t - duty;
      t2 -= std::floor(t2);
      v -= PolyBlep(t2, dt);
      return v;
    }
    case Wave::Triangle: return t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
    case Wave::Noise: return 0.0;
  }
  return 0.0;
}

NoiseSource::NoiseSource(uint64_t seed, NoiseColour colour)
    : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull), colour_(colour) {
  // xorshift can never leave state 0 and would repeat one value forever.
  if (state_ == 0) state_ = 1;
}

float NoiseSource::White() {
  // xorshift64*
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  uint64_t v = state_ * 0x2545F4914F6CDD1Dull;
  // The top 24 bits divided by 2^23 lie in [0, 2), so the result lies in [-1, 1) and fits a float
  // exactly.
  return static_cast<float>((v >> 40) * (1.0 / 8388608.0) - 1.0);
}

float NoiseSource::Next() {
  float w = White();
  switch (colour_) {
    case NoiseColour::White: return w;
    case NoiseColour::Pink: {
      // Paul Kellet's refined pink filter.
      b0_ = 0.99886f * b0_ + w * 0.0555179f;
      b1_ = 0.99332f * b1_ + w * 0.0750759f;
      b2_ = 0.96900f * b2_ + w * 0.1538520f;
      b3_ = 0.86650f * b3_ + w * 0.3104856f;
      b4_ = 0.55000f * b4_ + w * 0.5329522f;
      b5_ = -0.7616f * b5_ - w * 0.0168980f;
      float p = b0_ + b1_ + b2_ + b3_ + b4_ + b5_ + b6_ + w * 0.5362f;
      b6_ = w * 0.115926f;
      return p * 0.2f;
    }
    // Dividing by 1.02 leaks a little away each time, so the running sum stays within -1 to 1
    // instead of drifting off.
    case NoiseColour::Brown: brown_ = (brown_ + 0.02f * w) / 1.02f; return brown_ * 3.5f;
  }
  return w;
}

double Adsr::At(double t, double gate) const {
  if (t < 0.0) return 0.0;
  auto held = [&](double u) {
    if (u < attack) return attack > 0.0 ? u / attack : 1.0;
    u -= attack;
    if (u < decay && decay > 0.0) {
      // Exponential-looking fall to the sustain level.
      double k = u / decay;
      return sustain + (1.0 - sustain) * std::pow(1.0 - k, 2.0);
    }
    return sustain;
  };
  if (t < gate) return held(t);
  // The release falls from the level reached at the gate, so a note cut during its attack doesn't
  // jump: attack 0.1 and gate 0.05 start it at 0.5.
  double level = held(gate);
  double r = t - gate;
  if (release <= 0.0 || r >= release) return 0.0;
  double k = 1.0 - r / release;
  return level * k * k;
}

// z1_ and z2_ are left alone, so a filter can be retuned in mid-sound without losing its history;
// Reset clears them for a new one.
void Biquad::Set(FilterType type, double cutoff, double q, double rate) {
  type_ = type;
  if (type == FilterType::None) return;
  cutoff = std::clamp(cutoff, 10.0, rate * 0.45);
  q = std::max(q, 0.1);
  double w0 = 2.0 * kPi * cutoff / rate;
  double cw = std::cos(w0), sw = std::sin(w0);
  double alpha = sw / (2.0 * q);
  double a0 = 1.0 + alpha;
  double b0 = 0, b1 = 0, b2 = 0;
  switch (type) {
    case FilterType::LowPass:
      b0 = (1.0 - cw) / 2.0;
      b1 = 1.0 - cw;
      b2 = b0;
      break;
    case FilterType::HighPass:
      b0 = (1.0 + cw) / 2.0;
      b1 = -(1.0 + cw);
      b2 = b0;
      break;
    case FilterType::BandPass:  // constant 0 dB peak gain
      b0 = alpha;
      b1 = 0.0;
      b2 = -alpha;
      break;
    case FilterType::None: break;
  }
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2.0 * cw / a0;
  a2_ = (1.0 - alpha) / a0;
}

float Biquad::Process(float x) {
  if (type_ == FilterType::None) return x;
  // Transposed direct form II.
  double y = b0_ * x + z1_;
  // Needs the old z2_, so it must run before z2_ is replaced.
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return static_cast<float>(y);
}

Reverb::Reverb(int rate, double size, double damping, double feedback)
    : damping_(static_cast<float>(damping)), feedback_(static_cast<float>(feedback)) {
  static const int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491};
  static const int kPasses[] = {556, 441};
  // The lengths above are in samples at 44100 Hz. At 22050 Hz and size 1 the scale is 0.5 and 1116
  // becomes 558. Each line must keep at least one sample, because RunChannel reads it before
  // testing its length.
  const double scale = rate / 44100.0 * size;
  const int spread = 23;
  for (int c : kCombs) {
    combsL_.push_back({std::vector<float>(static_cast<size_t>(c * scale), 0.0f)});
    combsR_.push_back({std::vector<float>(static_cast<size_t>((c + spread) * scale), 0.0f)});
  }
  for (int p : kPasses) {
    passL_.push_back({std::vector<float>(static_cast<size_t>(p * scale), 0.0f)});
    passR_.push_back({std::vector<float>(static_cast<size_t>((p + spread) * scale), 0.0f)});
  }
}

float Reverb::RunChannel(std::vector<Comb>& combs, std::vector<AllPass>& passes, float in) {
  float out = 0.0f;
  for (Comb& c : combs) {
    float y = c.line[c.pos];
    // A one-pole low-pass inside the loop, so high tones die away faster with each pass; damping_
    // is the share of the old value kept.
    c.store = y * (1.0f - damping_) + c.store * damping_;
    c.line[c.pos] = in + c.store * feedback_;
    if (++c.pos >= c.line.size()) c.pos = 0;
    out += y;
  }
  out /= static_cast<float>(combs.size());
  for (AllPass& p : passes) {
    float b = p.line[p.pos];
    float y = -out + b;
    p.line[p.pos] = out + b * 0.5f;
    if (++p.pos >= p.line.size()) p.pos = 0;
    out = y;
  }
  return out;
}

void Reverb::Process(float inL, float inR, float wet, float* outL, float* outR) {
  // Both sides get the same mono input; the differing line lengths alone make them sound apart.
  float in = 0.5f * (inL + inR);
  *outL += wet * RunChannel(combsL_, passL_, in);
  *outR += wet * RunChannel(combsR_, passR_, in);
}

}  // namespace soundgen

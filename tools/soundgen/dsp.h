// The building blocks of every sound: oscillators, noise, envelopes, filters and a small reverb.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class NoiseColour { White, Pink, Brown };
enum class FilterType { None, LowPass, HighPass, BandPass };

// Parses "sine", "square", ... ; false for an unknown name.
bool ParseWave(const std::string& name, Wave* wave);
bool ParseFilterType(const std::string& name, FilterType* type);
bool ParseNoiseColour(const std::string& name, NoiseColour* colour);

// Value of a periodic wave at phase (in cycles, any real). Square and saw are band-limited with
// PolyBLEP for the phase increment dt so they stay round at the top.
double WaveAt(Wave wave, double phase, double dt, double duty = 0.5);

// A small, fast, seedable generator: the same seed gives the same noise on every machine.
class NoiseSource {
 public:
  explicit NoiseSource(uint64_t seed = 1, NoiseColour colour = NoiseColour::White);
  float Next();

 private:
  float White();
  uint64_t state_;
  NoiseColour colour_;
  float b0_ = 0, b1_ = 0, b2_ = 0, b3_ = 0, b4_ = 0, b5_ = 0, b6_ = 0;
  float brown_ = 0;
};

// Attack, decay to sustain, hold while the note lasts, release. Times in seconds.
struct Adsr {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 1.0;
  double release = 0.05;
  // Level at time t of a note whose gate lasts gate seconds (the release starts at the gate's end).
  double At(double t, double gate) const;
};

// RBJ biquad. SetParams may be called every few samples for sweeps.
class Biquad {
 public:
  void Set(FilterType type, double cutoff, double q, double rate);
  float Process(float x);
  void Reset() { z1_ = z2_ = 0.0; }

 private:
  FilterType type_ = FilterType::None;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

// A Schroeder-style reverb: parallel damped combs and two all-passes per channel, with slightly
// different lengths left and right for width.
class Reverb {
 public:
  Reverb(int rate, double size = 1.0, double damping = 0.4, double feedback = 0.78);
  // Adds the reverb of (inL, inR) into outL/outR scaled by wet.
  void Process(float inL, float inR, float wet, float* outL, float* outR);

 private:
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
  };
  float RunChannel(std::vector<Comb>& combs, std::vector<AllPass>& passes, float in);
  std::vector<Comb> combsL_, combsR_;
  std::vector<AllPass> passL_, passR_;
  float damping_, feedback_;
};

constexpr double kPi = 3.14159265358979323846;

}  // namespace soundgen

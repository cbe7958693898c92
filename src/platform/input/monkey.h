// The monkey: pointer input as a two-year-old gives it, for trials of any scene (--monkey S).
// Taps, drags, long presses (with a wobbling finger), bursts of quick taps and presses of several
// fingers at once, at random places and with random pauses, from a seed: one seed gives one
// script. The script is a replay in the pointer script's form (positions as screen fractions).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/input/input.h"

namespace platform {

namespace Monkey {

struct Counts {
  int taps = 0, drags = 0, longPresses = 0, bursts = 0, multiFinger = 0;
  int gestures() const { return taps + drags + longPresses + bursts + multiFinger; }
};

// Gestures from `startTime` until `seconds` of game time; every pointer is up by then.
std::vector<PointerSample> Script(uint64_t seed, double seconds, double startTime = 0.5, Counts* counts = nullptr);

}  // namespace Monkey

}  // namespace platform

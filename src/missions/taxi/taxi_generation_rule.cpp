#include "missions/taxi/taxi_generation_rule.h"

#include "missions/taxi/taxi_passenger_tile.h"
#include "platform/core/random.h"

using namespace platform;

namespace missions::taxi {

std::vector<int> ShuffledStopOrder(int maxIndex, int sequenceLength) {
  std::vector<int> out;
  if (maxIndex < 0 || sequenceLength <= 0) return out;
  std::vector<int> rest;
  for (int i = 0; i <= maxIndex; ++i) rest.push_back(i);
  std::vector<int> shuffled;
  while (!rest.empty()) {
    int k = Random::Range(0, static_cast<int>(rest.size()));
    shuffled.push_back(rest[static_cast<size_t>(k)]);
    rest.erase(rest.begin() + k);
  }
  out.reserve(static_cast<size_t>(sequenceLength));
  for (int i = 0; i < sequenceLength; ++i) out.push_back(shuffled[static_cast<size_t>(i) % shuffled.size()]);
  return out;
}

std::vector<int> TaxiGenerationRule::StopOrder() { return ShuffledStopOrder(stopPool.ListCount() - 1, stopCount); }

void TaxiGenerationRule::OnLayoutStarted() {
  passengerStops.clear();
  lastPassengerPrefab.clear();
}

void TaxiGenerationRule::OnStopLaid(int i, road::GenerationTile* tile) {
  auto* stop = dynamic_cast<TaxiPassengerTile*>(tile);
  if (!stop) return;
  lastPassengerPrefab = stop->SpawnPassenger(lastPassengerPrefab);
  if (i != 0) stop->HidePassenger();
  // Nobody boards at the last stop: the taxi only lets its passenger out there.
  if (i == stopCount - 1) stop->RemovePassenger();
  passengerStops.push_back(stop);
}

}  // namespace missions::taxi

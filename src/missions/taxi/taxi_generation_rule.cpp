#include "missions/taxi/taxi_generation_rule.h"

#include "missions/taxi/taxi_passenger_tile.h"

using namespace platform;

namespace missions::taxi {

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

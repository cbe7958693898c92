#include "missions/taxi/taxi_generation_rule.h"

#include "missions/taxi/stop_layout.h"
#include "missions/taxi/taxi_passenger_tile.h"
#include "road/level_generator.h"

namespace missions::taxi {

void TaxiGenerationRule::GenerateTilesByRule() {
  if (!Generator) return;
  sequence = GenerateIndexSequence(passengerStopPool.ListCount() - 1, stopCount);
  GenerateStartingTiles();
  Generate();
}

void TaxiGenerationRule::Generate() {
  finishTilePool.RandomInitialize(&transform(), -1);
  // No instances yet: the layout makes a fresh one per stop.
  passengerStopPool.RandomInitialize(&transform(), 0);
  stops.clear();
  lastPassengerPrefab.clear();
  StopRoad laid = LayStopsAndFinish(*this, passengerStopPool, finishTilePool, sequence,
                                    static_cast<float>(minStopInterval), [this](int i, road::GenerationTile* tile) {
    auto* stop = dynamic_cast<TaxiPassengerTile*>(tile);
    if (!stop) return;
    lastPassengerPrefab = stop->SpawnPassenger(lastPassengerPrefab);
    if (i != 0) stop->HidePassenger();
    // Nobody boards at the last stop: the taxi only lets its passenger out there.
    if (i == stopCount - 1) stop->RemovePassenger();
    stops.push_back(stop);
  });
  finishTile = laid.finish;
  if (finishOwner && finishOwner != this) finishOwner->finishTile = finishTile;
}

}  // namespace missions::taxi

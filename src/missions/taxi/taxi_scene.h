// The taxi's level ("Taxi"): the road level of the taxi with its own rule (four stops with
// passengers at shelters, the finish), the taxi with its back seat, routes and payment panel, the
// tutorial hand, and, under --autoplay, a player that pays the fares.
#pragma once

#include <string>
#include <vector>

namespace missions::taxi {

// The passengers' rigs; each has a template "TaxiPassenger_<rig>".
const std::vector<std::string>& PassengerRigs();
// The stop tile templates ("TaxiStop_<n>"), all with every passenger.
std::vector<std::string> StopTileNames();

// Registers the stop tiles, the passengers, the taxi ("TaxiCab"), the panels and the tutorial.
// Safe to call more than once.
void RegisterTaxiTemplates();
// Gives the taxi's road level its rule, vehicle and dressing (and registers the templates).
void RegisterMission();

}  // namespace missions::taxi

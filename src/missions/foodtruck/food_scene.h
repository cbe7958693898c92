// The food truck's level ("FoodTruck") and the milk truck's ("Milk"): the road with three stops
// where buyers queue at shelters, the truck, the choice panel of three pictures, the hint hand that
// taps the right one, and, under --autoplay, a player that chooses (sometimes wrongly first).
#pragma once

#include <string>
#include <vector>

namespace missions::foodtruck {

struct FoodSet;

// The buyers' rigs; each has a template "<set>Buyer_<rig>" ("FoodBuyer_Bear").
const std::vector<std::string>& BuyerRigs();
// A set's stop tile templates ("FoodStop_<n>", "MilkStop_<n>").
std::vector<std::string> StopTileNames(const FoodSet& set);

// Registers both trucks' stop tiles, buyers and trucks ("FoodTruck", "MilkTruck"). Safe to call
// more than once.
void RegisterFoodTemplates();
// Gives both trucks' road levels their rule, vehicle and dressing (and registers the templates).
void RegisterMission();

}  // namespace missions::foodtruck

// The police level's templates and its options: the lane road, the bank, the police car on the
// automatic car model, the coyote and his getaway car, the garbage.
#pragma once

#include <string>
#include <vector>

namespace missions::police {

// The garbage templates the coyote throws.
const std::vector<std::string>& GarbageTemplates();
void RegisterPoliceTemplates();
// Registers the templates and gives the Police level its options.
void RegisterMission();

}  // namespace missions::police

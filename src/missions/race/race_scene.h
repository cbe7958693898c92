// The race level's templates and its options: the lane road with barrier tiles and the finish
// line, the child's racing car and the rival on the automatic car model.
#pragma once

namespace missions::race {

void RegisterRaceTemplates();
// Registers the templates and gives the LegoCar level its options.
void RegisterMission();

}  // namespace missions::race

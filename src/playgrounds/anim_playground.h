// AnimPlayground: the test figure walking, waving, jumping and riding (drawn split around the
// bike, legs behind and body in front), a balloon held on a hand bone, and the figure again on a
// UI canvas. The figures' named events go to the run's report as "skeleton_event".
#pragma once

namespace playgrounds {
void RegisterAnimPlayground();
}  // namespace playgrounds

// The characters' playground scene "CharacterPlayground": a passenger walks a chain of paths into
// a taxi's seat and out again, a bunny hops along a jump path, the hand pointer shows how to drag
// the driver into the taxi, and a scripted finger then does it. It logs report events
// (path_done, seated, drop, arrived, exited) as it goes.
#pragma once

namespace level {

// Registers the scene and the characters' templates it uses (the speech cloud).
void RegisterCharacterPlayground();

}  // namespace level

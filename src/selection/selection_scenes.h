// The two selection scenes: "CharacterSelection" (the driver turntable) and "CarScene" (the
// vehicle carousel), with the driver previews ("UICharacter_<driver>") and the skin cell.
#pragma once

namespace selection {

// Registers both scenes, their templates and the parents' and store-review templates.
void RegisterScenes();

}  // namespace selection

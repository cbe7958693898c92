// Engine playground scenes: small worlds that exercise one engine layer each.
#pragma once

namespace playgrounds {
// Registers every playground scene with the engine.
void RegisterScenes();
}  // namespace playgrounds

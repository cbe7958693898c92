// The playground's particle effects, kept in their own file.
#pragma once

#include <memory>

#include "platform/core/world.h"
#include "platform/render/sprite.h"

namespace platform {
class ParticleSystem;
}

namespace playgrounds {
// A fountain of twinkling stars at a point, with a sprite.
platform::ParticleSystem* AddStarFountain(platform::World& w, platform::Vector2 at,
                                          std::shared_ptr<platform::Sprite> sprite);
void BurstStars(platform::ParticleSystem* system, int count);
}  // namespace playgrounds

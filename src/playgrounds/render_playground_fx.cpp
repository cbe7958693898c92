/*
 * Sets up a steady star fountain and fires extra bursts from it, both through one particle system
 * whose pointer the caller keeps.
 */
#include "playgrounds/render_playground_fx.h"

#include "platform/core/game_object.h"
#include "platform/particles/particle_system.h"

namespace playgrounds {

using namespace platform;

ParticleSystem* AddStarFountain(World& w, Vector2 at, std::shared_ptr<Sprite> sprite) {
  GameObject* go = w.CreateGameObject("Fountain");
  go->transform().SetPosition(at);
  auto* f = go->AddComponent<ParticleSystem>();
  f->main.startLifetime = 2.2f;
  f->main.startSpeed = 6.0f;
  f->main.startSize = 0.35f;
  f->main.startColor = Color::FromHex(0xFFD93B);
  f->main.startColorB = Color::FromHex(0xFF7EB6);
  f->main.randomColor = true;
  f->main.gravityModifier = 0.6f;
  f->main.maxParticles = 300;
  // 45 stars a second living 2.2 s keep about 99 in the air, which leaves room under the cap of
  // 300 for three quick bursts of 60.
  f->emission.rateOverTime = 45.0f;
  f->shape.angle = 20.0f;
  f->colorOverLifetime.enabled = true;  // the stars fade out as they fall
  f->renderer.sprite = std::move(sprite);
  f->sortingOrder = 15;
  return f;
}

void BurstStars(ParticleSystem* system, int count) {
  if (system) system->Emit(count);
}

}  // namespace playgrounds

// Tweens of sprite renderers: the tint (colour with alpha) and the alpha alone. Like every typed
// tween they belong to the renderer's component (Tween::Kill(renderer) or its game object) and
// end quietly when it is destroyed.
#pragma once

#include "platform/tween/tween.h"

namespace platform {

class SpriteRenderer;

namespace Tween {
TweenHandle Tint(SpriteRenderer& renderer, Color to, float duration);
TweenHandle Fade(SpriteRenderer& renderer, float alpha, float duration);
}  // namespace Tween

}  // namespace platform

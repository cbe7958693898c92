// Tweens of the UI: the colour and alpha of images and texts (any Graphic), and the alpha of
// canvas groups. They belong to their component and end quietly when it is destroyed.
#pragma once

#include "platform/tween/tween.h"

namespace platform {

class Graphic;
class CanvasGroup;

namespace Tween {
TweenHandle Tint(Graphic& graphic, Color to, float duration);
TweenHandle Fade(Graphic& graphic, float alpha, float duration);
TweenHandle Fade(CanvasGroup& group, float alpha, float duration);
}  // namespace Tween

}  // namespace platform

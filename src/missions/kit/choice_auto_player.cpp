/*
 * Each frame this polls the panel and, once the time in next_ is reached, taps a button's screen
 * point. open_ marks an opening already prepared for, so the look time and the chance of a wrong
 * tap are set once for it.
 */
#include "missions/kit/choice_auto_player.h"

#include "missions/kit/auto_player.h"
#include "missions/kit/choice_panel.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

using namespace platform;

namespace missions::kit {

void ChoiceAutoPlayer::Update() {
  if (!panel) {
    panel = world().FindObjectOfType<ChoicePanel>(true);
    if (!panel) return;
  }
  ChoicePanel* p = panel.Get();
  double now = world().time().time;
  if (!p->IsOpen() || p->Answered()) {
    open_ = false;
    return;
  }
  if (!open_) {
    open_ = true;
    next_ = now + lookTime;
    wrongFirst_ = ChanceOneIn(oneWrongIn);
  }
  if (now < next_) return;
  int button = p->RightButton();
  if (wrongFirst_) {
    wrongFirst_ = false;
    // Hidden buttons (kind -1) are passed over; with no wrong picture showing, button stays the
    // right one.
    for (int b = 0; b < kChoiceButtons; ++b) {
      if (b != p->RightButton() && p->KindOn(b) >= 0) {
        button = b;
        break;
      }
    }
  }
  Tap(p->ButtonScreenPoint(button));
  next_ = now + retryTime;
}

}  // namespace missions::kit

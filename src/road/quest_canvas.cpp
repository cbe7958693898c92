/*
 * Plays a timed introduction each time the object is enabled: the group starts invisible through
 * its alpha, then the texts appear in turn while one voice line plays. QuestStartAction fires
 * before the object switches itself off.
 */
#include "road/quest_canvas.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "shell/audio_controller.h"
#include "shell/session_data.h"

using namespace platform;

namespace road {

void QuestCanvas::OnEnable() {
  bool mother = shell::SessionData::Character().CharacterType == shell::CharacterType::Mother;
  if (GameObject* b = boysVisuals.Get()) b->SetActive(mother);
  if (GameObject* m = momVisuals.Get()) m->SetActive(!mother);
  if (CanvasGroup* g = group.Get()) g->alpha = 0.0f;
  StartRoutine(QuestRoutine());
}

Routine QuestCanvas::QuestRoutine() {
  co_await Wait::Seconds(startDelay);
  if (CanvasGroup* g = group.Get()) g->alpha = 1.0f;
  if (auto* a = shell::AudioController::Instance()) a->PlayVoice(voiceType, false);
  for (size_t i = 0; i < questText.size(); ++i) {
    if (Text* t = txt.Get()) t->text = questText[i];
    // With three texts and intervals {2, 1.5}, the third gets 0 and is left at once.
    float wait = IntervalAt(i);
    if (wait > 0.0f) co_await Wait::Seconds(wait);
  }
  QuestStartAction();
  gameObject().SetActive(false);
}

}  // namespace road

// The quest introduction some levels open with: after a pause the quest giver (the mother, or the
// boys when the mother drives) says the level's task in a few lines of text, one after another.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/object.h"
#include "shell/game_enums.h"

namespace platform {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace platform

namespace road {

class QuestCanvas : public platform::Component {
 public:
  platform::Ref<platform::GameObject> momVisuals;
  platform::Ref<platform::GameObject> boysVisuals;
  platform::Ref<platform::Text> txt;
  shell::VoiceType voiceType = shell::VoiceType::HurryUp;
  std::vector<std::string> questText;
  // Seconds each text stays; a text without an interval of its own moves on at once.
  std::vector<float> textIntervals;
  float startDelay = 2.0f;
  platform::Ref<platform::CanvasGroup> group;
  platform::Action<> QuestStartAction;

  // The interval of text i (0 when the list is shorter).
  float IntervalAt(size_t i) const { return i < textIntervals.size() ? textIntervals[i] : 0.0f; }
  // Keeps one interval per text, as the editor of the texts does.
  void ResizeIntervals() { textIntervals.resize(questText.size(), 0.0f); }

  void OnEnable() override;

 private:
  platform::Routine QuestRoutine();
};

}  // namespace road

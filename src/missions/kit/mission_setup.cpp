/*
 * Gathers the scene set-up that missions share: template registration, the plain stop rule and the
 * touch components.
 */
#include "missions/kit/mission_setup.h"

#include "characters/physics_drag_system.h"
#include "missions/kit/mission_rule.h"
#include "shell/utilities.h"

using namespace platform;

namespace missions::kit {

void RegisterOnce(const std::string& name, TemplateBuilder builder) {
  // The first builder registered under a name stays; a later one for the same name is dropped
  // silently.
  if (!Registry::HasTemplate(name)) Registry::RegisterTemplate(name, std::move(builder));
}

void RegisterStopTiles(const std::vector<std::string>& names, std::function<void(GameObject&, int)> build) {
  for (size_t i = 0; i < names.size(); ++i) {
    int variant = static_cast<int>(i);
    // Both are captured by value, since the stored builder can run after this function's arguments
    // are gone.
    RegisterOnce(names[i], [build, variant](GameObject& go) { build(go, variant); });
  }
}

road::GeneratorRule* AddPlainStopRule(GameObject& road, const char* name, std::vector<std::string> stops) {
  auto* rule = AddMissionRule<MissionRule>(road, name);
  rule->stopPool.tileList = std::move(stops);
  return rule;
}

void AddTouchSystems(World& world) {
  world.CreateGameObject("DragSystem")->AddComponent<characters::PhysicsDragSystem>();
  // Added only when no manager exists yet, whereas the drag system above is created on every call.
  if (!shell::ScreenShakeManager::Instance()) {
    world.CreateGameObject("ScreenShake")->AddComponent<shell::ScreenShakeManager>();
  }
}

}  // namespace missions::kit

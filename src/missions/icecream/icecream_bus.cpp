/*
 * Remembers the registry that woke last and, once per bus, copies its pictures and names into the
 * choice panel, which then stays hidden.
 */
#include "missions/icecream/icecream_bus.h"

#include "missions/kit/choice_panel.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

using namespace platform;

namespace missions::icecream {

namespace {
Ref<AvaliableCream> g_instance;
}

AvaliableCream* AvaliableCream::Instance() { return g_instance.Get(); }

void AvaliableCream::Awake() { g_instance = this; }

const std::vector<std::string>& IcecreamKinds() {
  static const std::vector<std::string> kinds{"cone", "double", "lolly", "cup", "sandwich"};
  return kinds;
}

void IcecreamBus::PrepareJob() {
  if (prepared_) return;
  prepared_ = true;
  kit::ServingVehicle::Start();
  kit::ChoicePanel* p = panel.Get();
  // The bus already counts as prepared here, so a panel set later is not filled by another call.
  if (!p) return;
  if (AvaliableCream* cream = AvaliableCream::Instance(); cream && p->assortment.empty()) {
    p->assortment = cream->iceCreams;
    p->kindNames = cream->names;
  }
  p->gameObject().SetActive(false);
}

}  // namespace missions::icecream

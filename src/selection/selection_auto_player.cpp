/*
 * Plays a selection screen with no one at the controls. Start reads the wishes, sees which scene
 * handler the world holds and starts the routine for it. Each routine reaches its selector through
 * the handler, settles on a wanted type from the wish or a random draw, steps until the current
 * entry matches, then reports the choice and clicks it through the entry's own pointer handler.
 * The wishes sit in one function-local static, so a single reading serves both the driver scene
 * and the vehicle scene.
 */
#include "selection/selection_auto_player.h"

#include <cmath>

#include "platform/app/app_module.h"
#include "platform/app/command_line.h"
#include "platform/core/file.h"
#include "platform/core/log.h"
#include "platform/core/pointer_event.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "selection/car_selector.h"
#include "selection/character_selector.h"

namespace selection {

using namespace platform;

namespace {
// An outfit the chosen driver does not have ends the run with exit code 2, as a bad command line
// does (the command line itself refuses an unknown driver or vehicle).
constexpr int kBadWishExit = 2;
}  // namespace

AutoPlayWishes& Wishes() {
  static AutoPlayWishes w;
  return w;
}

void ReadWishesFromOptions() {
  // Each player's Start calls this, so the flag keeps a second scene from logging the same error
  // again or overwriting wishes set in code since the first reading.
  static bool read = false;
  if (read) return;
  read = true;
  const AppOptions& o = CurrentAppOptions();
  AutoPlayWishes& w = Wishes();
  if (const std::string& driver = o.Option("--driver"); !driver.empty()) {
    w.driver = shell::ParseCharacterType(driver);
    // The empty optional is tested before it is dereferenced. NonPlayable parses as a real type,
    // so it has to be refused by hand; the reset then leaves the driver to the random draw.
    if (!w.driver || *w.driver == shell::CharacterType::NonPlayable) {
      Log::Error("autoplay: no driver named '", EscapeControlBytes(driver), "'");
      w.driver.reset();
    }
  }
  if (const std::string& skin = o.Option("--skin"); !skin.empty()) w.skin = skin;
  if (const std::string& vehicle = o.Option("--vehicle"); !vehicle.empty()) {
    w.vehicle = shell::ParseCarType(vehicle);
    if (!w.vehicle) Log::Error("autoplay: no vehicle named '", EscapeControlBytes(vehicle), "'");
  }
}

void RegisterAutoPlayOptions() {
  RegisterGameOption({"--driver", "NAME  with --autoplay: the driver to choose (Brom, Pellin, Oska, Mother)",
                      [](const std::string& v) {
                        // The checker returns an empty string for an accepted value and the
                        // complaint otherwise.
                        auto c = shell::ParseCharacterType(v);
                        bool playable = c && *c != shell::CharacterType::NonPlayable;
                        return playable ? std::string()
                                        : "--driver takes Brom, Pellin, Oska or Mother, not '" + v + "'";
                      },
                      "--autoplay"});
  // An outfit is known only once the drivers' data is read: an unknown one ends the run with exit
  // code 2 when the automatic player looks for it.
  RegisterGameOption({"--skin", "NAME  with --autoplay: the driver's outfit to choose", nullptr, "--autoplay"});
  RegisterGameOption({"--vehicle", "NAME  with --autoplay: the vehicle to choose (a CarType name)",
                      [](const std::string& v) {
                        return shell::ParseCarType(v) ? std::string()
                                                      : "--vehicle takes a vehicle's name, not '" + v + "'";
                      },
                      "--autoplay"});
}

void SelectionAutoPlayer::Start() {
  ReadWishesFromOptions();
  if (world().FindObjectOfType<CharactersSceneHandler>()) {
    StartRoutine(PlayDrivers());
  } else if (world().FindObjectOfType<CarSceneHandler>()) {
    StartRoutine(PlayVehicles());
  }
}

Routine SelectionAutoPlayer::PlayDrivers() {
  co_await Wait::Seconds(thinkTime);
  CharactersSceneHandler* h = world().FindObjectOfType<CharactersSceneHandler>();
  CharacterSelector* sel = h ? h->charSelector.Get() : nullptr;
  // An empty ring ends the routine here, before a random index is drawn from zero figures.
  if (!sel || sel->CharactersLinked().empty()) co_return;
  const auto& figures = sel->characters;
  // value_or evaluates its argument even when a wish is set, so one random number is used up
  // either way and later draws do not shift when --driver is given.
  shell::CharacterType wanted = Wishes().driver.value_or(
      figures[static_cast<size_t>(Random::Range(0, static_cast<int>(figures.size())))]->characterType);
  // The count bounds the search to one round. With four figures and the wanted one three steps on,
  // the body runs three times; if no figure matched, it would stop after four and the current one
  // would be chosen.
  for (size_t turns = 0; turns < figures.size() && sel->CurrentCharacter()->characterType != wanted; ++turns) {
    co_await Wait::Until([h] { return h->IsActive(); });
    sel->NextCharacter();
    co_await Wait::Seconds(sel->tweenTime + thinkTime);
  }
  co_await Wait::Until([h] { return h->IsActive(); });
  SelectScreenCharacter* front = sel->CurrentCharacter();
  if (SkinSelector* row = h->skinSelector.Get(); row && front && !front->Skins().empty()) {
    std::string skin = Wishes().skin.value_or(
        front->Skins()[static_cast<size_t>(Random::Range(0, static_cast<int>(front->Skins().size())))].skinName);
    // A drawn name without a cell is passed over and the driver keeps its outfit. Only a name that
    // was asked for ends the run, and co_return then keeps the driver from being reported or
    // clicked.
    if (SkinCell* cell = row->FindSkinCellByName(skin)) {
      PointerEventData e;
      cell->OnPointerClick(e);
      co_await Wait::Seconds(thinkTime);
    } else if (Wishes().skin) {
      Log::Error("autoplay: ", shell::Name(front->characterType), " has no outfit named '", EscapeControlBytes(skin),
                 "'");
      world().RequestQuit(kBadWishExit);
      co_return;
    }
  }
  Report::Event("autoplay_driver", {{"driver", shell::Name(sel->CurrentCharacter()->characterType)},
                                    {"skin", sel->CurrentCharacter()->CurrentSkinName()}});
  PointerEventData e;
  sel->CurrentCharacter()->OnPointerClick(e);
}

Routine SelectionAutoPlayer::PlayVehicles() {
  co_await Wait::Seconds(thinkTime * 2.0f);
  CarSceneHandler* h = world().FindObjectOfType<CarSceneHandler>();
  CarSelector* sel = h ? h->carSelector.Get() : nullptr;
  if (!sel || sel->LinkedCars().empty()) co_return;
  const auto& ring = sel->LinkedCars();
  shell::CarType wanted =
      Wishes().vehicle.value_or(ring[static_cast<size_t>(Random::Range(0, static_cast<int>(ring.size())))]->carType);
  // Jump to the vehicle's category, then step along it.
  for (const auto& r : ring) {
    // The first match decides the category. A type missing from the ring causes no jump, and the
    // bounded loop below ends on whichever car is current.
    if (r->carType == wanted) {
      sel->GoToCategory(r->Category());
      break;
    }
  }
  co_await Wait::Seconds(3.0f);
  for (size_t steps = 0; steps < ring.size() && sel->CurrentCar()->carType != wanted; ++steps) {
    sel->GoRight();
    // The next step waits until the car is within 5 units of the centre on either side, so steps
    // do not pile up while the carousel is still moving.
    co_await Wait::Until([sel] { return sel->PinAllowed() && std::abs(sel->CurrentCar()->X()) < 5.0f; });
    co_await Wait::Seconds(thinkTime * 0.5f);
  }
  // Needed even when the loop made no step: after a category jump the wanted car may already be
  // current but still sliding in when the fixed pause ends.
  co_await Wait::Until([sel] { return sel->PinAllowed() && std::abs(sel->CurrentCar()->X()) < 5.0f; });
  Report::Event("autoplay_vehicle", {{"vehicle", shell::Name(sel->CurrentCar()->carType)}});
  PointerEventData e;
  sel->CurrentCar()->OnPointerClick(e);
}

}  // namespace selection

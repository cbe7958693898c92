#include "garage/garage_scene_handler.h"

#include <cmath>

#include "garage/car_garage.h"
#include "garage/car_wheel.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "shell/ads_controller.h"
#include "shell/audio_controller.h"
#include "shell/scene_transition_controll.h"
#include "shell/session_data.h"

namespace garage {

using namespace platform;
using shell::SessionData::Car;

namespace {

void PlaySound(shell::SoundType s) {
  if (auto* a = shell::AudioController::Instance()) a->PlaySound(s);
}

}  // namespace

void GarageHandler::Initialize(GarageSceneHandler* controller) {
  garageController = controller;
  Initialize();
}

// --- GearGarage, PlatformGarage ------------------------------------------------------------------

void GearGarage::Rotate(float ratio) { transform().Rotate(-rotSpeed * ratio * Time::deltaTime()); }

Transform* PlatformGarage::CarTransform() const {
  GameObject* go = carTransform.Get();
  return go ? &go->transform() : nullptr;
}

// Needs garageController, so it must be reached through Initialize(controller). The gear list is
// cleared first so that a second call does not hold each gear twice.
void PlatformGarage::Initialize() {
  gears.clear();
  if (GameObject* g = gearsTransform.Get()) {
    std::vector<GearGarage*> found;
    g->GetComponentsInChildren(found, true);
    for (GearGarage* gear : found) {
      gear->Initialize();
      gears.emplace_back(gear);
    }
  }
  SetStartPos();
}

// Changes x alone, which keeps the height given by the scene. Section and platform positions are
// both local, so their parents must share the same origin for the two to line up.
void PlatformGarage::SetStartPos() {
  GarageSceneHandler* g = garageController.Get();
  if (!g) return;
  Vector3 p = transform().localPosition();
  p.x = g->SectionPos();
  transform().SetLocalPosition(p);
}

// Distance over speed: one bay of 22 units at speed 10 takes 2.2 s. A speed of zero or less gives
// 0 instead of a division by zero.
float PlatformGarage::GetMoveTime(float posX) const {
  if (moveSpeed <= 0.0f) return 0.0f;
  return std::fabs(transform().localPosition().x - posX) / moveSpeed;
}

void PlatformGarage::FitCar(float height) {
  Transform* mount = CarTransform();
  if (!mount) return;
  float scale = carScale;
  // With carScale 1.45 and maxCarHeight 4.6, a height of 3 gives 4.35 and keeps 1.45, while a
  // height of 4 would give 5.8 and is cut to 4.6 / 4 = 1.15. An unknown height (0 or less) keeps
  // carScale.
  if (height > 0.0f && height * scale > maxCarHeight) scale = maxCarHeight / height;
  mount->SetLocalScale({scale, scale, 1.0f});
}

void PlatformGarage::Update() {
  // StartMove() activates the platform and EndMove() deactivates it, so the gears stand still
  // between rides.
  if (!IsActive()) return;
  for (auto& g : gears)
    if (GearGarage* gear = g.Get()) gear->Rotate(gearsRatio);
}

// --- the menu ------------------------------------------------------------------------------------

void GarageMoveButton::Initialize() {
  if (!button) button = gameObject().GetComponent<Button>();
  go = &gameObject();
  // The height is noted once, at rest. UpdateButtons() later uses it as the place the play button
  // slides to.
  if (auto* rt = gameObject().GetComponent<RectTransform>()) posY = rt->anchoredPosition.y;
}

void GarageMoveButton::Activate() {
  BaseSceneHandler::Activate();
  if (GameObject* g = go.Get()) g->SetActive(true);
}

void GarageMoveButton::Deactivate() {
  BaseSceneHandler::Deactivate();
  if (GameObject* g = go.Get()) g->SetActive(false);
}

void GarageMoveButton::Lock() {
  if (Button* b = button.Get()) b->interactable = false;
}

void GarageMoveButton::Unlock() {
  GameObject* g = go.Get();
  // A hidden arrow stays locked even when the menu unlocks, so it has to be shown before Unlock()
  // is called.
  if (Button* b = button.Get()) b->interactable = g && g->activeSelf();
}

void GaragePlayButton::Initialize() {
  if (auto* rt = gameObject().GetComponent<RectTransform>()) posY = rt->anchoredPosition.y;
}

void GaragePlayButton::MoveTo(float y) {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  // UpdateButtons() runs at both the start and the end of a ride, so a slide may still be going.
  // Killing it keeps two tweens from writing the same height; the new one starts from wherever the
  // button is now.
  move.Kill();
  Ref<RectTransform> r = rt;
  move = Tween::Value(rt->anchoredPosition.y, y, moveTime,
                      [r](float v) {
                        // The tween holds a Ref, so a step that comes after the button is gone
                        // does nothing.
                        if (RectTransform* t = r.Get()) t->anchoredPosition.y = v;
                      })
             .SetEase(Ease::Linear)
             .SetTarget(&gameObject());
}

void MenuGarage::Initialize() {
  if (GarageMoveButton* b = nextButton.Get()) b->Initialize();
  if (GarageMoveButton* b = prevButton.Get()) b->Initialize();
  if (GaragePlayButton* b = playButton.Get()) b->Initialize();
}

void MenuGarage::Activate() {
  GarageHandler::Activate();
  if (GarageMoveButton* b = prevButton.Get()) b->Unlock();
  if (GarageMoveButton* b = nextButton.Get()) b->Unlock();
  if (GameObject* l = lockGO.Get()) l->SetActive(false);
}

void MenuGarage::Deactivate() {
  GarageHandler::Deactivate();
  if (GarageMoveButton* b = prevButton.Get()) b->Lock();
  if (GarageMoveButton* b = nextButton.Get()) b->Lock();
  if (GameObject* l = lockGO.Get()) l->SetActive(true);
}

// With four sections, index 0 hides the left arrow and index 3 the right one. At index 3 the play
// button slides into the free place of the right arrow; at any other index it returns to its own
// noted height.
void MenuGarage::UpdateButtons(int sectionIndex, int sectionsCount) {
  GarageMoveButton* prev = prevButton.Get();
  GarageMoveButton* next = nextButton.Get();
  GaragePlayButton* play = playButton.Get();
  if (prev) {
    if (sectionIndex == 0) prev->Deactivate();
    else prev->Activate();
  }
  if (sectionIndex == sectionsCount - 1) {
    if (next) next->Deactivate();
    if (play && next) play->MoveTo(next->PosY());
  } else {
    if (next) next->Activate();
    if (play) play->MoveTo(play->PosY());
  }
}

void MenuGarage::MoveLeft() {
  if (GarageSceneHandler* g = garageController.Get()) g->MoveLeft();
  PlaySound(shell::SoundType::CarGarageMove);
}

void MenuGarage::MoveRight() {
  if (GarageSceneHandler* g = garageController.Get()) g->MoveRight();
  PlaySound(shell::SoundType::CarGarageMove);
}

void MenuGarage::ToMenu() {
  PlaySound(shell::SoundType::BackBtn);
  Report::Event("garage_back");
  shell::SceneTransitionControll::Instance()->SwitchScene(shell::GameScene::CarScene);
}

void MenuGarage::ToPlay() {
  GarageSceneHandler* g = garageController.Get();
  // Must come before the scene switch, so that the choices are in the session when the next scene
  // reads it.
  if (g) g->SaveCarData();
  PlaySound(shell::SoundType::MenuBtn);
  shell::SceneTransitionControll::Instance()->SwitchScene(Car().CarType);
}

// --- GarageSceneHandler --------------------------------------------------------------------------

GarageHandler* GarageSceneHandler::CurrentSection() const {
  // The sign is checked before the cast to size_t, where a negative index would turn into a huge
  // one. The result can still be null if the section's Ref is empty, so callers test it.
  if (sectionIndex < 0 || sectionIndex >= static_cast<int>(sections.size())) return nullptr;
  return sections[static_cast<size_t>(sectionIndex)].Get();
}

float GarageSceneHandler::SectionPos() const {
  GarageHandler* s = CurrentSection();
  return s ? s->transform().localPosition().x : 0.0f;
}

void GarageSceneHandler::Start() { Initialize(); }

void GarageSceneHandler::Initialize() {
  // Start() is not the only way in, and a second pass would take the kits from a session that is
  // already emptied and spawn another vehicle.
  if (initialized) return;
  initialized = true;
  CarKitsData = std::move(Car().KitsData);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly. SaveCarData()
  // fills it again when play is pressed.
  Car().KitsData.clear();
  if (MenuGarage* m = menu.Get()) m->Initialize(this);
  // The platform takes its start position from sectionIndex here, before the vehicle is set on it.
  if (PlatformGarage* p = platform.Get()) p->Initialize(this);
  InitializeCar();
  if (auto* a = shell::AudioController::Instance()) a->PlayMusic(shell::MusicType::Garage);
}

void GarageSceneHandler::InitializeCar() {
  CarsGarageFactory* f = carsFactory.Get();
  if (!f) {
    Log::Error("garage: no vehicle factory in the scene");
    FallBackToSelection();
    return;
  }
  // The call-back holds a Ref instead of a bare this, so it does nothing if the handler is
  // destroyed before the vehicle arrives.
  Ref<GarageSceneHandler> self = this;
  f->GetCar(Car().CarType, [self](CarGarage* c) {
    if (GarageSceneHandler* h = self.Get()) h->OnSpawnCar(c);
  });
}

void GarageSceneHandler::OnSpawnCar(CarGarage* spawned) {
  car = spawned;
  // Without a vehicle the chain stops here: ready stays false, and MoveLeft() and MoveRight() keep
  // refusing.
  if (!spawned) {
    FallBackToSelection();
    return;
  }
  spawned->Initialize();
  spawned->Activate();
  if (PlatformGarage* p = platform.Get()) {
    // The mount gets its final scale before the wheels are initialised below; scaling it
    // afterwards would make the scale they note wrong.
    p->FitCar(spawned->height);
    spawned->SetParent(p->CarTransform());
  }
  // The wheels note their scale where they stand: on the platform.
  if (WheelsManager* wm = spawned->Wheels()) wm->Initialize();
  InitializeCharacter();
}

void GarageSceneHandler::InitializeCharacter() {
  CharactersGarageFactory* f = charactersFactory.Get();
  Ref<GarageSceneHandler> self = this;
  auto callback = [self](CharacterGarage* c) {
    if (GarageSceneHandler* h = self.Get()) h->OnSpawnCharacter(c);
  };
  if (!f) {
    // A missing driver is not fatal, unlike a missing vehicle: the chain goes on with null and the
    // garage opens without one.
    OnSpawnCharacter(nullptr);
    return;
  }
  shell::CharacterType who = shell::SessionData::Character().CharacterType;
  if (Car().CarType == shell::CarType::Bike) f->GetMotoCharacter(who, callback);
  else f->GetCharacter(who, callback);
}

void GarageSceneHandler::OnSpawnCharacter(CharacterGarage* spawned) {
  character = spawned;
  if (spawned) {
    spawned->Initialize();
    spawned->Activate();
    spawned->SitInCar(car.Get());
    spawned->SetSkin(shell::SessionData::Character().Skin);
  }
  ContinueInitialization();
}

// The last step of the start. The sections are initialised now that the vehicle and driver are
// settled, and each is put to sleep at once, so that Activate() below wakes just the current one.
void GarageSceneHandler::ContinueInitialization() {
  for (auto& s : sections) {
    if (GarageHandler* h = s.Get()) {
      h->Initialize(this);
      h->Deactivate();
    }
  }
  shell::SceneTransitionControll::Instance()->HideLoadScreen();
  PlaySound(shell::SoundType::GarageDoorOpen);
  ready = true;
  WheelsManager* wm = car ? car->Wheels() : nullptr;
  Report::Event("garage_ready", {{"vehicle", std::string(shell::Name(Car().CarType))},
                                 {"section", sectionIndex},
                                 {"wheels", wm ? wm->DescribeWheels() : std::string()}});
  Activate();
}

void GarageSceneHandler::FallBackToSelection() {
  Log::Error("garage: the vehicle could not be made; back to the car selection");
  auto* switcher = shell::SceneTransitionControll::Instance();
  switcher->HideLoadScreen();
  // If the selection scene is not registered there is nowhere to go, so the garage stays, with the
  // load screen already down.
  if (Registry::HasScene(shell::Name(shell::GameScene::CarScene))) {
    switcher->SwitchScene(shell::GameScene::CarScene);  // its handler takes the load screen down
  }
}

void GarageSceneHandler::Activate() {
  BaseSceneHandler::Activate();
  ActivateMenu();
  if (GarageHandler* s = CurrentSection()) s->Activate();
  if (PlatformGarage* p = platform.Get()) p->Deactivate();
}

void GarageSceneHandler::ActivateMenu() {
  if (MenuGarage* m = menu.Get()) {
    m->Activate();
    m->UpdateButtons(sectionIndex, static_cast<int>(sections.size()));
  }
}

void GarageSceneHandler::DeactivateMenu() {
  if (MenuGarage* m = menu.Get()) {
    m->Deactivate();
    // The buttons are updated while locked, too, and by then sectionIndex is the new one. This
    // shows an arrow that was hidden, so that the Unlock() in the next ActivateMenu() finds it
    // active; leaving from index 3, the right arrow would otherwise stay dead.
    m->UpdateButtons(sectionIndex, static_cast<int>(sections.size()));
  }
}

void GarageSceneHandler::MoveRight() {
  // The size becomes an int before 1 is taken away: with no sections the limit is -1 and the move
  // is refused, where an unsigned 0 - 1 would wrap round to a huge number.
  if (!ready || moving || sectionIndex >= static_cast<int>(sections.size()) - 1) return;
  // Must precede the index change, because CurrentSection() reads sectionIndex and would otherwise
  // return the section being entered.
  if (GarageHandler* s = CurrentSection()) s->Deactivate();
  ++sectionIndex;
  StartMove();
  if (auto* ads = shell::AdsController::Instance()) ads->ShowInterstitialAd(false);
}

void GarageSceneHandler::MoveLeft() {
  if (!ready || moving || sectionIndex <= 0) return;
  if (GarageHandler* s = CurrentSection()) s->Deactivate();
  --sectionIndex;
  StartMove();
  if (auto* ads = shell::AdsController::Instance()) ads->ShowInterstitialAd(false);
}

// Section 0 has no extra, so its index falls to the default and gives null.
GameObject* GarageSceneHandler::Merch(int index) const {
  switch (index) {
    case 1: return merch1.Get();
    case 2: return merch2.Get();
    case 3: return merch3.Get();
    default: return nullptr;
  }
}

// Expects sectionIndex to be the destination already. It sets moving first, which refuses further
// moves until EndMove().
void GarageSceneHandler::StartMove() {
  moving = true;
  for (int i = 1; i <= 3; ++i)
    if (GameObject* m = Merch(i)) Tween::Scale(m->transform(), Vector3{0, 0, 1}, 0.2f).SetEase(Ease::Linear);
  DeactivateMenu();
  float posX = SectionPos();
  PlatformGarage* p = platform.Get();
  Report::Event("garage_section", {{"section", sectionIndex}});
  // With no platform to ride, or no distance to cover, the move ends at once, so the new section
  // still wakes and moving does not stay set.
  if (!p) {
    EndMove();
    return;
  }
  float time = p->GetMoveTime(posX);
  p->Activate();
  ride.Kill();
  if (time <= 0.0f) {
    EndMove();
    return;
  }
  Ref<GarageSceneHandler> self = this;
  ride = Tween::LocalMoveX(p->transform(), posX, time).SetEase(Ease::Linear).OnComplete([self] {
    if (GarageSceneHandler* h = self.Get()) h->EndMove();
  });
}

void GarageSceneHandler::EndMove() {
  moving = false;
  Report::Event("garage_arrived", {{"section", sectionIndex}});
  if (GameObject* m = Merch(sectionIndex)) {
    m->SetActive(true);
    Tween::Scale(m->transform(), Vector3{1, 1, 1}, 1.0f).SetEase(Ease::OutBounce);
  }
  ActivateMenu();
  if (GarageHandler* s = CurrentSection()) s->Activate();
  if (PlatformGarage* p = platform.Get()) p->Deactivate();
}

// The section numbers are fixed here, so the order of the sections list matters. A missing section
// yields null or an empty list, which overwrites what the session held before.
void GarageSceneHandler::SaveCarData() {
  auto section = [this](int i) -> GarageHandler* {
    return i < static_cast<int>(sections.size()) ? sections[static_cast<size_t>(i)].Get() : nullptr;
  };
  shell::CarData& data = Car();
  data.PaintTexture = section(0) ? section(0)->GetResultTexture() : nullptr;
  data.StickersTexture = section(1) ? section(1)->GetResultTexture() : nullptr;
  data.WheelsData = section(2) ? section(2)->GetCurrentWheelsData() : std::vector<WheelDataPtr>{};
  data.KitsData = section(3) ? section(3)->GetCurrentKitsData() : std::vector<std::vector<shell::CarKitData>>{};
  std::string wheels;
  // Joins the names with commas and writes a dash for a null wheel, which keeps the positions
  // readable: "a", null, "b" gives "a,-,b".
  for (auto& w : data.WheelsData) wheels += (wheels.empty() ? "" : ",") + (w ? w->name : std::string("-"));
  Report::Event("garage_play", {{"vehicle", std::string(shell::Name(data.CarType))}, {"wheels", wheels}});
}

}  // namespace garage

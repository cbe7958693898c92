/*
 * Runs the vehicle choice screen: a driver preview, a ring of vehicles that scrolls endlessly, and
 * the hand-over to the next scene. The scene handler clears the session's car, lets the selector
 * build its ring, and lifts the load screen once the preview has loaded or failed. The front of
 * the ring is the vehicle in the middle, the second is its right neighbour and the last its left
 * one. Drags, buttons and edge taps only change the velocity; Step moves the vehicles, rotates the
 * ring and pulls the front one to the centre. Choosing it starts the delayed scene switch and
 * preloads what that scene needs.
 */
#include "selection/car_selector.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/skeleton_graphic.h"
#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "services/android_rate_us.h"
#include "shell/audio_controller.h"
#include "shell/scene_transition_controll.h"
#include "shell/session_data.h"

namespace selection {

using namespace platform;
using shell::AudioController;
using shell::SoundType;
namespace Session = shell::SessionData;

// --- CarSceneHandler ------------------------------------------------------------------------------

void CarSceneHandler::Start() {
  // The session is cleared before the selector initialises, because the selector reads the
  // session's car to decide which vehicle starts in front and then writes that vehicle back.
  Session::ClearCarData();
  if (CarSelector* s = carSelector.Get()) s->Initialize(this);
  // The door stays off until ContinueInitialize switches it on together with its sound.
  if (GameObject* door = garageDoor.Get()) door->SetActive(false);
  ShowCharacters();
}

void CarSceneHandler::Deactivate() {
  BaseSceneHandler::Deactivate();
  if (CarSelector* s = carSelector.Get()) s->SetEnabled(false);
}

void CarSceneHandler::ShowCharacters() {
  // Whatever happens to the preview, the screen goes on: the load screen never stays up.
  shell::CharacterType driver = Session::Character().CharacterType;
  std::optional<AssetRef> ref = uiCharacterAssets[driver];
  if (!ref || !Registry::HasTemplate(ref->path)) {
    Log::Error("vehicle choice: no preview of driver ", shell::Name(driver));
    ContinueInitialize();
    return;
  }
  AssetHandle h =
      Assets::InstantiateAsync(ref->path, uiCharactersContainer ? &uiCharactersContainer->transform() : nullptr);
  if (!h.IsValid()) {
    ContinueInitialize();
    return;
  }
  // The load may finish after this handler is gone, so the callback holds a Ref and does nothing
  // once that is empty.
  Ref<CarSceneHandler> self = this;
  h.Completed([self](const AssetHandle& done) {
    if (CarSceneHandler* s = self.Get()) s->ShowCharacterCallback(done);
  });
}

void CarSceneHandler::ShowCharacterCallback(const AssetHandle& handle) {
  GameObject* go = handle.Instance();
  CarSelectCharacter* c = go ? go->GetComponentInChildren<CarSelectCharacter>(true) : nullptr;
  if (!c) {
    Log::Error("vehicle choice: the driver preview did not load (", handle.Error(), ")");
    // An instance without the expected component is released here, since nothing else keeps hold
    // of it.
    if (go) Assets::ReleaseInstance(go);
    ContinueInitialize();
    return;
  }
  if (RectTransform* rt = go->GetComponent<RectTransform>()) rt->anchoredPosition = {0, 0};
  go->transform().SetLocalPosition({0, 0, 0});
  c->Initialize();
  c->SetSkin(Session::Character().Skin);
  // SetSkin only stores a name for the skeleton to start with; this second, forced Initialize is
  // what rebuilds the figure in that skin.
  c->Initialize();
  ContinueInitialize();
  go->SetActive(true);
}

void CarSceneHandler::ContinueInitialize() {
  // Every outcome of the preview ends here, and the flag makes the sound, the rating request and
  // the lifting of the load screen happen once.
  if (continued_) return;
  continued_ = true;
  AudioController* audio = AudioController::Instance();
  // Menu music that is already playing is left alone, so it does not start over when the child
  // comes from another menu screen.
  if (!audio->MusicIsPlaying(shell::MusicType::Menu)) audio->PlayMusic(shell::MusicType::Menu);
  audio->PlaySound(SoundType::GarageDoorOpen);
  if (GameObject* door = garageDoor.Get()) door->SetActive(true);
  ShowRateUs();
  shell::SceneTransitionControll::Instance()->HideLoadScreen();
}

void CarSceneHandler::ShowRateUs() {
  if (!Session::IsMustRated()) return;
  // Called before the service is looked up, so it takes effect even where there is no rating
  // service.
  Session::SkipRated();
  if (services::AndroidRateUs* r = services::AndroidRateUs::Instance()) r->RequestStoreReview();
}

namespace {
// Gives an empty handle when the driver has no entry or its template is not registered. Only
// entries of the Template kind are checked against the registry; other kinds go straight to
// loading.
AssetHandle LoadFrom(const shell::CharacterAssetTable& table, shell::CharacterType type, const char* what) {
  std::optional<AssetRef> ref = table[type];
  if (!ref) {
    Log::Error("vehicle choice: no ", what, " for driver ", shell::Name(type));
    return {};
  }
  if (ref->kind == AssetKind::Template && !Registry::HasTemplate(ref->path)) {
    // Not built into this game (yet): the next scene loads what it needs itself.
    Log::Info("vehicle choice: no template '", ref->path, "' to preload");
    return {};
  }
  return Assets::LoadAsync(*ref);
}
}  // namespace

void CarSceneHandler::PreloadCar() {
  // A valid handle is kept, so a repeated call does not load the vehicle twice.
  if (Session::UICarHandle().IsValid()) return;
  shell::CarType car = Session::Car().CarType;
  std::optional<AssetRef> ref = carAssets[car];
  if (!ref) {
    Log::Error("vehicle choice: no template for ", shell::Name(car));
    return;
  }
  if (!Registry::HasTemplate(ref->path)) {
    Log::Info("vehicle choice: no template '", ref->path, "' to preload");
    return;
  }
  Session::UICarHandle() = Assets::LoadAsync(*ref);
}

void CarSceneHandler::PreloadGarageCharacter() {
  shell::CharacterType driver = Session::Character().CharacterType;
  bool moto = Session::Car().CarType == shell::CarType::Bike;
  // The previous driver is released before its handle is overwritten, as the handle is the
  // session's hold on it.
  Session::ReleaseGarageCharacter();
  Session::GarageCharacterHandle() =
      LoadFrom(moto ? motoCharacterGarageAssets : characterGarageAssets, driver, "garage driver");
}

void CarSceneHandler::PreloadRoadCharacter() {
  shell::CharacterType driver = Session::Character().CharacterType;
  shell::CarType car = Session::Car().CarType;
  Session::ReleaseRoadCharacters();
  // The second driver's handle is emptied for every vehicle and filled again only for LegoCar, so
  // a choice with one driver does not inherit a passenger from an earlier one.
  Session::AdditionalCharacterHandle() = {};
  Session::RoadCharacterHandle() =
      LoadFrom(car == shell::CarType::Bike ? motoCharacterRoadAssets : characterRoadAssets, driver, "road driver");
  if (car == shell::CarType::LegoCar) {
    // The passenger must differ from the driver: Mother rides along with everyone else, and Brom
    // takes the seat when Mother drives.
    shell::CharacterType second =
        driver == shell::CharacterType::Mother ? shell::CharacterType::Brom : shell::CharacterType::Mother;
    Session::AdditionalCharacterHandle() = LoadFrom(characterRoadAssets, second, "second road driver");
  }
}

void CarSceneHandler::ToMenu() {
  AudioController::Instance()->PlaySound(SoundType::BackBtn);
  shell::SceneTransitionControll::Instance()->SwitchScene(shell::GameScene::CharacterSelection);
}

void CarSceneHandler::ToGarage() {
  AudioController::Instance()->PlaySound(SoundType::MenuBtn);
  if (CarSelector* s = carSelector.Get()) {
    // The button acts as a tap on the vehicle in front, so the same conditions apply: nothing
    // happens while the carousel is still moving freely.
    if (SelectScreenCar* c = s->CurrentCar()) c->ProcessClick();
  }
}

// Goes through the garage when that scene is registered; otherwise the vehicle's own name serves
// as the name of the scene to open.
std::string CarSceneHandler::NextSceneFor(shell::CarType car) {
  std::string garage(shell::Name(shell::GameScene::Garage));
  return Registry::HasScene(garage) ? garage : std::string(shell::Name(car));
}

void MultiCarSceneHandler::Start() {
  for (auto& r : carSelectors) {
    if (CarSelector* s = r.Get()) {
      s->Initialize(this);
      // All carousels are built, but only the one held in carSelector stays enabled. The others
      // are switched off after Initialize, which has already placed their vehicles.
      if (s != carSelector.Get()) s->SetEnabled(false);
    }
  }
  // Like the single carousel, a choice here starts from a clean session.
  Session::ClearCarData();
  AudioController* audio = AudioController::Instance();
  audio->PlayMusic(shell::MusicType::Menu);
  audio->PlaySound(SoundType::GarageDoorOpen);
  shell::SceneTransitionControll::Instance()->HideLoadScreen();
}

// --- CarCategoryContainer and CategoryBtn ---------------------------------------------------------

void CarCategoryContainer::Initialize() {
  cars_.clear();
  // Inactive vehicles are included. The order found here becomes their order on the ring, and the
  // first one is where a category button scrolls to.
  for (SelectScreenCar* c : gameObject().GetComponentsInChildren<SelectScreenCar>(true)) {
    c->SetCategory(category);
    cars_.push_back(c);
  }
}

void CategoryBtn::Initialize(CarSelector* carSelector) {
  Button* b = targetButton.Get();
  // The flag keeps a second Initialize from subscribing again, which would play the sound and
  // start the scroll twice for one press.
  if (!b || subscribed_) return;
  subscribed_ = true;
  Ref<CarSelector> sel = carSelector;
  shell::CarCategories cat = category;
  b->onClick += [sel, cat] {
    AudioController::Instance()->PlaySound(SoundType::MenuBtn);
    // A button may belong to a carousel that is switched off; its press still sounds but scrolls
    // nothing.
    if (CarSelector* s = sel.Get(); s && s->isActiveAndEnabled()) s->GoToCategory(cat);
  };
}

void CategoryBtn::Activate() {
  // The button of the category in front cannot be pressed, as there is nowhere to scroll;
  // Deactivate makes it usable again.
  if (Button* b = targetButton.Get()) b->interactable = false;
  if (GameObject* m = selectedMark.Get()) m->SetActive(true);
}

void CategoryBtn::Deactivate() {
  if (Button* b = targetButton.Get()) b->interactable = true;
  if (GameObject* m = selectedMark.Get()) m->SetActive(false);
}

// --- SelectScreenCar ------------------------------------------------------------------------------

RectTransform* SelectScreenCar::RectTransform() const {
  // Looked up once and then cached. The method hides the platform type of the same name, so code
  // inside this class has to write platform::RectTransform for the type.
  if (!rect_) rect_ = GetComponent<platform::RectTransform>();
  return rect_.Get();
}

float SelectScreenCar::X() const {
  platform::RectTransform* r = RectTransform();
  return r ? r->anchoredPosition.x : 0.0f;
}

void SelectScreenCar::SetX(float x) {
  // Vehicles move along one line: any vertical offset is reset to 0 with each placement.
  if (platform::RectTransform* r = RectTransform()) r->anchoredPosition = {x, 0};
}

void SelectScreenCar::Initialize(CarSceneHandler* handler) {
  handler_ = handler;
  UpdateState();
}

void SelectScreenCar::UpdateState() { RectTransform(); }

void SelectScreenCar::AnimateCar(float speed, float accel, float dt) {
  RotateWheels(speed, dt);
  AccelerationTilt(accel, dt);
}

void SelectScreenCar::RotateWheels(float speed, float dt) {
  for (auto& w : wheels) {
    platform::RectTransform* rt = w.Get();
    if (!rt) continue;
    // The wheel's height is taken as its diameter. A wheel without height is skipped, since the
    // radius divides below.
    float radius = rt->sizeDelta.y * 0.5f;
    if (radius <= 0.0f) continue;
    // Distance over radius gives radians, and 57.29578 turns them into degrees. At speed 500 with
    // radius 50 the wheel turns 10 radians, about 573 degrees, a second; in a step of 0.02 s that
    // is about -11.5 degrees. The minus sign makes the wheel roll with the movement.
    rt->transform().Rotate(speed * -57.29578f / radius * dt);
  }
}

void SelectScreenCar::AccelerationTilt(float accel, float dt) {
  platform::RectTransform* b = body.Get();
  if (!b) return;
  // The tilt grows with acceleration up to the limit. An acceleration of 3000 with sensitivity 2
  // asks for 6 degrees, and a limit of 5 cuts that to 5.
  float target = std::clamp(accel / 1000.0f * accelerationSensitivity, -bodyRotationLimit, bodyRotationLimit);
  float current = b->transform().localRotation();
  // Brings the angle into the range around zero, so 350 becomes -10. Without this a body leaning
  // slightly back would turn the long way round to reach its target.
  if (current > 180.0f) current -= 360.0f;
  // The body turns at most 20 degrees a second, 0.4 degrees in a step of 0.02 s, so sudden changes
  // of acceleration do not make it snap.
  float step = 20.0f * dt;
  float next = current + std::clamp(target - current, -step, step);
  b->transform().SetLocalRotation(next);
}

void SelectScreenCar::AnimateJump() {
  if (platform::RectTransform* b = body.Get()) {
    // The tween can outlive the vehicle when the scene changes, so it holds a Ref and the start
    // position by value. Two yoyo loops of 0.6 s carry the body 300 units up and back to where it
    // began.
    Ref<platform::RectTransform> br = b;
    Vector2 start = b->anchoredPosition;
    Tween::To([br, start] { return br ? br->anchoredPosition.y : start.y; },
              [br, start](float y) {
                if (br) br->anchoredPosition = {start.x, y};
              },
              start.y + 300.0f, 0.6f)
        .SetEase(Ease::InOutQuad)
        .SetLoops(2, LoopType::Yoyo)
        .SetTarget(b);
    Tween::LocalRotate(b->transform(), 10.0f, 0.3f).SetEase(Ease::InOutQuad).SetLoops(2, LoopType::Yoyo);
  }
  // Wheels are tweened apart from the body, each from its own start and by wheelJumpOffset, so
  // they can lag behind it or overshoot while the whole jump still lasts 1.2 s.
  for (auto& w : wheels) {
    platform::RectTransform* rt = w.Get();
    if (!rt) continue;
    Ref<platform::RectTransform> wr = rt;
    Vector2 start = rt->anchoredPosition;
    Tween::To([wr, start] { return wr ? wr->anchoredPosition.y : start.y; },
              [wr, start](float y) {
                if (wr) wr->anchoredPosition = {start.x, y};
              },
              start.y + wheelJumpOffset, 0.6f)
        .SetEase(Ease::InOutBack)
        .SetLoops(2, LoopType::Yoyo)
        .SetTarget(rt);
  }
}

void SelectScreenCar::Select() {
  CarSceneHandler* h = handler_.Get();
  AnimateJump();
  AudioController::Instance()->PlaySound(SoundType::CarSelect);
  Report::Event("vehicle_chosen", {{"vehicle", shell::Name(carType)},
                                   {"driver", shell::Name(Session::Character().CharacterType)},
                                   {"skin", Session::Character().Skin}});
  // The switch is requested before the handler is checked, so a vehicle without a handler still
  // leads on, only without preloading. The delay leaves time for the jump and lets the loads below
  // begin.
  shell::SceneTransitionControll::Instance()->SwitchSceneDelayed(CarSceneHandler::NextSceneFor(carType), StartDelay);
  if (!h) return;
  h->PreloadCar();
  h->PreloadGarageCharacter();
  h->PreloadRoadCharacter();
  // Comes last: it switches the selector off, so the carousel stops taking input while the scene
  // change is pending.
  h->Deactivate();
}

void SelectScreenCar::ProcessClick() {
  CarSceneHandler* h = handler_.Get();
  CarSelector* s = h ? h->GetCarSelector() : nullptr;
  // A choice needs the vehicle in front, an active screen and a carousel that may pin. The last
  // condition keeps a tap during a drag or a free glide from choosing whatever happens to pass the
  // middle.
  if (!currentActive_ || !h || !h->IsActive() || !s || !s->PinAllowed()) return;
  Select();
}

bool SelectScreenCar::OnPointerClick(PointerEventData&) {
  CarSceneHandler* h = handler_.Get();
  CarSelector* s = h ? h->GetCarSelector() : nullptr;
  if (!currentActive_ && s && h->IsActive()) {
    // A vehicle half seen at the edge: the carousel scrolls to it.
    const auto& ring = s->LinkedCars();
    // The second place on the ring is the right neighbour and the last is the left one. Other
    // vehicles swallow the tap without scrolling. With two vehicles both places are the same, and
    // right wins.
    if (ring.size() >= 2 && ring[1].Get() == this) {
      s->GoRight();
    } else if (ring.size() >= 2 && ring.back().Get() == this) {
      s->GoLeft();
    }
    return true;
  }
  ProcessClick();
  return true;
}

// --- CarSelector ----------------------------------------------------------------------------------

void CarSelector::Initialize(CarSceneHandler* handler) {
  handler_ = handler;
  SetUpMap();
  ring_.clear();
  // The ring is filled in the order of the category list, so vehicles of one category stand side
  // by side.
  for (shell::CarCategories cat : categoryOrder_) SetCategory(categoryMap_[cat].Get());
  for (auto& b : categoryBtns) {
    if (CategoryBtn* btn = b.Get()) btn->Initialize(this);
  }
  if (ring_.empty()) {
    Log::Error("vehicle choice: no vehicles on the carousel");
    return;
  }
  // The order matters: the ring is turned first, because ArrangeCars derives positions from ring
  // order and SetNewCar overwrites the session's car with the front one.
  FocusSessionCar();
  ArrangeCars();
  SetNewCar();
  UpdateButtons();
  if (SelectorStopPanel* p = stopPanel.Get()) p->gameObject().SetActive(false);
}

void CarSelector::SetUpMap() {
  categoryMap_.clear();
  categoryOrder_.clear();
  for (auto& r : carCategories) {
    CarCategoryContainer* c = r.Get();
    if (!c) continue;
    // The first container of a category wins. A second one would replace it in the map, and its
    // vehicles would then be the ones a category button looks for.
    if (categoryMap_.count(c->category)) {
      Log::Error("vehicle choice: a second container for category ", shell::Name(c->category), " is skipped");
      continue;
    }
    c->Initialize();
    categoryMap_[c->category] = c;
    categoryOrder_.push_back(c->category);
  }
}

void CarSelector::SetCategory(CarCategoryContainer* container) {
  if (!container) return;
  container->gameObject().SetActive(true);
  for (auto& r : container->Cars()) {
    if (SelectScreenCar* car = r.Get()) {
      car->Initialize(handler_.Get());
      ring_.push_back(car);
    }
  }
}

void CarSelector::FocusSessionCar() {
  shell::CarType wanted = Session::Car().CarType;
  // Turns the ring one place at a time until the wanted vehicle is in front. If it is not there,
  // as many turns as there are vehicles bring the ring back to its original order.
  for (size_t i = 0; i < ring_.size() && ring_.front()->carType != wanted; ++i) {
    std::rotate(ring_.begin(), ring_.begin() + 1, ring_.end());
  }
}

void CarSelector::ArrangeCars() {
  float x = 0.0f;
  SelectScreenCar* previous = nullptr;
  for (size_t i = 0; i < ring_.size(); ++i) {
    SelectScreenCar* car = ring_[i].Get();
    // The last vehicle goes to the left of the centre, so both neighbours are in place from the
    // start. With four vehicles, a distance of 800 and no overrides, the positions are 0, 800,
    // 1600 and -800.
    if (i + 1 == ring_.size() && ring_.size() > 1) {
      car->SetX(-(carDistance + car->carDistanceOverride));
      break;
    }
    car->SetX(x);
    x += carDistance;
    if (previous) x += previous->carDistanceOverride;
    previous = car;
  }
}

void CarSelector::SetNewCar() {
  SelectScreenCar* prev = current_.Get();
  // The old vehicle is deactivated before the new one is activated, so the two are not active at
  // once. On the first call there is no old one, and no event is reported.
  if (prev) prev->Deactivate();
  if (ring_.empty()) return;
  current_ = ring_.front();
  Session::Car().CarType = current_->carType;
  current_->Activate();
  if (prev && prev != current_.Get()) Report::Event("vehicle_in_front", {{"vehicle", shell::Name(current_->carType)}});
}

void CarSelector::UpdateButtons() {
  SelectScreenCar* cur = current_.Get();
  if (!cur) return;
  for (auto& b : categoryBtns) {
    if (CategoryBtn* btn = b.Get()) {
      if (btn->category == cur->Category()) {
        btn->Activate();
      } else {
        btn->Deactivate();
      }
    }
  }
  Session::Car().CarType = cur->carType;
}

void CarSelector::EnablePin() {
  // The stop panel is the visible side of this flag: it is shown just while pinning is off, to
  // catch a press that should halt the glide.
  pinAllowed_ = true;
  if (SelectorStopPanel* p = stopPanel.Get()) p->gameObject().SetActive(false);
}

void CarSelector::DisablePin() {
  pinAllowed_ = false;
  if (SelectorStopPanel* p = stopPanel.Get()) p->gameObject().SetActive(true);
}

void CarSelector::PinToCurrent() {
  // Speed is proportional to the distance from the centre and points towards it, so the vehicle
  // slows as it arrives. At 100 units to the right with pinSpeed 5 the velocity is -500.
  if (SelectScreenCar* c = current_.Get()) velocity.x = -(c->X() * pinSpeed);
}

void CarSelector::CheckForSwitch() {
  if (ring_.size() < 2) return;
  // The front changes once it is further than switchDistance from the centre and not on its way
  // back. Without the velocity test, a vehicle returning to the middle would still be replaced.
  if (ring_.front()->X() < -switchDistance && velocity.x <= 0.0f) SwitchToRight();
  if (ring_.front()->X() > switchDistance && velocity.x >= 0.0f) SwitchToLeft();
}

void CarSelector::ApplyVelocity(float dt) {
  float dx = velocity.x * dt;
  if (dx == 0.0f) return;
  for (auto& r : ring_) {
    if (SelectScreenCar* c = r.Get()) c->SetX(c->X() + dx);
  }
}

// Takes a fixed share on each call, whatever the time step: with drag 0.1 a velocity of 500
// becomes 450.
void CarSelector::ApplyVelocityDrag() { velocity -= velocity * drag; }

void CarSelector::CalculateAcceleration(float dt) {
  // A first frame (or a paused one) has no time step: no acceleration to speak of.
  acceleration = dt > 0.0f ? (velocity.x - previousVelocity.x) / dt : 0.0f;
  previousVelocity = velocity;
}

void CarSelector::SetCarInternalMovement(float dt) {
  if (ring_.empty()) return;
  // Only the vehicle in front and its two neighbours are animated. With two vehicles the second is
  // also the last and has already been done.
  ring_.back()->AnimateCar(velocity.x, acceleration, dt);
  ring_.front()->AnimateCar(velocity.x, acceleration, dt);
  if (ring_.size() > 2) ring_[1]->AnimateCar(velocity.x, acceleration, dt);
}

void CarSelector::SwitchToRight() {
  const size_t n = ring_.size();
  // Turning needs a separate vehicle for the middle, the left and the right, so a smaller ring
  // stays as it is.
  if (n < 3) return;
  // With A in front, the ring A B C D becomes B C D A. D, until now on the left, jumps to the far
  // right behind C, and A is set one distance left of B to become the new left neighbour.
  std::rotate(ring_.begin(), ring_.begin() + 1, ring_.end());
  SelectScreenCar* oldCurrent = ring_[n - 1].Get();
  SelectScreenCar* oldLeft = ring_[n - 2].Get();
  SelectScreenCar* rightmost = ring_[n - 3].Get();
  oldLeft->SetX(rightmost->X() + carDistance + rightmost->carDistanceOverride);
  oldCurrent->SetX(ring_.front()->X() - (carDistance + oldCurrent->carDistanceOverride));
  SetNewCar();
  UpdateButtons();
}

void CarSelector::SwitchToLeft() {
  const size_t n = ring_.size();
  if (n < 3) return;
  // With A in front, the ring A B C D becomes D A B C. D was already on the left, so only C, until
  // now the rightmost, has to jump to the left of D.
  std::rotate(ring_.rbegin(), ring_.rbegin() + 1, ring_.rend());
  SelectScreenCar* newLast = ring_.back().Get();
  newLast->SetX(ring_.front()->X() - (carDistance + newLast->carDistanceOverride));
  SetNewCar();
  UpdateButtons();
}

// Counts the vehicles between the front one and the nearest of the category on the right. The
// front one itself is not examined, and the ring size, larger than any real distance, means none
// was found.
int CarSelector::GetDistanceToCategoryRight(shell::CarCategories category) const {
  const int n = static_cast<int>(ring_.size());
  for (int i = 0; i < n - 1; ++i) {
    if (ring_[static_cast<size_t>(1 + i)]->Category() == category) return i;
  }
  return n;
}

int CarSelector::GetDistanceToCategoryLeft(shell::CarCategories category) const {
  const int n = static_cast<int>(ring_.size());
  for (int i = 0; i < n - 1; ++i) {
    if (ring_[static_cast<size_t>(n - 1 - i)]->Category() == category) return i;
  }
  return n;
}

void CarSelector::GoToCategory(shell::CarCategories category) {
  // Ends any running scroll or delayed pin, so that one routine alone sets the velocity.
  StopAllRoutines();
  auto it = categoryMap_.find(category);
  if (it == categoryMap_.end() || !it->second || it->second->Cars().empty()) {
    Log::Error("vehicle choice: no vehicle in category ", shell::Name(category));
    return;
  }
  StartRoutine(CategoryRoutine(category));
}

Routine CarSelector::CategoryRoutine(shell::CarCategories category) {
  AudioController::Instance()->PlaySound(SoundType::CarSwipeLong);
  // Takes the side where the category is nearer; a tie goes right. Positive velocity brings in
  // vehicles from the left. With A1 in front of the ring A1 A2 A3 B1 B2, B is 2 away on the right
  // and 0 on the left, so the ring scrolls left, past B2, until the target B1 is in front.
  float direction = GetDistanceToCategoryLeft(category) < GetDistanceToCategoryRight(category) ? 1.0f : -1.0f;
  Ref<SelectScreenCar> target = categoryMap_[category]->Cars().front();
  // The target is on the ring, so a lap reaches it; the bound only keeps a broken ring from
  // spinning for ever.
  const size_t maxFrames =
      (ring_.size() + 2) * static_cast<size_t>(std::ceil(carDistance * 120.0f / turboScrollSpeed) + 1);
  for (size_t frame = 0; frame < maxFrames; ++frame) {
    SelectScreenCar* cur = current_.Get();
    if (!target) break;
    // Becoming the front one is not enough, since that happens while the vehicle is still far from
    // the centre. The scroll goes on until it is close enough for the pin to take over.
    if (cur == target.Get() && std::fabs(cur->X()) <= 1.5f * switchDistance) break;
    // Set again every frame, because Step reduces the velocity by drag or replaces it with the
    // pin's.
    velocity.x = turboScrollSpeed * direction;
    co_await Wait::EndOfFrame();
  }
  // Cuts the remaining speed to a small fraction, so the target does not run on before the pin
  // pulls it in.
  velocity.x /= turboScrollSpeed;
  EnablePin();
}

void CarSelector::GoRight() {
  if (ring_.size() < 2) return;
  AudioController::Instance()->PlaySound(SoundType::CarSwipeShort);
  // Negative speed moves the vehicles left and so brings in the right neighbour, at a fifth of the
  // category scroll's speed.
  StartRoutine(StepRoutine(ring_[1], turboScrollSpeed / -5.0f));
}

void CarSelector::GoLeft() {
  if (ring_.size() < 2) return;
  AudioController::Instance()->PlaySound(SoundType::CarSwipeShort);
  StartRoutine(StepRoutine(ring_.back(), turboScrollSpeed / 5.0f));
}

// Works like CategoryRoutine for a neighbour, with direction and speed already contained in the
// sign and size of speed.
Routine CarSelector::StepRoutine(Ref<SelectScreenCar> target, float speed) {
  for (;;) {
    SelectScreenCar* cur = current_.Get();
    if (!target) break;
    if (cur == target.Get() && std::fabs(cur->X()) <= 1.5f * switchDistance) break;
    velocity.x = speed;
    co_await Wait::EndOfFrame();
  }
  velocity.x /= turboScrollSpeed;
  EnablePin();
}

Routine CarSelector::AllowPinDelayed() {
  co_await Wait::Seconds(pinActivationTime);
  EnablePin();
}

void CarSelector::Step(float dt) {
  // The ring is turned first, so the move and the pin work with the vehicle that is now in front.
  // The pin comes after the drag because it replaces the velocity, and acceleration is measured
  // last to include that change in the tilt.
  CheckForSwitch();
  ApplyVelocity(dt);
  ApplyVelocityDrag();
  // A glide that has become slow pins by itself, without waiting for the delay; a finger holding
  // the carousel still does not.
  if (!dragging && velocity.Magnitude() < pinTriggerSpeed) EnablePin();
  if (pinAllowed_) PinToCurrent();
  CalculateAcceleration(dt);
  SetCarInternalMovement(dt);
}

void CarSelector::Update() { Step(Time::deltaTime()); }

float CarSelector::PixelsPerUnit() const {
  Canvas* canvas = GetComponentInParent<Canvas>(true);
  float s = canvas ? canvas->scaleFactor() : 1.0f;
  // Callers divide by this, so a missing canvas or a scale of zero counts as 1.
  return s > 0.0f ? s : 1.0f;
}

bool CarSelector::OnBeginDrag(PointerEventData&) {
  DisablePin();
  // The finger takes over from a running scroll, and a pin still waiting from the last drag must
  // not fire during this one.
  StopAllRoutines();
  dragging = true;
  AudioController::Instance()->PlaySound(SoundType::CarSwipeShort);
  return true;
}

bool CarSelector::OnDrag(PointerEventData& e) {
  // A drag adds speed instead of moving the vehicles directly. With 30 pixels, sensitivity 10 and
  // 2 pixels per unit, the velocity grows by 150.
  velocity.x += e.delta.x * sensitivity / PixelsPerUnit();
  return true;
}

bool CarSelector::OnEndDrag(PointerEventData&) {
  StopAllRoutines();
  // The carousel glides freely after the release until this delay ends, unless it slows down or
  // the stop panel is pressed first.
  if (!pinAllowed_) StartRoutine(AllowPinDelayed());
  dragging = false;
  return true;
}

bool SelectorStopPanel::OnPointerDown(PointerEventData&) {
  if (CarSelector* s = selector.Get()) s->EnablePin();
  return false;  // the press goes on to the carousel, so a new fling can start from it
}

// --- CarSelectCharacter and CharacterDisplay ------------------------------------------------------

void CarSelectCharacter::Initialize() {
  if (SkeletonGraphic* g = skeletonGraphic.Get()) g->Initialize(true);
}

void CarSelectCharacter::SetSkin(const std::string& skin) {
  SkeletonGraphic* g = skeletonGraphic.Get();
  // A skin the skeleton does not have is ignored and the earlier name stays. The new name shows
  // only after the next Initialize.
  if (g && g->skeletonData && g->skeletonData->FindSkin(skin)) g->initialSkinName = skin;
}

void CarSelectCharacter::Start() {
  // The repeating call first fires after a full interval, so the opening wave is made here.
  Wave();
  Ref<CarSelectCharacter> self = this;
  InvokeRepeating(
      [self] {
        if (CarSelectCharacter* c = self.Get()) c->Wave();
      },
      waveInterval, waveInterval);
}

void CarSelectCharacter::Wave() {
  SkeletonGraphic* g = skeletonGraphic.Get();
  if (!g || !g->valid() || !g->HasAnimation("hi")) return;
  // The wave plays once and idle is queued behind it, so the figure does not freeze on the last
  // frame of the wave.
  g->SetAnimation("hi", false);
  g->AddAnimation("idle", true);
}

void CharacterDisplay::Awake() {
  shell::CharacterType driver = Session::Character().CharacterType;
  auto it = std::find(characterTypes.begin(), characterTypes.end(), driver);
  // The two lists are parallel: a driver's place in characterTypes is the place of its figure. An
  // unlisted driver gets an index past the end, which matches no figure, so all of them are
  // hidden.
  size_t index =
      it == characterTypes.end() ? carSelectCharacters.size() : static_cast<size_t>(it - characterTypes.begin());
  for (size_t i = 0; i < carSelectCharacters.size(); ++i) {
    CarSelectCharacter* c = carSelectCharacters[i].Get();
    if (!c) continue;
    c->gameObject().SetActive(i == index);
    if (i == index) {
      // The skin is set before Initialize, which builds the figure with it.
      c->SetSkin(Session::Character().Skin);
      c->Initialize();
    }
  }
}

}  // namespace selection

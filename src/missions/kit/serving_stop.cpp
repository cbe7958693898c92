#include "missions/kit/serving_stop.h"

#include "characters/road_character.h"
#include "missions/kit/character_queue.h"
#include "missions/kit/choice_panel.h"
#include "missions/kit/hand_item.h"
#include "missions/kit/scene_parts.h"
#include "missions/kit/wish_cloud.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_textures.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "shell/audio_controller.h"
#include "vehicles/vehicle_controller.h"

using namespace platform;

namespace missions::kit {

// --- ServingVehicle ---------------------------------------------------------------------------------

void ServingVehicle::Start() {
  if (!panel) panel = world().FindObjectOfType<ChoicePanel>(true);
  if (!panel) Log::Error("ServingVehicle: no choice panel in the level; the buyers take what they asked for");
}

Vector3 ServingVehicle::WindowPoint() const {
  Vector2 p = transform().TransformPoint(window);
  return {p.x, p.y, 0.0f};
}

Vector3 ServingVehicle::FrontPoint(float x) const {
  // Along the road, not along the body: a vehicle standing a little tilted keeps its buyers level.
  Vector3 o = transform().position();
  return {o.x + x, o.y + frontY, 0.0f};
}

// --- ServingStop ------------------------------------------------------------------------------------

namespace {
// Counts a buyer walking off for as long as the walk lasts, however it ends.
struct Walking {
  explicit Walking(std::shared_ptr<int> n) : count(std::move(n)) { ++*count; }
  ~Walking() { --*count; }
  Walking(const Walking&) = delete;
  Walking& operator=(const Walking&) = delete;
  std::shared_ptr<int> count;
};
}  // namespace

ServingVehicle* ServingStop::Vehicle() const { return dynamic_cast<ServingVehicle*>(CurrentVehicle.Get()); }

bool ServingStop::Serves(vehicles::Vehicle& vehicle) { return dynamic_cast<ServingVehicle*>(&vehicle) != nullptr; }

void ServingStop::OnStopStarted() {
  // Nobody to serve: the stop ends as soon as the vehicle stands.
  CharacterQueue* q = queue.Get();
  if (!q || q->Empty()) startDelay = 0.0f;
}

void ServingStop::OnStopEnding() {
  if (ServingVehicle* v = Vehicle()) {
    if (ChoicePanel* p = v->panel.Get()) p->Close();
  }
}

Routine ServingStop::Job() {
  CharacterQueue* q = queue.Get();
  ServingVehicle* v = Vehicle();
  if (!q || q->Empty() || !v) co_return;
  // The queue lines up behind the vehicle where it stands (the autopilot stops it within a few
  // units of the stop), and the served buyers will stand past its front.
  float dx = v->FrontPoint(v->rear - queueGap).x - q->PlaceAt(0).x;
  float exitDx = v->FrontPoint(v->front + queueGap).x - q->ExitPlaceAt(0).x;
  q->ShiftPlaces(dx, exitDx);
  q->StepUp();
  while (q->Front()) {
    if (!Vehicle()) co_return;
    int wish = q->FrontWish();
    Ref<characters::RoadCharacter> who = q->Pop();
    co_await Serve(who, wish);
    if (!queue) co_return;
  }
  // The last served buyer reaches its place before the vehicle drives on.
  std::shared_ptr<int> off = walkingOff_;
  auto placed = Wait::Until([off] { return *off <= 0; });
  co_await placed;
}

Routine ServingStop::Serve(Ref<characters::RoadCharacter> who, int wish) {
  ServingVehicle* v = Vehicle();
  if (!who || !v) co_return;
  Ref<ServingVehicle> vehicle = v;
  // Round the vehicle's back (in front of the road's edge from there) to the window.
  who->SetLayer(frontOrder);
  co_await Walk(who, v->FrontPoint(v->rear - 0.9f));
  if (!vehicle) co_return;
  co_await Walk(who, v->FrontPoint(v->window.x));
  if (!who || !vehicle) co_return;
  who->FaceLeft(false);

  ChoicePanel* panel = vehicle->panel.Get();
  std::shared_ptr<Sprite> picture;
  std::string name = std::to_string(wish);
  if (panel && wish >= 0 && wish < static_cast<int>(panel->assortment.size())) {
    picture = panel->assortment[static_cast<size_t>(wish)];
    if (wish < static_cast<int>(panel->kindNames.size())) name = panel->kindNames[static_cast<size_t>(wish)];
  }
  ShowWish(*who, picture, name, {cloudOffset, cloudScale});
  if (panel && picture) {
    auto chosen = std::make_shared<bool>(false);
    panel->onRight = [chosen](int) { *chosen = true; };
    panel->onWrong = [who](int) {
      if (characters::RoadCharacter* c = who.Get()) {
        Ref<characters::RoadCharacter> r = c;
        c->RunAnimation("no", false, [r] {
          if (characters::RoadCharacter* b = r.Get()) b->RunAnimation("idle", true, nullptr);
        });
      }
    };
    panel->Open(wish);
    auto answered = Wait::Until([chosen, who] { return *chosen || !who; });
    co_await answered;
    co_await Wait::Seconds(answerPause);
    if (ChoicePanel* p = vehicle ? vehicle->panel.Get() : nullptr) {
      p->onRight = nullptr;
      p->onWrong = nullptr;
      p->Close();
    }
  } else {
    Log::Error("ServingStop: no choice panel or no picture for wish ", wish, "; the buyer is served as it is");
  }
  if (!who || !vehicle) co_return;

  co_await Pay(who);
  if (!who || !vehicle) co_return;
  GameObject* item = HandTo(*who, picture, vehicle->WindowPoint());
  co_await UntilInHand(item);
  if (!who) co_return;
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlayVoice(shell::VoiceType::Eating);
  WishServed(*who, name);
  CharacterQueue* q = queue.Get();
  StartRoutine(WalkOff(who, q ? q->Waiting() : 0));
}

Routine ServingStop::Pay(Ref<characters::RoadCharacter> who) {
  ServingVehicle* v = Vehicle();
  if (!v || !v->coin || !who) co_return;
  Ref<ServingVehicle> vehicle = v;
  // A coin from the buyer's hand, growing, to the window, where it goes with a jingle.
  Transform* parent = transform().parent() ? transform().parent() : &transform();
  GameObject* go = GameObject::Create("Coin", parent);
  Ref<GameObject> coin = go;
  Vector3 from = HandPoint(*who);
  go->transform().SetPosition({from.x, from.y, 0.0f});
  go->transform().SetLocalScale({0.0f, 0.0f, 1.0f});
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = v->coin;
  sr->sortingOrder = frontOrder + 10;
  // The vehicle's numbers are read now: the routine must not reach into it after a wait.
  const float s = v->coinScale, up = v->coinScaleUpTime, move = v->coinMoveTime, down = v->coinScaleDownTime;
  Tween::Scale(go->transform(), Vector3{s, s, 1.0f}, up);
  co_await Wait::Seconds(up);
  if (!coin || !vehicle) co_return;
  Tween::Move(go->transform(), vehicle->WindowPoint(), move).SetEase(Ease::InOutSine);
  co_await Wait::Seconds(move);
  if (!coin) co_return;
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(shell::SoundType::Coins);
  Tween::Scale(go->transform(), Vector3{0.0f, 0.0f, 1.0f}, down);
  co_await Wait::Seconds(down);
  if (GameObject* g = coin.Get()) world().Destroy(g);
}

Routine ServingStop::WalkOff(Ref<characters::RoadCharacter> who, int place) {
  Walking walking(walkingOff_);
  ServingVehicle* v = Vehicle();
  CharacterQueue* q = queue.Get();
  if (!who || !v || !q) co_return;
  who->RunAnimation("hi", false, nullptr);
  co_await Wait::Seconds(0.5f);
  if (!who || !queue || !Vehicle()) co_return;
  // Past the vehicle's front, then up onto the pavement to its place.
  co_await Walk(who, Vehicle()->FrontPoint(Vehicle()->front + 0.9f));
  if (!who || !queue) co_return;
  who->SetLayer(queue->waitingOrder);
  co_await Walk(who, queue->ExitPlaceAt(place), queue->characterScale);
  if (!who) co_return;
  who->FaceLeft(true);  // it looks back at the vehicle
  if (Vehicle() && Vehicle()->canEat) co_await PlayOnce(who, "hi");
}

CharacterQueue* LayServingStop(GameObject& go, ServingStop& stop, float stopX, const std::vector<std::string>& buyers,
                               const std::string& signPicture, int variant) {
  const float shelterX = stopX - 8.0f - 0.4f * static_cast<float>(variant);
  AddPicture(go, "Shelter", "road/bus_shelter.svg", {0.5f, 0.02f}, {shelterX, 0.25f, 0}, -9, 0.85f);
  if (!signPicture.empty()) AddPicture(go, "Sign", signPicture, {0.5f, 0.5f}, {shelterX + 1.2f, 3.2f, 0}, -8, 0.6f);
  GameObject* queueGo = GameObject::Create("Queue", &go.transform());
  auto* queue = queueGo->AddComponent<CharacterQueue>();
  queue->templates = buyers;
  // Head first; they line up at the vehicle where it stands when it comes (ServingStop::Job).
  queue->places = {{stopX - 6.0f, 0.3f, 0}, {stopX - 7.2f, 0.32f, 0}, {stopX - 8.4f, 0.3f, 0}};
  queue->exitPlaces = {{stopX + 2.5f, 0.3f, 0}, {stopX + 3.7f, 0.32f, 0}, {stopX + 4.9f, 0.3f, 0}};
  stop.queue = queue;
  return queue;
}

void BuildQueueCharacter(GameObject& go, const std::string& rig, int order) {
  auto* skel = go.AddComponent<SkeletonAnimation>();
  skel->skeletonData = LoadSkeletonNow("skeletons/" + rig + "/" + rig + ".skeleton.json");
  skel->startingAnimation = "idle";
  skel->sortingOrder = order;
  go.AddComponent<characters::RoadCharacter>();  // with the cloud that shows the wish
  go.transform().SetLocalScale({0.9f, 0.9f, 1.0f});
}

}  // namespace missions::kit

/*
 * Registers the AnimPlayground scene, whose builder places everything once and leaves the motion
 * to components and callbacks. Figure makes each skeleton that stands in the world and forwards
 * its named events to the report, while AddSprite adds plain shapes whose textures are drawn in
 * code. From then on the Stroller moves the walker, a bone follower carries the balloon, and the
 * jumper's completion callback starts its next jump. Figures and shapes share z = 0, so their
 * sortingOrder numbers decide which covers which.
 */
#include "playgrounds/anim_playground.h"

#include <memory>
#include <string>

#include "platform/anim/bone_follower.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_graphic.h"
#include "platform/anim/skeleton_textures.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace playgrounds {

using namespace platform;

namespace {

constexpr const char* kFigure = "skeletons/test_figure/test_figure.skeleton.json";

// Four pixels at four pixels per unit make a sprite one unit square, so the scale given to
// AddSprite is its size in world units. The ground, 1.2 high and centred at y = -0.6, thus has its
// top at y = 0.
std::shared_ptr<Sprite> Block(Color color) {
  auto tex = Texture::Create(4, 4, Color32(color));
  return Sprite::Create(tex, {0.5f, 0.5f}, 4.0f);
}

std::shared_ptr<Sprite> Disc(Color color) {
  const int n = 64;
  auto tex = Texture::Create(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
      // Distances run from the pixel's centre and are compared squared: 64 * 64 / 4 = 1024 is the
      // radius of 32 squared. Pixel (0, 0) is 31.5 off on both axes, 1984.5 in all, so it is left
      // as created.
      if (dx * dx + dy * dy <= n * n / 4.0f) tex->SetPixel(x, y, Color32(color));
    }
  }
  return Sprite::Create(tex, {0.5f, 0.5f}, static_cast<float>(n));
}

GameObject* AddSprite(World& w, const char* name, std::shared_ptr<Sprite> s, Vector3 at, Vector2 scale, int order) {
  GameObject* go = w.CreateGameObject(name);
  go->transform().SetPosition(at);
  go->transform().SetLocalScale({scale.x, scale.y, 1});
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = std::move(s);
  sr->sortingOrder = order;
  return go;
}

SkeletonAnimation* Figure(World& w, const char* name, Vector3 at, const char* skin, const char* anim) {
  GameObject* go = w.CreateGameObject(name);
  go->transform().SetPosition(at);
  auto* sk = go->AddComponent<SkeletonAnimation>();
  // The skin and first animation are set before Initialize, and callers use state().GetCurrent()
  // right after Figure returns, counting on that animation's entry being there.
  sk->initialSkinName = skin;
  sk->startingAnimation = anim;
  sk->Initialize(LoadSkeletonNow(kFigure));
  sk->sortingOrder = 10;
  sk->state().onEvent += [go](TrackEntry& e, const EventKey& k) {
    Report::Event("skeleton_event",
                  {{"object", go->name}, {"animation", std::string(e.AnimationName())}, {"event", k.name}});
  };
  return sk;
}

// Walks back and forth along the ground at the walk's pace.
class Stroller : public Component {
 public:
  float from = -7.0f, to = -3.0f, speed = 1.2f;
  void Update() override {
    Vector3 p = transform().position();
    p.x += speed * world().time().deltaTime;
    if (p.x > to || p.x < from) speed = -speed;
    transform().SetPosition(p);
  }
};

void BuildAnimPlayground(World& w) {
  GameObject* camGo = w.CreateGameObject("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform().SetPosition({0.4f, 2.0f, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = 3.9f;
  cam->backgroundColor = Color::FromHex(0xBFE6FF);

  AddSprite(w, "Ground", Block(Color::FromHex(0x8BD346)), {0, -0.6f, 0}, {20, 1.2f}, 0);

  SkeletonAnimation* walker = Figure(w, "Walker", {-5, 0, 0}, "original", "walk");
  // The animation is sped up to go with the Stroller's 1.2 units per second; change one and the
  // feet slide unless the other changes too.
  walker->state().GetCurrent()->timeScale = 5.0f / 3.0f;
  walker->gameObject().AddComponent<Stroller>();

  SkeletonAnimation* waver = Figure(w, "Waver", {-1.2f, 0, 0}, "green", "wave");
  GameObject* balloon = AddSprite(w, "Balloon", Disc(Color::FromHex(0xFF5A5F)), {}, {0.6f, 0.7f}, 12);
  auto* follow = balloon->AddComponent<BoneFollower>();
  follow->SetBone(waver, "hand_r");
  follow->offset = {0, -0.3f};

  // Jumps, rests a second, jumps again.
  SkeletonAnimation* jumper = Figure(w, "Jumper", {1.6f, 0, 0}, "original", "jump");
  // The starting animation is made to play once, like the later jumps set with false below.
  jumper->state().GetCurrent()->loop = false;
  jumper->state().onComplete += [jumper](TrackEntry& e) {
    // The idle set below also raises completions on this state; without this test each of them
    // would schedule another jump.
    if (e.AnimationName() != "jump") return;
    jumper->SetAnimation("idle", true);
    jumper->Invoke([jumper] { jumper->SetAnimation("jump", false); }, 1.0f);
  };

  // The rider: legs behind the bike, the rest in front of it.
  SkeletonAnimation* rider = Figure(w, "Rider", {5, 0.2f, 0}, "green", "idle");
  AddSprite(w, "Bike", Block(Color::FromHex(0x3D5AFE)), {5, 0.45f, 0}, {2.6f, 0.9f}, 15);
  AddSprite(w, "Wheel front", Disc(Color::FromHex(0x333333)), {6.1f, 0.0f, 0}, {0.8f, 0.8f}, 16);
  AddSprite(w, "Wheel back", Disc(Color::FromHex(0x333333)), {3.9f, 0.0f, 0}, {0.8f, 0.8f}, 16);
  // The bike is drawn at 15 and its wheels at 16, so the back half goes to 14 and the front half
  // to 20. Without a split the rider keeps order 10 and is drawn wholly behind the bike.
  SkeletonSplit split = rider->Split("body");
  if (split) {
    split.back->sortingOrder = 14;
    split.front->sortingOrder = 20;
  }

  // The same figure on the screen's canvas.
  GameObject* canvasGo = w.CreateGameObject("Canvas");
  canvasGo->AddComponent<Canvas>();
  auto* scaler = canvasGo->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  RectTransform* slot = CreateUIElement("Figure on the canvas", &canvasGo->transform());
  // Anchored to the canvas's top right corner, so the offset below is negative on both axes to
  // bring the figure inward.
  slot->SetAnchor({1, 1});
  slot->anchoredPosition = {-160, -330};
  auto* g = slot->gameObject().AddComponent<SkeletonGraphic>();
  g->scale = 80.0f;
  g->startingAnimation = "wave";
  g->Initialize(LoadSkeletonNow(kFigure));
}

}  // namespace

void RegisterAnimPlayground() { Registry::RegisterScene("AnimPlayground", BuildAnimPlayground); }

}  // namespace playgrounds

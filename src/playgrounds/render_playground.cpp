/*
 * Builds one world of moving sprites and a canvas whose buttons act on it. The scene is registered
 * as a builder function. When that runs, the world half goes first and hands back plain pointers
 * to the car, the two virtual cameras and the fountain, and the canvas half captures them in its
 * click handlers. That fixes the order of the two halves, and those objects must live as long as
 * the buttons do. Afterwards small components do the ongoing work frame by frame: driving the car,
 * sweeping the gauge and watching for the end of a drag.
 */
#include "playgrounds/render_playground.h"
#include "playgrounds/render_playground_fx.h"
#include "playgrounds/render_playground_world.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera/virtual_camera.h"
#include "platform/core/asset_folder.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_shape.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace playgrounds {

using namespace platform;

namespace {

std::shared_ptr<Sprite> Art(const char* name, float pixelsPerUnit = 100.0f) {
  return Sprite::Load(AssetFolder::FullPath(std::string("playground/") + name), pixelsPerUnit);
}

// A friendly palette.
constexpr uint32_t kPalette[] = {0xFF5A5F, 0xFFB400, 0x00A699, 0x7B61FF, 0xFF7EB6, 0x3DB2FF, 0x8BD346};

// World objects that report taps and bounce.
class TapReporter : public Component {
 public:
  bool OnPointerClick(PointerEventData&) override {
    // The event carries only the object's name, so objects that share one, such as the balloons,
    // report alike.
    Report::Event("world_click", {{"name", gameObject().name}});
    // Only scale is punched, so a tap on the taxi does not fight RoadDriver, which writes position
    // and rotation each frame.
    Tween::PunchScale(transform(), {0.2f, 0.2f, 0.0f}, 0.4f);
    return true;
  }
};

// Drives along the road's polyline, tilted with the slope, and loops.
class RoadDriver : public Component {
 public:
  std::vector<Vector2> path;
  float speed = 3.0f;
  float lift = 0.72f;
  float startDistance = 0.0f;  // where along the path it starts and starts again
  void Start() override { distance_ = startDistance; }
  // Walks the segments from the first one each frame, taking off lengths until the remainder falls
  // inside a segment. With lengths 3 and 4 and a distance of 5, the first leaves 2 and the second
  // gives t = 0.5, its midpoint. A path of fewer than two points leaves the object where it is.
  void Update() override {
    if (path.size() < 2) return;
    distance_ += speed * world().time().deltaTime;
    float d = distance_;
    for (size_t i = 1; i < path.size(); ++i) {
      Vector2 a = path[i - 1], b = path[i];
      float len = Vector2::Distance(a, b);
      if (d <= len || i + 1 == path.size()) {
        // A segment of no length counts as its own start, which avoids dividing by zero. The cap
        // at 1 holds the car on the last point when it overshoots.
        float t = len > 0 ? std::min(1.0f, d / len) : 0.0f;
        Vector2 p = Vector2::Lerp(a, b, t);
        Vector2 dir = (b - a).Normalized();
        transform().SetPosition(p + dir.Perpendicular() * lift);
        transform().SetRotation(std::atan2(dir.y, dir.x) * 57.29578f);
        // This frame still shows the car at the road's end; the jump back comes with the next
        // update.
        if (d > len && i + 1 == path.size()) distance_ = startDistance;
        return;
      }
      d -= len;
    }
  }

 private:
  float distance_ = 0.0f;
};

// Reports the end of each drag of a scroll view, with where it ended up.
class ScrollReporter : public Component {
 public:
  Ref<ScrollRect> scroll;
  void Update() override {
    ScrollRect* s = scroll.Get();
    if (!s) return;
    bool now = s->IsDragging();
    // A drag ends on the frame where the flag falls from true to false, so it is reported once.
    // The view scrolls sideways only, hence x alone.
    if (wasDragging_ && !now) {
      Report::Event("scroll_drag", {{"name", gameObject().name}, {"position", s->normalizedPosition().x}});
    }
    wasDragging_ = now;
  }

 private:
  bool wasDragging_ = false;
};

class GaugeSweep : public Component {
 public:
  void Update() override {
    // Needs an Image on the same object; BuildCanvas adds that before this component.
    auto* img = GetComponent<Image>();
    float t = static_cast<float>(world().time().time);
    // Maps the sine's -1..1 onto 0..1, so the gauge fills and empties in turn, one cycle in about
    // 4.8 seconds (2 pi / 1.3), from half full at time 0.
    img->fillAmount = 0.5f + 0.5f * std::sin(t * 1.3f);
  }
};

Text* AddLabel(Transform* parent, const char* text, float size, Color color = Color::white()) {
  RectTransform* rt = CreateUIElement("Label", parent);
  rt->Stretch(10, 10, 10, 16);
  Text* t = rt->gameObject().AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = color;
  t->outlineColor = Color::FromHex(0x2B2D42, 0.85f);
  t->outlineWidth = 3.0f;
  return t;
}

// Places the button's bottom-left corner relative to the parent's bottom-left corner. Reporting is
// wired here; the Button is returned so that the caller can add its own action to onClick as well.
// A null label leaves the button without text.
Button* AddButton(Transform* parent, const char* name, const char* label, std::shared_ptr<Sprite> art, Color tint,
                  Vector2 pos, Vector2 size) {
  RectTransform* rt = CreateUIElement(name, parent);
  rt->SetAnchor({0, 0});
  rt->pivot = {0, 0};
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  auto* img = rt->gameObject().AddComponent<Image>();
  img->sprite = std::move(art);
  img->color = tint;
  auto* b = rt->gameObject().AddComponent<Button>();
  // The handler outlives this call, so it holds its own copy of the name and not the caller's
  // pointer.
  std::string n = name;
  b->onClick += [n] { Report::Event("button_click", {{"name", n}}); };
  if (label) AddLabel(&rt->transform(), label, 54);
  return b;
}

void BuildWorld(World& w, GameObject*& car, VirtualCamera*& follow, VirtualCamera*& overview,
                ParticleSystem*& fountain) {
  RenderPlaygroundWorld pw = BuildRenderPlaygroundWorld(w);

  GameObject* camGo = w.CreateGameObject("Main Camera");
  camGo->tag = "MainCamera";
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = 5.0f;
  cam->backgroundColor = Color::FromHex(0x8FD8FF);
  camGo->AddComponent<CameraBrain>();

  // Everything with a collider reports taps.
  for (GameObject* go : pw.tappables) {
    // The check keeps an object that is listed twice from reporting each tap twice.
    if (!go->GetComponent<TapReporter>()) go->AddComponent<TapReporter>();
  }
  // The world builder does not list the road among the tappables, so it gets its reporter here.
  if (pw.road) pw.road->AddComponent<TapReporter>();

  // The taxi drives along the road and round again.
  car = pw.taxi;
  if (car && pw.roadShape) {
    std::vector<Vector2> path = pw.roadShape->GetColliderPoints();
    // The points are relative to the road object, while RoadDriver sets world positions. Adding
    // the position is enough as long as the road is neither turned nor scaled.
    Vector2 origin = pw.road->transform().position();
    for (auto& p : path) p += origin;
    auto* driver = car->AddComponent<RoadDriver>();
    driver->path = std::move(path);
    driver->lift = 0.05f;
    driver->speed = 2.5f;
    // The road begins at x = -20, so 12 units along it is a little short of x = -8. Each lap
    // starts again from there.
    driver->startDistance = 12.0f;
  }

  // The star fountain a little way along the road.
  const float fx = pw.roadStartX + 14.0f;
  fountain = AddStarFountain(w, {fx, RoadHeightAt(pw, fx) + 0.2f}, Art("star.svg"));

  // Two virtual cameras: one rides with the taxi, one looks over the valley.
  GameObject* followGo = w.CreateGameObject("FollowCam");
  follow = followGo->AddComponent<VirtualCamera>();
  follow->lens.orthographicSize = 6.5f;
  if (car) follow->SetFollow(&car->transform());
  auto* framing = followGo->AddComponent<CameraFraming>();
  framing->screenX = 0.4f;
  framing->screenY = 0.4f;
  // The higher priority wins the view: 20 here against the overview's 10. The Camera button later
  // drops this one to 5, so the overview's own value never has to change.
  follow->SetPriority(20);
  GameObject* wideGo = w.CreateGameObject("OverviewCam");
  const float mid = (pw.roadStartX + pw.roadEndX) * 0.5f;
  wideGo->transform().SetPosition({mid, RoadHeightAt(pw, mid) + 3.0f, 0.0f});
  overview = wideGo->AddComponent<VirtualCamera>();
  overview->lens.orthographicSize = 9.0f;
  overview->SetPriority(10);
}

void BuildCanvas(World& w, GameObject* car, VirtualCamera* follow, VirtualCamera* overview, ParticleSystem* fountain) {
  GameObject* canvasGo = w.CreateGameObject("Canvas");
  auto* canvas = canvasGo->AddComponent<Canvas>();
  auto* scaler = canvasGo->AddComponent<CanvasScaler>();
  // Positions and sizes below are in units of a 1920 x 1080 canvas; a match of 0.5 weighs width
  // and height equally on screens of another shape.
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight = 0.5f;
  Transform* root = &canvas->transform();
  auto buttonArt = Art("button.svg");
  auto roundArt = Art("round.svg");
  auto starArt = Art("star.svg");
  auto panelArt = Art("panel.svg");  // the sticker strip's background

  // Buttons along the bottom.
  AddButton(root, "Honk", "Honk!", buttonArt, Color::FromHex(0xFF7043), {60, 60}, {300, 150})->onClick += [car] {
    Tween::PunchScale(car->transform(), {0.25f, 0.25f, 0}, 0.5f);
  };
  // Holds the camera state between clicks. It is shared because a lambda cannot change a value it
  // captured by copy unless it is mutable, and a local would be gone once this function returns.
  auto wide = std::make_shared<bool>(false);
  AddButton(root, "Camera", "Camera", buttonArt, Color::FromHex(0x3DB2FF), {400, 60}, {300, 150})->onClick +=
      [follow, overview, wide] {
        *wide = !*wide;
        follow->SetPriority(*wide ? 5 : 20);
        overview->SetPriority(10);
      };
  AddButton(root, "Stars", "Stars", buttonArt, Color::FromHex(0x7B61FF), {740, 60}, {300, 150})->onClick +=
      [fountain] { BurstStars(fountain, 60); };

  // Colour toggles for the car, top right.
  RectTransform* toggles = CreateUIElement("CarColours", root);
  toggles->SetAnchor({1, 1});
  toggles->pivot = {1, 1};
  toggles->anchoredPosition = {-40, -30};
  toggles->sizeDelta = {420, 140};
  auto* row = toggles->gameObject().AddComponent<HorizontalLayoutGroup>();
  row->spacing = 20;
  row->childAlignment = TextAnchor::MiddleRight;
  auto* group = toggles->gameObject().AddComponent<ToggleGroup>();
  // Tints over the taxi's own yellow: none, pink, mint.
  const uint32_t colours[] = {0xFFFFFF, 0xFF9EC8, 0x9EF0D0};
  // What the toggles themselves show. The tints would not do here: the one for the taxi's own
  // yellow is plain white.
  const uint32_t swatches[] = {0xFFC928, 0xFF7EB6, 0x3DDC97};
  const char* names[] = {"Sunny", "Pink", "Mint"};
  for (int i = 0; i < 3; ++i) {
    RectTransform* t = CreateUIElement(names[i], &toggles->transform());
    t->sizeDelta = {120, 120};
    auto* img = t->gameObject().AddComponent<Image>();
    img->sprite = roundArt;
    img->color = Color::FromHex(swatches[i]);
    RectTransform* mark = CreateUIElement("Check", &t->transform());
    mark->Stretch(24, 24, 24, 24);
    auto* markImg = mark->gameObject().AddComponent<Image>();
    markImg->sprite = starArt;
    // Clicks on the star must reach the toggle's round image beneath it.
    markImg->raycastTarget = false;
    auto* toggle = t->gameObject().AddComponent<Toggle>();
    toggle->graphic = markImg;
    toggle->SetGroup(group);
    std::string n = names[i];
    Color c = Color::FromHex(colours[i]);
    toggle->onValueChanged += [n, c, car](bool on) {
      // Going off is ignored, so a change of colour is reported and applied once, by the toggle
      // that goes on.
      if (!on) return;
      Report::Event("button_click", {{"name", "Colour" + n}});
      // Only the body's renderer sits on the car object; wheels, glass and passenger are children
      // and keep their colours.
      if (auto* body = car->GetComponent<SpriteRenderer>()) body->color = c;
    };
    // Sunny starts selected, and its white tint matches how the taxi already looks.
    toggle->SetIsOn(i == 0, false);
  }

  // A gauge that fills round and round.
  RectTransform* gauge = CreateUIElement("Gauge", root);
  gauge->SetAnchor({1, 1});
  gauge->pivot = {1, 1};
  // The toggles reach down to 30 + 140 = 170, so the gauge starts 20 below them.
  gauge->anchoredPosition = {-40, -190};
  gauge->sizeDelta = {150, 150};
  auto* back = gauge->gameObject().AddComponent<Image>();
  back->sprite = roundArt;
  back->color = Color::FromHex(0xFFFFFF, 0.6f);
  RectTransform* fillRt = CreateUIElement("Fill", &gauge->transform());
  fillRt->Stretch(18, 18, 18, 18);
  auto* fill = fillRt->gameObject().AddComponent<Image>();
  fill->sprite = roundArt;
  fill->color = Color::FromHex(0x8BD346);
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Radial360;
  fill->fillOrigin = 2;
  fill->raycastTarget = false;
  fillRt->gameObject().AddComponent<GaugeSweep>();

  // A scroll view of colourful stickers, bottom right.
  RectTransform* viewRt = CreateUIElement("StickerView", root);
  viewRt->SetAnchor({1, 0});
  viewRt->pivot = {1, 0};
  viewRt->anchoredPosition = {-60, 90};
  // On a canvas 1920 wide the view spans x = 1140 to 1860, clear of the Stars button, which ends
  // at 1040.
  viewRt->sizeDelta = {720, 190};
  auto* viewImg = viewRt->gameObject().AddComponent<Image>();
  viewImg->sprite = panelArt;
  viewRt->gameObject().AddComponent<RectMask2D>();
  auto* scroll = viewRt->gameObject().AddComponent<ScrollRect>();
  scroll->vertical = false;
  viewRt->gameObject().AddComponent<ScrollReporter>()->scroll = scroll;
  RectTransform* content = CreateUIElement("Content", &viewRt->transform());
  // Pinned to the view's left edge and stretched to its height, so only the width can outgrow the
  // view.
  content->SetAnchors({0, 0}, {0, 1});
  content->pivot = {0, 0.5f};
  content->sizeDelta = {100, 0};
  auto* list = content->gameObject().AddComponent<HorizontalLayoutGroup>();
  list->padding = {20, 20, 20, 20};
  list->spacing = 20;
  list->childAlignment = TextAnchor::MiddleLeft;
  // 14 stickers of 140, 13 gaps of 20 and 20 of padding at both ends make 2260, against 720 in
  // view.
  list->fitToContent = true;
  scroll->content = content;
  for (int i = 0; i < 14; ++i) {
    std::string name = "Sticker" + std::to_string(i + 1);
    RectTransform* item = CreateUIElement(name.c_str(), &content->transform());
    item->sizeDelta = {140, 140};
    auto* img = item->gameObject().AddComponent<Image>();
    img->sprite = i % 2 ? starArt : roundArt;
    // The 7 must match the palette's length. As it is odd, a colour's second use falls on the
    // other shape: 0 is round, 7 is a star.
    img->color = Color::FromHex(kPalette[i % 7]);
    img->preserveAspect = true;
    auto* b = item->gameObject().AddComponent<Button>();
    b->onClick += [name] { Report::Event("button_click", {{"name", name}}); };
    // Even indexes are the round stickers, so the labels read 1, 3, 5 and so on up to 13.
    if (i % 2 == 0) AddLabel(&item->transform(), std::to_string(i + 1).c_str(), 56);
  }
  // Its scrollbar.
  RectTransform* barRt = CreateUIElement("StickerScrollbar", root);
  barRt->SetAnchor({1, 0});
  barRt->pivot = {1, 0};
  barRt->anchoredPosition = {-60, 50};
  barRt->sizeDelta = {720, 28};
  auto* barImg = barRt->gameObject().AddComponent<Image>();
  barImg->color = Color::FromHex(0xFFFFFF, 0.5f);
  RectTransform* handle = CreateUIElement("Handle", &barRt->transform());
  auto* handleImg = handle->gameObject().AddComponent<Image>();
  handleImg->color = Color::FromHex(0xFF7EB6);
  // Presses on the handle go through to the bar's image, on the object that holds the Scrollbar.
  handleImg->raycastTarget = false;
  auto* bar = barRt->gameObject().AddComponent<Scrollbar>();
  bar->handleRect = handle;
  bar->targetGraphic = handleImg;
  scroll->horizontalScrollbar = bar;
}

void BuildRenderPlayground(World& w) {
  GameObject* car = nullptr;
  VirtualCamera* follow = nullptr;
  VirtualCamera* overview = nullptr;
  ParticleSystem* fountain = nullptr;
  // Must come first: BuildCanvas copies these pointers into its handlers, so values set later
  // would not reach them.
  BuildWorld(w, car, follow, overview, fountain);
  BuildCanvas(w, car, follow, overview, fountain);
}

}  // namespace

void RegisterRenderPlayground() { Registry::RegisterScene("RenderPlayground", BuildRenderPlayground); }

}  // namespace playgrounds

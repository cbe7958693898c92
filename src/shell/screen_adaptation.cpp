/*
 * Fits the interface to the screen by pushing changes down from one controller. At Start the
 * controller gathers the safe-area panels and scalers below it and initialises them, which stores
 * the transforms their Refresh writes to. Each frame it compares the screen with the last values
 * seen and passes on the new safe area and the narrow or wide choice only when something differs.
 * World-space canvases work apart from this and follow their camera.
 */
#include "shell/screen_adaptation.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace shell {

using platform::Rect;
using platform::Vector2;

void UIBaseScaler::Initialize() { thisTRansform = GetComponent<platform::RectTransform>(); }

void UIPos::Refresh(bool isLow) {
  if (auto* rt = thisTRansform.Get()) rt->anchoredPosition = isLow ? lowPos : largePos;
}

void UISize::Refresh(bool isLow) {
  if (auto* rt = thisTRansform.Get()) rt->sizeDelta = isLow ? lowSize : largeSize;
}

void UIScaler::Refresh(bool isLow) {
  float s = isLow ? lowScale : largeScale;
  transform().SetLocalScale({s, s, s});
}

void UISizeRatio::Initialize() {
  UIBaseScaler::Initialize();
  if (auto* rt = thisTRansform.Get()) {
    size = rt->sizeDelta;
    // A size of 200 by 100 gives 0.5; a zero width cannot be divided by and counts as square.
    ratio = size.x != 0.0f ? size.y / size.x : 1.0f;
  }
  if (!canvasTransform) {
    if (auto* canvas = world().FindObjectOfType<platform::Canvas>()) canvasTransform = canvas->rectTransform();
  }
}

void UISizeRatio::Refresh(bool) {
  auto* rt = thisTRansform.Get();
  auto* canvas = canvasTransform.Get();
  if (!rt || !canvas || ratio <= 0.0f) return;
  float w = canvas->rect().width, h = canvas->rect().height;
  // The larger fit wins, so one side may overhang the canvas. On a 1000 by 800 canvas, ratio 0.5
  // gives 1600 by 800, and ratio 1 gives 1000 by 1000.
  rt->sizeDelta = w <= h / ratio ? Vector2{h / ratio, h} : Vector2{w, w * ratio};
}

void UICameraScaler::Initialize() {
  UIBaseScaler::Initialize();
  if (!cam) cam = GetComponent<platform::Camera>();
}

void UICameraScaler::Refresh(bool isLow) {
  platform::Camera* c = cam.Get();
  if (!c) return;
  c->orthographicSize = isLow ? lowCamSize : largeCamSize;
  platform::Vector3 p = c->transform().position();
  p.y = isLow ? lowPosY : largePosY;
  c->transform().SetPosition(p);
}

void UISafeArea::Initialize() { thisTRansform = GetComponent<platform::RectTransform>(); }

void UISafeArea::Refresh(const Rect& safe, Vector2 screen) {
  Rect r = safe;
  // An axis that does not conform takes the full screen, so its anchors become 0 and 1.
  if (!isConformX) {
    r.x = 0;
    r.width = screen.x;
  }
  if (!isConformY) {
    r.y = 0;
    r.height = screen.y;
  }
  if (screen.x <= 0 || screen.y <= 0) return;
  // Anchors are fractions of the screen: a safe area from x 100, 1800 wide, on a 2000 wide screen
  // gives 0.05 and 0.95.
  Vector2 mn{r.x / screen.x, r.y / screen.y};
  Vector2 mx{(r.x + r.width) / screen.x, (r.y + r.height) / screen.y};
  for (float v : {mn.x, mn.y, mx.x, mx.y}) {
    // The negated comparison also catches NaN, which v < 0 would let through.
    if (!(v >= 0.0f) || std::isinf(v)) return;  // negative or undefined
  }
  if (auto* rt = thisTRansform.Get()) rt->SetAnchors(mn, mx);
}

void UIScalerController::Start() {
  safeAreas.clear();
  scalers.clear();
  for (UISafeArea* s : gameObject().GetComponentsInChildren<UISafeArea>(true)) {
    s->Initialize();
    safeAreas.push_back(s);
  }
  for (UIBaseScaler* s : gameObject().GetComponentsInChildren<UIBaseScaler>(true)) {
    s->Initialize();
    scalers.push_back(s);
  }
  if (UIBaseScaler* c = cameraScaler.Get()) c->Initialize();
  Refresh();
}

void UIScalerController::Update() { Refresh(); }

bool UIScalerController::Refresh() {
  Rect safe = platform::Screen::safeArea();
  int w = platform::Screen::width(), h = platform::Screen::height();
  ScreenOrientation orientation = w >= h ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
  // The orientation starts as AutoRotation, which is never computed here, so the first call always
  // goes on to update the view.
  if (safe == lastSafeArea && w == lastScreenWidth && h == lastScreenHeight && orientation == lastOrientation) {
    return false;
  }
  lastSafeArea = safe;
  lastScreenWidth = w;
  lastScreenHeight = h;
  lastOrientation = orientation;
  ++refreshCount;
  screenRatio = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 0.0f;
  // 1024 by 768 gives 1.33 and the narrow layout, 1920 by 1080 gives 1.78 and the wide one.
  isLowScale = screenRatio <= minScreenRatio;
  Vector2 screen{static_cast<float>(w), static_cast<float>(h)};
  for (auto& s : safeAreas) {
    if (UISafeArea* a = s.Get()) a->Refresh(safe, screen);
  }
  for (auto& s : scalers) {
    if (UIBaseScaler* b = s.Get()) b->Refresh(isLowScale);
  }
  if (UIBaseScaler* c = cameraScaler.Get()) c->Refresh(isLowScale);
  return true;
}

void WorldCanvasScaler::Awake() {
  if (!cam) cam = platform::Camera::main();
  Fit();
}

void WorldCanvasScaler::LateUpdate() {
  platform::Camera* c = cam.Get();
  if (c && (c->orthographicSize != camSize || c->aspect() != camAspect)) Fit();
}

void WorldCanvasScaler::Fit() {
  platform::Camera* c = cam.Get();
  auto* rt = GetComponent<platform::RectTransform>();
  if (!c || !rt) return;
  camSize = c->orthographicSize;
  camAspect = c->aspect();
  float height = rt->sizeDelta.y;
  if (height <= 0.0f) return;
  // Orthographic size is half the view's height: size 5 and a canvas 1000 high give a scale of
  // 0.01, or 10 world units.
  float s = 2.0f * camSize / height;
  transform().SetLocalScale({s, s, s});
  platform::Vector3 p = transform().position();
  p.y = c->transform().position().y;
  transform().SetPosition(p);
  rt->sizeDelta.x = height * camAspect;
}

}  // namespace shell

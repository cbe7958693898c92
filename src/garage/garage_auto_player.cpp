/*
 * Plays one garage visit by itself, sending drag and pointer calls straight to the garage's
 * objects. Play() waits for the scene, drags wheels onto the vehicle, hands over to
 * VisitOtherBays() for body kits, stickers and painting, then reports the wheels and leaves for
 * play. RideTo() moves between the bays, Drag() carries a kit piece or sticker, and BodyPoint()
 * finds targets on the body's picture. The routines stretch over many frames in which objects can
 * go away, so much of the code tests its references again after a wait.
 */
#include "garage/garage_auto_player.h"

#include <algorithm>
#include <cmath>

#include "garage/car_garage.h"
#include "garage/car_wheel.h"
#include "garage/garage_scene_handler.h"
#include "garage/kits_controller.h"
#include "garage/painter_controller.h"
#include "garage/stickers_controller.h"
#include "garage/wheels_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/pointer_event.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/paint/paint_manager.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace garage {

using namespace platform;

void GarageAutoPlayer::Start() { StartRoutine(Play()); }

Routine GarageAutoPlayer::Play() {
  GarageSceneHandler* h = world().FindObjectOfType<GarageSceneHandler>();
  if (!h) co_return;
  Ref<GarageSceneHandler> handler = h;
  // A vanished handler also ends the wait, so the routine does not hang on a scene that is gone;
  // the test after it tells the two cases apart.
  co_await Wait::Until([handler] { return !handler || handler->IsReady(); });
  if (!handler) co_return;
  WheelsController* wheels = nullptr;
  for (auto& s : handler->sections)
    if (auto* w = dynamic_cast<WheelsController*>(s.Get())) wheels = w;
  co_await Wait::Seconds(1.2f + thinkTime);  // the shelf pops its wheels up
  // The upper bound is exclusive, so one or two wheels are tried. Without a wheel section, panel
  // or manager the count is 0 and the visit goes on with the other bays.
  int fits = wheels && wheels->wheelsPanel && wheels->wheelsManager ? Random::Range(1, 3) : 0;
  for (int k = 0; k < fits; ++k) {
    WheelsPanel* panel = wheels->wheelsPanel.Get();
    WheelsManager* m = wheels->wheelsManager.Get();
    Camera* cam = Camera::main();
    if (!panel || !m || panel->slots.empty() || m->wheels.empty() || !cam || !handler->IsActive()) break;
    WheelSlotUI* slot =
        panel->slots[static_cast<size_t>(Random::Range(0, static_cast<int>(panel->slots.size())))].Get();
    // Attempts go through the wheels in list order and wrap round: on a vehicle with one wheel the
    // second attempt goes to wheel 0 again.
    CarWheel* target = m->wheels[static_cast<size_t>(k) % m->wheels.size()].Get();
    co_await Wait::Until([slot] { return !slot || (slot->IsActive() && slot->Wheel() && slot->Wheel()->IsActive()); });
    WheelUI* w = slot ? slot->Wheel() : nullptr;
    if (!w || !target) break;
    Vector2 corners[4];
    w->rTransform->GetWorldCorners(corners);
    // Corners 0 and 2 lie opposite each other, so their mean is the centre; it serves directly as
    // a screen position.
    Vector2 from = (corners[0] + corners[2]) * 0.5f;
    Vector3 t = cam->WorldToScreenPoint(target->transform().position());
    Vector2 to{t.x, t.y};
    PointerEventData e;
    e.pointerId = 0;
    e.position = from;
    e.pressPosition = from;
    if (!w->OnBeginDrag(e)) break;
    int steps = 20;
    for (int i = 1; i <= steps; ++i) {
      co_await Wait::Seconds(dragTime / static_cast<float>(steps));
      Vector2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
      // The delta needs the previous position, so it is taken before that is overwritten. From x
      // 100 to 500 each of the 20 steps moves 20, and the last lands on the target.
      e.delta = p - e.position;
      e.position = p;
      w->OnDrag(e);
    }
    // Two physics steps pass with the wheel at its target before it is let go.
    co_await Wait::FixedStep();
    co_await Wait::FixedStep();
    w->OnEndDrag(e);
    co_await Wait::Seconds(thinkTime);
  }
  co_await Wait::Seconds(thinkTime);
  if (!handler) co_return;
  co_await VisitOtherBays(handler);
  if (!handler) co_return;
  WheelsManager* m = handler->car ? handler->car->Wheels() : nullptr;
  Report::Event("autoplay_garage", {{"wheels", m ? m->DescribeWheels() : std::string()}});
  if (MenuGarage* menu = handler->menu.Get()) menu->ToPlay();
}

Routine GarageAutoPlayer::RideTo(Ref<GarageSceneHandler> handler, int section) {
  // Moves one section per turn and reads the index anew: from 1 to 3 takes two MoveRight() calls.
  // There is no time limit, and the loop also ends when the handler goes away, so callers test it
  // again.
  while (handler && handler->sectionIndex != section) {
    co_await Wait::Until([handler] { return !handler || (handler->IsActive() && !handler->IsMoving()); });
    if (!handler) co_return;
    MenuGarage* menu = handler->menu.Get();
    if (!menu) co_return;
    if (handler->sectionIndex < section) menu->MoveRight();
    else menu->MoveLeft();
    // Gives the move a frame to show in IsMoving() before its end is waited for.
    co_await Wait::Frames(1);
    co_await Wait::Until([handler] { return !handler || !handler->IsMoving(); });
  }
  co_await Wait::Seconds(thinkTime);
}

Routine GarageAutoPlayer::Drag(Component* piece, Vector2 from, Vector2 to) {
  // The piece may be destroyed during the drag, which then stops without OnEndDrag(). A refused
  // OnBeginDrag() also ends it silently, so a caller that needs the outcome has to look at the
  // piece itself.
  Ref<Component> ref = piece;
  PointerEventData e;
  e.pointerId = 0;
  e.position = from;
  e.pressPosition = from;
  if (!ref || !ref->OnBeginDrag(e)) co_return;
  int steps = 20;
  for (int i = 1; i <= steps; ++i) {
    co_await Wait::Seconds(dragTime / static_cast<float>(steps));
    if (!ref) co_return;
    Vector2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
    e.delta = p - e.position;
    e.position = p;
    ref->OnDrag(e);
  }
  co_await Wait::FixedStep();
  if (ref) ref->OnEndDrag(e);
}

namespace {

// Waits for pred, or for seconds of game time at most.
Wait::Awaiter UntilOr(std::function<bool()> pred, double seconds) {
  // The deadline is fixed at the call: 4 seconds asked for at time 10 end at 14. The wait does not
  // say whether pred held or time ran out, so callers check their condition again.
  double end = Time::time() + seconds;
  return Wait::Until([p = std::move(pred), end] { return p() || Time::time() >= end; });
}

Vector2 CentreOf(RectTransform* rt) {
  Vector2 corners[4];
  rt->GetWorldCorners(corners);
  return (corners[0] + corners[2]) * 0.5f;
}

Vector2 ScreenOf(Vector2 world) {
  Camera* cam = Camera::main();
  Vector3 s = cam ? cam->WorldToScreenPoint({world.x, world.y, 0}) : Vector3{world.x, world.y, 0};
  return {s.x, s.y};
}

// A point on the vehicle's body: the pixel of its picture nearest to a fraction of the way
// across and down it (windows and gaps are not the body).
bool BodyPoint(paint::PaintManager* m, float fx, float fy, Vector2& out) {
  if (!m) return false;
  const paint::PaintLayer& l = m->layer();
  float tx = fx * static_cast<float>(l.width()), ty = fy * static_cast<float>(l.height());
  float best = -1.0f;
  Vector2 at;
  // Samples every fourth pixel and wants cover two pixels away on all four sides, so thin strips
  // and edges are passed over. In a 200 by 100 picture the fractions 0.45 and 0.02 aim at (90, 2);
  // if that is a gap, the nearest sample that passes is taken.
  for (int y = 2; y < l.height(); y += 4) {
    for (int x = 2; x < l.width(); x += 4) {
      if (!l.Covers(x, y) || !l.Covers(x - 2, y) || !l.Covers(x + 2, y) || !l.Covers(x, y - 2) || !l.Covers(x, y + 2))
        continue;
      float d = (static_cast<float>(x) - tx) * (static_cast<float>(x) - tx) +
                (static_cast<float>(y) - ty) * (static_cast<float>(y) - ty);
      if (best < 0.0f || d < best) {
        best = d;
        at = {static_cast<float>(x), static_cast<float>(y)};
      }
    }
  }
  // No sample passed: out is left unset, so callers must not use it after false.
  if (best < 0.0f) return false;
  out = ScreenOf(m->LayerToWorld(at));
  return true;
}

template <class T>
T* SectionOf(GarageSceneHandler* h) {
  for (auto& s : h->sections)
    if (auto* t = dynamic_cast<T*>(s.Get())) return t;
  return nullptr;
}

}  // namespace

Routine GarageAutoPlayer::VisitOtherBays(Ref<GarageSceneHandler> handler) {
  // Body kits: one to three pieces onto the vehicle's roof, back or front.
  co_await RideTo(handler, 3);
  if (!handler) co_return;
  if (KitsController* kits = SectionOf<KitsController>(handler.Get()); kits && kits->kitsPanel) {
    co_await Wait::Seconds(1.2f);  // the shelf pops its pieces up
    int fits = Random::Range(1, 4);
    paint::PaintManager* body = handler->car ? handler->car->PaintManager() : nullptr;
    int placed = 0;
    // Only pieces that ended up on the vehicle count, so a miss is tried again; the limit of 8
    // ends the loop when pieces keep missing or never appear.
    for (int tries = 0; tries < 8 && placed < fits; ++tries) {
      KitsPanel* panel = kits->kitsPanel.Get();
      if (!panel || panel->slots.empty() || !handler) break;
      Ref<KitSlotUI> slot = panel->slots[static_cast<size_t>(Random::Range(0, static_cast<int>(panel->slots.size())))];
      co_await UntilOr([slot] { return !slot || (slot->IsActive() && slot->kit && slot->kit->IsActive()); }, 4.0);
      KitUI* piece = slot ? slot->kit.Get() : nullptr;
      if (!piece || !piece->IsActive() || !piece->rTransform) continue;
      // Roof pieces go on top, back pieces at the back, front pieces at the front.
      const float fxs[4] = {0.45f, 0.08f, 0.94f, 0.6f};
      const float fys[4] = {0.02f, 0.35f, 0.55f, 0.05f};
      // Slots past the fourth share the last pair of fractions. For slot 1 on a picture 400 pixels
      // wide, 0.08 aims at x 32, and the random shift spreads that from 12 to 52.
      int i = std::clamp(slot->SlotIndex, 0, 3);
      Vector2 to;
      if (!BodyPoint(body, fxs[i] + Random::Range(-0.05f, 0.05f), fys[i], to)) break;
      Camera* cam = Camera::main();
      // dragOffset is scaled from a screen height of 1080. At 2160 the lift is 2, so for a target
      // y of 600 and an offset of 40 the pointer goes to 520 and the piece arrives at 600.
      float lift = cam ? static_cast<float>(cam->pixelHeight()) / 1080.0f : 1.0f;
      Ref<KitUI> ref = piece;
      co_await Drag(piece, CentreOf(piece->rTransform.Get()), to - piece->dragOffset * lift);
      if (ref && ref->IsOnCar()) ++placed;
      co_await Wait::Seconds(thinkTime);
    }
  }
  // Stickers: one or two onto the body.
  co_await RideTo(handler, 1);
  if (!handler) co_return;
  if (StickersController* st = SectionOf<StickersController>(handler.Get()); st && st->stickersPanel) {
    co_await Wait::Seconds(2.2f);
    int stamps = Random::Range(1, 3);
    for (int k = 0; k < stamps; ++k) {
      StickersPanel* panel = st->stickersPanel.Get();
      if (!panel || panel->slots.empty() || !handler) break;
      Ref<StickerSlotUI> slot =
          panel->slots[static_cast<size_t>(Random::Range(0, static_cast<int>(panel->slots.size())))];
      co_await UntilOr([slot] { return !slot || (slot->IsActive() && slot->Sticker() && slot->Sticker()->IsActive()); },
                       5.0);
      StickerUI* s = slot ? slot->Sticker() : nullptr;
      if (!s || !s->IsActive() || !s->rTransform) continue;
      Vector2 to;
      if (!BodyPoint(st->PaintManager(), Random::Range(0.3f, 0.7f), Random::Range(0.3f, 0.5f), to)) break;
      // The sticker rides a little above the finger: the finger goes that much lower.
      Camera* cam = Camera::main();
      float lift = cam ? static_cast<float>(cam->pixelHeight()) / 1080.0f : 1.0f;
      co_await Drag(s, CentreOf(s->rTransform.Get()), to - s->dragOffset * lift);
      co_await Wait::Seconds(thinkTime);
    }
  }
  // Painting: a brush and a colour, then a stroke or two across the body.
  co_await RideTo(handler, 0);
  if (!handler) co_return;
  if (PainterController* pc = SectionOf<PainterController>(handler.Get()); pc && pc->input) {
    co_await Wait::Seconds(thinkTime);
    int strokes = Random::Range(1, 3);
    for (int k = 0; k < strokes && handler; ++k) {
      BrushesPanel* bp = pc->brushesPanel.Get();
      ColorsPanel* cp = pc->colorsPanel.Get();
      if (bp && !bp->toggles.empty()) {
        // Any brush but the eraser.
        int n = static_cast<int>(bp->toggles.size());
        // The eraser is the last toggle and the upper bound is exclusive: with five toggles the
        // index runs from 0 to 3. The max keeps the range from being empty when there is only one,
        // which is then picked.
        BrushToggle* t = bp->toggles[static_cast<size_t>(Random::Range(0, std::max(1, n - 1)))].Get();
        if (t && t->toggle) t->toggle->SetIsOn(true);
      }
      if (cp && !cp->toggles.empty()) {
        BrushColorToggle* c =
            cp->toggles[static_cast<size_t>(Random::Range(0, static_cast<int>(cp->toggles.size())))].Get();
        if (c && c->toggle) c->toggle->SetIsOn(true);
      }
      co_await Wait::Seconds(0.3f);
      PainterInput* in = pc->input.Get();
      paint::PaintManager* body = pc->PaintManager();
      Vector2 from, to;
      float y = Random::Range(0.4f, 0.75f);
      // The stroke runs from about a fifth to four fifths of the picture's width, its far end up
      // to 0.15 of the height higher or lower. Without a body to paint on, the strokes end here.
      if (!in || !BodyPoint(body, 0.2f, y, from) || !BodyPoint(body, 0.8f, y + Random::Range(-0.15f, 0.15f), to)) break;
      in->PointerDown(0, from);
      int steps = 24;
      for (int i = 1; i <= steps; ++i) {
        co_await Wait::Seconds(1.0f / static_cast<float>(steps));
        if (!handler || !pc) co_return;
        Vector2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        // A wave of 12 pixels, not quite two full swings in 24 steps, bends the stroke. It does
        // not return to zero at the end: sin(12) leaves the last point about 6 pixels off the
        // target height.
        p.y += std::sin(static_cast<float>(i) * 0.5f) * 12.0f;
        in->PointerDrag(0, p);
      }
      in->PointerUp(0);
      // Lets the paint finish growing, for 2 seconds at most, before the next stroke or the undo.
      co_await UntilOr([in = Ref<PainterInput>(in)] { return !in || !in->IsGrowing(); }, 2.0);
      co_await Wait::Seconds(thinkTime);
    }
    // Now and then the second stroke was not the one wanted: undo takes it back, the first stays.
    if (strokes > 1 && pc && Random::Range(0, 2) == 0) {
      // Happens in about half of the visits that planned two strokes; a visit with a single stroke
      // keeps it.
      pc->Undo();
      co_await Wait::Seconds(thinkTime);
    }
  }
}

}  // namespace garage

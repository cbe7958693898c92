// The painting, sticker and body-kit bays, driven the way a finger drives them, and what they hand
// to the road.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "garage/car_garage.h"
#include "garage/garage_scene_handler.h"
#include "garage/garage_scenes.h"
#include "garage/kits_controller.h"
#include "garage/paint_texture_manager.h"
#include "garage/painter_controller.h"
#include "garage/stickers_controller.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/paint/paint_manager.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "shell/session_data.h"

using namespace platform;
using namespace garage;
using shell::CarType;

namespace {

// Loads the real garage scene, steps it frame by frame and feeds pointer events straight to the
// bays, then compares texture snapshots taken before and after. The fixture's helpers turn
// fractions of the body picture into screen points, so the tests don't depend on the size of the
// artwork. The session data and the paint controller are shared by the whole process: the garage
// reads the session on entry and writes it back on saving, so work has to be put there before
// entering. The tests at the end need no garage and check cutting out a part's share of the
// picture, refusing a wrong size and parsing the kit list.
std::vector<Color32> PixelsOf(const Texture& t) {
  return std::vector<Color32>(t.data(), t.data() + t.width() * t.height());
}

// Gives -1 when the sizes differ, which fails both kinds of check made on it: "equal to 0" and
// "greater than some number". A texture of the wrong size therefore can't pass as unchanged or as
// painted.
int CountDifferent(const Texture& a, const Texture& b) {
  if (a.width() != b.width() || a.height() != b.height()) return -1;
  int n = 0;
  for (int i = 0; i < a.width() * a.height(); ++i) n += !(a.data()[i] == b.data()[i]);
  return n;
}

// Counts over the whole recorded list, so the numbers are totals since SetUp cleared it, not since
// the last call.
int EventCount(const char* name) {
  int n = 0;
  for (auto& e : Report::Events())
    if (e.name == name) ++n;
  return n;
}

class GarageBaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1920, 1080);
    shell::SessionData::Reset();
    // Chosen after the reset, which would otherwise be free to drop it, and before any scene
    // loads, since the garage takes its vehicle from the session.
    shell::SessionData::Car().CarType = CarType::Taxi;
    Report::Clear();
    RegisterScenes();
    world.MakeCurrent();
  }
  // The session and the paint controller outlive the fixture. Without these resets the next test
  // would start with this one's paint, pieces or brush.
  void TearDown() override {
    shell::SessionData::ClearCarData();
    shell::SessionData::Reset();
    paint::PaintController::Get().Reset();
  }
  // Each step is 1/60 s of game time and also pumps the assets once, so loads can finish between
  // frames. 40 frames are about 0.67 s, 70 about 1.17 s and 200 about 3.3 s, whatever the real
  // time spent.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.Frame(1.0f / 60.0f);
      Assets::Pump();
    }
  }
  // The assertions in here only leave this function, not the test that called it. That is why the
  // tests wrap the call in ASSERT_NO_FATAL_FAILURE: without it they would go on with null
  // pointers.
  void Enter() {
    ASSERT_TRUE(world.LoadScene("Garage"));
    Frames(2);
    handler = world.FindObjectOfType<GarageSceneHandler>();
    ASSERT_NE(handler, nullptr);
    // Loading needs real time as well as frames, hence the sleep. At 2000 rounds of 5 ms the wait
    // lasts at least 10 s before the assertion below reports a garage that never got ready.
    for (int i = 0; i < 2000 && !handler->IsReady(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(handler->IsReady());
    // The bays are found by their place in the handler's list: 0 painting, 1 stickers, 3 body
    // kits. Should that order change, the cast gives null and the assertion below stops the test.
    painter = dynamic_cast<PainterController*>(handler->sections[0].Get());
    stickers = dynamic_cast<StickersController*>(handler->sections[1].Get());
    kits = dynamic_cast<KitsController*>(handler->sections[3].Get());
    ASSERT_TRUE(painter && stickers && kits);
    ASSERT_TRUE(painter->PaintManager() && stickers->PaintManager());
  }
  // Moves one bay at a time and lets 200 frames pass for each move, so going from bay 3 to bay 0
  // takes three moves and 600 frames. The loop ends only when the index matches, so the section
  // must be one the menu can reach.
  void RideTo(int section) {
    while (handler->sectionIndex != section) {
      if (handler->sectionIndex < section) handler->menu->MoveRight();
      else handler->menu->MoveLeft();
      Frames(200);
    }
    Frames(10);
  }
  // The screen point of a fraction of the body picture (0,0 its upper left), moved down to the
  // first pixel of the body's shape (windows and gaps are not the body).
  Vector2 OnBody(float fx, float fy) {
    // The painting's layer serves as the map of the body for all bays, also when a sticker or a
    // piece is dropped. The point goes from layer to world to screen through the main camera as it
    // stands now, so it has to be taken after the ride to a bay, not before.
    paint::PaintManager* m = painter->PaintManager();
    const paint::PaintLayer& l = m->layer();
    float x = fx * static_cast<float>(l.width()), y = fy * static_cast<float>(l.height());
    while (y < static_cast<float>(l.height()) - 1 && !l.Covers(static_cast<int>(x), static_cast<int>(y))) y += 1.0f;
    Vector2 w = m->LayerToWorld({x, y});
    Vector3 s = Camera::main()->WorldToScreenPoint({w.x, w.y, 0});
    return {s.x, s.y};
  }
  PointerEventData Pointer(Vector2 at, int id = 0) {
    PointerEventData e;
    e.pointerId = id;
    e.position = at;
    e.pressPosition = at;
    return e;
  }
  // Ten drag events at tenths of the way: the fifth lies exactly in the middle and the tenth
  // exactly on the end point. The pointer is then lifted, so the whole call counts as one stroke.
  void Stroke(Vector2 from, Vector2 to, int id = 0) {
    PainterInput* in = painter->input.Get();
    in->PointerDown(id, from);
    for (int i = 1; i <= 10; ++i) in->PointerDrag(id, from + (to - from) * (static_cast<float>(i) / 10.0f));
    in->PointerUp(id);
  }
  void SelectBrush(const std::string& name) {
    // The brush is switched through its toggle rather than set on the painter, so the panel's own
    // wiring is tested too. A name that matches no toggle leaves the old brush in place, and the
    // name check below catches it.
    for (auto& t : painter->brushesPanel->toggles)
      if (t->brush && t->brush->name == name) t->toggle->SetIsOn(true);
    ASSERT_TRUE(painter->GetBrush());
    ASSERT_EQ(painter->GetBrush()->name, name);
  }
  StickerUI* OfferedSticker(int slot) {
    StickerSlotUI* s = stickers->stickersPanel->slots[static_cast<size_t>(slot)].Get();
    // A slot may need some frames before it shows its next sticker. The wait gives up after 200
    // frames and the sticker is returned either way, so a caller that cares has to check it.
    for (int i = 0; i < 200 && !(s->IsActive() && s->Sticker()->IsActive()); ++i) Frames(1);
    return s->Sticker();
  }
  // Drags a sticker to a screen point (the finger lands there; no drag offset grows in one move).
  void DropSticker(StickerUI* s, Vector2 at) {
    PointerEventData e = Pointer({960, 900});
    ASSERT_TRUE(s->OnBeginDrag(e));
    e.delta = {0, 0};
    e.position = at;
    s->OnEndDrag(e);
  }
  // Waits as for a sticker, but the slot may hold no piece at all for a while, so the result can
  // be null.
  KitUI* OfferedKit(int slot) {
    KitSlotUI* s = kits->kitsPanel->slots[static_cast<size_t>(slot)].Get();
    for (int i = 0; i < 200 && !(s->IsActive() && s->kit && s->kit->IsActive()); ++i) Frames(1);
    return s->kit.Get();
  }
  // Gives false when the piece refuses the drag, and then no end of drag is sent. The drop point
  // is set only after the drag has begun, so the piece is picked up at one place and let go at
  // another.
  bool DropKit(KitUI* k, Vector2 at) {
    PointerEventData e = Pointer({960, 900});
    if (!k->OnBeginDrag(e)) return false;
    e.delta = {0, 0};
    e.position = at;
    k->OnEndDrag(e);
    return true;
  }

  // GoogleTest builds a new fixture for each test, so each one has its own world. The pointers
  // below belong to the loaded scene and go stale when another scene replaces it; a second Enter
  // looks them up again.
  World world;
  GarageSceneHandler* handler = nullptr;
  PainterController* painter = nullptr;
  StickersController* stickers = nullptr;
  KitsController* kits = nullptr;
};

TEST_F(GarageBaysTest, AStrokePaintsTheBodyAndClearTakesItAllBack) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  RideTo(0);
  ASSERT_TRUE(painter->IsActive());
  paint::PaintManager* body = painter->PaintManager();
  // GetResultTexture hands out a snapshot that later strokes don't alter, and the comparisons in
  // these tests rest on that.
  auto before = body->GetResultTexture();
  SelectBrush("brush");
  Stroke(OnBody(0.2f, 0.55f), OnBody(0.8f, 0.55f));
  auto after = body->GetResultTexture();
  EXPECT_GT(CountDifferent(*before, *after), 1000) << "a stroke across the body";
  // One event for the whole stroke, although it was made of ten drags.
  EXPECT_EQ(EventCount("paint_stroke"), 1);
  // Nothing lands outside the body's shape.
  for (int i = 0; i < after->width() * after->height(); ++i)
    if (before->data()[i].a == 0) {
      ASSERT_EQ(after->data()[i].a, 0) << "pixel " << i;
    }
  painter->Clear();
  EXPECT_EQ(CountDifferent(*before, *body->GetResultTexture()), 0);
}

TEST_F(GarageBaysTest, EraserAndGrowingBlobAndABrushChangeMidStroke) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  RideTo(0);
  paint::PaintManager* body = painter->PaintManager();
  auto clean = body->GetResultTexture();
  SelectBrush("blob");
  // The pointer is never lifted here: the press alone starts the spot, and it finishes growing by
  // itself within the 40 frames below.
  painter->input->PointerDown(0, OnBody(0.5f, 0.5f));
  EXPECT_TRUE(painter->input->IsGrowing());
  EXPECT_FALSE(painter->input->IsActive()) << "the section is locked while the blob grows";
  Frames(40);
  EXPECT_FALSE(painter->input->IsGrowing());
  EXPECT_TRUE(painter->input->IsActive());
  // Growing changes the shared brush size, so it has to be back at the start size or the next
  // stroke would be drawn too large.
  EXPECT_FLOAT_EQ(paint::PaintController::Get().size, painter->GetBrush()->startSize);
  EXPECT_GT(CountDifferent(*clean, *body->GetResultTexture()), 2000);
  // The eraser brings the unpainted body back under it.
  Vector2 centre;
  ASSERT_TRUE(body->ScreenToLayer(OnBody(0.5f, 0.5f), centre));
  int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
  // Makes sure the blob really covered this pixel; otherwise the eraser check below would pass
  // without any erasing.
  EXPECT_NE(body->layer().result()->GetPixel(cx, cy), clean->GetPixel(cx, cy));
  SelectBrush("eraser");
  // A stroke 40 screen pixels long around the spot's centre. Its fifth drag lands on the very
  // pixel that is compared.
  Stroke(OnBody(0.5f, 0.5f) - Vector2{20, 0}, OnBody(0.5f, 0.5f) + Vector2{20, 0});
  EXPECT_EQ(body->layer().result()->GetPixel(cx, cy), clean->GetPixel(cx, cy));
  // A new brush in the middle of a stroke ends it.
  SelectBrush("pencil");
  // Pressed with another finger id and left down, so only the brush change can end this stroke.
  painter->input->PointerDown(3, OnBody(0.3f, 0.5f));
  EXPECT_EQ(painter->input->pointerId, 3);
  SelectBrush("brush");
  EXPECT_EQ(painter->input->pointerId, kNoPointer);
  EXPECT_FALSE(body->IsStroking());
}

TEST_F(GarageBaysTest, SpacedStampsLieOneSpacingApartAcrossDragEvents) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  RideTo(0);
  SelectBrush("spray");
  PainterInput* in = painter->input.Get();
  // The brush's spacing turned into screen pixels, the unit in which the pointer moves.
  float d = in->UnscaleDist(painter->GetBrush()->minDist);
  ASSERT_GT(d, 1.0f);
  Vector2 start = OnBody(0.2f, 0.5f);
  in->PointerDown(0, start);
  // Covers 10.5 spacings: ten stamps fit and half a spacing is left over. The last position has to
  // stay at the tenth stamp, not at the finger.
  in->PointerDrag(0, start + Vector2{10.5f * d, 0});
  EXPECT_NEAR(in->lastPos.x, start.x + 10.0f * d, 0.01f) << "the tenth stamp is the last";
  // The finger moves only 0.7 of a spacing, but it is now 1.2 from the last stamp, so one more is
  // due at 11. Measured from the previous finger position, none would come.
  in->PointerDrag(0, start + Vector2{11.2f * d, 0});
  EXPECT_NEAR(in->lastPos.x, start.x + 11.0f * d, 0.01f) << "the eleventh follows on from the tenth";
  in->PointerUp(0);
}

// Each undo takes one whole stroke back, newest first, whatever made it: a continuous stroke, a
// stroke of spaced pattern stamps, a spot that grew over many frames. While the spot grows the
// undo button is locked with the rest.
TEST_F(GarageBaysTest, UndoTakesBackWholeStrokesSpacedStrokesAndGrownSpots) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  RideTo(0);
  paint::PaintManager* body = painter->PaintManager();
  ASSERT_EQ(painter->extras.size(), 2u) << "undo and clear";
  CanvasGroup* undoButton = painter->extras[0].Get();
  // Entry 0 is the clean body and entries 1 to 3 are the body after the stroke, the stars and the
  // spot. Each undo is held against the entry before it.
  std::vector<std::shared_ptr<Texture>> after;
  after.push_back(body->GetResultTexture());
  SelectBrush("brush");
  Stroke(OnBody(0.2f, 0.55f), OnBody(0.8f, 0.55f));
  after.push_back(body->GetResultTexture());
  SelectBrush("stars");
  Stroke(OnBody(0.15f, 0.4f), OnBody(0.85f, 0.4f));
  after.push_back(body->GetResultTexture());
  SelectBrush("blob");
  painter->input->PointerDown(0, OnBody(0.5f, 0.6f));
  ASSERT_TRUE(painter->input->IsGrowing());
  EXPECT_FALSE(undoButton->interactable) << "locked while the spot grows";
  Frames(40);
  ASSERT_FALSE(painter->input->IsGrowing());
  EXPECT_TRUE(undoButton->interactable);
  after.push_back(body->GetResultTexture());
  // Each step must have changed something visible, or the undo comparisons below would prove
  // nothing.
  for (size_t i = 1; i < after.size(); ++i) ASSERT_GT(CountDifferent(*after[i - 1], *after[i]), 300) << i;

  // Runs from 3 down to 1: the first undo must give entry 2 back, the last one entry 0.
  for (size_t i = after.size() - 1; i > 0; --i) {
    painter->Undo();
    EXPECT_EQ(CountDifferent(*after[i - 1], *body->GetResultTexture()), 0) << "undo back to step " << i - 1;
  }
  EXPECT_EQ(EventCount("paint_undo"), 3);
  painter->Undo();  // nothing left: no change, no event
  EXPECT_EQ(CountDifferent(*after[0], *body->GetResultTexture()), 0);
  EXPECT_EQ(EventCount("paint_undo"), 3);
}

TEST_F(GarageBaysTest, StickersStampUndoClearAndFallOffTheVehicle) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  RideTo(1);
  paint::PaintManager* layer = stickers->PaintManager();
  auto empty = layer->GetResultTexture();
  StickerUI* first = OfferedSticker(0);
  ASSERT_TRUE(first && first->IsActive());
  ASSERT_NO_FATAL_FAILURE(DropSticker(first, OnBody(0.4f, 0.45f)));
  auto one = layer->GetResultTexture();
  EXPECT_GT(CountDifferent(*empty, *one), 500);
  EXPECT_EQ(EventCount("sticker_stamped"), 1);
  // The painting's brush is not the sticker's once the painting bay is back.
  StickerUI* second = OfferedSticker(1);
  ASSERT_NO_FATAL_FAILURE(DropSticker(second, OnBody(0.7f, 0.45f)));
  EXPECT_GT(CountDifferent(*one, *layer->GetResultTexture()), 500);
  // Dropped off the vehicle: it falls and nothing changes.
  StickerUI* third = OfferedSticker(2);
  auto two = layer->GetResultTexture();
  // A point near the corner of the screen, well away from the vehicle.
  ASSERT_NO_FATAL_FAILURE(DropSticker(third, {40, 40}));
  EXPECT_TRUE(third->IsFalling());
  EXPECT_EQ(CountDifferent(*two, *layer->GetResultTexture()), 0);
  // The fallen sticker left no undo step behind, so this takes back the second one and leaves the
  // first.
  stickers->Undo();
  EXPECT_EQ(CountDifferent(*one, *layer->GetResultTexture()), 0) << "undo takes the last stamp back";
  stickers->Undo();
  EXPECT_EQ(CountDifferent(*empty, *layer->GetResultTexture()), 0);
  stickers->Undo();  // nothing left: nothing happens
  EXPECT_EQ(CountDifferent(*empty, *layer->GetResultTexture()), 0);
  ASSERT_NO_FATAL_FAILURE(DropSticker(OfferedSticker(0), OnBody(0.5f, 0.45f)));
  stickers->Clear();
  EXPECT_EQ(CountDifferent(*empty, *layer->GetResultTexture()), 0);
}

TEST_F(GarageBaysTest, AFourthPiecePushesTheOldestOffAndItsDesignReturnsWhenItHasFallen) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  RideTo(3);
  ASSERT_GE(kits->kitsPanel->slots.size(), 2u);
  std::vector<KitDataPtr> placed;
  std::vector<Ref<KitUI>> pieces;
  const float xs[4] = {0.3f, 0.45f, 0.6f, 0.75f};
  for (int i = 0; i < 4; ++i) {
    // Takes the pieces from slots 0, 1, 0 and 1 in turn, so the first and the third come from the
    // same slot.
    KitUI* k = OfferedKit(i % 2);
    ASSERT_TRUE(k && k->IsActive()) << i;
    placed.push_back(k->KitData);
    pieces.emplace_back(k);
    ASSERT_TRUE(DropKit(k, OnBody(xs[i], 0.4f)));
    EXPECT_TRUE(k->IsOnCar()) << i;
  }
  // Four were fitted but the vehicle keeps three, so the fourth pushed the first one off.
  EXPECT_EQ(kits->kits.size(), 3u);
  EXPECT_EQ(EventCount("kit_fitted"), 4);
  EXPECT_EQ(EventCount("kit_pushed_off"), 1);
  KitUI* oldest = pieces[0].Get();
  ASSERT_TRUE(oldest);
  EXPECT_TRUE(oldest->IsFalling());
  EXPECT_FALSE(oldest->IsOnCar());
  KitSlotUI* slot0 = kits->kitsPanel->slots[0].Get();
  // True when the piece lies among the slot's spare pieces; the one on show is not in that list
  // and is checked on its own.
  auto pooled = [&](KitUI* k) {
    return std::any_of(slot0->kits.begin(), slot0->kits.end(), [k](const Ref<KitUI>& r) { return r.Get() == k; });
  };
  // A design counts as offered when the slot is showing it now or still has it in its list of
  // designs to come.
  auto offered = [&](const KitDataPtr& d) {
    return slot0->KitData == d || std::find(slot0->kitsData.begin(), slot0->kitsData.end(), d) != slot0->kitsData.end();
  };
  EXPECT_FALSE(pooled(oldest)) << "while it falls, the piece cannot be offered again";
  EXPECT_FALSE(offered(placed[0]));
  Frames(70);
  EXPECT_FALSE(oldest->IsFalling());
  EXPECT_TRUE(pooled(oldest) || slot0->kit.Get() == oldest) << "the fall over, the piece is back in its slot";
  EXPECT_TRUE(offered(placed[0])) << "and so is its design";
  // Play hands on one list per slot up to the highest used.
  auto data = kits->GetCurrentKitsData();
  // The second, third and fourth pieces are left: one from slot 0 and two from slot 1, so there
  // are two lists holding three pieces together.
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data[0].size() + data[1].size(), 3u);
}

TEST_F(GarageBaysTest, APieceSnapsOntoTheOutlineStaysInsideAndFallsFarOff) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  RideTo(3);
  CarZone* zone = kits->Zone();
  ASSERT_TRUE(zone);
  paint::PaintManager* body = painter->PaintManager();
  // A point on the top of the roof: walk down from above the middle until the body begins.
  const paint::PaintLayer& l = body->layer();
  int x = l.width() / 2, top = 0;
  while (top < l.height() && !l.Covers(x, top)) ++top;
  ASSERT_LT(top, l.height());
  // Half a pixel is added to reach the middle of the pixel, so the point lies in the body and not
  // on the border of the empty pixel above.
  Vector2 edge = body->LayerToWorld({static_cast<float>(x) + 0.5f, static_cast<float>(top) + 0.5f});
  // World length of one vehicle unit. The sign is dropped because a mirrored vehicle has a
  // negative scale, and a distance can't be negative.
  float unit = std::fabs(kits->GetKitsTransform()->lossyScale().x);
  Vector2 p;
  struct Case {
    float above;  // vehicle units above the roof
    // The search below reaches one unit, so 0.3 and 0.8 above the roof find it and 1.2 doesn't.
    bool found;
  } cases[] = {{0.3f, true}, {0.8f, true}, {1.2f, false}};
  for (const Case& c : cases) {
    Vector2 at = edge + Vector2{0, c.above * unit};
    EXPECT_EQ(zone->ClosestPoint(at, 1.0f * unit, p), c.found) << c.above;
    if (c.found) {
      EXPECT_NEAR(p.y, edge.y, 0.05f * unit) << "the nearest point is on the roof";
    }
  }
  // Starts at 80 percent of the height and walks up until it meets the body, since that spot
  // itself may be a gap.
  int inY = static_cast<int>(0.8f * static_cast<float>(l.height()));
  while (inY > 0 && !l.Covers(x, inY)) --inY;
  Vector2 inside = body->LayerToWorld({static_cast<float>(x) + 0.5f, static_cast<float>(inY) + 0.5f});
  EXPECT_TRUE(zone->ClosestPoint(inside, unit, p));
  EXPECT_NEAR(p.y, inside.y, 1e-3f) << "inside the body a point is its own nearest";
}

TEST_F(GarageBaysTest, PlayHandsOnCopiesThatOutliveTheGarageAndTheRoadWearsThem) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  RideTo(3);
  KitUI* k = OfferedKit(0);
  ASSERT_TRUE(DropKit(k, OnBody(0.5f, 0.3f)));
  RideTo(0);
  SelectBrush("brush");
  Stroke(OnBody(0.2f, 0.55f), OnBody(0.8f, 0.55f));
  handler->SaveCarData();
  shell::CarData& car = shell::SessionData::Car();
  ASSERT_TRUE(car.PaintTexture);
  ASSERT_TRUE(car.StickersTexture);
  // The only piece came from slot 0, so there is just one list.
  ASSERT_EQ(car.KitsData.size(), 1u);
  EXPECT_NE(car.PaintTexture.get(), painter->PaintManager()->layer().result().get()) << "a copy, not the layer";
  auto painted = PixelsOf(*car.PaintTexture);
  // A weak pointer, so that the test itself doesn't keep the layer's texture alive and spoil the
  // check after the scene has gone.
  std::weak_ptr<Texture> layerResult = painter->PaintManager()->layer().result();
  // The garage goes (to a scene with nothing in it).
  if (!Registry::HasScene("BaysTestEmpty")) Registry::RegisterScene("BaysTestEmpty", [](World&) {});
  ASSERT_TRUE(world.LoadScene("BaysTestEmpty"));
  Frames(2);
  EXPECT_TRUE(layerResult.expired()) << "nothing of the old scene is kept alive";
  EXPECT_EQ(PixelsOf(*car.PaintTexture), painted);
  // The piece's design and its picture must live on through the session alone, now that the garage
  // is gone.
  ASSERT_TRUE(car.KitsData[0][0].KitData && car.KitsData[0][0].KitData->sprite);

  // A road body of the painted size wears the paint, the stickers and the piece.
  GameObject* bodyGo = world.CreateGameObject("Body");
  auto* sr = bodyGo->AddComponent<SpriteRenderer>();
  // The body is made exactly the size of the paint, because a picture of another size is refused.
  sr->sprite =
      Sprite::Create(Texture::Create(car.PaintTexture->width(), car.PaintTexture->height()), Vector2{0.5f, 0.1f});
  sr->sortingOrder = 20;
  ApplyGarageWork(*bodyGo);
  ASSERT_NE(sr->sprite->texture(), nullptr);
  EXPECT_EQ(PixelsOf(*sr->sprite->texture()), painted);
  EXPECT_EQ(sr->sprite->pivot(), (Vector2{0.5f, 0.1f})) << "the body keeps its pivot";
  Transform* st = bodyGo->transform().Find("Stickers");
  ASSERT_TRUE(st);
  Transform* pieces = bodyGo->transform().Find("Kits");
  ASSERT_TRUE(pieces);
  ASSERT_EQ(pieces->childCount(), 1);
  EXPECT_EQ(pieces->GetChild(0)->gameObject().GetComponent<SpriteRenderer>()->sortingOrder,
            KitsManager::startRenderIndex);
}

TEST_F(GarageBaysTest, BackFromTheStickersThePaintingHasItsOwnBrushAgain) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  RideTo(0);
  SelectBrush("pencil");
  BrushColorToggle* blue = painter->colorsPanel->toggles[4].Get();
  blue->toggle->SetIsOn(true);
  RideTo(1);
  ASSERT_NO_FATAL_FAILURE(DropSticker(OfferedSticker(0), OnBody(0.5f, 0.6f)));
  // Both bays share one paint controller, so stamping a sticker replaces the brush the painting
  // had set there.
  EXPECT_TRUE(paint::PaintController::Get().brushTexture) << "the sticker's picture is the kit's brush now";
  RideTo(0);
  const paint::PaintController& k = paint::PaintController::Get();
  // Coming back has to restore the picture, size, colour and tool together; one left over from the
  // sticker would show in the next stroke.
  EXPECT_EQ(k.brushTexture, painter->GetBrush()->brush);
  EXPECT_FLOAT_EQ(k.size, painter->GetBrush()->startSize);
  EXPECT_EQ(k.colour, Color32(blue->color));
  EXPECT_EQ(k.tool, paint::PaintTool::Brush);
}

TEST_F(GarageBaysTest, PiecesFromTheSessionAreOnTheVehicleAndLeaveTheirSlotsLists) {
  auto set = GameKits();
  ASSERT_GE(set->slots.size(), 1u);
  const auto& designs = set->slots[0].kits;
  ASSERT_GE(designs.size(), 2u);
  // Every design of slot 0 on the vehicle: the slot offers its first one again.
  std::vector<shell::CarKitData> slot0;
  // At most three pieces, as many as the vehicle keeps. The second one stands at x = 0.2 and is
  // looked up again at the end.
  for (size_t i = 0; i < designs.size() && i < 3; ++i) slot0.emplace_back(designs[i], Vector3{0.2f * i, 1.5f, 0}, 1.0f);
  bool all = designs.size() <= 3;
  // Has to be set before Enter, because the garage takes the pieces from the session while it
  // starts.
  shell::SessionData::Car().KitsData = {slot0};
  ASSERT_NO_FATAL_FAILURE(Enter());
  EXPECT_TRUE(shell::SessionData::Car().KitsData.empty()) << "the garage took them";
  EXPECT_EQ(kits->kits.size(), slot0.size());
  KitSlotUI* s = kits->kitsPanel->slots[0].Get();
  // What the slot can still offer is its list plus the design on show, so both are gathered before
  // counting.
  std::vector<KitDataPtr> left(s->kitsData.begin(), s->kitsData.end());
  if (s->KitData) left.push_back(s->KitData);
  // With two or three designs all are on the vehicle, so the slot starts over with the first. With
  // four or more it must offer none of those already fitted.
  if (all) {
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], designs[0]);
  } else {
    for (auto& d : left)
      for (auto& c : slot0) EXPECT_NE(d, c.KitData);
  }
  auto back = kits->GetCurrentKitsData();
  ASSERT_EQ(back.size(), 1u);
  ASSERT_EQ(back[0].size(), slot0.size());
  EXPECT_NEAR(back[0][1].Pos.x, 0.2f, 1e-4f);
}

TEST_F(GarageBaysTest, RestoredPaintAndStickersAreClearedToo) {
  // The session holds work from an earlier visit (no car selection in between).
  ASSERT_NO_FATAL_FAILURE(Enter());
  RideTo(0);
  auto clean = painter->PaintManager()->GetResultTexture();
  auto cleanStickers = stickers->PaintManager()->GetResultTexture();
  SelectBrush("brush");
  Stroke(OnBody(0.2f, 0.5f), OnBody(0.8f, 0.5f));
  RideTo(1);
  ASSERT_NO_FATAL_FAILURE(DropSticker(OfferedSticker(0), OnBody(0.5f, 0.45f)));
  handler->SaveCarData();
  // The session is not cleared in between, so this second garage starts with the saved paint and
  // stickers on the vehicle.
  ASSERT_NO_FATAL_FAILURE(Enter());
  EXPECT_GT(CountDifferent(*clean, *painter->PaintManager()->GetResultTexture()), 1000) << "the paint is restored";
  EXPECT_GT(CountDifferent(*cleanStickers, *stickers->PaintManager()->GetResultTexture()), 500);
  // Clear has to go back to the bare body, not to the picture the visit began with. The clean
  // snapshots come from the first visit and stay valid after its scene has gone.
  painter->Clear();
  stickers->Clear();
  EXPECT_EQ(CountDifferent(*clean, *painter->PaintManager()->GetResultTexture()), 0);
  EXPECT_EQ(CountDifferent(*cleanStickers, *stickers->PaintManager()->GetResultTexture()), 0);
}

TEST_F(GarageBaysTest, TwentyVisitsLeaveNothingBehind) {
  std::vector<std::weak_ptr<Texture>> gone;
  size_t objectsAtFifth = 0;
  for (int visit = 0; visit < 20; ++visit) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    // Switches the painting on directly instead of riding to it, so the visit doesn't wait for the
    // menu.
    painter->input->Activate();
    painter->PaintManager()->Activate();
    Stroke(OnBody(0.2f, 0.5f), OnBody(0.8f, 0.5f));
    handler->SaveCarData();
    // Two weak pointers a visit: the copy handed to the session and the layer's own texture.
    gone.emplace_back(shell::SessionData::Car().PaintTexture);
    gone.emplace_back(painter->PaintManager()->layer().result());
    shell::SessionData::ClearCarData();  // the way back through the car selection
    // The object count after the fifth visit is the mark; visits six to twenty must match it
    // exactly, so even one object left behind per visit shows up.
    if (visit == 4) objectsAtFifth = world.ObjectCount();
    if (visit > 4) {
      EXPECT_EQ(world.ObjectCount(), objectsAtFifth) << "visit " << visit;
    }
  }
  ASSERT_TRUE(world.LoadScene("Garage"));
  Frames(2);
  // The list has 40 entries and the loop stops at index 37, so the last visit's two textures are
  // left out.
  for (size_t i = 0; i + 2 < gone.size(); ++i) EXPECT_TRUE(gone[i].expired()) << i;
}

// --- road: one part's share of the full picture -----------------------------------------------

TEST(CloneTexturePart, ABlockPastTheEdgeTakesWhatLiesInsideAndTheHoleStaysInside) {
  World world;
  world.MakeCurrent();
  auto full = Texture::Create(10, 10, {200, 0, 0, 255});
  GameObject* go = world.CreateGameObject("Part");
  auto* part = go->AddComponent<SpriteRenderer>();
  part->sprite = Sprite::Create(Texture::Create(4, 4, {255, 255, 255, 255}), Vector2{0.5f, 0.5f});
  auto* clone = go->AddComponent<CloneTextureController>();
  clone->paintRend = part;
  clone->posX = 8;   // two of its four columns lie past the right edge
  clone->posY = -1;  // one row below the bottom
  // The part covers columns 8 to 11 and, counted from the bottom, rows -1 to 2. Pixels are read
  // from the top, so its upper left pixel is (8, 7) in the full picture, its column 3 would be
  // column 11 and its row 3 would be row 10, both outside.
  ASSERT_TRUE(clone->CloneTexturePart(*full, true));
  const Texture& got = *part->sprite->texture();
  ASSERT_EQ(got.width(), 4);
  EXPECT_EQ(got.GetPixel(0, 0), (Color32{200, 0, 0, 255}));
  EXPECT_EQ(got.GetPixel(3, 0).a, 0) << "past the edge: nothing";
  EXPECT_EQ(got.GetPixel(0, 3).a, 0) << "below the bottom: nothing";
  EXPECT_EQ(full->GetPixel(8, 7).a, 0) << "the hole is cut where the part lies";
  // The column just left of the part is untouched, so the hole is no wider than the part.
  EXPECT_EQ(full->GetPixel(7, 7).a, 255);
  // Without a hole the body keeps showing it.
  auto again = Texture::Create(10, 10, {0, 200, 0, 255});
  clone->isSetHole = false;
  clone->CloneTexturePart(*again, true);
  EXPECT_EQ(again->GetPixel(8, 7).a, 255);
}

TEST(CloneTexturePart, AnAtlasSpriteMasksWithItsOwnRectangle) {
  World world;
  world.MakeCurrent();
  auto atlas = Texture::Create(8, 4, {0, 0, 0, 0});
  // Only the right half of the atlas is opaque. A mask read from the atlas's own corner would be
  // transparent, and the alpha check at the end would fail.
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) atlas->SetPixel(x, y, {255, 255, 255, 255});
  GameObject* go = world.CreateGameObject("Part");
  auto* part = go->AddComponent<SpriteRenderer>();
  part->sprite = Sprite::Create(atlas, RectInt{4, 0, 4, 4});
  auto* clone = go->AddComponent<CloneTextureController>();
  clone->paintRend = part;
  auto full = Texture::Create(6, 6, {9, 9, 9, 255});
  ASSERT_TRUE(clone->CloneTexturePart(*full, true));
  EXPECT_EQ(part->sprite->texture()->width(), 4) << "the sprite's rectangle, not the whole atlas";
  EXPECT_EQ(part->sprite->texture()->GetPixel(0, 0).a, 255);
}

TEST(PaintTextureManager, APictureOfAnotherSizeLeavesTheVehicleAsItIs) {
  World world;
  world.MakeCurrent();
  GameObject* go = world.CreateGameObject("Body");
  auto* sr = go->AddComponent<SpriteRenderer>();
  auto own = Sprite::Create(Texture::Create(20, 10), Vector2{0.5f, 0.1f});
  sr->sprite = own;
  // One pixel wider than the body, so even the smallest mismatch has to be refused.
  auto other = Texture::Create(21, 10, {1, 2, 3, 255});
  Log::ResetErrorCount();
  EXPECT_FALSE(PaintTextureManager::SetTexture(other, sr, {}, true));
  // The very same sprite is still in place, so the refusal came before anything was changed.
  EXPECT_EQ(sr->sprite, own);
  EXPECT_EQ(Log::ErrorCount(), 1);
  EXPECT_FALSE(PaintTextureManager::SetTexture(nullptr, sr, {}, true));
}

}  // namespace

namespace {

// In the third case slot 9 and the entry without a file are dropped, and one piece in one slot is
// left. Text that can't be read still gives a set, only an empty one, so the result can be used
// without a null check.
TEST(KitsData, BrokenOrOddEntriesAreSkippedAndTheRestKept) {
  struct Case {
    const char* text;
    size_t slots;
    size_t firstSlotKits;
  } cases[] = {
      {"not json", 0, 0},
      {R"({"kits": 3})", 0, 0},
      {R"({"kits": [{"slot": 0, "file": "a.svg"}, {"slot": 9, "file": "b.svg"}, {"slot": 0}]})", 1, 1},
      {R"({"kits": [{"slot": 1, "file": "a.svg"}, {"slot": 1, "file": "b.svg"}]})", 1, 2},  // no empty slot 0
  };
  for (const Case& c : cases) {
    auto set = ParseKits(c.text, false);
    ASSERT_EQ(set->slots.size(), c.slots) << c.text;
    // An empty set has no first slot to look into.
    if (c.slots) {
      EXPECT_EQ(set->slots[0].kits.size(), c.firstSlotKits) << c.text;
    }
  }
  // The outer radius is given as 1 and the inner as 2, so the parser has to correct the pair. The
  // entry names no slot and is still kept.
  auto radii = ParseKits(
      R"({"kits": [{"file": "a.svg", "innerRadius": 2, "outerRadius": 1, "collOffset": [0.1, 0.2]}]})", false);
  ASSERT_EQ(radii->slots.size(), 1u);
  const KitData& k = *radii->slots[0].kits[0];
  EXPECT_GE(k.outerRadius, k.innerRadius) << "the contact circle is never inside the stay radius";
  EXPECT_FLOAT_EQ(k.collOffset.y, 0.2f);
}

}  // namespace

/*
 * Runs the garage's paint section. PainterController keeps the chosen brush and colour and passes
 * them to the shared PaintController; the toggles report choices to it, and PainterInput turns one
 * finger's touches into paint on the vehicle's PaintManager. A touch either grows a blob by tween,
 * lays spaced stamps that can carry a pattern, or draws a continuous stroke. The controller must
 * be initialized first, since it finds the paint manager the input uses and then sets up the input
 * and the panels. Changing brush or colour, clearing and undoing all end the stroke under way.
 */
#include "garage/painter_controller.h"

#include <algorithm>
#include <cmath>

#include "garage/car_garage.h"
#include "garage/garage_scene_handler.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "shell/audio_controller.h"
#include "shell/session_data.h"

namespace garage {

using namespace platform;
using platform::paint::PaintController;
using platform::paint::PaintTool;

namespace {

void Play(shell::SoundType s) {
  if (auto* a = shell::AudioController::Instance()) a->PlaySound(s);
}

// Governs touch alone; ShowGroup governs visibility, so a locked section can stay on screen.
void SetGroup(CanvasGroup* g, bool on) {
  if (!g) return;
  g->interactable = on;
  g->blocksRaycasts = on;
}

void ShowGroup(CanvasGroup* g, bool on) {
  if (g) g->alpha = on ? 1.0f : 0.0f;
}

}  // namespace

// --- PainterController ---------------------------------------------------------------------------

paint::PaintManager* PainterController::TemplateManager() const {
  // templateID is an index into templates in the order Initialize found them; a value out of
  // range, such as -1, means the brush has no pattern.
  PaintBrush* b = brush.Get();
  if (!b || b->templateID < 0 || b->templateID >= static_cast<int>(templates.size())) return nullptr;
  return templates[static_cast<size_t>(b->templateID)].Get();
}

void PainterController::Initialize() {
  paintManager = nullptr;
  CarGarage* car = nullptr;
  if (GarageSceneHandler* g = garageController.Get()) car = g->car.Get();
  if (!car) car = world().FindObjectOfType<CarGarage>();
  if (car) paintManager = car->PaintManager();
  if (paint::PaintManager* m = paintManager.Get()) {
    // Taken before the saved painting goes on, so Clear returns to the vehicle's own look and not
    // to the last painting.
    clearTex = m->GetBaseTexture();
    if (auto& saved = shell::SessionData::Car().PaintTexture) {
      if (m->SetBaseTexture(saved)) m->Render();
    }
    // The pattern layers ride with the vehicle, lying where its body is.
    if (GameObject* t = templatesTransform.Get()) {
      // Re-parenting comes first: the body's local position fits the patterns only under the same
      // parent.
      t->transform().SetParent(m->transform().parent(), false);
      t->transform().SetLocalPosition(m->transform().localPosition());
      t->transform().SetLocalScale({1, 1, 1});
    }
  }
  templates.clear();
  if (GameObject* t = templatesTransform.Get()) {
    std::vector<paint::PaintManager*> found;
    t->GetComponentsInChildren(found, true);
    for (paint::PaintManager* p : found) {
      // The pattern managers sleep until SetTemplate wakes one for a single sample.
      p->Deactivate();
      templates.emplace_back(p);
    }
  }
  if (PainterInput* i = input.Get()) i->Initialize(this);
  if (BrushesPanel* b = brushesPanel.Get()) b->Initialize(this);
  // Comes after the brushes panel: a colour toggle that starts on calls SetColor at once, which
  // tints the brush toggles that panel has just collected.
  if (ColorsPanel* c = colorsPanel.Get()) c->Initialize(this);
}

void PainterController::Activate() {
  if (paint::PaintManager* m = paintManager.Get()) m->Activate();
  GarageHandler::Activate();
  // Has to follow the base call, because Unlock does nothing while the section is inactive.
  Unlock();
  // The kit's brush is shared with the sticker section: this section's comes back.
  if (PaintBrush* b = brush.Get()) SetBrush(b);
  // SetBrush leaves the colour alone, so the remembered one is sent separately.
  SetColor(brushColor);
  Show(true);
}

void PainterController::Show(bool on) {
  for (auto& e : extras) {
    SetGroup(e.Get(), on);
    ShowGroup(e.Get(), on);
  }
  // The panels get visibility only; their touch is switched by their own Activate and Deactivate.
  if (BrushesPanel* b = brushesPanel.Get()) ShowGroup(b->group.Get(), on);
  if (ColorsPanel* c = colorsPanel.Get()) ShowGroup(c->group.Get(), on);
}

void PainterController::Deactivate() {
  if (paint::PaintManager* m = paintManager.Get()) m->Deactivate();
  // Has to come before the base call, because Lock does nothing once the section is inactive.
  // Through the input it also ends a stroke under way.
  Lock();
  GarageHandler::Deactivate();
  Show(false);
}

void PainterController::Unlock() {
  // EndFill calls this when a blob is finished; if the section has been left by then, the panels
  // must stay off.
  if (!IsActive()) return;
  for (auto& e : extras) SetGroup(e.Get(), true);
  if (PainterInput* i = input.Get()) i->Activate();
  if (BrushesPanel* b = brushesPanel.Get()) b->Activate();
  if (ColorsPanel* c = colorsPanel.Get()) c->Activate();
}

void PainterController::Lock() {
  if (!IsActive()) return;
  for (auto& e : extras) SetGroup(e.Get(), false);
  if (PainterInput* i = input.Get()) i->Deactivate();
  if (BrushesPanel* b = brushesPanel.Get()) b->Deactivate();
  if (ColorsPanel* c = colorsPanel.Get()) c->Deactivate();
}

void PainterController::SetBrush(PaintBrush* br) {
  brush = br;
  PaintController& k = PaintController::Get();
  // A null brush leaves the shared settings as they were.
  if (br) {
    k.SetBrushTexture(br->brush);
    k.SetTool(br->paintTool);
    k.SetSize(br->startSize);
    k.SetHardness(br->hardness);
    k.MinDist = br->minDist;
  }
  // Ends the stroke under way, so that one stroke does not mix two brushes.
  if (PainterInput* i = input.Get()) i->StopDraw();
}

void PainterController::SetColor(Color color) {
  // Remembered because the shared colour may be changed elsewhere; Activate and
  // SetBrushSamplerTool send it again.
  brushColor = color;
  if (BrushesPanel* b = brushesPanel.Get()) b->SetBrushesColor(color);
  PaintController::Get().SetColor(Color32(color));
  if (PainterInput* i = input.Get()) i->StopDraw();
}

void PainterController::SetSize(float size) { PaintController::Get().SetSize(size); }

void PainterController::SetBrushSamplerTool() {
  PaintController::Get().SetTool(PaintTool::BrushSampler);
  PaintController::Get().SetColor(Color32(brushColor));
}
void PainterController::SetBrushTool() { PaintController::Get().SetTool(PaintTool::Brush); }
void PainterController::SetEraseTool() { PaintController::Get().SetTool(PaintTool::Erase); }

void PainterController::Clear() {
  paint::PaintManager* m = paintManager.Get();
  if (!m) return;
  // Closes the open step of a stroke before the base picture is changed under it.
  if (PainterInput* i = input.Get()) i->StopDraw();
  if (clearTex) m->SetBaseTexture(clearTex);
  m->Render();
  Play(shell::SoundType::ClearAll);
  Report::Event("paint_clear");
}

void PainterController::Undo() {
  paint::PaintManager* m = paintManager.Get();
  if (!m) return;
  if (PainterInput* i = input.Get()) i->StopDraw();
  // With nothing to undo there is neither sound nor event.
  if (!m->Undo()) return;
  Play(shell::SoundType::ClearAll);
  Report::Event("paint_undo");
}

std::shared_ptr<Texture> PainterController::GetResultTexture() {
  paint::PaintManager* m = paintManager.Get();
  return m ? m->GetResultTexture() : nullptr;
}

// --- PainterInput --------------------------------------------------------------------------------

void PainterInput::Initialize() {
  PainterController* c = painterController.Get();
  // Copied from the controller here, so the controller must already have found the vehicle.
  paintManager = c ? c->PaintManager() : nullptr;
  // Brush distances are measured against the canvas's reference height; without a canvas or scaler
  // the default stays.
  if (auto* rt = gameObject().GetComponent<RectTransform>())
    if (Canvas* canvas = rt->canvas())
      if (auto* scaler = canvas->gameObject().GetComponent<CanvasScaler>())
        referenceHeight = scaler->referenceResolution.y;
}

void PainterInput::Activate() { PainterHandler::Activate(); }

void PainterInput::Deactivate() {
  PainterHandler::Deactivate();
  StopDraw();
}

void PainterInput::StopDraw() {
  // Read before the fields are reset. StopDraw also runs when nobody is drawing, for instance on a
  // change of colour, and then no stroke may be counted.
  bool was = pointerId != kNoPointer && touched;
  touched = false;
  pointerId = kNoPointer;
  if (paint::PaintManager* m = paintManager.Get()) {
    m->PointerUp();
    // A blob's step stays open: starting one locks the section, which leads here through
    // Deactivate, and EndFill closes the step later.
    if (!growing) m->EndStep();  // a stroke of spaced stamps
  }
  StopSound();
  if (was) {
    ++strokes;
    PainterController* c = painterController.Get();
    PaintBrush* b = c ? c->GetBrush() : nullptr;
    Report::Event("paint_stroke", {{"brush", b ? b->name : std::string()}});
  }
}

// Turns a distance in reference units into screen pixels: on a screen 720 high with a reference
// height of 1080, 30 becomes 20. Without a camera the distance is left unscaled.
float PainterInput::UnscaleDist(float dist) const {
  Camera* cam = Camera::main();
  float screenH = cam ? static_cast<float>(cam->pixelHeight()) : referenceHeight;
  return screenH / std::max(1.0f, referenceHeight) * dist;
}

// Samples the pattern under pos by playing a whole tap on the pattern's manager with the sampler
// tool, then makes the sample the brush texture for the caller's next stamp. With no pattern for
// the brush it returns early and the stamp uses the current texture.
void PainterInput::SetTemplate(Vector2 pos) {
  PainterController* c = painterController.Get();
  paint::PaintManager* t = c ? c->TemplateManager() : nullptr;
  templateManager = t;
  paint::PaintManager* body = paintManager.Get();
  if (!t || !body) return;
  // The previous call left its sample as the brush texture, so the brush's shape has to be put
  // back before sampling again.
  if (PaintBrush* b = c->GetBrush()) PaintController::Get().SetBrushTexture(b->brush);  // its own shape
  c->SetBrushSamplerTool();
  // The body sleeps while the pattern manager takes the tap, and is woken before the caller stamps
  // on it.
  body->Deactivate();
  t->Activate();
  t->PointerDown(pos, 1.0f);
  t->PointerHeld(pos, 1.0f);
  t->PointerUp();
  t->Deactivate();
  body->Activate();
  c->SetBrushTool();
  // The next stamp paints the piece of the pattern just taken.
  if (auto sampled = t->layer().sampled()) PaintController::Get().SetBrushTexture(sampled);
}

// Runs on each tween step, stamping again at the touched point in the new size.
void PainterInput::Fill(float size) {
  PaintController::Get().SetSize(size);
  if (paint::PaintManager* m = paintManager.Get()) m->DrawStamp(lastPos, 1.0f);
}

void PainterInput::EndFill() {
  growing = false;
  if (paint::PaintManager* m = paintManager.Get()) m->EndStep();
  PainterController* c = painterController.Get();
  // Fill changed the shared size, so the starting one is put back for the next touch.
  if (PaintBrush* b = c ? c->GetBrush() : nullptr) PaintController::Get().SetSize(b->startSize);
  // Counted here because PointerDown let go of the finger, so StopDraw does not see the blob as a
  // stroke.
  ++strokes;
  Report::Event("paint_stroke", {{"brush", c && c->GetBrush() ? c->GetBrush()->name : std::string()}});
  if (c) c->Unlock();
}

void PainterInput::StartFill() {
  if (PainterController* c = painterController.Get()) c->Lock();
}

void PainterInput::PlaySound(bool isLoop) {
  // Lets PointerDrag call this on each move without restarting the loop.
  if (isSoundPlay) return;
  PainterController* c = painterController.Get();
  PaintBrush* b = c ? c->GetBrush() : nullptr;
  // Kept for StopSound: SetBrush changes the brush before it ends the stroke, so asking the brush
  // then could name the wrong sound.
  lastSoundType = b ? b->soundType : shell::SoundType::PencilPaint;
  isSoundPlay = true;
  if (auto* a = shell::AudioController::Instance()) a->PlaySound(lastSoundType, isLoop);
}

void PainterInput::StopSound() {
  if (!isSoundPlay) return;
  isSoundPlay = false;
  if (auto* a = shell::AudioController::Instance()) a->StopSound(lastSoundType);
}

void PainterInput::PointerDown(int32_t id, Vector2 position) {
  if (!IsActive() || growing) return;
  // One finger paints at a time; a second one is ignored until the first is done.
  if (pointerId != kNoPointer && pointerId != id) return;
  paint::PaintManager* m = paintManager.Get();
  PainterController* c = painterController.Get();
  PaintBrush* b = c ? c->GetBrush() : nullptr;
  if (!m || !c) return;
  pointerId = id;
  lastPos = currentPos = position;
  if (b && b->IsGrow()) {
    if (!m->IsInBounds(position)) return;
    growing = true;
    pointerId = kNoPointer;  // the blob grows on its own; the finger no longer paints
    m->BeginStep();          // the whole spot is one step
    StartFill();
    // The tween's callbacks may run after this object is gone, so they go through a reference they
    // check each time.
    Ref<PainterInput> self = this;
    float from = b->startSize, to = b->endSize;
    grow.Kill();
    grow = Tween::Value(from, to, brushGrowTime,
                        [self](float v) {
                          if (PainterInput* p = self.Get()) p->Fill(v);
                        })
               .SetEase(Ease::Linear)
               .SetTarget(&gameObject())
               .OnComplete([self] {
                 if (PainterInput* p = self.Get()) p->EndFill();
               });
    // Has to follow StartFill, whose lock ends in StopSound and would cut this sound off.
    PlaySound(false);
    isSoundPlay = false;  // a one-shot: the next touch may play it again
    return;
  }
  if (MinDistNonZero()) {
    m->BeginStep();  // the stroke's stamps are one step, ended by StopDraw
    SetTemplate(currentPos);
    m->DrawStamp(currentPos, 1.0f);
  } else {
    m->PointerDown(position, 1.0f);
    m->PointerHeld(position, 1.0f);
  }
  // A press beside the picture still holds the pointer, so the finger can slide onto the vehicle;
  // sound and stroke count wait until it is there.
  if (m->IsInBounds(position)) {
    touched = true;
    PlaySound(true);
  }
}

// Zero means positions go straight to the paint manager; any other value means separate stamps
// laid that far apart.
bool PainterInput::MinDistNonZero() const { return PaintController::Get().MinDist != 0.0f; }

void PainterInput::PointerDrag(int32_t id, Vector2 position) {
  // Once StopDraw has cleared pointerId, the rest of the same drag paints nothing until a new
  // press.
  if (!IsActive() || pointerId != id || pointerId == kNoPointer) return;
  paint::PaintManager* m = paintManager.Get();
  if (!m) return;
  float minDist = PaintController::Get().MinDist;
  currentPos = position;
  if (minDist == 0.0f) {
    m->PointerHeld(position, 1.0f);
  } else {
    Vector2 delta = currentPos - lastPos;
    float dist = std::hypot(delta.x, delta.y);
    float d = UnscaleDist(minDist);
    // A zero d would keep the loop below running forever, and a zero dist would divide by zero.
    if (d > 0.0f && dist > 0.0f) {
      Vector2 dir = delta / dist;
      // lastPos must stay fixed during the loop, as each stamp lies k steps from it; last follows
      // the newest stamp.
      Vector2 last = lastPos;
      // With d 20 and a move of 50, stamps fall at 20 and 40, and the remaining 10 counts towards
      // the next move. A move of exactly 40 stamps only at 20; the stamp at 40 waits for further
      // movement.
      for (int k = 1; static_cast<float>(k) * d < dist; ++k) {
        Vector2 pos = lastPos + dir * (static_cast<float>(k) * d);
        SetTemplate(pos);
        m->DrawStamp(pos, 1.0f);
        last = pos;
      }
      lastPos = last;
    }
  }
  if (m->IsInBounds(position)) {
    touched = true;
    PlaySound(true);
  }
}

void PainterInput::PointerUp(int32_t id) {
  if (!IsActive() || pointerId != id || pointerId == kNoPointer) return;
  StopDraw();
}

// Outside its bay the area lets presses through to what lies under it.
bool PainterInput::OnPointerDown(PointerEventData& e) {
  if (!IsActive()) return false;
  PointerDown(e.pointerId, e.position);
  return true;
}

bool PainterInput::OnBeginDrag(PointerEventData& e) {
  // A finger that is not painting does not claim the drag.
  if (!IsActive() || pointerId != e.pointerId) return false;
  PointerDrag(e.pointerId, e.position);
  return true;
}

bool PainterInput::OnDrag(PointerEventData& e) {
  PointerDrag(e.pointerId, e.position);
  return true;
}

bool PainterInput::OnEndDrag(PointerEventData& e) {
  // The last stretch is painted before the stroke is closed.
  PointerDrag(e.pointerId, e.position);
  PointerUp(e.pointerId);
  return true;
}

bool PainterInput::OnPointerUp(PointerEventData& e) {
  // If the end of a drag has already closed the stroke, pointerId no longer matches and nothing is
  // counted twice.
  PointerUp(e.pointerId);
  return true;
}

// --- toggles and panels --------------------------------------------------------------------------

void BrushToggle::Initialize() {
  // References set beforehand are kept; the lookups fill in missing ones.
  if (!brush) brush = gameObject().GetComponent<PaintBrush>();
  if (!toggle) toggle = gameObject().GetComponent<Toggle>();
  if (transform().childCount() > 0 && !backImage)
    backImage = transform().GetChild(0)->gameObject().GetComponent<Image>();
  if (Toggle* t = toggle.Get()) {
    Ref<BrushToggle> self = this;
    t->onValueChanged += [self](bool on) {
      if (BrushToggle* b = self.Get()) b->OnValueChanged(on);
    };
    // Gives the toggle the look of its starting state and, if it starts on, selects its brush.
    OnValueChanged(t->isOn());
  }
}

void BrushToggle::OnValueChanged(bool isOn) {
  transform().SetLocalRotation(isOn ? activeAngle : inactiveAngle);
  float s = isOn ? activeScale : inactiveScale;
  transform().SetLocalScale({s, s, 1});
  if (Image* b = backImage.Get()) b->color = isOn ? activeColor : inactiveColor;
  // Turning off changes the look alone, so it does not matter which of two toggles reports first.
  if (isOn) {
    if (PainterController* c = painterController.Get()) c->SetBrush(brush.Get());
  }
}

void BrushToggle::SetBrushColor(Color color) {
  if (Image* i = brushImage.Get()) i->color = color;
}

void BrushColorToggle::Initialize() {
  if (!toggle) toggle = gameObject().GetComponent<Toggle>();
  if (Toggle* t = toggle.Get()) {
    if (Graphic* g = t->targetGraphic.Get()) g->color = color;
    Ref<BrushColorToggle> self = this;
    t->onValueChanged += [self](bool on) {
      if (BrushColorToggle* b = self.Get()) {
        b->OnValueChanged(on);
        Play(shell::SoundType::ColorToggle);
      }
    };
    // Called directly and not through the listener, so the starting colour is set without a sound.
    OnValueChanged(t->isOn());
  }
}

void BrushColorToggle::OnValueChanged(bool isOn) {
  if (!isOn) return;
  if (PainterController* c = painterController.Get()) c->SetColor(color);
}

void BrushesPanel::Initialize() {
  if (!group) group = gameObject().GetComponent<CanvasGroup>();
  std::vector<BrushToggle*> found;
  gameObject().GetComponentsInChildren(found, true);
  toggles.clear();
  for (BrushToggle* t : found) {
    toggles.emplace_back(t);
    t->Initialize(painterController.Get());
  }
}

void BrushesPanel::Activate() {
  PainterHandler::Activate();
  SetGroup(group.Get(), true);
}

void BrushesPanel::Deactivate() {
  PainterHandler::Deactivate();
  SetGroup(group.Get(), false);
}

void BrushesPanel::SetBrushesColor(Color color) {
  // The unchosen brushes are tinted too, so they already show the colour when picked.
  for (auto& t : toggles)
    if (BrushToggle* b = t.Get()) b->SetBrushColor(color);
}

void ColorsPanel::Initialize() {
  if (!group) group = gameObject().GetComponent<CanvasGroup>();
  std::vector<BrushColorToggle*> found;
  gameObject().GetComponentsInChildren(found, true);
  toggles.clear();
  for (BrushColorToggle* t : found) {
    toggles.emplace_back(t);
    t->Initialize(painterController.Get());
  }
}

void ColorsPanel::Activate() {
  PainterHandler::Activate();
  SetGroup(group.Get(), true);
}

void ColorsPanel::Deactivate() {
  PainterHandler::Deactivate();
  // Visibility is left alone: the colours stay on screen while a blob grows, and Show hides them
  // when the section is left.
  SetGroup(group.Get(), false);
}

}  // namespace garage

/*
 * Runs the driver choice screen: a ring of figures is turned by swipes or taps, the front one is
 * dressed from a row of cells, and a tap on it stores the choice and asks for the next scene. A
 * turn rotates the ring at once, while tweens carry each figure to its neighbour's place; a
 * routine then makes the new front figure current. The scene handler is deactivated for the length
 * of a turn and reactivated at its end, which keeps turns from overlapping. Driver type and outfit
 * are written to the shared session data as soon as they change, not just on the final tap.
 */
#include "selection/character_selector.h"

#include <algorithm>

#include "platform/anim/skeleton_graphic.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "services/parent_check.h"
#include "services/parent_settings.h"
#include "shell/audio_controller.h"
#include "shell/scene_transition_controll.h"
#include "shell/session_data.h"

namespace selection {

using namespace platform;
using shell::AudioController;
using shell::SoundType;

// --- CharactersSceneHandler -----------------------------------------------------------------------

void CharactersSceneHandler::Start() {
  AudioController* audio = AudioController::Instance();
  if (!audio->MusicIsPlaying(shell::MusicType::Menu)) audio->PlayMusic(shell::MusicType::Menu);
  // The ring is turned to the stored driver before the load screen goes, so the instant turns in
  // Initialize are not seen.
  if (CharacterSelector* s = charSelector.Get()) s->Initialize();
  shell::SceneTransitionControll::Instance()->HideLoadScreen();
}

// Does nothing while the handler is inactive, as it is during a turn, when current_ still names
// the figure that is leaving the front. The session data is written before Select(), which asks
// for the scene switch and deactivates the handler.
void CharactersSceneHandler::SelectCharacter() {
  if (!IsActive()) return;
  CharacterSelector* sel = charSelector.Get();
  SelectScreenCharacter* front = sel ? sel->CurrentCharacter() : nullptr;
  if (!front) return;
  shell::SessionData::Character().Skin = front->CurrentSkinName();
  shell::SessionData::Character().CharacterType = front->characterType;
  front->Select();
  if (SkinSelector* s = skinSelector.Get()) s->BlockAll();
}

void CharactersSceneHandler::Activate() {
  BaseSceneHandler::Activate();
  if (SkinSelector* s = skinSelector.Get()) s->ActivateCells();
}

void CharactersSceneHandler::Deactivate() {
  BaseSceneHandler::Deactivate();
  if (SkinSelector* s = skinSelector.Get()) s->BlockAll();
}

void CharactersSceneHandler::ToMenu() {
  AudioController::Instance()->PlaySound(SoundType::BackBtn);
  shell::SceneTransitionControll::Instance()->SwitchScene(shell::GameScene::Menu);
}

void CharactersSceneHandler::Merch() {
  AudioController::Instance()->PlaySound(SoundType::MenuBtn);
  // The link is opened from the callback handed to the parent check, so without a check instance
  // only the button sound is heard.
  if (services::ParentCheck* gate = services::ParentCheck::Instance()) {
    gate->Show([] { services::OpenLink(services::Links().merch, "merch"); });
  }
}

// --- SelectScreenCharacter ------------------------------------------------------------------------

void SelectScreenCharacter::Initialize(CharactersSceneHandler* handler, CharacterSelector* selector) {
  if (skins.empty()) {
    Log::Error("driver choice: figure '", gameObject().name, "' has no skins");
  } else {
    currentSkinName_ = skins.front().skinName;
  }
  handler_ = handler;
  selector_ = selector;
  rect_ = GetComponent<RectTransform>();
  if (RectTransform* s = shadowTransform.Get()) shadow_ = s->GetComponent<Image>();
  SkeletonGraphic* g = skeletonGraphic.Get();
  // subscribed_ keeps a repeated Initialize from adding a second handler, which would run
  // AnimStateEnd twice for one ending. The callback checks its Ref on every call instead of
  // holding a bare pointer to the figure.
  if (g && g->valid() && !subscribed_) {
    subscribed_ = true;
    Ref<SelectScreenCharacter> self = this;
    g->state().onComplete += [self](TrackEntry& e) {
      if (SelectScreenCharacter* c = self.Get()) c->AnimStateEnd(e);
    };
  }
}

// Brings a figure back to looping idle after a one-shot such as "happy" or "select_bar". The early
// return keeps an ending of idle from restarting idle.
void SelectScreenCharacter::AnimStateEnd(TrackEntry& entry) {
  if (entry.AnimationName() == "idle") return;
  if (SkeletonGraphic* g = skeletonGraphic.Get()) g->SetAnimation("idle", true);
}

// Plays the animation once; AnimStateEnd then returns to idle. A name the skeleton lacks leaves
// the running animation alone.
void SelectScreenCharacter::PlayAnimation(const std::string& name) {
  SkeletonGraphic* g = skeletonGraphic.Get();
  if (g && g->valid() && g->HasAnimation(name)) g->SetAnimation(name, false);
}

// An outfit the skeleton does not have changes nothing, neither the session data nor
// currentSkinName_, so the stored name is one this figure can wear.
void SelectScreenCharacter::SetSkin(const std::string& name) {
  SkeletonGraphic* g = skeletonGraphic.Get();
  if (!g || !g->valid() || !g->HasSkin(name)) return;
  shell::SessionData::Character().Skin = name;
  g->SetSkin(name);
  g->initialSkinName = name;
  currentSkinName_ = name;
}

// Does not store the choice itself: SelectCharacter has done so before calling. Deactivating the
// handler also locks the outfit row, so the outfit stays as reported during the delay before the
// scene changes.
void SelectScreenCharacter::Select() {
  PlayAnimation("happy");
  AudioController* audio = AudioController::Instance();
  audio->PlaySound(SoundType::SkinSelect);
  audio->PlayCharVoice(characterType, shell::CharVoiceType::Select);
  Report::Event("driver_chosen", {{"driver", shell::Name(characterType)}, {"skin", currentSkinName_}});
  shell::SceneTransitionControll::Instance()->SwitchSceneDelayed(shell::GameScene::CarScene, StartDelay);
  if (CharactersSceneHandler* h = handler_.Get()) h->Deactivate();
}

bool SelectScreenCharacter::OnPointerClick(PointerEventData&) {
  CharacterSelector* sel = selector_.Get();
  CharactersSceneHandler* h = handler_.Get();
  if (!sel || !h) return true;
  // The order matters in a ring of two, where the other figure is both ring_[1] and ring_.back():
  // it counts as the next one and the ring turns left.
  if (currentActive_) {
    h->SelectCharacter();
  } else if (sel->NextChar() == this) {
    sel->NextCharacter();
  } else if (sel->PreviousChar() == this) {
    sel->PreviousCharacter();
  } else {
    sel->NextCharacter();  // a driver at the back: the turntable turns towards it
  }
  return true;
}

Color SelectScreenCharacter::ShadowColor() const {
  Image* s = shadow_.Get();
  return s ? s->color : Color::clear();
}

void SelectScreenCharacter::SetShadowColor(Color c) {
  if (Image* s = shadow_.Get()) s->color = c;
}

// Scale is read from x alone because SetPlace writes the same value to x and y. rect_ and shadow_
// are found in Initialize, so a place read earlier would carry a default position and a clear
// shadow.
TurntablePlace SelectScreenCharacter::Place() const {
  TurntablePlace p;
  if (RectTransform* r = rect_.Get()) p.position = r->anchoredPosition;
  p.scale = transform().localScale().x;
  p.shadowColor = ShadowColor();
  if (RectTransform* s = shadowTransform.Get()) p.shadowScale = s->transform().localScale().x;
  return p;
}

void SelectScreenCharacter::SetPlace(const TurntablePlace& p) {
  if (RectTransform* r = rect_.Get()) r->anchoredPosition = p.position;
  transform().SetLocalScale({p.scale, p.scale, 1});
  SetShadowColor(p.shadowColor);
  if (RectTransform* s = shadowTransform.Get()) s->transform().SetLocalScale({p.shadowScale, p.shadowScale, 1});
}

// --- CharacterSelector ----------------------------------------------------------------------------

SelectScreenCharacter* CharacterSelector::PreviousChar() const { return ring_.empty() ? nullptr : ring_.back().Get(); }

SelectScreenCharacter* CharacterSelector::NextChar() const { return ring_.size() < 2 ? nullptr : ring_[1].Get(); }

void CharacterSelector::Initialize() {
  ring_.clear();
  for (auto& c : characters) {
    if (SelectScreenCharacter* ch = c.Get()) {
      ch->Initialize(handler.Get(), this);
      ring_.push_back(ch);
    }
  }
  if (ring_.empty()) {
    Log::Error("driver choice: no figures on the turntable");
    return;
  }
  shell::CharacterType wanted = shell::SessionData::Character().CharacterType;
  // Turns until the stored driver is in front. The limit of one full round ends the search when no
  // figure matches, and the ring is then back in its starting order.
  for (size_t turns = 0; turns < ring_.size() && ring_.front()->characterType != wanted; ++turns) {
    AllRightImediate();
  }
  current_ = ring_.front();
  // Must come before the outfit row is set up: the row selects the cell of CurrentSkinName and
  // writes that name back to the session, so the stored outfit would otherwise be replaced by the
  // figure's first one.
  current_->SetSkin(shell::SessionData::Character().Skin);
  if (SkinSelector* s = skinSelector.Get()) s->Initialize(characters, current_.Get());
  SetNewCharacter();
  if (CharactersSceneHandler* h = handler.Get()) h->Activate();
}

// Until this runs after a turn, current_ is still the old figure although ring_.front() is already
// the new one. The outfit row then selects the cell of what the new figure wears, which also
// updates the stored outfit.
void CharacterSelector::SetNewCharacter() {
  if (ring_.empty()) return;
  current_ = ring_.front();
  shell::SessionData::Character().CharacterType = current_->characterType;
  if (SkinSelector* s = skinSelector.Get()) s->SetNewCharacter(current_.Get());
  current_->Activate();
}

// The index is capped at the last sibling, so callers may pass a larger one to mean "on top". With
// four children, index 5 becomes 3.
void CharacterSelector::ApplyDrawOrder(SelectScreenCharacter* c, int index) {
  Transform& t = c->transform();
  int last = t.parent() ? static_cast<int>(t.parent()->childCount()) - 1 : 0;
  t.SetSiblingIndex(std::min(index, last));
}

// Turns the ring one place to the right without animation: each figure takes the place of the node
// after it and the last one takes the front. {A, B, C, D} becomes {D, A, B, C}. With fewer than
// two figures nothing moves.
void CharacterSelector::AllRightImediate() {
  const size_t n = ring_.size();
  if (n < 2) return;
  TurntablePlace first = ring_.front()->Place();
  std::vector<TurntablePlace> places(n);
  for (size_t i = 0; i < n; ++i) places[i] = ring_[i]->Place();
  for (size_t i = 0; i < n; ++i) {
    ApplyDrawOrder(ring_[i].Get(), i == 0 ? static_cast<int>(n) + 1 : static_cast<int>(i) - 1);
    ring_[i]->SetPlace(i + 1 < n ? places[i + 1] : first);
  }
  std::rotate(ring_.rbegin(), ring_.rbegin() + 1, ring_.rend());
  // Done after the rotation, so that the figure now in front is drawn over the one that has just
  // left.
  ApplyDrawOrder(ring_.front().Get(), static_cast<int>(n));
}

void CharacterSelector::TweenTo(SelectScreenCharacter* c, const TurntablePlace& to, bool easeIn) {
  Ref<SelectScreenCharacter> ref = c;
  TurntablePlace from = c->Place();
  Ease ease = easeIn ? Ease::InSine : Ease::Linear;
  // The tween itself runs linearly and the ease is applied inside, because only position and scale
  // follow it; the shadow uses the plain k. With InSine at k = 0.5 the figure has covered about
  // 29% of its way while the shadow is half changed.
  Tween::Value(0.0f, 1.0f, tweenTime,
               [ref, from, to, ease](float k) {
                 SelectScreenCharacter* ch = ref.Get();
                 if (!ch) return;
                 float e = Easing::Evaluate(ease, k);
                 TurntablePlace p;
                 p.position = from.position + (to.position - from.position) * e;
                 p.scale = from.scale + (to.scale - from.scale) * e;
                 p.shadowColor = Color::Lerp(from.shadowColor, to.shadowColor, k);
                 p.shadowScale = from.shadowScale + (to.shadowScale - from.shadowScale) * k;
                 ch->SetPlace(p);
               })
      .SetEase(Ease::Linear)
      .SetTarget(c);
}

// The animated form of AllRightImediate. All places are read before any tween starts, so the
// targets are resting places and not positions on the way. The ring is rotated immediately, so
// ring_.front() is the arriving figure while it still moves.
void CharacterSelector::TweenAllRight() {
  const size_t n = ring_.size();
  if (n < 2) return;
  std::vector<TurntablePlace> places(n);
  for (size_t i = 0; i < n; ++i) places[i] = ring_[i]->Place();
  for (size_t i = 0; i < n; ++i) {
    ApplyDrawOrder(ring_[i].Get(), i == 0 ? static_cast<int>(n) + 1 : static_cast<int>(i) - 1);
    TweenTo(ring_[i].Get(), places[(i + 1) % n], true);
  }
  std::rotate(ring_.rbegin(), ring_.rbegin() + 1, ring_.rend());
  ApplyDrawOrder(ring_.front().Get(), static_cast<int>(n));
}

void CharacterSelector::TweenAllLeft() {
  const size_t n = ring_.size();
  if (n < 2) return;
  std::vector<TurntablePlace> places(n);
  for (size_t i = 0; i < n; ++i) places[i] = ring_[i]->Place();
  for (size_t k = 0; k < n; ++k) {
    // The last node gets index 0 and the front n - 1; the new front is then lifted to the top. For
    // {A, B, C, D} the order from the back becomes D, C, A, B, and the ring becomes {B, C, D, A}.
    size_t i = n - 1 - k;  // backwards from the last node
    ApplyDrawOrder(ring_[i].Get(), static_cast<int>(k));
    TweenTo(ring_[i].Get(), places[(i + n - 1) % n], false);
  }
  std::rotate(ring_.begin(), ring_.begin() + 1, ring_.end());
  ApplyDrawOrder(ring_.front().Get(), static_cast<int>(n));
}

// Brings the right-hand figure to the front. The old figure is remembered before anything changes,
// and the handler is deactivated before the tweens start; a call made during a turn returns at the
// IsActive check.
void CharacterSelector::NextCharacter() {
  CharactersSceneHandler* h = handler.Get();
  if (!h || !h->IsActive() || ring_.size() < 2) return;
  Ref<SelectScreenCharacter> old = current_;
  h->Deactivate();
  TweenAllLeft();
  StartRoutine(ReactivationRoutine(old));
}

void CharacterSelector::PreviousCharacter() {
  CharactersSceneHandler* h = handler.Get();
  if (!h || !h->IsActive() || ring_.size() < 2) return;
  Ref<SelectScreenCharacter> old = current_;
  h->Deactivate();
  TweenAllRight();
  StartRoutine(ReactivationRoutine(old));
}

// The ring has already been rotated, so the front node greeted here is the arriving figure. The
// old one is made inactive at once, and a tap on it no longer counts as a choice. The wait equals
// the tween's length, and Activate comes last so that input returns only when current_ matches the
// front.
Routine CharacterSelector::ReactivationRoutine(Ref<SelectScreenCharacter> old) {
  AudioController::Instance()->PlaySound(SoundType::MenuBtn);
  if (!ring_.empty()) ring_.front()->PlayAnimation("select_bar");
  if (SelectScreenCharacter* o = old.Get()) o->Deactivate();
  co_await Wait::Seconds(tweenTime);
  SetNewCharacter();
  if (SelectScreenCharacter* c = current_.Get()) {
    AudioController::Instance()->PlayCharVoice(c->characterType, shell::CharVoiceType::Hello);
    Report::Event("driver_in_front", {{"driver", shell::Name(c->characterType)}});
  }
  if (CharactersSceneHandler* h = handler.Get()) h->Activate();
}

void CharacterSelector::HideCharacters() {
  for (auto& c : characters) {
    if (SelectScreenCharacter* ch = c.Get()) ch->gameObject().SetActive(false);
  }
}

// Never returns zero or less, since OnDrag divides by it; without a canvas the factor is 1.
float CharacterSelector::PixelsPerUnit() const {
  Canvas* canvas = GetComponentInParent<Canvas>(true);
  float s = canvas ? canvas->scaleFactor() : 1.0f;
  return s > 0.0f ? s : 1.0f;
}

bool CharacterSelector::OnBeginDrag(PointerEventData&) { return true; }

bool CharacterSelector::OnDrag(PointerEventData& e) {
  // Movement adds up over several events in canvas units: at a scale factor of 2, ten pixels add
  // 5. A drag to the right brings the left-hand figure to the front. The sum is cleared even if
  // the turn was refused, so movement made during a turn is not saved up for the next.
  totalDragDelta += e.delta.x / PixelsPerUnit();
  if (totalDragDelta > swipeTreshold) {
    PreviousCharacter();
    totalDragDelta = 0.0f;
  } else if (totalDragDelta < -swipeTreshold) {
    NextCharacter();
    totalDragDelta = 0.0f;
  }
  return true;
}

bool CharacterSelector::OnEndDrag(PointerEventData&) { return true; }

// --- SkinSelector ---------------------------------------------------------------------------------

void SkinSelector::Initialize(const std::vector<Ref<SelectScreenCharacter>>& characters,
                              SelectScreenCharacter* currentCharacter) {
  size_t count = 0;
  for (auto& c : characters) {
    if (SelectScreenCharacter* ch = c.Get()) count = std::max(count, ch->Skins().size());
  }
  // Cells are made once, enough for the figure with the most outfits, and then reused for every
  // driver. With outfit counts of 3, 5 and 4 there are five cells.
  if (skinCells.empty() && cellPrefab) {
    for (size_t i = 0; i < count; ++i) {
      SkinCell* cell = cellPrefab(&transform());
      if (!cell) continue;
      cell->Initialize(this);
      skinCells.push_back(cell);
    }
  }
  SetNewCharacter(currentCharacter);
}

void SkinSelector::SetNewCharacter(SelectScreenCharacter* character) {
  current_ = character;
  if (!character) return;
  // The cells must hold this figure's outfits before the search by name. SelectSkin then dresses
  // the figure through current_, which is why current_ is set first.
  SetUpCells();
  if (SkinCell* cell = FindSkinCellByName(character->CurrentSkinName())) cell->SelectSkin();
}

void SkinSelector::SetUpCells() {
  SelectScreenCharacter* ch = current_.Get();
  if (!ch) return;
  const auto& skins = ch->Skins();
  for (size_t i = 0; i < skinCells.size(); ++i) {
    SkinCell* cell = skinCells[i].Get();
    if (!cell) continue;
    if (i < skins.size()) {
      cell->SetSkin(skins[i]);
    } else {
      cell->Deactivate();
    }
  }
  // The smaller count is used because there may be fewer cells than outfits, and LayOutCells
  // indexes skinCells without a check of its own.
  LayOutCells(static_cast<int>(std::min(skins.size(), skinCells.size())));
}

void SkinSelector::LayOutCells(int visible) {
  // The visible cells stand centred under the front figure.
  for (int i = 0; i < visible; ++i) {
    SkinCell* cell = skinCells[static_cast<size_t>(i)].Get();
    if (!cell) continue;
    if (RectTransform* rt = cell->GetComponent<RectTransform>()) {
      // Offsets are symmetric around zero: with a spacing of 210, three cells stand at -210, 0 and
      // 210, and four at -315, -105, 105 and 315.
      rt->anchoredPosition = {(static_cast<float>(i) - (static_cast<float>(visible) - 1) * 0.5f) * cellSpacing, 0};
    }
  }
}

void SkinSelector::ActivateCells() {
  UnblockAll();
  for (size_t i = 0; i < skinCells.size(); ++i) {
    if (SkinCell* c = skinCells[i].Get()) c->Id = static_cast<int>(i);
  }
}

// The lock is simply the active state of lockGO, which IsBlocked reads back. Without that object
// the row cannot be locked and IsBlocked is false.
void SkinSelector::BlockAll() {
  if (GameObject* l = lockGO.Get()) l->SetActive(true);
}

void SkinSelector::UnblockAll() {
  if (GameObject* l = lockGO.Get()) l->SetActive(false);
}

bool SkinSelector::IsBlocked() const {
  GameObject* l = lockGO.Get();
  return l && l->activeSelf();
}

// Hidden cells are searched too and keep the outfit they last held. The shown cells come first in
// the list, so they win when a name occurs twice.
SkinCell* SkinSelector::FindSkinCellByName(const std::string& skinName) const {
  for (auto& c : skinCells) {
    SkinCell* cell = c.Get();
    if (cell && cell->Skin().skinName == skinName) return cell;
  }
  return nullptr;
}

// --- SkinCell -------------------------------------------------------------------------------------

void SkinCell::Initialize(SkinSelector* selector) {
  go = &gameObject();
  // Must be read before the first SelectSkin enlarges the image, because Unselect restores this
  // value.
  if (Image* img = skinImg.Get()) initScale = img->transform().localScale().x;
  selector_ = selector;
}

void SkinCell::SetSkin(const UISkin& skin) {
  // A cell hidden for a driver with fewer outfits has to be shown again when it is reused.
  Activate();
  skin_ = skin;
  if (Image* img = skinImg.Get()) img->sprite = skin.icon;
}

// Serves both a tap and the automatic selection after a turn. The previous cell is reset first, so
// one cell at a time is marked; the a != this test lets the active cell be chosen again without
// being reset. scaleFactor is set as the absolute scale and is not multiplied by initScale.
void SkinCell::SelectSkin() {
  SkinSelector* row = selector_.Get();
  if (!row) return;
  if (SkinCell* a = row->ActiveSkinCell(); a && a != this) a->Unselect();
  if (Image* img = skinImg.Get()) img->transform().SetLocalScale({scaleFactor, scaleFactor, scaleFactor});
  if (GameObject* s = selectedGo.Get()) s->SetActive(true);
  row->SetActiveSkinCell(this);
  if (SelectScreenCharacter* ch = row->CurrentCharacter()) ch->SetSkin(skin_.skinName);
}

void SkinCell::Unselect() {
  if (Image* img = skinImg.Get()) img->transform().SetLocalScale({initScale, initScale, initScale});
  if (GameObject* s = selectedGo.Get()) s->SetActive(false);
}

bool SkinCell::IsSelected() const {
  GameObject* s = selectedGo.Get();
  return s && s->activeSelf();
}

void SkinCell::Activate() {
  if (GameObject* g = go.Get()) g->SetActive(true);
}

void SkinCell::Deactivate() {
  if (GameObject* g = go.Get()) g->SetActive(false);
}

bool SkinCell::OnPointerClick(PointerEventData&) {
  AudioController::Instance()->PlaySound(SoundType::MenuBtn);
  SelectSkin();
  return true;
}

}  // namespace selection

// The choice of driver: the three children and their mother on a turntable. A swipe or a tap on a
// side figure turns it by one place; the figure arriving in front waves and says hello; a row of
// outfits below dresses it; a tap on it chooses it and the vehicle choice follows after a second.
//
// The ring of figures: its first node stands in front, the second on the right, the last on the
// left. A place is the position, scale, shadow colour and shadow scale a figure takes over.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "shell/base_scene_handler.h"
#include "shell/game_enums.h"

namespace platform {
class GameObject;
class Image;
class RectTransform;
class SkeletonGraphic;
class Sprite;
class TrackEntry;
}  // namespace platform

namespace selection {

class CharacterSelector;
class SkinSelector;
class SkinCell;

struct UISkin {
  std::shared_ptr<platform::Sprite> icon;
  std::string skinName = "default";
  const std::shared_ptr<platform::Sprite>& Icon() const { return icon; }
  const std::string& SkinName() const { return skinName; }
};

class CharactersSceneHandler : public shell::BaseSceneHandler {
 public:
  platform::Ref<CharacterSelector> charSelector;
  platform::Ref<SkinSelector> skinSelector;

  void SelectCharacter();
  void Activate() override;
  void Deactivate() override;
  void ToMenu();
  void Merch();
  void Start() override;
};

// One place on the turntable.
struct TurntablePlace {
  platform::Vector2 position;
  float scale = 1.0f;
  platform::Color shadowColor;
  float shadowScale = 1.0f;
};

class SelectScreenCharacter : public platform::Component {
 public:
  static constexpr float StartDelay = 1.0f;
  shell::CharacterType characterType = shell::CharacterType::Brom;
  platform::Ref<platform::SkeletonGraphic> skeletonGraphic;
  platform::Ref<platform::RectTransform> shadowTransform;
  std::vector<UISkin> skins;

  void Initialize(CharactersSceneHandler* handler, CharacterSelector* selector);
  void PlayAnimation(const std::string& name);
  void SetSkin(const std::string& name);
  void Select();
  void Activate() { currentActive_ = true; }
  void Deactivate() { currentActive_ = false; }
  bool CurrentActive() const { return currentActive_; }
  const std::vector<UISkin>& Skins() const { return skins; }
  const std::string& CurrentSkinName() const { return currentSkinName_; }
  platform::RectTransform* RTransform() const { return rect_.Get(); }
  platform::Color ShadowColor() const;
  void SetShadowColor(platform::Color c);
  TurntablePlace Place() const;
  void SetPlace(const TurntablePlace& p);

  bool OnPointerClick(platform::PointerEventData& e) override;

 private:
  void AnimStateEnd(platform::TrackEntry& entry);
  platform::Ref<CharactersSceneHandler> handler_;
  platform::Ref<CharacterSelector> selector_;
  platform::Ref<platform::RectTransform> rect_;
  platform::Ref<platform::Image> shadow_;
  std::string currentSkinName_;
  bool currentActive_ = false;
  bool subscribed_ = false;
};

class CharacterSelector : public platform::Component {
 public:
  platform::Ref<SkinSelector> skinSelector;
  platform::Ref<CharactersSceneHandler> handler;
  std::vector<platform::Ref<SelectScreenCharacter>> characters;
  float tweenTime = 1.0f;
  float swipeTreshold = 0.2f;
  float totalDragDelta = 0.0f;

  void Initialize();
  void SetNewCharacter();
  void AllRightImediate();
  void TweenAllLeft();
  void TweenAllRight();
  void NextCharacter();
  void PreviousCharacter();
  void HideCharacters();

  SelectScreenCharacter* CurrentCharacter() const { return current_.Get(); }
  SelectScreenCharacter* PreviousChar() const;
  SelectScreenCharacter* NextChar() const;
  // The ring, front first.
  const std::vector<platform::Ref<SelectScreenCharacter>>& CharactersLinked() const { return ring_; }

  bool OnBeginDrag(platform::PointerEventData& e) override;
  bool OnDrag(platform::PointerEventData& e) override;
  bool OnEndDrag(platform::PointerEventData& e) override;

 private:
  platform::Routine ReactivationRoutine(platform::Ref<SelectScreenCharacter> old);
  void ApplyDrawOrder(SelectScreenCharacter* c, int index);
  void TweenTo(SelectScreenCharacter* c, const TurntablePlace& to, bool easeIn);
  float PixelsPerUnit() const;
  std::vector<platform::Ref<SelectScreenCharacter>> ring_;
  platform::Ref<SelectScreenCharacter> current_;
};

class SkinSelector : public platform::Component {
 public:
  // Makes one cell under the given transform.
  std::function<SkinCell*(platform::Transform* parent)> cellPrefab;
  platform::Ref<platform::GameObject> lockGO;
  std::vector<platform::Ref<SkinCell>> skinCells;
  float cellSpacing = 210.0f;

  void Initialize(const std::vector<platform::Ref<SelectScreenCharacter>>& characters,
                  SelectScreenCharacter* currentCharacter);
  void SetNewCharacter(SelectScreenCharacter* character);
  void SetUpCells();
  void ActivateCells();
  void BlockAll();
  void UnblockAll();
  SkinCell* FindSkinCellByName(const std::string& skinName) const;
  SkinCell* ActiveSkinCell() const { return active_.Get(); }
  void SetActiveSkinCell(SkinCell* c) { active_ = c; }
  SelectScreenCharacter* CurrentCharacter() const { return current_.Get(); }
  bool IsBlocked() const;

 private:
  void LayOutCells(int visible);
  platform::Ref<SkinCell> active_;
  platform::Ref<SelectScreenCharacter> current_;
};

class SkinCell : public platform::Component {
 public:
  float scaleFactor = 1.2f;
  platform::Ref<platform::Image> skinImg;
  platform::Ref<platform::GameObject> selectedGo;
  float initScale = 1.0f;
  platform::Ref<platform::GameObject> go;
  int Id = 0;

  void Initialize(SkinSelector* selector);
  void SetSkin(const UISkin& skin);
  void SelectSkin();
  void Unselect();
  void Activate();
  void Deactivate();
  const UISkin& Skin() const { return skin_; }
  bool IsSelected() const;

  bool OnPointerClick(platform::PointerEventData& e) override;

 private:
  platform::Ref<SkinSelector> selector_;
  UISkin skin_;
};

}  // namespace selection

// The painting section of the garage: the child paints the vehicle's body with a finger. A row of
// brush toggles (a pencil, a soft brush, a spray of spaced dots, pattern brushes that paint a
// picture lying behind the vehicle, a blob that grows where the finger rests, an eraser), a row
// of colours and a clear button. The painting itself is the paint kit's (platform/paint): this
// section feeds it the finger's strokes, picks its tool, picture, size, hardness and colour,
// spaces the stamps of spray and pattern brushes, and hands the painted body to the road.
//
// One finger paints at a time. A growing blob locks the section (no strokes, no toggles) while it
// grows. Changing brush or colour ends the stroke under way and its sound.
#pragma once
#include <memory>
#include <vector>

#include "garage/garage_handler.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/paint/paint_manager.h"
#include "platform/tween/tweener.h"
#include "shell/game_enums.h"

namespace platform {
class CanvasGroup;
class GameObject;
class Image;
class Toggle;
class Transform;
}  // namespace platform

namespace garage {

class PainterController;

class PainterHandler : public shell::BaseSceneHandler {
 public:
  platform::Ref<PainterController> painterController;
  void Initialize(PainterController* controller) {
    painterController = controller;
    Initialize();
  }
  using shell::BaseSceneHandler::Initialize;
};

// One brush's data (on its toggle).
class PaintBrush : public platform::Component {
 public:
  std::shared_ptr<platform::Texture> brush;  // the stamp picture; null: a round spot
  platform::paint::PaintTool paintTool = platform::paint::PaintTool::Brush;
  float startSize = 1.0f;  // world units
  float endSize = 1.0f;
  float hardness = 1.0f;
  float minDist = 0.0f;  // reference-resolution pixels between stamps; 0: continuous
  int templateID = -1;
  shell::SoundType soundType = shell::SoundType::PencilPaint;
  std::string name;  // for reports

  bool IsGrow() const { return startSize != endSize; }
};

class PainterInput : public PainterHandler {
 public:
  using PainterHandler::Initialize;
  float brushGrowTime = 0.5f;
  float referenceHeight = 1080.0f;
  platform::Ref<platform::paint::PaintManager> paintManager;
  platform::Ref<platform::paint::PaintManager> templateManager;
  platform::Vector2 lastPos{0, 0};
  platform::Vector2 currentPos{0, 0};
  int32_t pointerId = platform::kNoPointer;
  shell::SoundType lastSoundType = shell::SoundType::PencilPaint;
  bool isSoundPlay = false;
  // Stamps and strokes since the section was built (reports, tests).
  int strokes = 0;

  void Initialize() override;
  void Activate() override;
  void Deactivate() override;
  void StopDraw();
  void SetTemplate(platform::Vector2 pos);
  void Fill(float size);
  void EndFill();
  void StartFill();
  void PlaySound(bool isLoop);
  void StopSound();
  float UnscaleDist(float dist) const;
  bool IsGrowing() const { return growing; }

  // The pointer events (also called by the automatic player and tests).
  void PointerDown(int32_t id, platform::Vector2 position);
  void PointerDrag(int32_t id, platform::Vector2 position);
  void PointerUp(int32_t id);

  bool OnPointerDown(platform::PointerEventData& e) override;
  bool OnBeginDrag(platform::PointerEventData& e) override;
  bool OnDrag(platform::PointerEventData& e) override;
  bool OnEndDrag(platform::PointerEventData& e) override;
  bool OnPointerUp(platform::PointerEventData& e) override;

 private:
  bool MinDistNonZero() const;
  platform::TweenHandle grow;
  bool growing = false;
  bool touched = false;  // the stroke under way has reached the body
};

class BrushToggle : public PainterHandler {
 public:
  using PainterHandler::Initialize;
  platform::Ref<platform::Image> brushImage;  // tinted with the colour (optional)
  platform::Color activeColor = platform::Color::white();
  platform::Color inactiveColor = platform::Color::white();
  float activeAngle = 0.0f, inactiveAngle = 0.0f;
  float activeScale = 1.0f, inactiveScale = 1.0f;
  platform::Ref<PaintBrush> brush;
  platform::Ref<platform::Toggle> toggle;
  platform::Ref<platform::Image> backImage;

  void Initialize() override;
  void OnValueChanged(bool isOn);
  void SetBrushColor(platform::Color color);
};

class BrushColorToggle : public PainterHandler {
 public:
  using PainterHandler::Initialize;
  platform::Color color = platform::Color::white();
  platform::Ref<platform::Toggle> toggle;

  void Initialize() override;
  void OnValueChanged(bool isOn);
};

class BrushesPanel : public PainterHandler {
 public:
  using PainterHandler::Initialize;
  platform::Ref<platform::CanvasGroup> group;
  std::vector<platform::Ref<BrushToggle>> toggles;
  void Initialize() override;
  void Activate() override;
  void Deactivate() override;
  void SetBrushesColor(platform::Color color);
};

class ColorsPanel : public PainterHandler {
 public:
  using PainterHandler::Initialize;
  platform::Ref<platform::CanvasGroup> group;
  std::vector<platform::Ref<BrushColorToggle>> toggles;
  void Initialize() override;
  void Activate() override;
  void Deactivate() override;
};

class PainterController : public GarageHandler {
 public:
  using GarageHandler::Initialize;
  platform::Ref<PainterInput> input;
  platform::Ref<BrushesPanel> brushesPanel;
  platform::Ref<ColorsPanel> colorsPanel;
  // Other things shown only in this bay (the undo and clear buttons); locked with the panels.
  std::vector<platform::Ref<platform::CanvasGroup>> extras;
  platform::Ref<platform::GameObject> templatesTransform;
  platform::Color brushColor = platform::Color::white();
  platform::Ref<PaintBrush> brush;
  std::vector<platform::Ref<platform::paint::PaintManager>> templates;
  std::shared_ptr<platform::Texture> clearTex;

  platform::paint::PaintManager* PaintManager() const { return paintManager.Get(); }
  float MinDist() const { return platform::paint::PaintController::Get().MinDist; }
  platform::paint::PaintManager* TemplateManager() const;
  PaintBrush* GetBrush() const { return brush.Get(); }

  void Initialize() override;
  void Activate() override;
  void Deactivate() override;
  void Lock();
  void Unlock();
  void SetBrush(PaintBrush* br);
  void SetColor(platform::Color color);
  void SetSize(float size);
  void SetBrushSamplerTool();
  void SetBrushTool();
  void SetEraseTool();
  void Clear();
  // Takes the last stroke, spot or stamp back (bound to the undo button).
  void Undo();
  // Shows or hides the bay's panels (they belong to this bay only).
  void Show(bool on);
  std::shared_ptr<platform::Texture> GetResultTexture() override;

 private:
  platform::Ref<platform::paint::PaintManager> paintManager;
};

}  // namespace garage

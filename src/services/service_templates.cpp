// The parents' gate, the parents' settings and the store-review front end as templates.
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "services/ad_banner.h"
#include "services/android_rate_us.h"
#include "services/mail_sender.h"
#include "services/parent_check.h"
#include "services/parent_settings.h"
#include "shell/menu_scene.h"
#include "shell/ui_kit.h"

namespace services {

using namespace platform;

namespace {

constexpr uint32_t kInk = 0x3B4252;

// A full-screen overlay canvas above every scene's interface, its background dimmed.
Transform* OverlayCanvas(GameObject& root, int order) {
  // Both callers read their parts back from this root, so the canvas and the dimmed child belong
  // on it and not on a nested object.
  root.AddComponent<RectTransform>();
  Canvas* canvas = root.AddComponent<Canvas>();
  // The order decides which overlay covers the other: the gate passes 900 and the settings 910, so
  // the settings lie above the gate when both are up.
  canvas->sortingOrder = order;
  root.AddComponent<CanvasScaler>()->matchWidthOrHeight = 1.0f;
  // Made before the panel, so it is the first child and stays behind it. BuildForParents looks it
  // up by the name Dim and uses the result unchecked; a new name has to be changed there too.
  RectTransform* dim = CreateUIElement("Dim", &root.transform());
  dim->Stretch();
  Image* img = dim->gameObject().AddComponent<Image>();
  img->color = Color::FromHex(0x1B2140, 0.6f);
  dim->gameObject().AddComponent<ModalBackdrop>();  // takes every tap behind the panel
  return &root.transform();
}

// Puts a centred line of text in a box of the given size. Wrapping is off, so a longer text is not
// broken over lines and the box and font size have to suit the words. The pointer is returned for
// callers that keep the text, as the gate does with its expression and answers.
Text* AddLabel(Transform* parent, const char* name, const std::string& text, Vector2 pos, Vector2 size, float fontSize,
               uint32_t colour = kInk) {
  RectTransform* rt = CreateUIElement(name, parent);
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  Text* t = rt->gameObject().AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = Color::FromHex(colour);
  t->wrap = false;
  return t;
}

// Both overlays use the same picture at different shapes, 1000 by 700 and 1100 by 900, so its own
// proportions are given up and it fills whatever size is asked for.
RectTransform* AddPanel(Transform* parent, Vector2 size) {
  Image* panel = shell::UiKit::AddImage(parent, "Panel", "ui/selection/panel.svg", {0.5f, 0.5f}, {0, 0}, size);
  panel->preserveAspect = false;
  return panel->rectTransform();
}

// Builds the gate from the outside in and hands its working parts to the ParentCheck on the root.
// The callbacks hold a Ref and test it on each call, so a tap that arrives after the gate is
// destroyed does nothing.
void BuildForParents(GameObject& root) {
  Transform* overlay = OverlayCanvas(root, 900);
  // Added before the children because they are stored in its fields as they are made, and the hold
  // bar takes its width from it.
  ParentCheck* gate = root.AddComponent<ParentCheck>();
  // A press beside the answers (on the panel or the dimmed screen) is a wrong answer.
  Ref<ParentCheck> self = gate;
  overlay->Find("Dim")->gameObject().GetComponent<ModalBackdrop>()->onPress = [self] {
    if (ParentCheck* c = self.Get()) c->PressedBeside();
  };
  RectTransform* panel = AddPanel(overlay, {1000, 700});
  Transform* p = &panel->transform();
  AddLabel(p, "Title", "For grown-ups", {0, 270}, {800, 80}, 64, 0x8A5CC9);
  AddLabel(p, "Hint", "Press and hold the answer", {0, 200}, {800, 50}, 36, 0x6C7A89);
  gate->expression = AddLabel(p, "Expression", "2+2=", {0, 80}, {800, 170}, 160);
  // The answers stand at x = -300, 0 and 300. Button and text are pushed in the same pass, so
  // index i in both lists means the same answer; keep the two lists in step.
  for (int i = 0; i < 3; ++i) {
    Button* b = shell::UiKit::AddButton(p, "Answer" + std::to_string(i), "ui/selection/cell.svg", {0.5f, 0.5f},
                                        {-300.0f + 300.0f * static_cast<float>(i), -160}, 230);
    gate->buttons.push_back(b);
    gate->buttonTexts.push_back(AddLabel(&b->transform(), "Label", "0", {0, 6}, {220, 140}, 100));
  }
  // The hold's progress: a bar under the answers, growing from the left.
  RectTransform* bar = CreateUIElement("HoldBar", p);
  // With the pivot on the left edge, starting half the bar's full width left of the centre leaves
  // a full bar centred. For a holdBarWidth of 600 it would start at -300 and end at 300.
  bar->anchoredPosition = {-gate->holdBarWidth / 2, -300};
  bar->pivot = {0, 0.5f};
  // The bar starts with no width, so nothing of it shows before a hold.
  bar->sizeDelta = {0, 24};
  Image* fill = bar->gameObject().AddComponent<Image>();
  fill->color = Color::FromHex(0x8A5CC9);
  // The bar is only a display and must not catch presses itself.
  fill->raycastTarget = false;
  gate->holdBar = bar;
  Button* close = shell::UiKit::AddButton(p, "Close", "ui/btn_close.svg", {1, 1}, {-40, -40}, 150);
  Ref<ParentCheck> g = gate;
  // Closing hides the gate without going through PressedBeside, so it does not count as a wrong
  // answer.
  close->onClick += [g] {
    if (ParentCheck* c = g.Get()) c->Hide();
  };
}

// A row of the settings panel: an empty box across the panel that the layout moves up and down.
RectTransform* AddRow(Transform* parent, const char* name, ParentSettings* settings, float gap) {
  // The row has no height of its own: what is put in it at y = 0 is centred on the row's position
  // and moves with it. Rows are appended in call order, which has to be the order from top to
  // bottom.
  RectTransform* row = CreateUIElement(name, parent);
  row->sizeDelta = {1000, 0};
  settings->rows.push_back({row, gap});
  return row;
}

// The "off" picture is always there and carries the Toggle; the "on" picture of the same size lies
// over it as the toggle's graphic and covers it while the switch is on.
Toggle* AddSwitch(Transform* rowParent, const char* name, const char* label) {
  Transform* parent = rowParent;
  const float y = 0.0f;
  AddLabel(parent, name, label, {-170, y}, {420, 100}, 64);
  Image* off = shell::UiKit::AddImage(parent, (std::string(name) + "Toggle").c_str(), "ui/selection/toggle_off.svg",
                                      {0.5f, 0.5f}, {230, y}, {240, 120});
  Toggle* t = off->gameObject().AddComponent<Toggle>();
  Image* on =
      shell::UiKit::AddImage(&off->transform(), "On", "ui/selection/toggle_on.svg", {0.5f, 0.5f}, {0, 0}, {240, 120});
  // Presses have to reach the picture beneath, which holds the Toggle.
  on->raycastTarget = false;
  t->graphic = on;
  // The switch starts on. Callers add their listeners after this returns, so the starting value
  // never reaches SetMusicOn or SetSoundOn.
  t->SetIsOn(true, false);
  return t;
}

// Picture and button share one object, which lets the caller use the whole button as a layout row.
// Both callers pass y = 0 because the row layout sets the height.
Button* AddLinkButton(Transform* parent, const char* name, const char* label, float y) {
  Image* img = shell::UiKit::AddImage(parent, name, "ui/badge_pill.svg", {0.5f, 0.5f}, {0, y}, {640, 130});
  img->preserveAspect = false;  // the pill stretches to fit its label
  Button* b = img->gameObject().AddComponent<Button>();
  AddLabel(&img->transform(), "Label", label, {0, 0}, {600, 100}, 54, 0x2F6FD1);
  return b;
}

// Fills the settings panel and lists its rows in ParentSettings in the order title, music, sounds,
// rate, privacy, note. The close button is not in the list, so it keeps its corner when the rows
// move.
void BuildSettings(GameObject& root) {
  Transform* overlay = OverlayCanvas(root, 910);
  ParentSettings* settings = root.AddComponent<ParentSettings>();
  RectTransform* panel = AddPanel(overlay, {1100, 900});
  settings->back = panel;
  Transform* p = &panel->transform();
  Ref<ParentSettings> s = settings;
  // From the top: title, the two switches, the link buttons that have an address, the note.
  AddLabel(&AddRow(p, "TitleRow", settings, 0)->transform(), "Title", "Parents", {0, 0}, {800, 90}, 72, 0x8A5CC9);
  Toggle* music = AddSwitch(&AddRow(p, "MusicRow", settings, 150)->transform(), "Music", "Music");
  music->onValueChanged += [s](bool on) {
    if (ParentSettings* x = s.Get()) x->SetMusicOn(on);
  };
  settings->musicToggle = music;
  Toggle* sound = AddSwitch(&AddRow(p, "SoundsRow", settings, 150)->transform(), "Sounds", "Sounds");
  sound->onValueChanged += [s](bool on) {
    if (ParentSettings* x = s.Get()) x->SetSoundOn(on);
  };
  settings->soundToggle = sound;
  Button* rate = AddLinkButton(p, "RateGame", "Rate the game", 0);
  // The button is its own row, with no box around it as the switches have, since there is no
  // separate label to move along.
  settings->rows.push_back({rate->GetComponent<RectTransform>(), 180});
  rate->onClick += [s] {
    if (ParentSettings* x = s.Get()) x->RateGame();
  };
  settings->rateButton = rate;
  Button* privacy = AddLinkButton(p, "PrivacyPolicy", "Privacy policy", 0);
  settings->rows.push_back({privacy->GetComponent<RectTransform>(), 160});
  privacy->onClick += [s] {
    if (ParentSettings* x = s.Get()) x->PrivacyPolicy();
  };
  settings->privacyButton = privacy;
  // What leaves the device, said as it is: with the log mailer on, error reports do.
  Text* note = AddLabel(p, "Note",
                        MailSettingsUsable(nullptr) ? "Nothing is saved; error reports go to the game's makers."
                                                    : "Nothing is saved or sent: the game collects no data.",
                        {0, 0}, {1000, 50}, 32, 0x6C7A89);
  // The wording is picked once, while the panel is being built; mail settings changed later do not
  // alter a panel that already exists.
  settings->rows.push_back({note->GetComponent<RectTransform>(), 120});
  Button* close = shell::UiKit::AddButton(p, "Close", "ui/btn_close.svg", {1, 1}, {-40, -40}, 150);
  close->onClick += [s] {
    if (ParentSettings* x = s.Get()) x->Hide();
  };
}

}  // namespace

// Makes the overlays known by name and fills the two hooks through which the menu scene reaches
// the services. No overlay is built here: each builder runs when its template is instantiated.
void RegisterTemplates() {
  Registry::RegisterTemplate("ForParents", BuildForParents);
  Registry::RegisterTemplate("Settings", BuildSettings);
  Registry::RegisterTemplate(AndroidRateUs::kTemplate, [](GameObject& root) { root.AddComponent<AndroidRateUs>(); });
  shell::MenuSceneHandler::addServices = [](Transform* root) {
    // Called for its effect alone; the result is not used.
    MailSender::Instance();
    AddBannerTo(root);
  };
  shell::MenuSceneHandler::openParents = [] {
    // The settings are fetched inside the callback given to Show, so they are not touched until
    // the gate calls it. If either instance is missing, the tap does nothing.
    if (ParentCheck* gate = ParentCheck::Instance()) {
      gate->Show([] {
        if (ParentSettings* s = ParentSettings::Instance()) s->Show();
      });
    }
  };
}

}  // namespace services

// The parents' settings: music and sound volumes and the links parents expect (rate the game,
// the privacy policy). A persistent overlay made from the "Settings" template on first use.
//
// The addresses are settings without defaults, read at start from the environment
// (BUSYROAD_STORE_URL, BUSYROAD_PRIVACY_URL, BUSYROAD_MERCH_URL) or from a JSON file named by
// BUSYROAD_LINKS_FILE ({"store": "...", "privacy": "...", "merch": "..."}; the environment wins).
// A link whose address is unset or not an http(s) address has no button.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class Button;
class GameObject;
class RectTransform;
class Toggle;
}  // namespace platform

namespace services {

struct ParentLinks {
  std::string store;    // the game's page in the store
  std::string privacy;  // the privacy policy
  std::string merch;    // the merchandise shop
};

// A links file's text ({"store": "...", "privacy": "...", "merch": "..."}; a key missing or not a
// string is an unset address) into links. False, with why in words, when it is no JSON object.
bool ParseLinksFile(std::string_view text, ParentLinks& links, std::string* why = nullptr);
// The links in use: read once from the environment and the links file, unless set.
const ParentLinks& Links();
void SetLinks(ParentLinks links);
// Reads the environment and the links file again (tests).
void ReloadLinks();
// Opens an address through the platform; an unset or refused one is only logged. True if opened.
// At most one address is opened in kLinkInterval real seconds: one asked for sooner is the
// "link_refused" event and opens nothing. Each open is the "link_open" event.
inline constexpr double kLinkInterval = 10.0;
bool OpenLink(const std::string& url, const char* what);
// Forgets the last open (tests).
void ResetLinkLimit();

class ParentSettings : public platform::Component {
 public:
  // The singleton, made from the "Settings" template on first use.
  static ParentSettings* Instance();
  static ParentSettings* Existing();
  // Makes settings the singleton (a test's own panel); null lets the next Instance() make one.
  static void Install(ParentSettings* settings);

  platform::Ref<platform::RectTransform> back;  // the panel
  platform::Ref<platform::GameObject> go;
  platform::Ref<platform::Toggle> musicToggle, soundToggle;
  platform::Ref<platform::Button> rateButton, privacyButton;
  // The panel's rows from the top (title, switches, link buttons, note). Each is placed `gap`
  // units below the one above it, hidden rows take no room, and the panel's height closes up
  // around what is shown: with every link set it is 930 units high (the interface is laid out
  // for a 1080-unit-high screen).
  struct Row {
    platform::Ref<platform::RectTransform> rect;
    float gap = 0.0f;
  };
  std::vector<Row> rows;
  float topPadding = 90.0f, bottomPadding = 80.0f;
  float backHeight = 900.0f;  // the height of the last layout
  // Link buttons are at least this wide, and wider than their label by labelMargin.
  float linkMinWidth = 640.0f, labelMargin = 100.0f;

  void Initialize();
  void Show();
  void Hide();
  bool IsShown() const;
  void RateGame();
  void PrivacyPolicy();
  void SetMusicOn(bool on);
  void SetSoundOn(bool on);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  // Places the shown rows and sizes the panel (Show does it).
  void Layout();

 private:
  void UpdateLinks();
  void FitLinkButton(platform::Button* b);
  bool initialized_ = false;
};

}  // namespace services

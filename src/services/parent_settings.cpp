/*
 * Keeps the parents' link addresses, opens them at a limited rate and runs the settings panel.
 * Addresses are read on first use into a slot that SetLinks and ReloadLinks can overwrite. Showing
 * the panel turns each link button on or off by its address, then lays out the rows that remain,
 * so the order of those two steps matters. Button widths are fitted later, in Update. The rate
 * limit is shared by all links and lives outside the panel, so a new panel does not reset it.
 */
#include "services/parent_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/audio/audio_source.h"
#include "platform/core/file.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/services/services.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace services {

using namespace platform;

bool ParseLinksFile(std::string_view text, ParentLinks& links, std::string* why) {
  // With exceptions off, broken JSON comes back as a discarded value, which is no object either,
  // so one test covers both cases. links is untouched on failure.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    if (why) *why = "not a JSON object";
    return false;
  }
  auto get = [&](const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  // On success all three are overwritten, so a key missing from the file clears what links held.
  links.store = get("store");
  links.privacy = get("privacy");
  links.merch = get("merch");
  return true;
}

namespace {

Ref<ParentSettings> g_instance;

ParentLinks ReadLinks() {
  ParentLinks links;
  if (const char* file = std::getenv("BUSYROAD_LINKS_FILE"); file && *file) {
    std::string text, why;
    // Parsing is tried only after a successful read. If either fails, the links stay empty and the
    // environment alone decides.
    if (!File::Read(file, text, &why, 1 << 20) || !ParseLinksFile(text, links, &why)) {
      Log::Error("parents' links: cannot read the links file '", EscapeControlBytes(file), "' (", why, ")");
    }
  }
  auto env = [](const char* name, std::string& into) {
    // An empty variable counts as unset, so it cannot blank an address from the file.
    if (const char* v = std::getenv(name); v && *v) into = v;
  };
  env("BUSYROAD_STORE_URL", links.store);
  env("BUSYROAD_PRIVACY_URL", links.privacy);
  env("BUSYROAD_MERCH_URL", links.merch);
  return links;
}

std::optional<ParentLinks>& LinksSlot() {
  static std::optional<ParentLinks> links;
  return links;
}

}  // namespace

// The reference is to the slot itself: after SetLinks or ReloadLinks it shows the new addresses.
const ParentLinks& Links() {
  if (!LinksSlot()) LinksSlot() = ReadLinks();
  return *LinksSlot();
}

void SetLinks(ParentLinks links) { LinksSlot() = std::move(links); }

void ReloadLinks() { LinksSlot() = ReadLinks(); }

namespace {
double& LastOpen() {
  // Far enough in the past that the first open passes even when the clock reads 0.
  static double last = -1e18;
  return last;
}
double RealNow() {
  World* w = World::Current();
  return w ? w->time().unscaledTime : 0.0;
}
}  // namespace

void ResetLinkLimit() { LastOpen() = -1e18; }

// An unset or refused address returns before the clock is looked at, so it does not use up the
// interval.
bool OpenLink(const std::string& url, const char* what) {
  if (url.empty() || !IsOpenableUrl(url)) {
    Log::Info("parents' links: no address for ", what);
    Report::Event("link_unset", {{"link", what}});
    return false;
  }
  double now = RealNow();
  // After an open at 50 s, a request at 53.5 s is refused with 6.5 s left, reported as 7; at 60 s
  // it goes through.
  if (now - LastOpen() < kLinkInterval) {
    Report::Event("link_refused", {{"link", what}, {"seconds_left", std::ceil(kLinkInterval - (now - LastOpen()))}});
    return false;
  }
  // Set before the result is known, so an open that fails also starts the interval.
  LastOpen() = now;
  bool ok = Services::Urls().Open(url);
  Report::Event("link_open", {{"link", what}, {"ok", ok}});
  return ok;
}

ParentSettings* ParentSettings::Existing() { return g_instance.Get(); }

// Only fills the slot. Instance() then returns this panel as it is, without calling Initialize on
// it.
void ParentSettings::Install(ParentSettings* settings) { g_instance = settings; }

ParentSettings* ParentSettings::Instance() {
  if (ParentSettings* p = g_instance.Get()) return p;
  World* w = World::Current();
  GameObject* go = w ? w->Instantiate("Settings") : nullptr;
  ParentSettings* p = go ? go->GetComponentInChildren<ParentSettings>(true) : nullptr;
  if (!p) {
    Log::Error("parents' settings: the \"Settings\" template is missing");
    return nullptr;
  }
  g_instance = p;
  p->Initialize();
  return p;
}

void ParentSettings::Awake() {
  if (ParentSettings* other = g_instance.Get(); other && other != this) {
    Destroy(&gameObject());
    return;
  }
  g_instance = this;
}

// The test keeps a duplicate destroyed by Awake from clearing the slot of the live panel.
void ParentSettings::OnDestroy() {
  if (g_instance.Get() == this) g_instance = nullptr;
}

void ParentSettings::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  DontDestroyOnLoad(&gameObject());
  go = &gameObject();
  Layout();
  Hide();
}

// Works in two passes, because rows are placed from the panel's centre and its height is known
// only after the last shown row. Three rows with gaps 0, 100 and 80 lie 90, 190 and 270 from the
// top; the height is 350 and their positions are 85, -15 and -95.
void ParentSettings::Layout() {
  float y = topPadding;
  std::vector<std::pair<RectTransform*, float>> placed;
  bool first = true;
  for (const Row& r : rows) {
    RectTransform* rt = r.rect.Get();
    if (!rt || !rt->gameObject().activeSelf()) continue;
    // The first shown row ignores its gap, so it sits at topPadding even when rows above it are
    // hidden.
    if (!first) y += r.gap;
    first = false;
    placed.emplace_back(rt, y);
  }
  backHeight = y + bottomPadding;
  if (RectTransform* b = back.Get()) b->sizeDelta.y = backHeight;
  for (auto& [rt, fromTop] : placed) rt->anchoredPosition.y = backHeight / 2 - fromTop;
}

// A label 700 wide gives a button of 800 and a label box of 750; one 300 wide gets the minimum,
// 640 and 590. It runs from Update because the text width is not known when the panel opens, and
// it writes only when the width changes.
void ParentSettings::FitLinkButton(Button* b) {
  if (!b || !b->gameObject().activeSelf()) return;
  Text* label = b->GetComponentInChildren<Text>();
  RectTransform* rt = b->GetComponent<RectTransform>();
  if (!label || !rt) return;
  float textWidth = label->preferredSize().x;  // known once the label has been laid out
  float width = std::max(linkMinWidth, textWidth + labelMargin);
  if (rt->sizeDelta.x != width) {
    rt->sizeDelta.x = width;
    if (RectTransform* lr = label->GetComponent<RectTransform>()) lr->sizeDelta.x = width - labelMargin / 2;
  }
}

void ParentSettings::Update() {
  FitLinkButton(rateButton.Get());
  FitLinkButton(privacyButton.Get());
}

// Layout comes last because it skips inactive rows; run earlier, it would leave gaps for buttons
// just hidden.
void ParentSettings::UpdateLinks() {
  const ParentLinks& links = Links();
  if (Button* b = rateButton.Get()) b->gameObject().SetActive(IsOpenableUrl(links.store));
  if (Button* b = privacyButton.Get()) b->gameObject().SetActive(IsOpenableUrl(links.privacy));
  Layout();
}

// Links are checked at each opening, so addresses changed by SetLinks show the next time.
void ParentSettings::Show() {
  UpdateLinks();
  // The toggles show the volumes as they are.
  if (Toggle* t = musicToggle.Get()) t->SetIsOn(AudioListener::MusicVolume() > 0.0f, false);
  if (Toggle* t = soundToggle.Get()) t->SetIsOn(AudioListener::EffectsVolume() > 0.0f, false);
  if (GameObject* g = go.Get()) g->SetActive(true);
  Report::Event("parent_settings_shown");
}

void ParentSettings::Hide() {
  if (GameObject* g = go.Get()) g->SetActive(false);
}

bool ParentSettings::IsShown() const {
  GameObject* g = go.Get();
  return g && g->activeSelf();
}

void ParentSettings::RateGame() { OpenLink(Links().store, "store"); }
void ParentSettings::PrivacyPolicy() { OpenLink(Links().privacy, "privacy"); }

// Switching on sets full volume and does not bring back an earlier level: 0.3 switched off and on
// becomes 1.
void ParentSettings::SetMusicOn(bool on) {
  AudioListener::SetMusicVolume(on ? 1.0f : 0.0f);
  Report::Event("music_volume", {{"on", on}});
}

void ParentSettings::SetSoundOn(bool on) {
  AudioListener::SetEffectsVolume(on ? 1.0f : 0.0f);
  Report::Event("effects_volume", {{"on", on}});
}

}  // namespace services

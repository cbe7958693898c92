/*
 * Shows a small video banner and opens a store page when it is tapped. AddBannerTo builds the
 * objects; StartPlaying then listens to the loader and plays the downloaded clip if there is one,
 * or else the built-in clip. Loader events can switch between the two later. Both paths end in
 * ShowPicture, which puts the player's sprite on the image, reports it and pops up the mask. The
 * listener ids are shared state, and zero means not subscribed.
 */
#include "services/ad_banner.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/routine.h"
#include "platform/core/world.h"
#include "platform/net/web_request.h"
#include "platform/render/sprite.h"
#include "platform/services/services.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/video/video_player.h"
#include "services/banner_loader.h"
#include "services/parent_check.h"
#include "services/service_settings.h"

namespace services {

using namespace platform;

BannerLoader* AdBanner::Loader() const {
  // Falls back to a lookup by address without storing the result, so a tap also finds a loader
  // that was registered after StartPlaying ran.
  if (BannerLoader* l = loader_.Get()) return l;
  return BannerRegistry::GetBannerLoader(bannerUrl);
}

void AdBanner::Awake() {
  // Saved now because the player's clip and source can change later, and PlayStandardVideo needs
  // the first clip to come back to.
  if (VideoPlayer* p = videoPlayer.Get()) standardVideo = p->clip;
}

// After every object of the scene is awake, so a loader made in the same scene is registered.
void AdBanner::Start() {
  started_ = true;
  StartPlaying();
}

void AdBanner::OnEnable() {
  // The first enabling comes before Start and is skipped here; later ones subscribe and play
  // again, since OnDisable dropped the listeners.
  if (started_) StartPlaying();
}

void AdBanner::StartPlaying() {
  if (!loader_.Get()) loader_ = BannerRegistry::GetBannerLoader(bannerUrl);
  // Subscribed before a clip is chosen, so a download that ends while the built-in clip is playing
  // still takes over.
  Subscribe();
  BannerLoader* l = loader_.Get();
  if (l && (l->IsBufferLoaded() || l->IsVideoLoaded())) {
    PlayVideo();
  } else {
    PlayStandardVideo();
  }
}

void AdBanner::OnDisable() { Unsubscribe(); }

void AdBanner::Subscribe() {
  BannerLoader* l = loader_.Get();
  // The three loader listeners are added and removed together, so one id stands for all. This
  // keeps a repeated StartPlaying from adding them twice.
  if (!l || loadedId_) return;
  Ref<AdBanner> self = this;
  loadedId_ = l->OnBannerLoaded.AddListener([self] {
    if (AdBanner* b = self.Get()) b->PlayVideo();
  });
  corruptedId_ = l->OnVideoCorrupted.AddListener([self] {
    if (AdBanner* b = self.Get()) b->PlayStandardVideo();
  });
  playingId_ = l->OnVideoPlaying.AddListener([self] {
    if (AdBanner* b = self.Get()) b->ShowPicture("downloaded");
  });
}

void AdBanner::Unsubscribe() {
  if (BannerLoader* l = loader_.Get()) {
    l->OnBannerLoaded.RemoveListener(loadedId_);
    l->OnVideoCorrupted.RemoveListener(corruptedId_);
    l->OnVideoPlaying.RemoveListener(playingId_);
  }
  loadedId_ = corruptedId_ = playingId_ = 0;
  if (VideoPlayer* p = videoPlayer.Get()) {
    p->prepareCompleted.RemoveListener(standardId_);
    p->errorReceived.RemoveListener(standardErrorId_);
  }
  standardId_ = standardErrorId_ = 0;
}

void AdBanner::PlayVideo() {
  StopAllRoutines();
  VideoPlayer* p = videoPlayer.Get();
  if (!p) return;
  // The same player prepares both clips. Left in place, the built-in clip's listener would also
  // answer for the downloaded one and report it as builtin.
  p->prepareCompleted.RemoveListener(standardId_);
  p->errorReceived.RemoveListener(standardErrorId_);
  standardId_ = standardErrorId_ = 0;
  if (BannerLoader* l = loader_.Get()) l->PlayVideo(p);
}

void AdBanner::PlayStandardVideo() {
  VideoPlayer* p = videoPlayer.Get();
  if (!p) return;
  if (standardVideo.empty()) {
    if (GameObject* m = mask.Get()) m->SetActive(false);
    return;
  }
  // This can run again while an earlier attempt is pending, for instance after a corrupted
  // download, so the old pair goes before a new one is added.
  p->prepareCompleted.RemoveListener(standardId_);
  p->errorReceived.RemoveListener(standardErrorId_);
  Ref<AdBanner> self = this;
  standardId_ = p->prepareCompleted.AddListener([self] {
    AdBanner* b = self.Get();
    if (!b) return;
    if (VideoPlayer* v = b->videoPlayer.Get()) {
      // Each listener serves one preparation: it removes the pair before playing, so a later clip
      // on this player does not set it off.
      v->prepareCompleted.RemoveListener(b->standardId_);
      v->errorReceived.RemoveListener(b->standardErrorId_);
      v->Play();
    }
    b->standardId_ = b->standardErrorId_ = 0;
    b->ShowPicture("builtin");
  });
  standardErrorId_ = p->errorReceived.AddListener([self](const std::string& why) {
    AdBanner* b = self.Get();
    if (!b) return;
    Log::Info("Video banner: the built-in clip does not play (", why, "); the banner stays hidden");
    if (GameObject* m = b->mask.Get()) m->SetActive(false);
  });
  // The listeners are in place before Prepare, so even a result that comes at once is heard.
  p->source = VideoSource::Clip;
  p->clip = standardVideo;
  p->Prepare();
}

void AdBanner::ShowPicture(const char* source) {
  if (Image* img = image.Get()) {
    if (VideoPlayer* p = videoPlayer.Get()) img->sprite = p->sprite();
    // The image is built with zero alpha and turns opaque only now, so no blank rectangle shows
    // before there is a picture.
    img->color = Color(1, 1, 1, 1);
  }
  std::string version;
  // The conversion to std::string makes this compare the text; two char pointers would be compared
  // by address. For the built-in clip the version stays empty.
  if (BannerLoader* l = loader_.Get(); l && l->bannerState && std::string(source) == "downloaded")
    version = l->bannerState->VersionID;
  Report::Event("banner_playing", {{"source", source}, {"version", version}});
  ShowBanner();
}

void AdBanner::ShowBanner() {
  GameObject* m = mask.Get();
  if (!m) return;
  m->SetActive(true);
  // Starts from nothing on each call, so a change from the built-in to the downloaded clip repeats
  // the one-second bounce.
  m->transform().SetLocalScale({0, 0, 1});
  Tween::Scale(m->transform(), Vector3(1, 1, 1), 1.0f).SetEase(Ease::InBounce);
}

std::string AdBanner::TapLink() const {
  BannerLoader* l = Loader();
  // The loader's link goes with a downloaded clip; until one is there, the tap leads to the
  // default store page.
  if (l && (l->IsVideoLoaded() || l->IsBufferLoaded())) return l->StoreLink();
  return googlePlayDefaultLink;
}

void AdBanner::ShowAdGame() {
  std::string link = TapLink();
  // Tested before the report, so banner_tapped counts only taps that have a page to open.
  if (!IsOpenableUrl(link)) {
    Log::Info("Video banner: no store page to open (", link.empty() ? "none given" : "not an http or https address",
              ")");
    return;
  }
  Report::Event("banner_tapped", {});
  // Leaving the game is for grown-ups: the address goes to the system only after the right answer.
  if (ParentCheck* gate = ParentCheck::Instance()) {
    // The link is copied into the callback because the answer may come after this function has
    // returned. If there is no gate, nothing is opened.
    gate->Show([link] { Services::Urls().Open(link); });
  }
}

void BannerRotater::Start() { StartRoutine(Swing()); }

Routine BannerRotater::Swing() {
  float sign = -1.0f;
  for (;;) {
    Tween::LocalRotate(transform(), sign * amountToRotate, secondsToRotate).SetEase(Ease::OutSine);
    // The wait is as long as the tween, so each tilt ends as the opposite one begins. The loop
    // itself has no end.
    co_await Wait::Seconds(secondsToRotate);
    sign = -sign;
  }
}

void AddBannerTo(Transform* root) {
  const ServiceSettings& s = Settings();
  if (s.bannerLinksUrl.empty()) {
    // Each reason has its own flag, so it is logged once in a run however many scenes ask for a
    // banner.
    static bool said = false;
    if (!said) Log::Info("Video banner: off (BUSYROAD_BANNER_LINKS_URL is not set)");
    said = true;
    return;
  }
  if (!IsWebAddress(s.bannerLinksUrl)) {
    static bool said = false;
    if (!said) Log::Info("Video banner: off (BUSYROAD_BANNER_LINKS_URL is not an http or https address)");
    said = true;
    return;
  }
  // Made before the banner, so the lookup by the same address finds it when the banner starts.
  if (BannerLoader* l = BannerLoader::Create(s.bannerLinksUrl)) l->caFile = s.caFile;
  RectTransform* frame = CreateUIElement("AdBanner", root);
  frame->SetAnchor({0, 1});
  frame->pivot = {0, 1};
  frame->anchoredPosition = {40, -40};
  frame->sizeDelta = {448, 252};
  GameObject& holder = frame->gameObject();
  RectTransform* maskRt = CreateUIElement("Mask", &holder.transform());
  maskRt->Stretch();
  maskRt->pivot = {0.5f, 0.5f};
  GameObject& maskGo = maskRt->gameObject();
  maskGo.AddComponent<BannerRotater>();
  Image* border = maskGo.AddComponent<Image>();
  border->color = Color::FromHex(0xFFFFFF);
  RectTransform* picture = CreateUIElement("Picture", &maskGo.transform());
  // Inset by 8 on every side: the picture is 432 by 236 inside a frame of 448 by 252, and the
  // white behind it shows as a border.
  picture->Stretch(8, 8, 8, 8);
  Image* img = picture->gameObject().AddComponent<Image>();
  img->color = Color(1, 1, 1, 0);
  img->preserveAspect = false;
  Button* tap = maskGo.AddComponent<Button>();
  // Only the mask is hidden, not the holder: the AdBanner on the holder has to stay active to
  // prepare a clip and show the mask later.
  maskGo.SetActive(false);

  // Kept inactive while the components are added and filled in, so that Awake finds the player and
  // its clip. Switching the holder on at the end starts the banner with every field set.
  holder.SetActive(false);
  VideoPlayer* player = holder.AddComponent<VideoPlayer>();
  player->clip = "video/banner_builtin.mp4";
  AdBanner* banner = holder.AddComponent<AdBanner>();
  banner->videoPlayer = player;
  banner->image = img;
  banner->mask = &maskGo;
  banner->bannerUrl = s.bannerLinksUrl;
  banner->googlePlayDefaultLink = s.bannerStoreUrl;
  Ref<AdBanner> b = banner;
  tap->onClick += [b] {
    if (AdBanner* x = b.Get()) x->ShowAdGame();
  };
  holder.SetActive(true);
}

}  // namespace services

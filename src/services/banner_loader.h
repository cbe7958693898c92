// The video banner's loader: one persistent loader per links address. It reads the links file,
// downloads the video it names into the data folder when the version is new, keeps what it has in
// a small state file, and restores and repairs that state at start-up.
//
// Downloads run on the engine's web workers; the loader only looks at them once a frame. A video
// is written to a temporary file and moved into place only when it is complete and of an accepted
// type, and only then is the new version recorded: a failed download is fetched again on the
// next pass. Paths read back from a state file are used only when they lie in the data folder and
// carry the banner's own file names.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "services/banner_info.h"

namespace platform {
class VideoPlayer;
class WebRequest;
}  // namespace platform

namespace services {

class BannerLoader;

namespace BannerRegistry {
// False when url has a loader already.
bool RegisterBannerController(const std::string& url, BannerLoader* loader);
BannerLoader* GetBannerLoader(const std::string& url);
void Unregister(const std::string& url, BannerLoader* loader);
}  // namespace BannerRegistry

class BannerLoader : public platform::Component {
 public:
  static constexpr const char* jsonInfoPath = "BannerInfo";
  static constexpr const char* jsonVideoPath = "BannerVideo";
  static constexpr const char* jsonBufferPath = "BannerBuffer";
  static constexpr const char* jsonExtension = ".json";
  static constexpr const char* videoExtension = ".mp4";
  static constexpr const char* downloadName = "BannerDownload.part";
  static constexpr float secondsForUpdate = 60.0f;
  static constexpr size_t kMaxLinksBytes = BannerInfo::kMaxFileBytes;
  static constexpr size_t kMaxVideoBytes = 50u << 20;

  // Makes the persistent loader of url (or returns the one there is).
  // setup runs before the loader starts (tests shorten its waits there).
  static BannerLoader* Create(const std::string& url, const std::function<void(BannerLoader&)>& setup = {});

  std::string jsonURI;
  std::regex regex{"(mp4|video|binary)"};
  std::unique_ptr<BannerInfo> bannerState;
  platform::Event<> OnBannerLoaded;
  platform::Event<> OnVideoCorrupted;
  platform::Event<> OnVideoPlaying;
  // Seconds between passes of the links routine.
  float retrySeconds = secondsForUpdate;
  // Real seconds after a download before the links file is read again.
  float updateSeconds = secondsForUpdate;
  // Certificates to trust instead of the system's (empty: the system's).
  std::string caFile;
  long stallSeconds = 15;

  bool IsVideoLoaded() const;
  bool IsBannerLoaded() const { return IsVideoLoaded(); }
  bool IsBufferLoaded() const;
  bool IsVersionEmpty() const;
  bool IsVideoLinkEmpty() const;
  bool IsVideoNeedsToUpdate() const;
  std::string StoreLink() const;
  bool LinksRoutineRunning() const { return linksRunning_; }
  bool Downloading() const { return static_cast<bool>(download_); }

  void PlayVideo(platform::VideoPlayer* player);
  void DownloadBanner();
  void ReInitialize();
  void RestoreState();
  void RewriteBanner();
  void SaveBannerInfo(bool updateTime);

  static std::string GetFreeFileName(const std::string& nameMask, const std::string& extension);
  // Whether path is a file of the data folder named nameMask, a decimal number and extension.
  static bool IsOwnFile(const std::string& path, const std::string& nameMask, const std::string& extension);

  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Routine LinksRoutine();
  platform::Routine VideoDownload(BannerInfo next);
  void VideoFailed(const std::string& why);
  // One log line per kind of fault until something succeeds again.
  void NoteFault(const std::string& kind, const std::string& detail);

  platform::RoutineId linksRoutine_ = 0;
  bool linksRunning_ = false;
  std::shared_ptr<platform::WebRequest> download_;
  std::string lastFault_;
  bool registered_ = false;
  platform::Ref<platform::VideoPlayer> player_;
  platform::ListenerId preparedId_ = 0, errorId_ = 0;
};

}  // namespace services

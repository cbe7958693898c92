/*
 * Keeps the banner video of one links address on disk and plays it on request. Awake registers the
 * loader, restores its record and starts the links routine, which fetches the links file and, for
 * a new version, waits for the video download. A finished video takes the banner path when no
 * banner is stored, otherwise the buffer path, and the next ReInitialize moves it over the old
 * banner. The routines share bannerState, the record saved after a change, and download_, the
 * request under way. When the player reports an error, the stored files are deleted and the
 * fetching goes on or starts again.
 */
#include "services/banner_loader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/net/web_request.h"
#include "platform/storage/data_folder.h"
#include "platform/video/video_player.h"

namespace services {

using namespace platform;

namespace {

std::map<std::string, Ref<BannerLoader>>& Banners() {
  static std::map<std::string, Ref<BannerLoader>> banners;
  return banners;
}

bool FileExists(const std::string& path) {
  return !path.empty() && DataFolder::Contains(path) && DataFolder::Exists(path);
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Whether the downloaded file starts like an MP4 file (an "ftyp" box first).
bool LooksLikeMp4(const std::string& path) {
  // An MP4 box begins with a four-byte size followed by its four-letter type, so the type is
  // compared at bytes 4 to 7.
  auto head = DataFolder::ReadPrefix(path, 12);
  return head && head->size() >= 12 && head->compare(4, 4, "ftyp") == 0;
}

}  // namespace

namespace BannerRegistry {
bool RegisterBannerController(const std::string& url, BannerLoader* loader) {
  auto& b = Banners();
  auto it = b.find(url);
  // An entry whose Ref gives null counts as free and is overwritten, so an address can be
  // registered again after its loader is gone.
  if (it != b.end() && it->second.Get()) return false;
  b[url] = loader;
  return true;
}
BannerLoader* GetBannerLoader(const std::string& url) {
  auto it = Banners().find(url);
  return it == Banners().end() ? nullptr : it->second.Get();
}
void Unregister(const std::string& url, BannerLoader* loader) {
  auto it = Banners().find(url);
  // The entry is erased only while it still names this loader; a successor under the same address
  // keeps its place.
  if (it != Banners().end() && it->second.Get() == loader) Banners().erase(it);
}
}  // namespace BannerRegistry

BannerLoader* BannerLoader::Create(const std::string& url, const std::function<void(BannerLoader&)>& setup) {
  if (BannerLoader* l = BannerRegistry::GetBannerLoader(url)) return l;
  World* w = World::Current();
  if (!w) return nullptr;
  GameObject* go = w->CreateGameObject("BannerLoader");
  // The object stays inactive until the address and setup are in place, because Awake registers
  // under jsonURI and starts the first fetch at once.
  go->SetActive(false);
  BannerLoader* loader = go->AddComponent<BannerLoader>();
  loader->jsonURI = url;
  if (setup) setup(*loader);
  go->SetActive(true);
  // Awake destroys the object when the address is already taken, so the pointer is handed out only
  // if the registry names this very loader.
  return BannerRegistry::GetBannerLoader(url) == loader ? loader : nullptr;
}

void BannerLoader::Awake() {
  if (!BannerRegistry::RegisterBannerController(jsonURI, this)) {
    Destroy(&gameObject());
    return;
  }
  // Stays false in a rejected duplicate, whose OnDestroy then leaves the registry alone.
  registered_ = true;
  DontDestroyOnLoad(&gameObject());
  // Names of an earlier layout, without numbers; and a download a previous run left half done.
  DataFolder::Remove("Banner.mp4");
  DataFolder::Remove("BannerInfo.json");
  DataFolder::Remove(downloadName);
  ReInitialize();
}

void BannerLoader::OnDestroy() {
  if (registered_) BannerRegistry::Unregister(jsonURI, this);
  download_.reset();  // cancels a transfer under way
}

bool BannerLoader::IsVideoLoaded() const { return bannerState && FileExists(bannerState->BannerPath); }
bool BannerLoader::IsBufferLoaded() const { return bannerState && FileExists(bannerState->BufferPath); }
bool BannerLoader::IsVersionEmpty() const { return !bannerState || bannerState->VersionID.empty(); }
bool BannerLoader::IsVideoLinkEmpty() const { return !bannerState || bannerState->VideoURI.empty(); }
bool BannerLoader::IsVideoNeedsToUpdate() const {
  if (!bannerState) return true;
  // The smallest time means that no download has finished in this run. It has to be tested before
  // the subtraction below, which would overflow the clock's signed count with it.
  if (bannerState->lastDownloadTime == std::chrono::steady_clock::time_point::min()) return true;
  return std::chrono::steady_clock::now() - bannerState->lastDownloadTime >=
         std::chrono::duration<double>(updateSeconds);
}
std::string BannerLoader::StoreLink() const { return bannerState ? bannerState->PlayMarketLink : std::string(); }

void BannerLoader::ReInitialize() {
  // The order matters: the record must be restored before a waiting buffer can be found, and the
  // buffer moved before the links routine looks at what is stored.
  RestoreState();
  if (bannerState && IsBufferLoaded()) RewriteBanner();
  DownloadBanner();
}

void BannerLoader::DownloadBanner() {
  if (linksRoutine_) StopRoutine(linksRoutine_);
  // A stopped routine does not get to its own clean-up, so the flag and the request it left behind
  // are reset here before a new one starts.
  linksRunning_ = false;
  download_.reset();
  linksRoutine_ = StartRoutine(LinksRoutine());
}

bool BannerLoader::IsOwnFile(const std::string& path, const std::string& nameMask, const std::string& extension) {
  return IsBannerFile(path, nameMask, extension);
}

std::string BannerLoader::GetFreeFileName(const std::string& nameMask, const std::string& extension) {
  // The new number is one above the highest in use, and gaps are not filled: with BannerVideo0.mp4
  // and BannerVideo3.mp4 the result ends in 4, with no numbered file in 0. Nothing is reserved, so
  // a second call gives the same name until the file exists.
  long long best = -1;
  for (const std::string& name : DataFolder::List(nameMask)) {
    size_t dot = name.rfind('.');
    std::string_view stem(name.data(), dot == std::string::npos ? name.size() : dot);
    std::string_view rest = stem.substr(std::min(stem.size(), nameMask.size()));
    long long n = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    // Names whose rest is not entirely a number are passed over, such as "BannerInfoOld.json"; a
    // number too large for the type shows up in ec.
    if (ec != std::errc() || end != rest.data() + rest.size() || rest.empty() || n < 0 || n > 999999999) continue;
    best = std::max(best, n);
  }
  return DataFolder::Path() + "/" + nameMask + std::to_string(best + 1) + extension;
}

void BannerLoader::RestoreState() {
  for (const std::string& name : DataFolder::List(jsonInfoPath)) {
    std::string path = DataFolder::PathOf(name);
    auto text = DataFolder::ReadText(path, BannerInfo::kMaxFileBytes);
    BannerInfo info;
    std::string error;
    if (!text) error = "the file cannot be read or is too large";
    if (!text || !ReadBannerInfo(*text, info, error)) {
      Log::Error("Banner info corrupted. Deleting the file: ", path, "\r\n", error);
      // A file that cannot be read is deleted whichever address it was for, since its LinkURI is
      // not known.
      DataFolder::Remove(path);
      continue;
    }
    if (info.LinkURI != jsonURI) continue;
    bool changed = false;
    // Only the banner's own files in the data folder are ever used; anything else is cleared.
    auto check = [&](std::string& field, const char* mask, const char* what) {
      if (field.empty()) return;
      if (!IsOwnFile(field, mask, videoExtension)) {
        Log::Warning("the banner info has wrong field for ", what, " : ", field, "\r\n",
                     "not a banner video of the data folder");
        field.clear();
        changed = true;
      } else if (!DataFolder::Exists(field)) {
        field.clear();
        changed = true;
      }
    };
    check(info.BannerPath, jsonVideoPath, "banner path");
    check(info.BufferPath, jsonBufferPath, "buffer path");
    if (!info.BannerPath.empty() && info.BannerPath == info.BufferPath) {
      info.BufferPath.clear();
      changed = true;
    }
    bannerState = std::make_unique<BannerInfo>(std::move(info));
    // The record has to name the file it was read from, or later saves would go elsewhere. A
    // copied or renamed state file is corrected here; a difference in letter case alone is
    // accepted.
    if (bannerState->FilePath.empty() || !IsOwnFile(bannerState->FilePath, jsonInfoPath, jsonExtension) ||
        !DataFolder::Exists(bannerState->FilePath) || Lower(bannerState->FilePath) != Lower(path)) {
      bannerState->FilePath = path;
      SaveBannerInfo(false);
    } else if (changed) {
      SaveBannerInfo(false);
    }
    return;  // the first record of this links address wins
  }
}

void BannerLoader::SaveBannerInfo(bool updateTime) {
  if (!bannerState) return;
  if (bannerState->FilePath.empty() || !IsOwnFile(bannerState->FilePath, jsonInfoPath, jsonExtension))
    bannerState->FilePath = GetFreeFileName(jsonInfoPath, jsonExtension);
  // Set only after a finished download. The time is not written to the file, so a restored record
  // counts as due for a check at once.
  if (updateTime) bannerState->lastDownloadTime = std::chrono::steady_clock::now();
  if (!DataFolder::WriteText(bannerState->FilePath, WriteBannerInfo(*bannerState)))
    NoteFault("state", "the banner's state could not be saved to " + bannerState->FilePath);
}

void BannerLoader::RewriteBanner() {
  if (!bannerState || !IsBufferLoaded()) return;
  // The banner's old name is used again when there is one: BannerBuffer4.mp4 becomes
  // BannerVideo0.mp4 after the old BannerVideo0.mp4 is removed. Without one a free name is taken.
  if (bannerState->BannerPath.empty()) {
    bannerState->BannerPath = GetFreeFileName(jsonVideoPath, videoExtension);
  } else {
    DataFolder::Remove(bannerState->BannerPath);
  }
  if (!DataFolder::Rename(bannerState->BufferPath, bannerState->BannerPath)) {
    NoteFault("rewrite", "the waiting banner video could not be moved into place");
    // With both paths empty IsVideoLoaded is false, so the links routine fetches the video again.
    bannerState->BannerPath.clear();
  }
  bannerState->BufferPath.clear();
  SaveBannerInfo(false);
  Log::Dev("Banner succesfuly Replaced");
}

void BannerLoader::NoteFault(const std::string& kind, const std::string& detail) {
  // Only the latest kind is remembered: the same fault on each pass is logged once, but after a
  // different fault in between it is logged again.
  if (kind == lastFault_) return;
  lastFault_ = kind;
  Log::Info("Video banner: ", detail);
}

Routine BannerLoader::LinksRoutine() {
  linksRunning_ = true;
  for (;;) {
    // With a stored video and a recent download the pass does nothing but wait. At the default 60
    // seconds, a download that ended 59 seconds ago is still recent and one that ended 60 seconds
    // ago is due.
    if (!IsVideoLoaded() || IsVideoNeedsToUpdate()) {
      WebRequestOptions options;
      options.maxBytes = kMaxLinksBytes;
      options.stallSeconds = stallSeconds;
      options.totalSeconds = 60;
      options.caFile = caFile;
      auto req = WebRequest::Get(jsonURI, options);
      download_ = req;
      // Raw pointers only in a wait's predicate: the compiler mishandles the destruction of
      // temporaries with owning captures inside co_await; req keeps the request alive.
      WebRequest* pending = req.get();
      co_await Wait::Until([pending] { return pending->done(); });
      download_.reset();
      BannerInfo next;
      std::string error;
      if (req->result() != WebResult::Success) {
        Log::Dev("Links Download Error");
        NoteFault("links", "the links file could not be fetched (" + req->error() + "); trying again later");
      } else if (!ReadBannerInfo(req->body(), next, error)) {
        Log::Dev("json file Damaged ", error);
        NoteFault("links-damaged", "the links file is damaged (" + error + "); trying again later");
      } else {
        // The links text may carry any of the eight members, so its paths are dropped here; file
        // paths come from this loader's own record alone.
        next.BannerPath.clear();
        next.BufferPath.clear();
        next.FilePath.clear();
        next.LinkURI = jsonURI;
        next.lastDownloadTime = std::chrono::steady_clock::time_point::min();
        Log::Dev("Links Ready");
        // IsVideoLoaded is true only with a record, so bannerState can be read here. The same
        // version ends the routine, and it takes another DownloadBanner call to start it again.
        if (IsVideoLoaded() && next.VersionID == bannerState->VersionID) {
          Log::Dev("This Video Version Already Exists");
          lastFault_.clear();
          linksRunning_ = false;
          linksRoutine_ = 0;
          co_return;
        }
        // The pass waits for the whole video download, so links and video are not fetched at the
        // same time. Whether it succeeds or not, the retry wait follows.
        co_await VideoDownload(std::move(next));
      }
    }
    co_await Wait::Realtime(retrySeconds);
  }
}

// The record is taken by value so that the routine owns it across its waits. bannerState is
// replaced only after the file is stored; an earlier return leaves the old version in the record,
// and a later pass tries again.
Routine BannerLoader::VideoDownload(BannerInfo next) {
  if (next.VersionID.empty()) {
    Log::Dev("Version Is Empty");
    NoteFault("version", "the links file names no video version");
    co_return;
  }
  if (next.VideoURI.empty()) {
    Log::Dev("Video Link Is Empty");
    NoteFault("video-link", "the links file names no video");
    co_return;
  }
  if (!IsWebAddress(next.VideoURI)) {
    Log::Dev("UriIsBroken");
    NoteFault("video-uri", "the video's address is not an http or https address");
    co_return;
  }
  std::string part = DataFolder::PathOf(downloadName);
  WebRequestOptions options;
  options.maxBytes = kMaxVideoBytes;
  options.stallSeconds = stallSeconds;
  options.caFile = caFile;
  options.toFile = part;
  auto req = WebRequest::Get(next.VideoURI, options);
  download_ = req;
  WebRequest* pending = req.get();  // raw: see LinksRoutine
  co_await Wait::Until([pending] { return pending->done(); });
  download_.reset();
  if (req->result() != WebResult::Success) {
    Log::Dev("Video Download Error");
    NoteFault("video", "the video could not be fetched (" + req->error() + "); trying again later");
    co_return;
  }
  Log::Dev(req->contentType());
  // The pattern may match anywhere in the type, so "video/mp4" passes and "text/html" does not.
  // The file's first bytes must agree as well, since the type is only what the server says.
  if (!std::regex_search(req->contentType(), regex) || !LooksLikeMp4(part)) {
    Log::Dev("Not supported type");
    NoteFault("video-type", "the video's type '" + req->contentType() + "' is not accepted");
    DataFolder::Remove(part);
    co_return;
  }
  // Carry the files over from the record there is; the new version counts from here on.
  if (bannerState) {
    next.FilePath = bannerState->FilePath;
    next.BannerPath = bannerState->BannerPath;
    next.BufferPath = bannerState->BufferPath;
  }
  std::string target;
  // A stored banner is not touched: the new video becomes the buffer and replaces one already
  // waiting. With no banner on disk it takes the banner path directly.
  if (FileExists(next.BannerPath)) {
    if (FileExists(next.BufferPath)) DataFolder::Remove(next.BufferPath);
    target = GetFreeFileName(jsonBufferPath, videoExtension);
    next.BufferPath = target;
  } else {
    target = GetFreeFileName(jsonVideoPath, videoExtension);
    next.BannerPath = target;
  }
  if (!DataFolder::Rename(part, target)) {
    DataFolder::Remove(part);
    NoteFault("video-store", "the video could not be stored in the data folder");
    co_return;
  }
  Log::Dev("Video Downloaded in: ", target);
  // The record is replaced and saved before the event, so a listener that calls PlayVideo finds
  // the new file.
  bannerState = std::make_unique<BannerInfo>(std::move(next));
  SaveBannerInfo(true);
  lastFault_.clear();
  Report::Event("banner_downloaded", {{"version", bannerState->VersionID}});
  OnBannerLoaded.Invoke();
}

void BannerLoader::PlayVideo(VideoPlayer* player) {
  if (!player) return;
  std::string file;
  // The buffer comes first because it is the newer download; it can be played before it is moved
  // into place. With neither file the call returns and no event follows.
  if (IsBufferLoaded()) {
    file = bannerState->BufferPath;
  } else if (IsVideoLoaded()) {
    file = bannerState->BannerPath;
  } else {
    return;
  }
  // The old listeners are removed while their ids are still known; the ids are overwritten below.
  if (VideoPlayer* old = player_.Get()) {
    old->prepareCompleted.RemoveListener(preparedId_);
    old->errorReceived.RemoveListener(errorId_);
  }
  player_ = player;
  Ref<BannerLoader> self = this;
  // The callbacks hold a Ref instead of this and do nothing once the loader is gone. Whichever
  // event comes first removes both listeners, so an error after preparation does not reach
  // VideoFailed.
  auto unsubscribe = [self] {
    BannerLoader* l = self.Get();
    if (!l) return;
    if (VideoPlayer* p = l->player_.Get()) {
      p->prepareCompleted.RemoveListener(l->preparedId_);
      p->errorReceived.RemoveListener(l->errorId_);
    }
    l->preparedId_ = l->errorId_ = 0;
  };
  preparedId_ = player->prepareCompleted.AddListener([self, unsubscribe] {
    BannerLoader* l = self.Get();
    if (!l) return;
    unsubscribe();
    if (VideoPlayer* p = l->player_.Get()) p->Play();
    l->OnVideoPlaying.Invoke();
  });
  errorId_ = player->errorReceived.AddListener([self, unsubscribe](const std::string& why) {
    BannerLoader* l = self.Get();
    if (!l) return;
    unsubscribe();
    l->VideoFailed(why);
  });
  // Prepare comes last, after the listeners and the address are set, so an event raised during the
  // call is not missed.
  player->source = VideoSource::Url;
  player->url = file;
  player->Prepare();
}

void BannerLoader::VideoFailed(const std::string& why) {
  Log::Info("Video banner: the stored video does not play (", why, "); it is deleted and fetched again");
  if (bannerState) {
    // Both files go, whichever of them was playing, and the record is saved without them before
    // listeners hear of it.
    if (!bannerState->BannerPath.empty()) DataFolder::Remove(bannerState->BannerPath);
    bannerState->BannerPath.clear();
    if (!bannerState->BufferPath.empty()) DataFolder::Remove(bannerState->BufferPath);
    bannerState->BufferPath.clear();
    bannerState->lastDownloadTime = std::chrono::steady_clock::time_point::min();
    SaveBannerInfo(false);
  }
  OnVideoCorrupted.Invoke();
  // The links routine may have ended with the video current; it has to fetch it again.
  if (!linksRunning_) DownloadBanner();
}

}  // namespace services

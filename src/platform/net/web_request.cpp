/*
 * Fetches http and https addresses with libcurl, one detached thread for each request. Get creates
 * a State shared by the caller's handle and the worker; Run fills it in while OnBody and
 * OnProgress take the data and watch for limits and cancelling. The plain result fields belong to
 * the worker until it sets done, and the accessors return placeholders before that. A global count
 * and a list of live states, both under g_runMutex, let the program cancel everything and then
 * wait for the workers.
 */
#include "platform/net/web_request.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>
#include <vector>

#include "platform/storage/data_folder.h"

namespace platform {
namespace {

std::mutex g_runMutex;
std::condition_variable g_runCv;
int g_running = 0;
// Weak pointers, so the list does not keep a finished request's body in memory.
std::vector<std::weak_ptr<WebRequest::State>> g_live;  // under g_runMutex

void CurlGlobal() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* s = static_cast<WebRequest::State*>(user);
  size_t n = size * count;
  size_t have = s->received.load(std::memory_order_relaxed);
  // A chunk that would pass the limit is refused whole, while a body of exactly maxBytes is
  // accepted. With a limit of 1000, 900 bytes held and 200 arriving, nothing of the 200 is stored.
  if (have + n > s->options.maxBytes) {
    s->tooLarge = true;
    return 0;  // ends the transfer
  }
  if (s->fd >= 0) {
    size_t put = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    while (put < n) {
      ssize_t w = write(s->fd, data + put, n - put);
      if (w <= 0) return 0;
      put += static_cast<size_t>(w);
    }
  } else {
    s->body.append(data, n);
  }
  s->received.store(have + n, std::memory_order_relaxed);
  return n;
}

int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
  auto* s = static_cast<WebRequest::State*>(user);
  // The total is 0 while the size is unknown. A size announced above the limit ends the transfer
  // without waiting for OnBody to reach it.
  if (total > 0) {
    s->expected.store(static_cast<size_t>(total), std::memory_order_relaxed);
    if (static_cast<size_t>(total) > s->options.maxBytes) s->tooLarge = true;
  }
  return (s->cancel.load(std::memory_order_relaxed) || s->tooLarge) ? 1 : 0;
}

// Takes the shared pointer by value, so the State outlives a handle dropped in the middle of a
// transfer.
void Run(std::shared_ptr<WebRequest::State> s) {
  CURL* c = curl_easy_init();
  if (!c) {
    s->result = WebResult::NetworkError;
    s->error = "could not start a transfer";
  } else {
    bool fileOk = true;
    // O_NOFOLLOW refuses a symbolic link as the file itself, and 0600 keeps the file to its owner.
    // A refused path also leaves fd at -1, which OnBody reads as "keep in memory", so fileOk must
    // stop the transfer from running.
    if (!s->options.toFile.empty()) {
      s->fd = DataFolder::Contains(s->options.toFile)
                  ? open(s->options.toFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600)
                  : -1;
      fileOk = s->fd >= 0;
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, s->url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // IsWebAddress sees only the first address; this holds redirect targets to the same schemes.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, s->options.maxRedirects);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s->options.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, s->options.caFile.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, s->options.connectSeconds);
    // Together with the next line: less than 1 byte a second for stallSeconds ends the transfer.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, s->options.stallSeconds);
    if (s->options.totalSeconds > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT, s->options.totalSeconds);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s->options.maxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, s.get());
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, s.get());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "BusyRoad/" BUSYROAD_VERSION);
    CURLcode rc = fileOk ? curl_easy_perform(c) : CURLE_WRITE_ERROR;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &s->status);
    char* type = nullptr;
    // The string belongs to the curl handle, so it is copied before the cleanup.
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) s->contentType = type;
    // The order of these tests matters. A cancel or an oversized body also makes curl return an
    // error code, which would pass for a network error if rc were tested first.
    if (s->cancel.load()) {
      s->result = WebResult::Cancelled;
      s->error = "cancelled";
    } else if (s->tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
      s->result = WebResult::TooLarge;
      s->error = "the answer is larger than " + std::to_string(s->options.maxBytes) + " bytes";
    } else if (!fileOk) {
      s->result = WebResult::NetworkError;
      s->error = "cannot write the download to '" + s->options.toFile + "'";
    } else if (rc != CURLE_OK) {
      s->result = WebResult::NetworkError;
      s->error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    } else if (s->status >= 400) {
      // curl reports a 404 as a completed transfer, so the status needs a test of its own.
      s->result = WebResult::HttpError;
      s->error = "status " + std::to_string(s->status);
    } else {
      s->result = WebResult::Success;
    }
    curl_easy_cleanup(c);
    if (s->fd >= 0) {
      // Some write errors show only at close, so a success can still turn into a failure here. The
      // removal happens only when fd was opened, so a file this request could not open is left
      // alone.
      if (close(s->fd) != 0 && s->result == WebResult::Success) {
        s->result = WebResult::NetworkError;
        s->error = "cannot finish writing the download";
      }
      s->fd = -1;
      if (s->result != WebResult::Success) unlink(s->options.toFile.c_str());
    }
    if (s->result != WebResult::Success && s->options.toFile.empty()) s->body.clear();
  }
  // Pairs with the acquire load in done(): a caller that sees true also sees every field written
  // above, so nothing in the State may change after this. The count drops a little later, so
  // Running() can still include a request that is already done.
  s->done.store(true, std::memory_order_release);
  std::lock_guard lock(g_runMutex);
  std::erase_if(g_live, [&](const std::weak_ptr<WebRequest::State>& w) {
    auto p = w.lock();
    return !p || p == s;
  });
  --g_running;
  g_runCv.notify_all();
}

}  // namespace

const char* WebResultName(WebResult r) {
  switch (r) {
    case WebResult::InProgress: return "in progress";
    case WebResult::Success: return "success";
    case WebResult::NetworkError: return "network error";
    case WebResult::HttpError: return "HTTP error";
    case WebResult::TooLarge: return "too large";
    case WebResult::Cancelled: return "cancelled";
  }
  // Reached only by a value outside the enum.
  return "?";
}

bool IsWebAddress(std::string_view url) {
  bool https = url.rfind("https://", 0) == 0, http = url.rfind("http://", 0) == 0;
  if (!https && !http) return false;
  std::string_view rest = url.substr(https ? 8 : 7);
  if (rest.empty() || rest[0] == '/') return false;
  for (char ch : url) {
    if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7F) return false;
  }
  return true;
}

// Always hands back a handle. A refused address gives one that is already done, with no thread
// started and nothing added to the count.
std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
  CurlGlobal();
  auto s = std::make_shared<State>();
  s->url = std::move(url);
  s->options = std::move(options);
  if (!IsWebAddress(s->url)) {
    s->result = WebResult::NetworkError;
    s->error = "only http and https addresses are requested";
    s->done.store(true);
    return std::shared_ptr<WebRequest>(new WebRequest(s));
  }
  {
    // Counted before the thread starts, so a WaitAllFinished called right after Get cannot see 0
    // too early.
    std::lock_guard lock(g_runMutex);
    ++g_running;
    g_live.push_back(s);
  }
  std::thread(Run, s).detach();
  // The constructor is private, which make_shared could not reach.
  return std::shared_ptr<WebRequest>(new WebRequest(s));
}

// Only raises the flag and does not wait; the worker holds its own reference to the State.
WebRequest::~WebRequest() {
  if (!done()) Cancel();
}

// 1 once done, even after a failure, and 0 while the size is unknown. With 256 of 1024 bytes
// received it gives 0.25.
float WebRequest::progress() const {
  if (done()) return 1.0f;
  size_t e = bytesExpected();
  return e ? std::min(1.0f, static_cast<float>(bytesReceived()) / static_cast<float>(e)) : 0.0f;
}

WebResult WebRequest::result() const { return done() ? state_->result : WebResult::InProgress; }
long WebRequest::status() const { return done() ? state_->status : 0; }
// Before done the worker may still be writing the string, so callers get a fixed empty one.
// Afterwards the reference points into the State, so keep the handle while using it.
const std::string& WebRequest::contentType() const {
  static const std::string none;
  return done() ? state_->contentType : none;
}
const std::string& WebRequest::body() const {
  static const std::string none;
  return done() ? state_->body : none;
}
const std::string& WebRequest::error() const {
  static const std::string none;
  return done() ? state_->error : none;
}

int WebRequest::Running() {
  std::lock_guard lock(g_runMutex);
  return g_running;
}

void WebRequest::CancelAll() {
  std::lock_guard lock(g_runMutex);
  // lock() gives null for a State that is already gone, and such entries are skipped.
  for (const auto& w : g_live)
    if (auto p = w.lock()) p->cancel.store(true, std::memory_order_relaxed);
}

bool WebRequest::WaitAllFinished(double seconds) {
  std::unique_lock lock(g_runMutex);
  // False means the time ran out with workers still running; they are not stopped by that.
  return g_runCv.wait_for(lock, std::chrono::duration<double>(seconds), [] { return g_running == 0; });
}

}  // namespace platform

// Web requests on a worker thread, so a slow or broken server never holds up a frame.
//
//   auto req = WebRequest::Get("https://example.org/links.json");
//   co_await Wait::Until([&] { return req->done(); });
//   if (req->result() == WebResult::Success) Use(req->body());
//
// Only http and https are fetched, redirects included; https peers and host names are verified.
// A body is capped (maxBytes); a transfer that moves no data for stallSeconds ends as a time-out.
// Dropping the last handle cancels the transfer; the worker ends on its own shortly after.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

enum class WebResult {
  InProgress,
  Success,
  NetworkError,  // no answer, refused address or scheme, time-out, TLS failure
  HttpError,     // the server answered with a status of 400 or more
  TooLarge,      // the body passed maxBytes
  Cancelled,
};
const char* WebResultName(WebResult r);

struct WebRequestOptions {
  size_t maxBytes = 1 << 20;
  long connectSeconds = 10;
  long stallSeconds = 15;  // no data moved for this long: the transfer ends
  long totalSeconds = 0;   // 0: no overall limit (the stall limit still applies)
  long maxRedirects = 5;
  // Writes the body to this path instead of memory; the file is removed unless the result is
  // Success. Must lie in the data folder.
  std::string toFile;
  // Certificates to trust instead of the system's (tests).
  std::string caFile;
};

class WebRequest {
 public:
  static std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});
  ~WebRequest();

  bool done() const { return state_->done.load(std::memory_order_acquire); }
  // Bytes received / expected (0 when unknown), readable while it runs.
  size_t bytesReceived() const { return state_->received.load(std::memory_order_relaxed); }
  size_t bytesExpected() const { return state_->expected.load(std::memory_order_relaxed); }
  float progress() const;
  void Cancel() { state_->cancel.store(true, std::memory_order_relaxed); }

  // Valid once done().
  WebResult result() const;
  long status() const;
  const std::string& contentType() const;
  const std::string& body() const;
  const std::string& error() const;
  const std::string& url() const { return state_->url; }

  // Requests whose workers are still running (tests wait for it to reach 0).
  static int Running();
  static bool WaitAllFinished(double seconds);
  // Cancels every request under way, held or not (the application's end: then WaitAllFinished,
  // so no worker outlives the program's own data). Later requests are not affected.
  static void CancelAll();

  struct State {
    std::string url;
    WebRequestOptions options;
    std::atomic<bool> done{false}, cancel{false};
    std::atomic<size_t> received{0}, expected{0};
    WebResult result = WebResult::InProgress;
    long status = 0;
    std::string contentType, body, error;
    bool tooLarge = false;
    int fd = -1;
  };

 private:
  explicit WebRequest(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::shared_ptr<State> state_;
};

// Whether a URL is an absolute http or https address (the only kinds requested).
bool IsWebAddress(std::string_view url);

}  // namespace platform

/*
 * Checks a message and its server settings, runs one SMTP exchange through libcurl, and offers an
 * outbox that does this on a single worker thread. Post puts a message in the queue, Work takes it
 * out and hands it to SendMailNow, and the outcome goes to onSent. One mutex guards the queue and
 * the stop and sending flags, and one condition variable serves both the worker and WaitIdle. The
 * atomic cancel flag sits outside the mutex because curl's progress callback polls it in the
 * middle of a transfer. Work reads onSent without the lock, so set it before the first Post.
 */
#include "platform/net/mail.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>

namespace platform {
namespace {

void CurlGlobal() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Bracketed(const std::string& address) { return "<" + address + ">"; }

// A non-zero return makes curl abort the transfer. Relaxed order is enough, as the flag carries no
// other data with it.
int AbortWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(cancel)->load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

bool IsSafeHeaderValue(std::string_view value, size_t maxLength) {
  if (value.size() > maxLength) return false;
  for (char c : value) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as a control
    // character; the cast lets it pass. Tabs are refused along with line breaks, and an empty
    // value is accepted.
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

bool IsPlainMailAddress(std::string_view a) {
  if (a.empty() || a.size() > 254 || !IsSafeHeaderValue(a)) return false;
  size_t at = a.find('@');
  // Refuses "@host", "name@" and a second '@'. For "a@b", at is 1 and the size 3, so 2 >= 3 is
  // false and the address passes.
  if (at == 0 || at == std::string_view::npos || at + 1 >= a.size() || a.find('@', at + 1) != std::string_view::npos)
    return false;
  for (char c : a) {
    if (c == ' ' || c == '<' || c == '>' || c == ',' || c == ';' || c == '"' || c == '(' || c == ')' || c == '\\')
      return false;
  }
  return true;
}

bool IsMailServerAddress(std::string_view url) {
  size_t skip = url.rfind("smtps://", 0) == 0 ? 8 : url.rfind("smtp://", 0) == 0 ? 7 : 0;
  if (skip == 0 || url.size() <= skip || url[skip] == '/' || url[skip] == ':') return false;
  return IsSafeHeaderValue(url) && url.find(' ') == std::string_view::npos && url.find('@') == std::string_view::npos;
}

// Every check on the input comes before the curl handle exists, so those early returns have
// nothing to free.
bool SendMailNow(const MailServer& server, const MailMessage& m, std::string* error, const std::atomic<bool>* cancel) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!IsMailServerAddress(server.url)) return fail("the server address is not smtp:// or smtps://");
  if (!IsPlainMailAddress(m.from) || !IsPlainMailAddress(m.to)) return fail("a mail address is not a plain address");
  if (!IsSafeHeaderValue(m.subject) || !IsSafeHeaderValue(m.attachmentName, 100))
    return fail("a header field holds a line break or a control character");
  if (!IsSafeHeaderValue(server.user, 254)) return fail("the user name holds a control character");
  CurlGlobal();
  CURL* c = curl_easy_init();
  if (!c) return fail("could not start a transfer");
  // Starts empty so that the end of the function can tell whether curl wrote a detailed message or
  // only a code is known.
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c, CURLOPT_URL, server.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // STARTTLS on smtp://, and nothing sent when the server does not offer it.
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!server.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, server.caFile.c_str());
  // Keeps curl from using signals for time-outs, since signals concern the whole process and this
  // runs on a worker thread.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Connecting gets at most 10 seconds of the total: a limit of 20 gives 10, a limit of 5 gives 5.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, std::min(server.timeoutSeconds, 10L));
  curl_easy_setopt(c, CURLOPT_TIMEOUT, server.timeoutSeconds);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  if (cancel) {
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, AbortWhenCancelled);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
  }
  if (!server.user.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, server.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, server.password.c_str());
  }
  // The envelope and the visible headers share these bracketed strings, so they cannot name
  // different people.
  std::string from = Bracketed(m.from), to = Bracketed(m.to);
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
  curl_slist* rcpt = curl_slist_append(nullptr, to.c_str());
  // curl keeps only the pointer to this list, as it does for the headers below, so both are freed
  // after the transfer.
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, ("From: " + from).c_str());
  headers = curl_slist_append(headers, ("To: " + to).c_str());
  headers = curl_slist_append(headers, ("Subject: " + m.subject).c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  curl_mime* mime = curl_mime_init(c);
  curl_mimepart* text = curl_mime_addpart(mime);
  curl_mime_data(text, m.body.data(), m.body.size());
  curl_mime_type(text, "text/plain; charset=utf-8");
  if (!m.attachmentName.empty()) {
    curl_mimepart* file = curl_mime_addpart(mime);
    curl_mime_data(file, m.attachment.data(), m.attachment.size());
    curl_mime_type(file, "text/plain; charset=utf-8");
    curl_mime_filename(file, m.attachmentName.c_str());
    curl_mime_encoder(file, "base64");
  }
  curl_easy_setopt(c, CURLOPT_MIMEPOST, mime);
  CURLcode rc = curl_easy_perform(c);
  curl_mime_free(mime);
  curl_slist_free_all(headers);
  curl_slist_free_all(rcpt);
  curl_easy_cleanup(c);
  if (rc != CURLE_OK) return fail(errbuf[0] ? errbuf : curl_easy_strerror(rc));
  return true;
}

// The thread starts here, and worker_ is the last member declared, so everything Work uses is
// already built.
MailOutbox::MailOutbox(MailServer server, size_t capacity)
    : server_(std::move(server)), capacity_(capacity), worker_([this] { Work(); }) {}

// Setting stop_ under the mutex means the worker cannot miss it between its check and its wait. A
// message already taken from the queue is ended through cancel_. Must not run on the worker
// itself, for example from onSent, as a thread cannot join itself.
MailOutbox::~MailOutbox() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  cancel_.store(true, std::memory_order_relaxed);
  cv_.notify_all();
  worker_.join();
}

bool MailOutbox::Post(MailMessage message) {
  {
    std::lock_guard lock(mutex_);
    // Only waiting messages count: with a capacity of 1, one can be in sending while another
    // waits. A capacity of 0 refuses them all.
    if (stop_ || queue_.size() >= capacity_) return false;
    queue_.push_back(std::move(message));
  }
  // WaitIdle callers wait on the same condition variable, so notify_one could wake one of them and
  // leave the worker asleep.
  cv_.notify_all();
  return true;
}

size_t MailOutbox::Queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

bool MailOutbox::WaitIdle(double seconds) const {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return queue_.empty() && !sending_; });
}

void MailOutbox::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    MailMessage m = std::move(queue_.front());
    queue_.pop_front();
    // Set before the lock is released; otherwise WaitIdle could find the queue empty and report
    // idle while this message is still going out.
    sending_ = true;
    lock.unlock();
    std::string error;
    bool ok = SendMailNow(server_, m, &error, &cancel_);
    // Runs without the lock, so it may call Post. sending_ is still true here, so a successful
    // WaitIdle means that this callback has returned too.
    if (onSent) onSent(ok, error);
    lock.lock();
    sending_ = false;
    cv_.notify_all();
  }
}

}  // namespace platform

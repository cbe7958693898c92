// Mail through an SMTP server, sent on a worker thread.
//
// smtps:// servers speak TLS from the start; smtp:// servers must offer STARTTLS, or nothing is
// sent: a message and the password never travel in the clear. The peer's certificate and host
// name are verified. Header fields (addresses, subject, attachment name) with line breaks or other
// control characters are refused, so a message cannot add headers or recipients of its own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

struct MailServer {
  std::string url;  // smtp://host[:port] or smtps://host[:port]
  std::string user;
  std::string password;
  std::string caFile;  // certificates to trust instead of the system's (tests)
  long timeoutSeconds = 20;
};

struct MailMessage {
  std::string from, to, subject, body;
  std::string attachmentName;  // empty: no attachment
  std::string attachment;
};

// Whether a header field's value is acceptable: printable, no line breaks, not too long.
bool IsSafeHeaderValue(std::string_view value, size_t maxLength = 300);
// Whether the address is a plain mailbox ("name@host", no spaces, brackets or controls).
bool IsPlainMailAddress(std::string_view address);
// Whether the server address is smtp:// or smtps:// with a host, and no user or password in it
// (those are settings of their own, so an address can be logged).
bool IsMailServerAddress(std::string_view url);

// Sends one message and waits for the server (call it off the main thread). On failure returns
// false with a reason in error that never holds the password. Setting *cancel ends the exchange
// within about a second.
bool SendMailNow(const MailServer& server, const MailMessage& message, std::string* error = nullptr,
                 const std::atomic<bool>* cancel = nullptr);

// A worker thread with a bounded queue of messages. Post never waits: a full queue drops the
// message. The outcome of each send goes to onSent on the worker thread (keep it short).
class MailOutbox {
 public:
  MailOutbox(MailServer server, size_t capacity);
  ~MailOutbox();  // drops what is still queued and ends a send under way (within about a second)
  MailOutbox(const MailOutbox&) = delete;
  MailOutbox& operator=(const MailOutbox&) = delete;

  bool Post(MailMessage message);
  size_t Queued() const;
  // Waits until the queue is empty and nothing is being sent (tests); false on time-out.
  bool WaitIdle(double seconds) const;
  std::function<void(bool ok, const std::string& error)> onSent;

 private:
  void Work();
  MailServer server_;
  size_t capacity_;
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  std::deque<MailMessage> queue_;
  bool sending_ = false, stop_ = false;
  std::atomic<bool> cancel_{false};
  std::thread worker_;
};

}  // namespace platform

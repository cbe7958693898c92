// The log mailer: mails every error the game logs to a fixed recipient, with the recent log
// attached. Off unless the mail settings are given.
//
// Sending happens on a worker thread with a bounded queue, so the game never waits for the mail
// server; at most maxPerMinute mails go out a minute (the rest are counted, not queued), and
// nothing the mailer itself logs is mailed. The password is never logged or put in a mail.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/net/mail.h"

namespace services {

enum class LogType { Error, Assert, Warning, Log, Exception };
const char* LogTypeName(LogType type);

struct LogInfo {
  std::string condition;
  std::string stackTrace;
  LogType type = LogType::Error;
  std::string dateTime;
  LogInfo() = default;
  LogInfo(std::string c, std::string s, LogType t, std::string d)
      : condition(std::move(c)), stackTrace(std::move(s)), type(t), dateTime(std::move(d)) {}
  // Pretty JSON with the four members by name.
  std::string ToJson() const;
};

// The local time as yyyy-MM-ddTHH:mm:ss+hh:mm.
std::string MailTimeNow();

class MailSender : public platform::Component {
 public:
  static constexpr const char* kTemplate = "MailSender";
  static constexpr size_t kQueueCapacity = 8;
  static constexpr size_t kRecentLines = 200;

  // The singleton, made when missing. Null when the mail settings are not all given (said once).
  static MailSender* Instance();
  static MailSender* Existing();

  bool enableMailing = true;
  std::string yourEmail;
  std::string yourEmailPassword;
  std::string toEmail;
  int maxPerMinute = 5;

  void Initialize(const platform::MailServer& server);
  void LogCallback(const std::string& condition, const std::string& stackTrace, LogType type);
  void MailLog(const LogInfo& info);
  void MailCrash(const LogInfo& info) { MailLog(info); }

  // Mails handed to the worker, refused by the rate limit or a full queue, sent and failed.
  int posted() const;
  int dropped() const;
  int sent() const;
  int failedSends() const;
  bool WaitIdle(double seconds) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Reason {
    std::mutex mutex;
    std::string text;
  };
  void OnLine(platform::LogLevel level, std::string_view line);
  std::string RecentLog();

  std::unique_ptr<platform::MailOutbox> outbox_;
  mutable std::mutex mutex_;
  std::deque<std::chrono::steady_clock::time_point> sentTimes_;
  std::array<std::string, kRecentLines> recent_;
  size_t recentNext_ = 0, recentCount_ = 0;
  int posted_ = 0, dropped_ = 0;
  std::shared_ptr<std::atomic<int>> sent_ = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<int>> failed_ = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<Reason> failReason_ = std::make_shared<Reason>();
  bool failureSaid_ = false;
  int listenerId_ = 0;
};

// Whether the mail settings are complete and acceptable; says why not in reason.
bool MailSettingsUsable(std::string* reason);

}  // namespace services

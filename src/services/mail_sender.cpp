/*
 * Mails error lines from the log as reports with the recent lines attached. Instance makes the
 * sender only when the mail settings pass their checks; Initialize then creates the outbox and a
 * log listener. Each line the listener accepts is kept by OnLine, and an error goes on through
 * LogCallback to MailLog, which limits the rate and posts it. Results come back on the outbox's
 * worker through shared counters, and Update logs the first failure. A flag per thread keeps lines
 * logged while mailing from being mailed themselves.
 */
#include "services/mail_sender.h"

#include <atomic>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "services/service_settings.h"

namespace services {

using namespace platform;

namespace {

Ref<MailSender> g_instance;
std::mutex g_sinkMutex;
MailSender* g_listening = nullptr;  // under g_sinkMutex
thread_local bool t_inMailer = false;

struct InMailer {
  // The earlier value is put back instead of false because guards nest: the log listener holds one
  // while MailLog takes another, and the flag must stay set when the inner one ends.
  bool was;
  InMailer() : was(t_inMailer) { t_inMailer = true; }
  ~InMailer() { t_inMailer = was; }
};

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Error";
}

std::string LogInfo::ToJson() const {
  nlohmann::ordered_json j;
  j["condition"] = condition;
  j["stackTrace"] = stackTrace;
  j["type"] = LogTypeName(type);
  j["dateTime"] = dateTime;
  return j.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string MailTimeNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
  long off = local.tm_gmtoff;
  char zone[40];
  // The sign is written separately and the parts are taken from the absolute value: an offset of
  // -12600 seconds gives 3 hours and 30 minutes, so "-03:30".
  std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", off < 0 ? '-' : '+', std::labs(off) / 3600,
                (std::labs(off) % 3600) / 60);
  return std::string(buf) + zone;
}

bool MailSettingsUsable(std::string* reason) {
  const ServiceSettings& s = Settings();
  auto no = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  if (s.mailServer.empty() || s.mailFrom.empty() || s.mailTo.empty() || s.mailUser.empty() || s.mailPassword.empty())
    return no("BUSYROAD_MAIL_SERVER, _USER, _PASSWORD, _FROM and _TO are not all set");
  if (!IsMailServerAddress(s.mailServer)) return no("BUSYROAD_MAIL_SERVER is not an smtp:// or smtps:// address");
  if (!IsPlainMailAddress(s.mailFrom) || !IsPlainMailAddress(s.mailTo))
    return no("BUSYROAD_MAIL_FROM or BUSYROAD_MAIL_TO is not a plain mail address");
  if (!IsSafeHeaderValue(s.mailUser, 254)) return no("BUSYROAD_MAIL_USER holds a control character");
  return true;
}

MailSender* MailSender::Existing() { return g_instance.Get(); }

MailSender* MailSender::Instance() {
  if (MailSender* m = g_instance.Get()) return m;
  std::string reason;
  if (!MailSettingsUsable(&reason)) {
    // Keeps the last reason given, so repeated calls log again only when the reason changes.
    static std::string said;
    if (said != reason) Log::Info("Log mailer: off (", reason, ")");
    said = reason;
    return nullptr;
  }
  World* w = World::Current();
  if (!w) return nullptr;
  GameObject* go = w->CreateGameObject(kTemplate);
  MailSender* m = go->AddComponent<MailSender>();
  const ServiceSettings& s = Settings();
  MailServer server{s.mailServer, s.mailUser, s.mailPassword, s.caFile};
  // The addresses are filled in before Initialize, which logs toEmail and starts listening; from
  // then on an error line can become a report.
  m->yourEmail = s.mailFrom;
  m->yourEmailPassword = s.mailPassword;
  m->toEmail = s.mailTo;
  m->Initialize(server);
  return m;
}

void MailSender::Awake() {
  if (MailSender* other = g_instance.Get(); other && other != this) {
    Destroy(&gameObject());
    return;
  }
  g_instance = this;
}

void MailSender::Initialize(const MailServer& server) {
  DontDestroyOnLoad(&gameObject());
  outbox_ = std::make_unique<MailOutbox>(server, kQueueCapacity);
  // The callback captures copies of these handles and not this, so the worker does not reach into
  // the sender.
  auto sent = sent_, failed = failed_;
  auto reason = failReason_;
  // On the worker: nothing is logged there; the main thread says it once (Update).
  outbox_->onSent = [sent, failed, reason](bool ok, const std::string& error) {
    if (ok) {
      sent->fetch_add(1);
    } else {
      std::lock_guard lock(reason->mutex);
      // The first reason is kept. It is stored before the count goes up, so Update finds a text as
      // soon as it sees a failure.
      if (reason->text.empty()) reason->text = error;
      failed->fetch_add(1);
    }
  };
  {
    std::lock_guard lock(g_sinkMutex);
    g_listening = this;
  }
  if (listenerId_) Log::RemoveListener(listenerId_);
  listenerId_ = Log::AddListener([](LogLevel level, std::string_view line) {
    // Tested before the lock is taken: a line logged by this thread inside OnLine would otherwise
    // lock g_sinkMutex a second time and hang.
    if (t_inMailer) return;
    InMailer guard;
    std::lock_guard lock(g_sinkMutex);
    if (g_listening) g_listening->OnLine(level, line);
  });
  Log::Info("Log mailer: on, reports go to ", toEmail, " through ", server.url);
}

void MailSender::Update() {
  if (failureSaid_ || failed_->load() == 0) return;
  failureSaid_ = true;
  std::string why;
  {
    std::lock_guard lock(failReason_->mutex);
    why = failReason_->text;
  }
  // An info line, which is not mailed; the reason never holds the password.
  InMailer guard;
  Log::Info("Log mailer: a report could not be sent (", why, ")");
}

void MailSender::OnDestroy() {
  // Listening ends before the outbox goes. Taking g_sinkMutex also waits for a line that another
  // thread is still passing to OnLine.
  if (listenerId_) Log::RemoveListener(listenerId_);
  listenerId_ = 0;
  {
    std::lock_guard lock(g_sinkMutex);
    if (g_listening == this) g_listening = nullptr;
  }
  if (g_instance.Get() == this) g_instance = nullptr;
  outbox_.reset();
}

void MailSender::OnLine(LogLevel level, std::string_view line) {
  {
    std::lock_guard lock(mutex_);
    // Stored before the level is checked, so the error line itself is in its own attachment. The
    // lock ends with this block because MailLog and RecentLog take the same mutex.
    recent_[recentNext_].assign(line.data(), line.size());
    recentNext_ = (recentNext_ + 1) % kRecentLines;
    recentCount_ = std::min(recentCount_ + 1, kRecentLines);
  }
  if (level != LogLevel::Error) return;  // warnings and plain messages are not mailed
  LogCallback(std::string(line), std::string(), LogType::Error);
}

void MailSender::LogCallback(const std::string& condition, const std::string& stackTrace, LogType type) {
  if (type == LogType::Warning || type == LogType::Log) return;
  std::string time = MailTimeNow();
  if (!enableMailing) return;
  MailLog(LogInfo(condition, stackTrace, type, time));
}

std::string MailSender::RecentLog() {
  std::lock_guard lock(mutex_);
  std::string out;
  // The oldest kept line. If kRecentLines were 5, three lines with the next slot at 3 give (3 + 5
  // - 3) % 5 = 0; adding the size first keeps the unsigned subtraction from wrapping.
  size_t start = (recentNext_ + kRecentLines - recentCount_) % kRecentLines;
  for (size_t i = 0; i < recentCount_; ++i) {
    out += recent_[(start + i) % kRecentLines];
    out += '\n';
  }
  return out;
}

void MailSender::MailLog(const LogInfo& info) {
  InMailer guard;
  if (!outbox_) return;
  {
    std::lock_guard lock(mutex_);
    auto now = std::chrono::steady_clock::now();
    while (!sentTimes_.empty() && now - sentTimes_.front() >= std::chrono::minutes(1)) sentTimes_.pop_front();
    // The limit covers the last minute, not a clock minute. If it were 3, with reports at 0, 10
    // and 20 seconds, an error at 50 is dropped and one at 60 passes, as the first has expired.
    // Dropped reports take no place in the window.
    if (static_cast<int>(sentTimes_.size()) >= maxPerMinute) {
      ++dropped_;
      return;
    }
    sentTimes_.push_back(now);
  }
  MailMessage m;
  m.from = yourEmail;
  m.to = toEmail;
  m.subject = std::string(LogTypeName(info.type)) + ": " + MailTimeNow();
  m.body = info.ToJson();
  m.attachmentName = "log.txt";
  m.attachment = RecentLog();
  Log::Dev(m.body);
  bool ok = outbox_->Post(std::move(m));
  std::lock_guard lock(mutex_);
  // Posted means accepted by the outbox, not delivered; a refused report counts as dropped, like
  // one over the limit.
  ok ? ++posted_ : ++dropped_;
}

int MailSender::posted() const {
  std::lock_guard lock(mutex_);
  return posted_;
}
int MailSender::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}
int MailSender::sent() const { return sent_->load(); }
int MailSender::failedSends() const { return failed_->load(); }
// Without an outbox there is nothing to wait for, so the answer is true.
bool MailSender::WaitIdle(double seconds) const { return outbox_ ? outbox_->WaitIdle(seconds) : true; }

}  // namespace services

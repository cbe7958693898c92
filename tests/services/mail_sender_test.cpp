// The log mailer against the tests' loopback SMTP server (STARTTLS, a certificate made here).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "services/mail_sender.h"
#include "services/service_settings.h"
#include "support/local_servers.h"

using namespace platform;
using namespace services;

namespace {

// Drives the log mailer end to end: log lines go in, and mails are read back from a loopback SMTP
// server, with the mailer's counters and the captured log lines checked beside them. The fixture
// makes two certificates once per suite, records log lines through a listener, and destroys the
// mailer after each test. Settings have to be in place before MailSender::Instance(), which
// answers null when they will not do. The settings test at the end uses no mailer: it loads
// settings from a file and from environment variables, and searches the logged lines for values
// that must not appear there.
constexpr const char* kPassword = "pa55-w0rd-never-shown";

// The attachment of a mail as its text: the base64 lines after the part's blank line.
std::string Attachment(const std::string& mail) {
  size_t at = mail.find("filename=\"log.txt\"");
  if (at == std::string::npos) return {};
  size_t start = mail.find("\r\n\r\n", at);
  // When no blank line was found, start is npos and is passed on as end, so start + 4 is never
  // computed and the one check below covers both failures.
  size_t end = start == std::string::npos ? start : mail.find("\r\n--", start + 4);
  if (end == std::string::npos) return {};
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (size_t i = start + 4; i < end; ++i) {
    size_t v = kAlphabet.find(mail[i]);
    if (v == std::string::npos) continue;  // line breaks and padding
    // Each character adds six bits and a byte is taken once eight are waiting. For "TW" the values
    // are 19 and 22, so bits is 1238 and count 12; count drops to 4 and 1238 >> 4 gives 77, 'M'.
    // The four bits left start the next byte. Bytes already taken stay in the upper bits, which is
    // why the mask with 0xFF is needed.
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return out;
}

class MailSenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new testkit::TempDir();
    // The result is kept rather than asserted here, so that SetUp can fail each test before its
    // body runs.
    certs = testkit::MakeCertificate(dir->path(), "good") && testkit::MakeCertificate(dir->path(), "other");
  }
  static void TearDownTestSuite() { delete dir; }
  void SetUp() override {
    ASSERT_TRUE(certs);
    world.CreateGameObject("thing");
    listener = Log::AddListener([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    // Existing() is asked, not Instance(), so that a test without a mailer does not get one made
    // only to be destroyed. The listener goes last but one because it writes into this fixture's
    // lines.
    if (MailSender* m = MailSender::Existing()) world.Destroy(&m->gameObject());
    world.Frame(1.0f / 60);
    Log::RemoveListener(listener);
    SetSettingsForTesting(std::nullopt);
  }
  // Fills in complete settings, with the user and password the tests' servers expect, so that a
  // test varies just the server and the certificate to trust.
  void Configure(const std::string& server, const std::string& ca) {
    ServiceSettings s;
    s.mailServer = server;
    s.mailUser = "game";
    s.mailPassword = kPassword;
    s.mailFrom = "game@example.org";
    s.mailTo = "dev@example.org";
    s.caFile = ca;
    SetSettingsForTesting(s);
  }
  // Counts lines, not occurrences: a line that holds the text twice adds one.
  int LinesWith(const std::string& text) {
    int n = 0;
    for (const std::string& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  bool NoLineHoldsThePassword() {
    for (const std::string& l : lines)
      if (l.find(kPassword) != std::string::npos) return false;
    return true;
  }
  static testkit::TempDir* dir;
  static bool certs;
  World world;
  std::vector<std::string> lines;
  int listener = 0;
};
testkit::TempDir* MailSenderTest::dir = nullptr;
bool MailSenderTest::certs = false;

TEST_F(MailSenderTest, OneErrorLineIsOneMailWithTheLogAttachedAndWarningsAreNone) {
  testkit::SmtpServer smtp("game", kPassword, *dir / "good.crt", *dir / "good.key");
  ASSERT_GT(smtp.port(), 0) << "the SMTP server did not start (python3-aiosmtpd)";
  // The certificate the server presents is also the one the mailer is told to trust, so the TLS
  // check can succeed.
  Configure(smtp.Url(), *dir / "good.crt");
  MailSender* mailer = MailSender::Instance();
  ASSERT_NE(mailer, nullptr);
  Log::Info("the menu opened");
  Log::Warning("a small thing");
  Log::Error("the road could not be laid");
  // Logging does not wait for the mail, so the server's messages are read only after the mailer
  // has gone idle.
  ASSERT_TRUE(mailer->WaitIdle(30));
  auto mails = smtp.Messages();
  ASSERT_EQ(mails.size(), 1u);
  const std::string& m = mails[0];
  // The leading line break ties the match to the start of a header line, so the same words inside
  // the body do not count.
  EXPECT_NE(m.find("\nSubject: Error: "), std::string::npos) << m;
  EXPECT_NE(m.find("\"condition\": \"the road could not be laid\""), std::string::npos);
  EXPECT_NE(m.find("\"type\": \"Error\""), std::string::npos);
  EXPECT_NE(m.find("\"stackTrace\": \"\""), std::string::npos);
  EXPECT_NE(m.find("\"dateTime\": \"20"), std::string::npos);
  // The recent log goes with it, the lines before the error included.
  std::string log = Attachment(m);
  EXPECT_NE(log.find("the menu opened\n"), std::string::npos) << log;
  EXPECT_NE(log.find("a small thing\n"), std::string::npos);
  EXPECT_NE(log.find("the road could not be laid\n"), std::string::npos);
  EXPECT_EQ(m.find(kPassword), std::string::npos);
  EXPECT_EQ(mailer->sent(), 1);
  EXPECT_TRUE(NoLineHoldsThePassword());
}

TEST_F(MailSenderTest, AHundredErrorsInASecondSendAtMostTheRateLimitAndNeverWait) {
  testkit::SmtpServer smtp("game", kPassword, *dir / "good.crt", *dir / "good.key");
  ASSERT_GT(smtp.port(), 0);
  Configure(smtp.Url(), *dir / "good.crt");
  MailSender* mailer = MailSender::Instance();
  ASSERT_NE(mailer, nullptr);
  // The clock covers the logging calls alone; the sending is waited for afterwards. The limit of
  // 500 ms for 100 calls leaves 5 ms for each on average.
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 100; ++i) Log::Error("the same error again, number ", i);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::milliseconds(500));
  ASSERT_TRUE(mailer->WaitIdle(60));
  size_t got = smtp.Messages().size();
  EXPECT_GE(got, 1u);
  EXPECT_LE(got, static_cast<size_t>(mailer->maxPerMinute));
  // Each error has to be counted exactly once, as posted or as dropped: with 10 posted, 90 must be
  // dropped. An error lost without a count would break the sum.
  EXPECT_EQ(mailer->posted() + mailer->dropped(), 100);
}

TEST_F(MailSenderTest, ADownServerOrAWrongCertificateStallsNothingAndMailsNothing) {
  // This server is sound in itself; its case fails because the mailer is given other.crt to trust
  // while the server presents good.crt.
  testkit::SmtpServer wrong("game", kPassword, *dir / "good.crt", *dir / "good.key");
  testkit::SmtpServer plain("game", kPassword);  // offers no STARTTLS
  ASSERT_GT(wrong.port(), 0);
  ASSERT_GT(plain.port(), 0);
  struct Case {
    const char* name;
    std::string server, ca;
  } cases[] = {
      {"down", "smtp://127.0.0.1:1", *dir / "good.crt"},
      {"untrusted certificate", wrong.Url(), *dir / "other.crt"},
      {"no STARTTLS", plain.Url(), *dir / "good.crt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that the single failure line is counted per case and not over the
    // whole loop.
    lines.clear();
    Configure(c.server, c.ca);
    MailSender* mailer = MailSender::Instance();
    ASSERT_NE(mailer, nullptr);
    auto start = std::chrono::steady_clock::now();
    Log::Error("something broke");
    Log::Error("and again");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    ASSERT_TRUE(mailer->WaitIdle(60));
    world.Frame(1.0f / 60);
    EXPECT_EQ(mailer->sent(), 0);
    // Two errors give two failed sends. Were the mailer's own failure line mailed as well, this
    // count would go past 2.
    EXPECT_EQ(mailer->failedSends(), 2);
    EXPECT_EQ(LinesWith("Log mailer: a report could not be sent"), 1);  // said once, and not mailed
    EXPECT_TRUE(NoLineHoldsThePassword());
    // The next case needs a mailer built from its own settings, with counters back at zero, so
    // this one is destroyed and a frame run before the loop goes on.
    world.Destroy(&mailer->gameObject());
    world.Frame(1.0f / 60);
  }
  EXPECT_TRUE(wrong.Messages().empty());
  EXPECT_TRUE(plain.Messages().empty());
}

TEST_F(MailSenderTest, IsOffWithoutCompleteSafeSettingsAndSaysSoOnce) {
  SetSettingsForTesting(ServiceSettings{});
  EXPECT_EQ(MailSender::Instance(), nullptr);
  // The second call must give null again without repeating the line counted below.
  EXPECT_EQ(MailSender::Instance(), nullptr);
  EXPECT_EQ(LinesWith("Log mailer: off"), 1);
  ServiceSettings bad;
  bad.mailServer = "smtp://127.0.0.1:25";
  bad.mailUser = "game";
  bad.mailPassword = kPassword;
  bad.mailFrom = "game@example.org";
  // The recipients are wrong in different ways: a line break that would add a header of its own,
  // two addresses in one field, and a word with no @.
  for (const char* to : {"dev@example.org\r\nBcc: all@example.org", "dev@example.org, x@example.org", "nobody"}) {
    bad.mailTo = to;
    SetSettingsForTesting(bad);
    EXPECT_EQ(MailSender::Instance(), nullptr) << to;
  }
  // The recipient is made valid again, so that the http scheme is the only thing left to refuse.
  bad.mailTo = "dev@example.org";
  bad.mailServer = "http://127.0.0.1:25";
  SetSettingsForTesting(bad);
  EXPECT_EQ(MailSender::Instance(), nullptr);
  EXPECT_TRUE(NoLineHoldsThePassword());
}

TEST_F(MailSenderTest, SwitchedOffItSendsNothingAndASecondOneGoes) {
  testkit::SmtpServer smtp("game", kPassword, *dir / "good.crt", *dir / "good.key");
  ASSERT_GT(smtp.port(), 0);
  Configure(smtp.Url(), *dir / "good.crt");
  MailSender* mailer = MailSender::Instance();
  ASSERT_NE(mailer, nullptr);
  mailer->enableMailing = false;
  Log::Error("not mailed");
  ASSERT_TRUE(mailer->WaitIdle(30));
  EXPECT_TRUE(smtp.Messages().empty());
  // A second mailer is added by hand, past Instance(). After a frame the first one must still
  // answer and be the only one found.
  GameObject* other = world.CreateGameObject("AnotherMailer");
  other->AddComponent<MailSender>();
  world.Frame(1.0f / 60);
  EXPECT_EQ(MailSender::Instance(), mailer);
  EXPECT_EQ(world.FindObjectsOfType<MailSender>(true).size(), 1u);
}

TEST(MailTimeTest, LocalTimeWithItsOffset) {
  std::string t = MailTimeNow();
  // Ten characters of date, the T, eight of time and six of offset make 25. The length is asserted
  // first because the checks below index up to 22. A sign is expected at 19 even when the offset
  // is zero.
  ASSERT_EQ(t.size(), 25u) << t;
  EXPECT_EQ(t[4], '-');
  EXPECT_EQ(t[10], 'T');
  EXPECT_EQ(t[13], ':');
  EXPECT_TRUE(t[19] == '+' || t[19] == '-');
  EXPECT_EQ(t[22], ':');
  LogInfo info("boom", "", LogType::Exception, t);
  EXPECT_NE(info.ToJson().find("\"type\": \"Exception\""), std::string::npos);
}

}  // namespace

namespace {

// The settings come from the environment or a settings file; the environment wins, a bad file is
// ignored with one line, and no line ever holds a value.
TEST(ServiceSettingsTest, FromAFileOrTheEnvironmentAndNoValueIsLogged) {
  const char* names[] = {"BUSYROAD_SETTINGS_FILE", "BUSYROAD_BANNER_LINKS_URL", "BUSYROAD_MAIL_SERVER",
                         "BUSYROAD_MAIL_PASSWORD", "BUSYROAD_MAIL_TO"};
  // Values already set in the shell that runs the tests would win over the file, so they are
  // removed first.
  for (const char* n : names) unsetenv(n);
  testkit::TempDir dir;
  std::vector<std::string> lines;
  int listener = Log::AddListener([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  auto loggedValue = [&] {
    for (const std::string& l : lines)
      if (l.find(kPassword) != std::string::npos || l.find("links.example.org") != std::string::npos) return true;
    return false;
  };

  std::string file = dir / "settings.json";
  testkit::WriteFile(file, std::string("{\"BUSYROAD_MAIL_PASSWORD\": \"") + kPassword +
                               "\", \"BUSYROAD_MAIL_TO\": \"dev@example.org\", \"BUSYROAD_BANNER_LINKS_URL\": "
                               "\"https://links.example.org/file.json\", \"BUSYROAD_MAIL_SERVER\": 25, "
                               "\"NOT_A_SETTING\": \"x\"}");
  // Readable by the owner alone, so the warning about other users stays out and exactly two lines
  // are expected below.
  chmod(file.c_str(), 0600);
  setenv("BUSYROAD_SETTINGS_FILE", file.c_str(), 1);
  setenv("BUSYROAD_MAIL_TO", "ops@example.org", 1);
  ServiceSettings s = LoadSettings();
  EXPECT_EQ(s.mailPassword, kPassword);
  EXPECT_EQ(s.bannerLinksUrl, "https://links.example.org/file.json");
  EXPECT_EQ(s.mailTo, "ops@example.org");  // the environment wins
  EXPECT_EQ(s.mailServer, "");             // not a string: ignored
  EXPECT_EQ(lines.size(), 2u);             // the number and the unknown name, one line each
  EXPECT_FALSE(loggedValue());

  // Readable by others while it holds the password: used, with a warning.
  lines.clear();
  chmod(file.c_str(), 0644);
  EXPECT_EQ(LoadSettings().mailPassword, kPassword);
  int warned = 0;
  for (const std::string& l : lines) warned += l.find("other users can read it") != std::string::npos;
  EXPECT_EQ(warned, 1);

  // Files that are not settings: ignored, one line each, nothing taken from them.
  for (const std::string& text :
       {std::string("[1, 2]"), std::string("{\"BUSYROAD_MAIL_TO\": "), std::string(70000, ' ')}) {
    lines.clear();
    testkit::WriteFile(file, text);
    // With the variable still set, mailTo would come from the environment and the empty value
    // checked below would prove nothing about the file.
    unsetenv("BUSYROAD_MAIL_TO");
    ServiceSettings bad = LoadSettings();
    EXPECT_EQ(bad.mailTo, "");
    EXPECT_EQ(bad.mailPassword, "");
    EXPECT_EQ(lines.size(), 1u) << text.substr(0, 20);
  }
  setenv("BUSYROAD_SETTINGS_FILE", (dir / "missing.json").c_str(), 1);
  lines.clear();
  EXPECT_EQ(LoadSettings().mailPassword, "");
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_FALSE(loggedValue());

  // The listener holds references to locals of this test, so it must be gone before they are.
  Log::RemoveListener(listener);
  for (const char* n : names) unsetenv(n);
}

}  // namespace

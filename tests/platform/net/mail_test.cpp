// Mail against the tests' loopback SMTP server: STARTTLS with a verified certificate or nothing.
#include "platform/net/mail.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "support/local_servers.h"

using namespace platform;

namespace {

class MailTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new testkit::TempDir();
    certsOk = testkit::MakeCertificate(dir->path(), "good") && testkit::MakeCertificate(dir->path(), "other");
  }
  static void TearDownTestSuite() { delete dir; }
  void SetUp() override { ASSERT_TRUE(certsOk) << "openssl could not make the test certificates"; }
  MailServer Server(const testkit::SmtpServer& s, const std::string& ca) {
    return MailServer{s.Url(), "game", "s3cret-pass", ca, 10};
  }
  static MailMessage Message() {
    MailMessage m;
    m.from = "game@example.org";
    m.to = "dev@example.org";
    m.subject = "Error: 2027-01-01T10:00:00+00:00";
    m.body = "{\n    \"condition\": \"boom\"\n}";
    m.attachmentName = "log.txt";
    m.attachment = "line one\nline two\n";
    return m;
  }
  static testkit::TempDir* dir;
  static bool certsOk;
};
testkit::TempDir* MailTest::dir = nullptr;
bool MailTest::certsOk = false;

TEST_F(MailTest, SendsOverStartTlsWithTheAttachment) {
  testkit::SmtpServer smtp("game", "s3cret-pass", *dir / "good.crt", *dir / "good.key");
  ASSERT_GT(smtp.port(), 0) << "the SMTP server did not start (python3-aiosmtpd)";
  std::string error;
  ASSERT_TRUE(SendMailNow(Server(smtp, *dir / "good.crt"), Message(), &error)) << error;
  auto mails = smtp.Messages();
  ASSERT_EQ(mails.size(), 1u);
  const std::string& m = mails[0];
  EXPECT_NE(m.find("X-Envelope-To: dev@example.org"), std::string::npos) << m;
  EXPECT_NE(m.find("Subject: Error: 2027-01-01T10:00:00+00:00"), std::string::npos);
  EXPECT_NE(m.find("\"condition\": \"boom\""), std::string::npos);
  EXPECT_NE(m.find("filename=\"log.txt\""), std::string::npos);
  EXPECT_NE(m.find("bGluZSBvbmUKbGluZSB0d28K"), std::string::npos);  // the attachment, in base64
  EXPECT_EQ(m.find("s3cret-pass"), std::string::npos);
}

TEST_F(MailTest, NothingGoesInTheClearOrToAnUnverifiedServer) {
  // No STARTTLS offered: nothing is sent, not even the password.
  testkit::SmtpServer plain("game", "s3cret-pass");
  ASSERT_GT(plain.port(), 0);
  std::string error;
  EXPECT_FALSE(SendMailNow(Server(plain, *dir / "good.crt"), Message(), &error));
  EXPECT_EQ(error.find("s3cret-pass"), std::string::npos);
  EXPECT_TRUE(plain.Messages().empty());
  // A certificate nobody vouches for.
  testkit::SmtpServer wrong("game", "s3cret-pass", *dir / "good.crt", *dir / "good.key");
  ASSERT_GT(wrong.port(), 0);
  EXPECT_FALSE(SendMailNow(Server(wrong, *dir / "other.crt"), Message(), &error));
  EXPECT_TRUE(wrong.Messages().empty());
  // Nobody listening: a quick failure.
  MailServer down{"smtp://127.0.0.1:1", "game", "s3cret-pass", *dir / "good.crt", 5};
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(SendMailNow(down, Message(), &error));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
}

TEST_F(MailTest, HeaderFieldsWithLineBreaksAreRefused) {
  testkit::SmtpServer smtp("game", "s3cret-pass", *dir / "good.crt", *dir / "good.key");
  ASSERT_GT(smtp.port(), 0);
  auto with = [](auto change) {
    MailMessage m = Message();
    change(m);
    return m;
  };
  MailMessage bad[] = {
      with([](MailMessage& m) { m.subject = "Error\r\nBcc: someone@example.org"; }),
      with([](MailMessage& m) { m.subject = "Error\nX: y"; }),
      with([](MailMessage& m) { m.to = "dev@example.org\r\nRCPT TO:<x@example.org>"; }),
      with([](MailMessage& m) { m.to = "dev@example.org, x@example.org"; }),
      with([](MailMessage& m) { m.from = "<game@example.org>"; }),
      with([](MailMessage& m) { m.attachmentName = "log.txt\r\nContent-Type: text/html"; }),
  };
  for (const MailMessage& m : bad) {
    std::string error;
    EXPECT_FALSE(SendMailNow(Server(smtp, *dir / "good.crt"), m, &error)) << m.subject << m.to;
  }
  EXPECT_TRUE(smtp.Messages().empty());
  EXPECT_FALSE(IsMailServerAddress("http://127.0.0.1"));
  EXPECT_FALSE(IsMailServerAddress("smtp://"));
  EXPECT_TRUE(IsMailServerAddress("smtps://mail.example.org:465"));
  // A user or password in the address would be logged with it: they are settings of their own.
  EXPECT_FALSE(IsMailServerAddress("smtps://game:s3cret-pass@mail.example.org:465"));
}

// A server that takes the connection and never says a word: the outbox's end does not wait for
// the exchange's twenty-second time-out.
TEST_F(MailTest, EndingTheOutboxEndsASendUnderWay) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(fd, 4), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  MailServer mute{"smtp://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)), "game", "s3cret-pass", *dir / "good.crt",
                  20};
  std::atomic<int> outcomes{0};
  std::optional<MailOutbox> outbox;
  outbox.emplace(mute, 2);
  outbox->onSent = [&](bool, const std::string&) { ++outcomes; };
  ASSERT_TRUE(outbox->Post(Message()));
  EXPECT_FALSE(outbox->WaitIdle(1.5));  // connected, waiting for a greeting that never comes
  auto start = std::chrono::steady_clock::now();
  outbox.reset();
  auto ending = std::chrono::steady_clock::now() - start;
  close(fd);
  EXPECT_LT(ending, std::chrono::seconds(5));
  EXPECT_EQ(outcomes.load(), 1);  // the cancelled send ended as a failure
}

TEST_F(MailTest, TheOutboxSendsOnItsWorkerAndDropsPastItsCapacity) {
  testkit::SmtpServer smtp("game", "s3cret-pass", *dir / "good.crt", *dir / "good.key");
  ASSERT_GT(smtp.port(), 0);
  std::atomic<int> ok{0};
  {
    MailOutbox outbox(Server(smtp, *dir / "good.crt"), 2);
    outbox.onSent = [&](bool sent, const std::string&) { ok += sent ? 1 : 0; };
    auto start = std::chrono::steady_clock::now();
    int accepted = 0;
    for (int i = 0; i < 10; ++i) accepted += outbox.Post(Message()) ? 1 : 0;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));  // Post never waits
    EXPECT_GE(accepted, 2);
    EXPECT_LE(accepted, 3);  // two queued, perhaps one already taken by the worker
    EXPECT_TRUE(outbox.WaitIdle(30));
    EXPECT_EQ(ok.load(), accepted);
  }
  EXPECT_EQ(static_cast<int>(smtp.Messages().size()), ok.load());
}

}  // namespace

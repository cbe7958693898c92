// Web requests against the tests' loopback HTTP server: the good case and every fault.
#include "platform/net/web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/storage/data_folder.h"
#include "support/local_servers.h"

using namespace platform;

namespace {

std::shared_ptr<WebRequest> Finish(std::shared_ptr<WebRequest> r, double seconds = 20) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!r->done() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return r;
}

class WebRequestTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    files = new testkit::TempDir();
    testkit::WriteFile(*files / "links.json", R"({"VersionID":"1"})");
    testkit::WriteFile(*files / "page.html", "<html></html>");
    testkit::WriteFile(*files / "page.html.type", "text/html");
    testkit::WriteFile(*files / "big.bin", std::string(300000, 'x'));
    server = new testkit::HttpServer(files->path());
  }
  static void TearDownTestSuite() {
    delete server;
    delete files;
  }
  void SetUp() override {
    ASSERT_GT(server->port(), 0) << "the HTTP server did not start";
    DataFolder::SetPathForTesting(data.path());
  }
  void TearDown() override {
    EXPECT_TRUE(WebRequest::WaitAllFinished(30));
    DataFolder::SetPathForTesting("");
  }
  static testkit::TempDir* files;
  static testkit::HttpServer* server;
  testkit::TempDir data;
};
testkit::TempDir* WebRequestTest::files = nullptr;
testkit::HttpServer* WebRequestTest::server = nullptr;

TEST_F(WebRequestTest, FetchesABodyWithItsTypeAndStatus) {
  auto r = Finish(WebRequest::Get(server->Url("/links.json")));
  ASSERT_TRUE(r->done());
  EXPECT_EQ(r->result(), WebResult::Success) << r->error();
  EXPECT_EQ(r->status(), 200);
  EXPECT_EQ(r->contentType(), "application/json");
  EXPECT_EQ(r->body(), R"({"VersionID":"1"})");
  EXPECT_FLOAT_EQ(r->progress(), 1.0f);
}

TEST_F(WebRequestTest, EachFaultEndsWithItsResultAndNoBody) {
  WebRequestOptions small;
  small.maxBytes = 100000;
  WebRequestOptions stall;
  stall.stallSeconds = 1;
  struct Case {
    const char* name;
    std::string url;
    WebRequestOptions options;
    WebResult want;
  } cases[] = {
      {"404", server->Url("/status/404"), {}, WebResult::HttpError},
      {"500", server->Url("/status/500"), {}, WebResult::HttpError},
      {"missing file", server->Url("/nothing.json"), {}, WebResult::HttpError},
      {"truncated", server->Url("/truncate/big.bin"), {}, WebResult::NetworkError},
      {"announced too large", server->Url("/huge"), small, WebResult::TooLarge},
      {"streamed too large", server->Url("/huge-unannounced"), small, WebResult::TooLarge},
      {"over the cap", server->Url("/big.bin"), small, WebResult::TooLarge},
      {"stalled", server->Url("/stall"), stall, WebResult::NetworkError},
      {"redirect to file://", server->Url("/redirect?to=file:///etc/passwd"), {}, WebResult::NetworkError},
      {"redirect to ftp://", server->Url("/redirect?to=ftp://127.0.0.1/x"), {}, WebResult::NetworkError},
      {"file:// asked for", "file:///etc/passwd", {}, WebResult::NetworkError},
      {"nobody listening", "http://127.0.0.1:1/links.json", {}, WebResult::NetworkError},
      {"not an address", "links.json", {}, WebResult::NetworkError},
  };
  std::vector<std::shared_ptr<WebRequest>> running;
  for (Case& c : cases) running.push_back(WebRequest::Get(c.url, c.options));
  for (size_t i = 0; i < running.size(); ++i) {
    auto r = Finish(running[i]);
    ASSERT_TRUE(r->done()) << cases[i].name;
    EXPECT_EQ(r->result(), cases[i].want) << cases[i].name << ": " << WebResultName(r->result()) << " " << r->error();
    EXPECT_TRUE(r->body().empty()) << cases[i].name;
    EXPECT_FALSE(r->error().empty()) << cases[i].name;
  }
}

TEST_F(WebRequestTest, FollowsHttpRedirects) {
  auto r = Finish(WebRequest::Get(server->Url("/redirect?to=" + server->Url("/links.json"))));
  EXPECT_EQ(r->result(), WebResult::Success) << r->error();
  EXPECT_EQ(r->body(), R"({"VersionID":"1"})");
}

TEST_F(WebRequestTest, DownloadsIntoTheDataFolderAndRemovesAFailedFile) {
  WebRequestOptions o;
  o.toFile = DataFolder::PathOf("video.part");
  auto r = Finish(WebRequest::Get(server->Url("/big.bin"), o));
  EXPECT_EQ(r->result(), WebResult::Success) << r->error();
  EXPECT_EQ(DataFolder::Size("video.part"), 300000);
  EXPECT_TRUE(r->body().empty());
  auto t = Finish(WebRequest::Get(server->Url("/truncate/big.bin"), o));
  EXPECT_EQ(t->result(), WebResult::NetworkError);
  EXPECT_FALSE(DataFolder::Exists("video.part"));
  // A file outside the data folder is never written.
  testkit::TempDir elsewhere;
  o.toFile = elsewhere / "x.part";
  auto e = Finish(WebRequest::Get(server->Url("/big.bin"), o));
  EXPECT_NE(e->result(), WebResult::Success);
  EXPECT_FALSE(std::filesystem::exists(elsewhere / "x.part"));
}

TEST_F(WebRequestTest, CancellingAStalledTransferEndsItQuickly) {
  auto r = WebRequest::Get(server->Url("/stall"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(r->done());
  auto start = std::chrono::steady_clock::now();
  r->Cancel();
  Finish(r, 10);
  EXPECT_TRUE(r->done());
  EXPECT_EQ(r->result(), WebResult::Cancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // Dropping the handle cancels too; the worker still ends.
  WebRequest::Get(server->Url("/stall")).reset();
}

// The application's end: every transfer under way stops, held or not, and the workers end; a
// request made afterwards is not affected.
TEST_F(WebRequestTest, CancelAllEndsEveryTransferAndTheirWorkers) {
  ASSERT_TRUE(WebRequest::WaitAllFinished(10));
  auto held = WebRequest::Get(server->Url("/stall"));
  auto other = WebRequest::Get(server->Url("/stall"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(WebRequest::Running(), 2);
  WebRequest::CancelAll();
  EXPECT_TRUE(WebRequest::WaitAllFinished(5));
  EXPECT_EQ(held->result(), WebResult::Cancelled);
  EXPECT_EQ(other->result(), WebResult::Cancelled);
  auto later = Finish(WebRequest::Get(server->Url("/links.json")));
  EXPECT_EQ(later->result(), WebResult::Success);
}

TEST(WebRequestTlsTest, VerifiesTheServersCertificate) {
  testkit::TempDir dir;
  ASSERT_TRUE(testkit::MakeCertificate(dir.path(), "good"));
  ASSERT_TRUE(testkit::MakeCertificate(dir.path(), "other"));
  testkit::WriteFile(dir / "links.json", "{}");
  testkit::HttpServer tls(dir.path(), dir / "good.crt", dir / "good.key");
  ASSERT_GT(tls.port(), 0);
  WebRequestOptions trusted;
  trusted.caFile = dir / "good.crt";
  auto ok = Finish(WebRequest::Get(tls.Url("/links.json"), trusted));
  EXPECT_EQ(ok->result(), WebResult::Success) << ok->error();
  EXPECT_EQ(ok->body(), "{}");
  WebRequestOptions wrong;
  wrong.caFile = dir / "other.crt";
  auto bad = Finish(WebRequest::Get(tls.Url("/links.json"), wrong));
  EXPECT_EQ(bad->result(), WebResult::NetworkError);
  EXPECT_TRUE(bad->body().empty());
  auto system = Finish(WebRequest::Get(tls.Url("/links.json")));
  EXPECT_EQ(system->result(), WebResult::NetworkError);
  EXPECT_TRUE(WebRequest::WaitAllFinished(30));
}

TEST(WebAddressTest, OnlyAbsoluteHttpAndHttps) {
  EXPECT_TRUE(IsWebAddress("http://a/b"));
  EXPECT_TRUE(IsWebAddress("https://a.b:8080/c?d"));
  for (const char* bad : {"", "http://", "https:///x", "ftp://a/b", "file:///etc/passwd", "javascript:x", "//a/b",
                          "http://a b", "http://a/\n", "HTTP//a"})
    EXPECT_FALSE(IsWebAddress(bad)) << bad;
}

}  // namespace

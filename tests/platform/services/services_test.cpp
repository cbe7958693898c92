/*
 * Checks which addresses the app agrees to open, and that the local service implementations answer
 * without showing or sending anything a test would have to wait for.
 */
#include <gtest/gtest.h>

#include "platform/services/services.h"

using namespace platform;

namespace {

TEST(Services, OnlyPlainWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool openable;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n", false},
      {"", false},
      {"market://details?id=x", false},
  };
  // The streamed address names the failing row, as the loop carries on after a mismatch.
  for (const Case& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.url;
}

TEST(Services, LocalImplementationsAreQuiet) {
  Services::ResetToLocal();
  bool initialised = false;
  // The next line reads the flag, so the local callback must run before Initialize returns.
  Services::Advertising().Initialize("manager-0", [&](bool ok) { initialised = ok; });
  EXPECT_TRUE(initialised);
  EXPECT_FALSE(Services::Advertising().IsInterstitialReady());
  Services::Analytics().SetEngineUsageReporting(false);
  EXPECT_FALSE(Services::Analytics().EngineUsageReporting());
}

}  // namespace

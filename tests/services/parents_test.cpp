// The parents' gate, the parents' settings and the store-review front end.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/services.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "services/android_rate_us.h"
#include "services/parent_check.h"
#include "services/parent_settings.h"
#include "services/service_settings.h"
#include "shell/menu_scene.h"
#include "shell/shell_scenes.h"

using namespace platform;
using namespace services;

namespace {

class RecordingOpener : public UrlOpener {
 public:
  explicit RecordingOpener(std::vector<std::string>* log) : log_(log) {}
  bool Open(std::string_view url) override {
    log_->emplace_back(url);
    return true;
  }

 private:
  std::vector<std::string>* log_;
};

class ParentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::RegisterScenes();
    RegisterTemplates();
    Registry::RegisterScene("Empty", [](World& w) { w.CreateGameObject("thing"); });
    world.LoadScene("Empty");
    Services::SetUrlOpener(std::make_unique<RecordingOpener>(&opened));
    AudioListener::SetMusicVolume(1.0f);
    AudioListener::SetEffectsVolume(1.0f);
  }
  void TearDown() override {
    Services::ResetToLocal();
    SetLinks({});
    AudioListener::SetMusicVolume(1.0f);
    AudioListener::SetEffectsVolume(1.0f);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0f / 60);
  }
  ParentCheck* Gate() {
    ParentCheck* gate = ParentCheck::Instance();
    gate->random = &random;
    return gate;
  }
  World world;
  RandomSource random{7};
  std::vector<std::string> opened;
};

TEST(GateQuestionTest, RightAnswerInEveryPositionAndWrongAnswersDistinctAndInRange) {
  std::set<int> positions;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    RandomSource r(seed);
    GateQuestion q = ParentCheck::MakeQuestion(r);
    ASSERT_GE(q.a, 2);
    ASSERT_LE(q.a, 9);
    ASSERT_GE(q.b, 2);
    ASSERT_LE(q.b, 9);
    ASSERT_EQ(q.answer, q.a + q.b);
    ASSERT_EQ(q.values[static_cast<size_t>(q.rightIndex)], q.answer);
    std::set<int> distinct(q.values.begin(), q.values.end());
    ASSERT_EQ(distinct.size(), 3u) << "seed " << seed;
    int m = std::max(q.a, q.b);
    for (int i = 0; i < 3; ++i) {
      if (i == q.rightIndex) continue;
      EXPECT_GT(q.values[static_cast<size_t>(i)], m);
      EXPECT_LT(q.values[static_cast<size_t>(i)], q.answer + m);
    }
    positions.insert(q.rightIndex);
  }
  EXPECT_EQ(positions, (std::set<int>{0, 1, 2}));
}

TEST(GateQuestionTest, TwoPlusTwoOffersThreeAndFive) {
  bool seen = false;
  for (uint64_t seed = 1; seed < 5000 && !seen; ++seed) {
    RandomSource r(seed);
    GateQuestion q = ParentCheck::MakeQuestion(r);
    if (q.a != 2 || q.b != 2) continue;
    seen = true;
    std::multiset<int> got(q.values.begin(), q.values.end());
    EXPECT_EQ(got, (std::multiset<int>{3, 4, 5}));
  }
  EXPECT_TRUE(seen);
}

TEST_F(ParentsTest, OnlyTheRightAnswerRunsTheActionAndAnyAnswerClosesTheGate) {
  ParentCheck* gate = Gate();
  ASSERT_NE(gate, nullptr);
  EXPECT_FALSE(gate->IsShown());
  ASSERT_EQ(gate->buttons.size(), 3u);
  for (int pick = 0; pick < 3; ++pick) {
    int ran = 0;
    gate->Show([&] { ++ran; });
    EXPECT_TRUE(gate->IsShown());
    const GateQuestion& q = gate->Question();
    EXPECT_EQ(gate->expression->text, std::to_string(q.a) + "+" + std::to_string(q.b) + "=");
    EXPECT_EQ(gate->buttonTexts[static_cast<size_t>(pick)]->text, std::to_string(q.values[static_cast<size_t>(pick)]));
    bool right = pick == q.rightIndex;
    gate->buttons[static_cast<size_t>(pick)]->Press();
    EXPECT_EQ(ran, right ? 1 : 0) << "button " << pick;
    EXPECT_FALSE(gate->IsShown());
  }
}

TEST_F(ParentsTest, ASecondShowReplacesTheFirstQuestionsListeners) {
  ParentCheck* gate = Gate();
  int first = 0, second = 0;
  // Find a pair of questions whose right buttons differ.
  for (int attempt = 0; attempt < 50; ++attempt) {
    gate->Show([&] { ++first; });
    int oldRight = gate->Question().rightIndex;
    gate->Show([&] { ++second; });
    int newRight = gate->Question().rightIndex;
    if (oldRight == newRight) continue;
    gate->buttons[static_cast<size_t>(oldRight)]->Press();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(gate->IsShown());
    gate->Show([&] { ++second; });
    gate->buttons[static_cast<size_t>(gate->Question().rightIndex)]->Press();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    return;
  }
  FAIL() << "no two questions with different right buttons";
}

TEST_F(ParentsTest, EachShowPosesANewQuestion) {
  ParentCheck* gate = Gate();
  std::set<std::string> texts;
  for (int i = 0; i < 6; ++i) {
    gate->Show({});
    texts.insert(gate->expression->text);
  }
  EXPECT_GT(texts.size(), 1u);
}

TEST_F(ParentsTest, TheGateAndTheSettingsSurviveASceneChangeAndStaySingle) {
  ParentCheck* gate = Gate();
  ParentSettings* settings = ParentSettings::Instance();
  world.LoadScene("Empty");
  Frames(2);
  EXPECT_EQ(ParentCheck::Instance(), gate);
  EXPECT_EQ(ParentSettings::Instance(), settings);
  // A scene that brings its own copy loses it.
  world.Instantiate("ForParents");
  Frames(1);
  EXPECT_EQ(ParentCheck::Instance(), gate);
  EXPECT_EQ(world.FindObjectsOfType<ParentCheck>(true).size(), 1u);
}

TEST_F(ParentsTest, ATestInstallsItsOwnSettingsAndLetsThemGo) {
  auto* mine = world.CreateGameObject("MySettings")->AddComponent<ParentSettings>();
  ParentSettings::Install(mine);
  EXPECT_EQ(ParentSettings::Instance(), mine) << "the installed panel answers";
  ParentSettings::Install(nullptr);
  EXPECT_EQ(ParentSettings::Existing(), nullptr);
  ParentSettings* made = ParentSettings::Instance();
  ASSERT_NE(made, nullptr) << "without one installed, the next use makes one from the template";
  EXPECT_NE(made, mine);
}

TEST_F(ParentsTest, TheParentsButtonOpensTheSettingsBehindTheGate) {
  GameObject* go = world.CreateGameObject("ParentsButton");
  go->AddComponent<RectTransform>();
  Button* b = go->AddComponent<Button>();
  go->AddComponent<ParentSettingsButton>();
  b->Press();
  ParentCheck* gate = Gate();
  ASSERT_TRUE(gate->IsShown());
  gate->buttons[static_cast<size_t>(gate->Question().rightIndex)]->Press();
  EXPECT_FALSE(gate->IsShown());
  ASSERT_NE(ParentSettings::Existing(), nullptr);
  EXPECT_TRUE(ParentSettings::Existing()->IsShown());
}

TEST_F(ParentsTest, TheMenusParentsButtonOpensTheGate) {
  ASSERT_TRUE(static_cast<bool>(shell::MenuSceneHandler::openParents));
  shell::MenuSceneHandler::openParents();
  ASSERT_NE(ParentCheck::Existing(), nullptr);
  EXPECT_TRUE(ParentCheck::Existing()->IsShown());
}

TEST_F(ParentsTest, TogglesSetTheListenerVolumes) {
  ParentSettings* s = ParentSettings::Instance();
  s->Show();
  struct Case {
    Toggle* toggle;
    float (*volume)();
  } cases[] = {{s->musicToggle.Get(), AudioListener::MusicVolume}, {s->soundToggle.Get(), AudioListener::EffectsVolume}};
  for (const Case& c : cases) {
    ASSERT_NE(c.toggle, nullptr);
    EXPECT_TRUE(c.toggle->isOn());
    c.toggle->SetIsOn(false);
    EXPECT_EQ(c.volume(), 0.0f);
    c.toggle->SetIsOn(true);
    EXPECT_EQ(c.volume(), 1.0f);
  }
  // Shown again, a toggle tells the volume as it is.
  AudioListener::SetMusicVolume(0.0f);
  s->Hide();
  s->Show();
  EXPECT_FALSE(s->musicToggle->isOn());
  EXPECT_TRUE(s->soundToggle->isOn());
}

TEST_F(ParentsTest, UnsetOrUnopenableAddressesHaveNoButtonAndOpenNothing) {
  struct Case {
    const char* store;
    const char* privacy;
    bool rateShown, privacyShown;
  } cases[] = {
      {"", "", false, false},
      {"https://store.example/busy-road", "", true, false},
      {"ftp://store.example/x", "http://example.org/privacy", false, true},
  };
  ParentSettings* s = ParentSettings::Instance();
  for (const Case& c : cases) {
    SetLinks({c.store, c.privacy, ""});
    s->Show();
    EXPECT_EQ(s->rateButton->gameObject().activeSelf(), c.rateShown) << c.store;
    EXPECT_EQ(s->privacyButton->gameObject().activeSelf(), c.privacyShown) << c.privacy;
    opened.clear();
    s->RateGame();
    s->PrivacyPolicy();
    std::vector<std::string> expected;
    if (c.rateShown) expected.push_back(c.store);
    if (c.privacyShown) expected.push_back(c.privacy);
    EXPECT_EQ(opened, expected);
    s->Hide();
  }
}

TEST_F(ParentsTest, LinksComeFromTheEnvironment) {
  setenv("BUSYROAD_PRIVACY_URL", "https://example.org/privacy", 1);
  unsetenv("BUSYROAD_STORE_URL");
  unsetenv("BUSYROAD_LINKS_FILE");
  ReloadLinks();
  EXPECT_EQ(Links().privacy, "https://example.org/privacy");
  EXPECT_EQ(Links().store, "");
  unsetenv("BUSYROAD_PRIVACY_URL");
  ReloadLinks();
  EXPECT_EQ(Links().privacy, "");
}

TEST_F(ParentsTest, ASecondReviewRequestCancelsTheFirst) {
  auto* local = new LocalStoreReviewService();
  Services::SetStoreReview(std::unique_ptr<StoreReviewService>(local));
  AndroidRateUs* rate = AndroidRateUs::Instance();
  ASSERT_NE(rate, nullptr);
  rate->RequestStoreReview();
  rate->RequestStoreReview();
  Frames(3);
  EXPECT_EQ(rate->started, 2);
  EXPECT_EQ(rate->delivered, 1);
  EXPECT_EQ(local->requests, 1);
  rate->RequestStoreReview();
  Frames(3);
  EXPECT_EQ(local->requests, 2);
}

TEST_F(ParentsTest, AnotherReviewFrontEndLosesItsObject) {
  AndroidRateUs* rate = AndroidRateUs::Instance();
  GameObject* other = world.CreateGameObject("OtherRate");
  other->AddComponent<AndroidRateUs>();
  Frames(1);
  EXPECT_EQ(AndroidRateUs::Instance(), rate);
  EXPECT_EQ(world.FindObjectsOfType<AndroidRateUs>(true).size(), 1u);
}

TEST_F(ParentsTest, AnAdRewardPanelHidesItselfWhenItsSceneStarts) {
  GameObject* panel = world.CreateGameObject("Reward");
  panel->AddComponent<AdRewardPanel>();
  EXPECT_TRUE(panel->activeSelf());
  Frames(1);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace

TEST_F(ParentsTest, AReviewRequestGoesThroughBothStepsAndEndsOnTheFirstError) {
  struct Case {
    ReviewErrorCode requestError, launchError;
    int requests, launches, launched, failed;
  } cases[] = {
      {ReviewErrorCode::NoError, ReviewErrorCode::NoError, 1, 1, 1, 0},
      {ReviewErrorCode::NoActiveNetwork, ReviewErrorCode::NoError, 1, 0, 0, 1},
      {ReviewErrorCode::NoError, ReviewErrorCode::PlayStoreNotFound, 1, 1, 0, 1},
  };
  for (const Case& c : cases) {
    auto* local = new LocalStoreReviewService();
    local->requestError = c.requestError;
    local->launchError = c.launchError;
    Services::SetStoreReview(std::unique_ptr<StoreReviewService>(local));
    AndroidRateUs* rate = AndroidRateUs::Instance();
    ASSERT_NE(rate, nullptr);
    int launchedBefore = rate->launched, failedBefore = rate->failed;
    std::vector<std::string> lines;
    Log::AddListener([&lines](LogLevel, std::string_view l) { lines.emplace_back(l); });
    rate->RequestStoreReview();
    Frames(4);
    Log::ClearListeners();
    EXPECT_EQ(local->requests, c.requests);
    EXPECT_EQ(local->launches, c.launches);
    EXPECT_EQ(rate->launched - launchedBefore, c.launched);
    EXPECT_EQ(rate->failed - failedBefore, c.failed);
    if (Log::kDevLogEnabled && c.failed) {
      std::string want = c.launches ? "review launch error: PlayStoreNotFound" : "review info error: NoActiveNetwork";
      EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;
    }
  }
}

namespace {

// The settings panel says what leaves the device: nothing, or error reports while the log mailer
// is set up.
TEST_F(ParentsTest, TheSettingsNoteSaysWhetherErrorReportsAreSent) {
  auto note = [&] {
    GameObject* panel = world.Instantiate("Settings");
    std::string text;
    for (Text* t : world.FindObjectsOfType<Text>(true))
      if (t->gameObject().name == "Note") text = t->text;
    world.Destroy(panel);
    Frames(1);
    return text;
  };
  SetSettingsForTesting(ServiceSettings{});
  EXPECT_EQ(note(), "Nothing is saved or sent: the game collects no data.");
  ServiceSettings mail;
  mail.mailServer = "smtps://mail.example.org:465";
  mail.mailUser = "game";
  mail.mailPassword = "secret";
  mail.mailFrom = "game@example.org";
  mail.mailTo = "dev@example.org";
  SetSettingsForTesting(mail);
  std::string on = note();
  EXPECT_NE(on.find("error reports"), std::string::npos) << on;
  EXPECT_EQ(on.find("collects no data"), std::string::npos);
  SetSettingsForTesting(std::nullopt);
}

}  // namespace

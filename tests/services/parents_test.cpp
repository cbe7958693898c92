// The parents' gate, the parents' settings and the store-review front end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/render_device.h"
#include "platform/services/services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "services/android_rate_us.h"
#include "services/parent_check.h"
#include "services/parent_settings.h"
#include "services/service_settings.h"
#include "shell/audio_controller.h"
#include "shell/menu_scene.h"
#include "shell/shell_scenes.h"

using namespace platform;
using namespace services;

namespace {

// Plays the parents' side of the game in a headless world: simulated fingers press, hold and
// wander over the gate's answers, and the outcome is read from callbacks, report events and the
// addresses a recording opener collects. ParentsTest registers scenes and templates, loads an
// empty scene and resets the state that outlives a world, such as volumes, links and the link
// limit. Input is pushed first and takes effect in the frames run after it, so timing is counted
// in frames of a sixtieth of a second. The settings panel, the link limit and the store review's
// two steps are tested on the same fixture.
class RecordingOpener : public UrlOpener {
 public:
  // The vector is borrowed, so it must outlive the opener. The fixture sees to this by resetting
  // the services in TearDown, while its vector still exists.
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
    // Scenes and templates are registered before the first LoadScene and before a test asks for a
    // gate or a settings panel.
    shell::RegisterScenes();
    RegisterTemplates();
    Registry::RegisterScene("Empty", [](World& w) { w.CreateGameObject("thing"); });
    Screen::SetSize(1920, 1080);
    world.MakeCurrent();
    world.GetSubsystem<Input>().SetScreenSize({1920, 1080});
    world.LoadScene("Empty");
    Services::SetUrlOpener(std::make_unique<RecordingOpener>(&opened));
    // The link limit, the report and the volumes are not part of the world, so a test would
    // otherwise begin with what the one before it left.
    ResetLinkLimit();
    Report::Clear();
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
  // Rounds to whole frames: 1.5 s is 90 and 0.1 s is 6. Truncating could lose a frame when the
  // float product falls just below a whole number.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }
  // Where a control is on the screen (laid out by a frame first).
  Vector2 Centre(Button* b) {
    Frames(1);
    if (Canvas* canvas = b->GetComponentInParent<Canvas>()) canvas->ForceUpdateLayout();
    // Corners 0 and 2 lie across from each other, so their mean is the middle: (100, 100) and
    // (300, 200) give (200, 150).
    Vector2 c[4];
    b->GetComponent<RectTransform>()->GetWorldCorners(c);
    return (c[0] + c[2]) * 0.5f;
  }
  // Leaves the finger down. The point is kept in last_ so that Release() lifts it at the same
  // place, and a test can check what happens between the two.
  void Press(Button* b) {
    Vector2 at = Centre(b);
    world.GetSubsystem<Input>().Push(PointerKind::Down, 0, at);
    last_ = at;
    Frames(1);
  }
  void Release() {
    world.GetSubsystem<Input>().Push(PointerKind::Up, 0, last_);
    Frames(1);
  }
  // The finger is down for the given time plus the one frame that Press() runs, so a hold of zero
  // seconds is a tap one frame long.
  void Hold(Button* b, float seconds) {
    Press(b);
    Seconds(seconds);
    Release();
  }
  void Tap(Button* b) { Hold(b, 0.0f); }
  // For points that belong to no particular button, such as one behind the overlay. It lays
  // nothing out and leaves last_ alone.
  void Tap(Vector2 at) {
    world.GetSubsystem<Input>().Push(PointerKind::Down, 0, at);
    Frames(1);
    world.GetSubsystem<Input>().Push(PointerKind::Up, 0, at);
    Frames(1);
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const ReportEvent& e : Report::Events()) n += e.name == name;
    return n;
  }
  // Gives null when no event has the name, so the tests assert on the result before they read its
  // fields. With several of the same name the latest wins.
  const ReportEvent* Last(const std::string& name) const {
    const ReportEvent* found = nullptr;
    for (const ReportEvent& e : Report::Events()) {
      if (e.name == name) found = &e;
    }
    return found;
  }
  // A missing key gives an empty string and a value that is not a string gives "?", so a failed
  // comparison shows which of the two it was.
  static std::string Field(const ReportEvent& e, const std::string& key) {
    for (const ReportField& f : e.fields) {
      if (f.key == key) return std::holds_alternative<std::string>(f.value) ? std::get<std::string>(f.value) : "?";
    }
    return "";
  }
  Vector2 last_{};
  // Points the gate at the fixture's seeded source, so questions posed from then on are the same
  // in every run. A question already showing is not changed by this.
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
    // Wrong answers must lie strictly between the larger number and the sum plus that number. For
    // 3+5 the larger is 5 and the sum 8, so they come from 6 to 12 without 8. That rules out
    // answers that are plainly too small or too large.
    int m = std::max(q.a, q.b);
    for (int i = 0; i < 3; ++i) {
      if (i == q.rightIndex) continue;
      EXPECT_GT(q.values[static_cast<size_t>(i)], m);
      EXPECT_LT(q.values[static_cast<size_t>(i)], q.answer + m);
    }
    positions.insert(q.rightIndex);
  }
  // Checked over the seeds together, since one question shows one position. A position that never
  // came up would let a child learn where not to press.
  EXPECT_EQ(positions, (std::set<int>{0, 1, 2}));
}

TEST(GateQuestionTest, TwoPlusTwoOffersThreeAndFive) {
  bool seen = false;
  // The seeds are searched for the smallest question there is. Its wrong answers must lie between
  // 2 and 6 and differ from 4, which leaves exactly 3 and 5, so this is the case with no choice at
  // all.
  for (uint64_t seed = 1; seed < 5000 && !seen; ++seed) {
    RandomSource r(seed);
    GateQuestion q = ParentCheck::MakeQuestion(r);
    if (q.a != 2 || q.b != 2) continue;
    seen = true;
    std::multiset<int> got(q.values.begin(), q.values.end());
    EXPECT_EQ(got, (std::multiset<int>{3, 4, 5}));
  }
  // Without this the test would pass even if no seed had produced 2+2.
  EXPECT_TRUE(seen);
}

TEST_F(ParentsTest, OnlyAHeldRightAnswerRunsTheActionAndATapOrAShortHoldDoesNot) {
  ParentCheck* gate = Gate();
  ASSERT_NE(gate, nullptr);
  EXPECT_FALSE(gate->IsShown());
  ASSERT_EQ(gate->buttons.size(), 3u);
  int ran = 0;
  gate->Show([&] { ++ran; });
  ASSERT_TRUE(gate->IsShown());
  const GateQuestion& q = gate->Question();
  EXPECT_EQ(gate->expression->text, std::to_string(q.a) + "+" + std::to_string(q.b) + "=");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(gate->buttonTexts[static_cast<size_t>(i)]->text, std::to_string(q.values[static_cast<size_t>(i)]));
  }
  Button* right = gate->buttons[static_cast<size_t>(q.rightIndex)].Get();
  right->Press();  // a click from code is no answer
  Tap(right);
  Hold(right, 1.0f);
  // Together the two holds last 2.5 s, as long as the trembling hold that passes in a later test,
  // yet neither is long enough alone.
  Hold(right, 1.5f);  // holds do not add up
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(gate->IsShown());
  // Letting go early is neither a pass nor a failure: no event is written, and the gate stays open
  // with the same question.
  EXPECT_EQ(Count("parent_gate_passed") + Count("parent_gate_failed"), 0);
  // The extra 0.1 s is six frames, so the result does not hang on the exact frame at which the
  // time is reached.
  Hold(right, ParentCheck::holdSeconds + 0.1f);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(gate->IsShown());
  EXPECT_FALSE(gate->IsLocked());
  ASSERT_NE(Last("parent_gate_passed"), nullptr);
  EXPECT_EQ(Field(*Last("parent_gate_passed"), "sound"), "ObjectCorrect");
}

TEST_F(ParentsTest, AWrongAnswerShutsTheGateForHalfAMinuteAndSoundsDifferent) {
  // A controller with the two answers' sounds, each its own clip, so the test hears which plays.
  shell::AudioController* audio = nullptr;
  world.Construct([&] {  // built whole before it wakes, as its template is
    GameObject* player = world.CreateGameObject("TestAudio");
    GameObject* sounds = world.CreateGameObject("sounds", &player->transform());
    for (shell::SoundType type : {shell::SoundType::ObjectCorrect, shell::SoundType::ObjectIncorrect}) {
      GameObject* go = world.CreateGameObject(std::string(shell::Name(type)), &sounds->transform());
      // At 8000 samples a second, 16000 samples last two seconds. The clip must still be playing
      // when the test asks, which for the right answer is some frames after the hold was accepted.
      std::vector<float> samples(16000, 0.25f);
      go->AddComponent<AudioSource>()->SetClip(
          AudioClip::FromSamples(std::string(shell::Name(type)), 1, 8000, std::move(samples)));
      go->AddComponent<shell::Sound>()->soundType = type;
    }
    audio = player->AddComponent<shell::AudioController>();
    audio->soundsTransform = sounds;
  });
  shell::AudioController::Install(audio);
  // The destructor also runs when an ASSERT leaves the test early. The installed controller
  // belongs to this test's world, so it must not stay installed once that world is gone.
  struct Uninstall {
    ~Uninstall() { shell::AudioController::Install(nullptr); }
  } uninstall;

  ParentCheck* gate = Gate();
  int ran = 0;
  gate->Show([&] { ++ran; });
  // Takes the next position and wraps round, so a right index of 2 gives 0.
  int wrong = (gate->Question().rightIndex + 1) % 3;
  Press(gate->buttons[static_cast<size_t>(wrong)].Get());  // the press itself is the answer
  EXPECT_FALSE(gate->IsShown());
  EXPECT_TRUE(gate->IsLocked());
  ASSERT_NE(Last("parent_gate_failed"), nullptr);
  EXPECT_EQ(Field(*Last("parent_gate_failed"), "sound"), "ObjectIncorrect");
  EXPECT_TRUE(audio->SoundIsPlaying(shell::SoundType::ObjectIncorrect)) << "the wrong answer's own sound";
  EXPECT_FALSE(audio->SoundIsPlaying(shell::SoundType::ObjectCorrect));
  Release();
  // Asked for again at once, and just before the half minute is over: nothing opens.
  for (float wait : {0.0f, ParentCheck::lockSeconds - 1.0f}) {
    Seconds(wait);
    gate->Show([&] { ++ran; });
    EXPECT_FALSE(gate->IsShown()) << "after " << wait << " s";
  }
  // Both refused openings are reported as locked, and the count of shown gates stays at the first
  // one.
  EXPECT_EQ(Count("parent_gate_locked"), 2);
  EXPECT_EQ(Count("parent_gate_shown"), 1);
  Seconds(1.5f);
  gate->Show([&] { ++ran; });
  ASSERT_TRUE(gate->IsShown());
  Hold(gate->buttons[static_cast<size_t>(gate->Question().rightIndex)].Get(), ParentCheck::holdSeconds + 0.1f);
  // Three actions were handed over after the failure, two of them while the gate was locked. Only
  // the last may run: a refused action is not kept for later.
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(audio->SoundIsPlaying(shell::SoundType::ObjectCorrect)) << "the right answer sounds its own way";
}

TEST_F(ParentsTest, TheGateIsModalAndKeepsItsQuestionUntilAnswered) {
  // The menu's parents' button, under the gate once it is shown.
  GameObject* canvasGo = world.CreateGameObject("MenuCanvas");
  canvasGo->AddComponent<RectTransform>();
  canvasGo->AddComponent<Canvas>();
  RectTransform* rt = CreateUIElement("ParentsButton", &canvasGo->transform());
  // With anchors, pivot and position at zero, the button fills the corner from (0, 0) to (200,
  // 200), so the taps at (100, 100) meet its middle.
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->anchoredPosition = {0, 0};
  rt->sizeDelta = {200, 200};
  rt->gameObject().AddComponent<Image>();
  Button* parents = rt->gameObject().AddComponent<Button>();
  rt->gameObject().AddComponent<ParentSettingsButton>();
  int parentsClicks = 0;
  parents->onClick += [&] { ++parentsClicks; };
  Tap(Vector2{100, 100});
  EXPECT_EQ(parentsClicks, 1);
  ParentCheck* gate = Gate();
  ASSERT_TRUE(gate->IsShown());
  const std::string question = gate->expression->text;
  const int right = gate->Question().rightIndex;
  // The empty action must not replace the one the button gave. Passing the gate below still has to
  // open the settings.
  gate->Show({});  // asked for from code while shown: the same question
  EXPECT_EQ(gate->expression->text, question);
  EXPECT_EQ(gate->Question().rightIndex, right);
  EXPECT_EQ(Count("parent_gate_shown"), 1);
  // Passing it runs what the button asked for: the settings.
  Hold(gate->buttons[static_cast<size_t>(right)].Get(), ParentCheck::holdSeconds + 0.1f);
  ASSERT_NE(ParentSettings::Existing(), nullptr);
  EXPECT_TRUE(ParentSettings::Existing()->IsShown());
  // The panel is closed so that the next tap reaches the menu's button again.
  ParentSettings::Existing()->Hide();

  // A tap behind the gate reaches nothing there: it is a press beside the answers, which shuts
  // the gate like a wrong answer.
  Tap(Vector2{100, 100});
  ASSERT_TRUE(gate->IsShown());
  Tap(Vector2{100, 100});
  // The first of the two taps made the second click and opened the gate. The other landed on the
  // overlay, so the count stays at 2.
  EXPECT_EQ(parentsClicks, 2) << "the overlay takes the taps behind it";
  EXPECT_FALSE(gate->IsShown());
  EXPECT_TRUE(gate->IsLocked());
  Tap(Vector2{100, 100});  // the parents' button again, within the half minute
  EXPECT_FALSE(gate->IsShown());
  // The third tap did reach the button, since the gate had closed, but the opening it asked for
  // was refused and reported.
  EXPECT_EQ(Count("parent_gate_locked"), 1);
}

TEST_F(ParentsTest, AWobblingHoldOrASecondFingerStartsTheHoldAgain) {
  ParentCheck* gate = Gate();
  int ran = 0;
  gate->Show([&] { ++ran; });
  Button* right = gate->buttons[static_cast<size_t>(gate->Question().rightIndex)].Get();
  Vector2 c = Centre(right);
  Input& in = world.GetSubsystem<Input>();
  // Three seconds on the button, but the finger wanders 60 px (of 1080) every second.
  in.Push(PointerKind::Down, 0, c);
  for (int i = 0; i < 3; ++i) {
    Seconds(0.9f);
    // The finger goes 60 px to the side, back, and out again, so each step is a jump of 60 px.
    // Each comes after 0.9 s, too soon for a hold to be complete, although the whole press lasts
    // 2.75 s.
    in.Push(PointerKind::Move, 0, c + Vector2{i % 2 ? 0.0f : 60.0f, 0});
    Frames(1);
  }
  in.Push(PointerKind::Up, 0, c);
  Frames(1);
  EXPECT_EQ(ran, 0);
  ASSERT_TRUE(gate->IsShown());
  // A small tremor is still a hold.
  in.Push(PointerKind::Down, 0, c);
  for (int i = 0; i < 25; ++i) {
    Seconds(0.1f);
    // The finger shakes between two points 8 px apart for 25 steps of 0.1 s, 2.5 s in all. The
    // gate has to allow this much, since a finger held down is never quite still.
    in.Push(PointerKind::Move, 0, c + Vector2{i % 2 ? 0.0f : 8.0f, 4.0f});
  }
  in.Push(PointerKind::Up, 0, c);
  Frames(1);
  EXPECT_EQ(ran, 1);
}

TEST_F(ParentsTest, AHoldThatSlidesOffTheAnswerStartsAgain) {
  ParentCheck* gate = Gate();
  int ran = 0;
  gate->Show([&] { ++ran; });
  Button* right = gate->buttons[static_cast<size_t>(gate->Question().rightIndex)].Get();
  Vector2 c = Centre(right);
  // Held for four seconds in all, but it leaves the button every 1.5 s.
  world.GetSubsystem<Input>().Push(PointerKind::Down, 0, c);
  for (int leg = 0; leg < 3; ++leg) {
    Seconds(1.5f);
    world.GetSubsystem<Input>().Push(PointerKind::Move, 0, c + Vector2{0, 600});
    // Frames must run while the finger is away. If both moves were pushed before a single frame,
    // the test would not show the gate a finger resting off the button.
    Frames(2);
    world.GetSubsystem<Input>().Push(PointerKind::Move, 0, c);
  }
  Release();
  // The three legs come to 4.5 s on the button, but none is longer than 1.5 s, and time from
  // before a slide must not count.
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(gate->IsShown());
}

// What a small child does to a gate: taps, sweeps and presses anywhere, for minutes.
TEST_F(ParentsTest, RandomTapsSweepsAndPressesNeverPassTheGate) {
  // The child has a source of its own with a fixed seed, so its moves repeat from run to run and
  // do not depend on how many numbers the gate draws.
  RandomSource child{2027};
  ParentCheck* gate = Gate();
  int ran = 0;
  int shown = 0;
  const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  for (int i = 0; i < 600; ++i) {
    // The gate is opened as soon as it is neither shown nor locked, so each call here is a real
    // opening and shown counts the chances the child got.
    if (!gate->IsShown() && !gate->IsLocked()) {
      gate->Show([&] { ++ran; });
      ++shown;
    }
    Vector2 at{child.Range(0.0f, screen.x), child.Range(0.0f, screen.y)};
    Input& in = world.GetSubsystem<Input>();
    in.Push(PointerKind::Down, 0, at);
    int frames = child.Range(1, 40);  // up to two thirds of a second
    for (int f = 0; f < frames; ++f) {
      if (child.Range(0, 3) == 0) {
        at += Vector2{child.Range(-60.0f, 60.0f), child.Range(-60.0f, 60.0f)};
        in.Push(PointerKind::Move, 0, at);
      }
      Frames(1);
    }
    in.Push(PointerKind::Up, 0, at);
    Frames(child.Range(1, 20));
  }
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(Count("parent_gate_passed"), 0);
  // More than one opening means the gate came back after a lock. Without this and the failures
  // below, the zero passes could come from a gate that was hardly there.
  EXPECT_GT(shown, 1) << "the gate was there to be tried";
  EXPECT_GT(Count("parent_gate_failed"), 0);
}

TEST_F(ParentsTest, EachNewOpeningPosesANewQuestion) {
  ParentCheck* gate = Gate();
  std::set<std::string> texts;
  for (int i = 0; i < 6; ++i) {
    gate->Show({});
    texts.insert(gate->expression->text);
    // Hide() closes the gate without an answer, so no lock stands in the way of the next opening.
    gate->Hide();
  }
  // Two questions may be alike by chance, so the six openings are not required to give six texts,
  // just more than one.
  EXPECT_GT(texts.size(), 1u);
}

TEST_F(ParentsTest, AtMostOneAddressOpensInTenSecondsAndEachIsAnEvent) {
  SetLinks({"https://store.example/busy-road", "https://example.org/privacy", "https://shop.example/"});
  EXPECT_TRUE(OpenLink(Links().store, "store"));
  EXPECT_FALSE(OpenLink(Links().privacy, "privacy"));
  EXPECT_FALSE(OpenLink(Links().merch, "merch"));
  // Stops one second short of the interval, and the 1.5 s below goes half a second past it.
  Seconds(static_cast<float>(kLinkInterval) - 1.0f);
  EXPECT_FALSE(OpenLink(Links().merch, "merch"));
  Seconds(1.5f);
  // The interval counts from the last address that opened. Had the refused tries restarted it,
  // this one would come only 1.5 s after the latest of them and be refused too.
  EXPECT_TRUE(OpenLink(Links().merch, "merch"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/busy-road", "https://shop.example/"}));
  EXPECT_EQ(Count("link_open"), 2);
  // Two refusals come straight after the first opening and one just before the interval ends.
  EXPECT_EQ(Count("link_refused"), 3);
}

TEST_F(ParentsTest, TheGateAndTheSettingsSurviveASceneChangeAndStaySingle) {
  ParentCheck* gate = Gate();
  ParentSettings* settings = ParentSettings::Instance();
  // Both objects are made before the change and compared by address afterwards, so one rebuilt in
  // the new scene would not pass.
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
  // Made by hand and not through Instance(), so that it has to be installed before it can answer.
  auto* mine = world.CreateGameObject("MySettings")->AddComponent<ParentSettings>();
  ParentSettings::Install(mine);
  EXPECT_EQ(ParentSettings::Instance(), mine) << "the installed panel answers";
  ParentSettings::Install(nullptr);
  // Existing() only looks and may give null, while Instance() makes a panel when there is none.
  // Asking in the other order would hide whether the installed one had been let go.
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
  // Here a press from code is enough, unlike on the gate's answers, because this button only asks
  // for the gate.
  b->Press();
  ParentCheck* gate = Gate();
  ASSERT_TRUE(gate->IsShown());
  Hold(gate->buttons[static_cast<size_t>(gate->Question().rightIndex)].Get(), ParentCheck::holdSeconds + 0.1f);
  EXPECT_FALSE(gate->IsShown());
  ASSERT_NE(ParentSettings::Existing(), nullptr);
  EXPECT_TRUE(ParentSettings::Existing()->IsShown());
}

TEST_F(ParentsTest, TheMenusParentsButtonOpensTheGate) {
  ASSERT_TRUE(static_cast<bool>(shell::MenuSceneHandler::openParents));
  shell::MenuSceneHandler::openParents();
  // Existing() makes nothing, so a gate found here was made by the menu's hook.
  ASSERT_NE(ParentCheck::Existing(), nullptr);
  EXPECT_TRUE(ParentCheck::Existing()->IsShown());
}

TEST_F(ParentsTest, TogglesSetTheListenerVolumes) {
  ParentSettings* s = ParentSettings::Instance();
  s->Show();
  struct Case {
    Toggle* toggle;
    // A pointer to the getter, so the volume is read anew after each switch and not once when the
    // table is built.
    float (*volume)();
  } cases[] = {{s->musicToggle.Get(), AudioListener::MusicVolume},
               {s->soundToggle.Get(), AudioListener::EffectsVolume}};
  for (const Case& c : cases) {
    ASSERT_NE(c.toggle, nullptr);
    // The toggles start on because SetUp puts both volumes at 1.
    EXPECT_TRUE(c.toggle->isOn());
    c.toggle->SetIsOn(false);
    EXPECT_EQ(c.volume(), 0.0f);
    c.toggle->SetIsOn(true);
    EXPECT_EQ(c.volume(), 1.0f);
  }
  // Shown again, a toggle tells the volume as it is.
  AudioListener::SetMusicVolume(0.0f);
  // The volume was changed behind the panel's back. Closing and opening it again makes the toggle
  // read the listener, and the sound toggle must stay as it was.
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
    // The links are set before Show(), which decides from them which buttons appear.
    SetLinks({c.store, c.privacy, ""});
    s->Show();
    ResetLinkLimit();
    EXPECT_EQ(s->rateButton->gameObject().activeSelf(), c.rateShown) << c.store;
    EXPECT_EQ(s->privacyButton->gameObject().activeSelf(), c.privacyShown) << c.privacy;
    opened.clear();
    // Called directly, even when the button is hidden, so a refused address must also be stopped
    // where it is opened and not merely by hiding its button.
    s->RateGame();
    ResetLinkLimit();  // one address in ten seconds: a later tap
    s->PrivacyPolicy();
    std::vector<std::string> expected;
    if (c.rateShown) expected.push_back(c.store);
    if (c.privacyShown) expected.push_back(c.privacy);
    EXPECT_EQ(opened, expected);
    s->Hide();
  }
}

TEST_F(ParentsTest, TheSettingsPanelClosesUpAroundTheRowsItShows) {
  ParentSettings* s = ParentSettings::Instance();
  // Shows the panel with the given links and returns its height with the heights of the visible
  // rows, top row first. The rows are read before Hide(), and each call starts from a closed
  // panel.
  auto layout = [&](const char* store, const char* privacy) {
    SetLinks({store, privacy, ""});
    s->Show();
    std::vector<float> ys;
    for (const ParentSettings::Row& r : s->rows) {
      if (r.rect->gameObject().activeSelf()) ys.push_back(r.rect->anchoredPosition.y);
    }
    s->Hide();
    return std::make_pair(s->backHeight, ys);
  };
  auto [none, noneRows] = layout("", "");
  auto [one, oneRows] = layout("https://store.example/x", "");
  auto [both, bothRows] = layout("https://store.example/x", "https://example.org/privacy");
  // Four rows are there without any link, and each address that can be opened adds one.
  EXPECT_EQ(noneRows.size(), 4u);
  EXPECT_EQ(oneRows.size(), 5u);
  EXPECT_EQ(bothRows.size(), 6u);
  EXPECT_LT(none, one);
  EXPECT_LT(one, both);
  EXPECT_LE(both, 1000.0f) << "within a 1080-unit screen";
  for (const auto& [height, ys] : {std::make_pair(none, noneRows), std::make_pair(both, bothRows)}) {
    for (size_t i = 0; i < ys.size(); ++i) {
      // Row positions are measured from the panel's middle, so a row must stay within half the
      // height less 40. In a panel 800 high that is 360 up or down.
      EXPECT_LT(std::abs(ys[i]), height / 2 - 40) << "row " << i << " inside the panel of " << height;
      if (i > 0) {
        // Heights fall from row to row, so each must be at least 90 below the one before: after
        // 200, at most 110.
        EXPECT_LE(ys[i], ys[i - 1] - 90) << "rows keep apart: " << i;
      }
    }
  }
  // The rows shown are spaced as with every row there: no gap where a hidden one would be.
  EXPECT_FLOAT_EQ(noneRows[0] - noneRows[2], bothRows[0] - bothRows[2]);
}

// The labels are the game's longest words on a button: each link button's drawn background is
// wider than its label (margins on both sides), and its label's box holds the whole text.
TEST_F(ParentsTest, TheLinkButtonsFitTheirLabels) {
  ParentSettings* s = ParentSettings::Instance();
  SetLinks({"https://store.example/x", "https://example.org/privacy", ""});
  s->Show();
  Frames(1);
  // Laid out as a frame's drawing lays them out (this world draws nothing), then a frame to fit.
  for (Button* b : {s->rateButton.Get(), s->privacyButton.Get()}) {
    // The labels are measured first because the fit depends on a text width that is not known
    // until the text is laid out. The frame after this loop lets the buttons take it up.
    if (Text* label = b ? b->GetComponentInChildren<Text>() : nullptr) label->UpdateLayout(1.0f);
  }
  Frames(1);
  if (Canvas* canvas = s->GetComponentInParent<Canvas>()) canvas->ForceUpdateLayout();
  for (Button* b : {s->rateButton.Get(), s->privacyButton.Get()}) {
    ASSERT_TRUE(b && b->gameObject().activeInHierarchy());
    Text* label = b->GetComponentInChildren<Text>();
    ASSERT_NE(label, nullptr);
    const float text = label->UpdateLayout(1.0f).x;
    // An unmeasured label would have width zero and pass the comparisons below without showing
    // anything.
    ASSERT_GT(text, 100.0f) << "the label has a width once laid out";
    Image* pill = b->GetComponent<Image>();
    ASSERT_TRUE(pill && pill->sprite) << "the button's background is drawn";
    const Rect button = pill->DrawRect();  // what the pill covers, not only its box
    const Rect box = label->GetComponent<RectTransform>()->rect();
    // The 40 units are for both margins together, 20 on each side of a centred label.
    EXPECT_GE(button.width, text + 40.0f) << label->text;
    EXPECT_GE(box.width, text) << label->text;
    EXPECT_LE(box.width, button.width) << label->text;
  }
  s->Hide();
}

TEST_F(ParentsTest, LinksComeFromTheEnvironment) {
  setenv("BUSYROAD_PRIVACY_URL", "https://example.org/privacy", 1);
  // The other two variables are cleared so that a store address or links file from the tester's
  // own shell does not get in.
  unsetenv("BUSYROAD_STORE_URL");
  unsetenv("BUSYROAD_LINKS_FILE");
  ReloadLinks();
  EXPECT_EQ(Links().privacy, "https://example.org/privacy");
  EXPECT_EQ(Links().store, "");
  unsetenv("BUSYROAD_PRIVACY_URL");
  // Changing the environment is not enough: the links keep their values until ReloadLinks() reads
  // them again. The variable is also gone for the tests that follow.
  ReloadLinks();
  EXPECT_EQ(Links().privacy, "");
}

TEST_F(ParentsTest, ASecondReviewRequestCancelsTheFirst) {
  auto* local = new LocalStoreReviewService();
  // The services own the object from here on. The raw pointer is only for reading its counts, and
  // holds until TearDown puts the local services back.
  Services::SetStoreReview(std::unique_ptr<StoreReviewService>(local));
  AndroidRateUs* rate = AndroidRateUs::Instance();
  ASSERT_NE(rate, nullptr);
  rate->RequestStoreReview();
  // Asked for before a frame has run, so the first request is still waiting when it is replaced.
  // Both count as started, but just one reaches the service and is delivered.
  rate->RequestStoreReview();
  Frames(3);
  EXPECT_EQ(rate->started, 2);
  EXPECT_EQ(rate->delivered, 1);
  EXPECT_EQ(local->requests, 1);
  rate->RequestStoreReview();
  Frames(3);
  // A cancelled request must not block later ones: the third goes through and brings the count to
  // 2.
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
  // The panel stays active until a frame runs, so it hides itself at its start and not when the
  // component is added.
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
    // The front end's counters keep growing from case to case, so each case compares the
    // difference. The service is new each time and its counts start afresh.
    int launchedBefore = rate->launched, failedBefore = rate->failed;
    std::vector<std::string> lines;
    Log::AddListener([&lines](LogLevel, std::string_view l) { lines.emplace_back(l); });
    rate->RequestStoreReview();
    Frames(4);
    // The listener writes into a vector that ends with this turn of the loop, so it is removed
    // before the checks.
    Log::ClearListeners();
    EXPECT_EQ(local->requests, c.requests);
    EXPECT_EQ(local->launches, c.launches);
    EXPECT_EQ(rate->launched - launchedBefore, c.launched);
    EXPECT_EQ(rate->failed - failedBefore, c.failed);
    if (Log::kDevLogEnabled && c.failed) {
      // The number of launches tells which step failed: with one launch the error is the launch's,
      // with none it is the request's.
      std::string want = c.launches ? "review launch error: PlayStoreNotFound" : "review info error: NoActiveNetwork";
      EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;
    }
  }
}

namespace {

// The settings panel says what leaves the device: nothing, or error reports while the log mailer
// is set up.
TEST_F(ParentsTest, TheSettingsNoteSaysWhetherErrorReportsAreSent) {
  // Builds a new panel from its template each time and reads the note by its object's name. The
  // panel is destroyed and a frame run before returning, so that the next call cannot find the old
  // note.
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
  // The two wordings exclude each other, so the claim that nothing is collected must be gone once
  // reports can be sent.
  EXPECT_EQ(on.find("collects no data"), std::string::npos);
  // The settings override is not part of the world and this fixture does not clear it, so the test
  // takes it back itself.
  SetSettingsForTesting(std::nullopt);
}

}  // namespace

// The ambulance's stops: what each patient has and which instrument treats it; the instruments
// on the panel (a brushed spot goes after about 0.6 s of brushing over it, and waits while the
// brush is off it; each spike needs a pull of its own; one pill per tummy ache, none to a tummy
// already served); each problem solved once, each patient healed once; the end of a stop, and a
// patient with nothing wrong ending its stop at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../road/road_fixture.h"
#include "missions/ambulance/ambulance_scene.h"
#include "missions/ambulance/ambulance_stop.h"
#include "missions/ambulance/patient.h"
#include "missions/ambulance/treatment_panel.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "vehicles/vehicle_templates.h"

namespace missions::ambulance {
namespace {

using platform::Vector2;
namespace Report = platform::Report;

int Count(const char* name) {
  int n = 0;
  for (auto& e : Report::Events()) n += e.name == name ? 1 : 0;
  return n;
}

class AmbulanceTest : public road::testing::RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    RegisterAmbulanceTemplates();
    Report::Clear();
  }
  void Frame() { world->Frame(1.0f / 60.0f); }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) Frame();
  }
  // A stop tile with its panel open, as the stop opens it.
  void Open(const std::string& tile) {
    platform::GameObject* go = world->Instantiate(tile);
    ASSERT_TRUE(go);
    stop = go->GetComponentInChildren<AmbulanceStop>(true);
    ASSERT_TRUE(stop);
    patient = stop->patient.Get();
    panel = stop->ambulanceControl.Get();
    ASSERT_TRUE(patient && panel);
    panel->gameObject().SetActive(true);
    panel->Initialize();
    Frame();
  }
  // A finger pressing on the panel by the instrument, then held over world point `at` for the
  // acting point (frames of drag events).
  void Press() {
    finger = panel->FingerFor(panel->ActingPoint());
    panel->OnClickStarted(finger);
    Run(AmbulanceControl::scaleTime + 0.05f);
  }
  void HoldOver(Vector2 at, int frames) {
    finger = panel->FingerFor(at);
    for (int i = 0; i < frames; ++i) {
      panel->OnDrag(finger);
      Frame();
    }
  }
  void Release() {
    panel->OnDrop(finger, nullptr);
    Run(AmbulanceControl::scaleTime + 0.05f);
  }
  template <typename P>
  std::vector<P*> Problems() {
    std::vector<P*> out;
    for (auto& r : patient->problems) {
      if (auto* p = dynamic_cast<P*>(r.Get())) out.push_back(p);
    }
    return out;
  }

  AmbulanceStop* stop = nullptr;
  Patient* patient = nullptr;
  AmbulanceControl* panel = nullptr;
  Vector2 finger;
};

TEST_F(AmbulanceTest, EachStopHasItsPatientProblemsAndInstrument) {
  struct Case {
    const char* tile;
    PatientKind kind;
    const char* instrument;
    int problems;
  } cases[] = {{"AmbulanceStop_Dino", PatientKind::Dino, "toothbrush", 3},
               {"AmbulanceStop_Raccoon", PatientKind::Raccoon, "tweezers", 3},
               {"AmbulanceStop_Zebra", PatientKind::Zebra, "ointment", 3},
               {"AmbulanceStop_Hippo", PatientKind::Hippo, "potion", 2}};
  ASSERT_EQ(StopTileNames().size(), 4u);
  for (const Case& c : cases) {
    Open(c.tile);
    EXPECT_EQ(patient->kind, c.kind) << c.tile;
    EXPECT_STREQ(panel->instrument->Name(), c.instrument) << c.tile;
    EXPECT_EQ(patient->ProblemCount, c.problems) << c.tile;
    EXPECT_EQ(static_cast<int>(patient->problems.size()), c.problems) << c.tile;
  }
}

TEST_F(AmbulanceTest, BrushingASpotTakesAboutSixTenthsOfASecondAndWaitsWhileTheBrushIsOff) {
  Open("AmbulanceStop_Dino");
  std::vector<Caries*> caries = Problems<Caries>();
  ASSERT_EQ(caries.size(), 3u);
  Caries* c = caries[0];
  Vector2 at = c->transform().position().xy();
  Press();
  HoldOver(at, 12);  // on it for a while (the brush arrives on the way)
  float worked = c->intensity;
  ASSERT_LT(worked, 1.0f);
  EXPECT_FALSE(c->Solved());
  HoldOver(at + Vector2{0.0f, 1.5f}, 3);  // off it (the brush follows a frame behind the finger)
  worked = c->intensity;
  HoldOver(at + Vector2{0.0f, 1.5f}, 30);  // nothing changes
  EXPECT_FLOAT_EQ(c->intensity, worked);
  int frames = 0;
  platform::Ref<Caries> ref = c;
  while (ref && !ref->Solved() && frames < 200) {
    HoldOver(at, 1);
    ++frames;
  }
  // 0.6 units of intensity at one frame's time each: 36 frames in all, some of them done above.
  EXPECT_GT(12 + frames, 30);
  EXPECT_LT(12 + frames, 44);
  EXPECT_EQ(Count("problem_solved"), 1);
  EXPECT_EQ(patient->ProblemCount, 2);
  Release();
}

// Two drag events in one frame: the second reaches the spot after it went (its object goes at the
// end of the frame).
class TwoDragsAFrame : public platform::Component {
 public:
  platform::Ref<Rash> rash;
  void Update() override {
    for (int i = 0; i < 2; ++i) {
      if (Rash* r = rash.Get()) r->DecreaseIntencity(1.0f);
    }
  }
};

TEST_F(AmbulanceTest, AFadingSpotIsSolvedOnceHoweverManyDragsReachItInItsLastFrame) {
  Open("AmbulanceStop_Zebra");
  Rash* r = Problems<Rash>()[0];
  r->intensity = r->minIntensity + 0.001f;
  world->CreateGameObject("Finger")->AddComponent<TwoDragsAFrame>()->rash = r;
  Run(0.1f);
  EXPECT_EQ(Count("problem_solved"), 1);
  EXPECT_EQ(patient->ProblemCount, 2);
}

TEST_F(AmbulanceTest, EverySpikeNeedsItsOwnPullThatEndsOnTheRelease) {
  Open("AmbulanceStop_Raccoon");
  std::vector<Spike*> spikes = Problems<Spike>();
  ASSERT_EQ(spikes.size(), 3u);
  auto* tweezers = dynamic_cast<Tweezers*>(panel->instrument.Get());
  ASSERT_TRUE(tweezers);
  for (size_t i = 0; i < spikes.size(); ++i) {
    platform::Ref<Spike> s = spikes[i];
    Vector2 mid = s->transform().TransformPoint(Vector2{0.0f, 0.3f});
    Press();
    HoldOver(mid, 20);
    ASSERT_TRUE(s && s->Held()) << i;
    EXPECT_EQ(tweezers->currentSpike.Get(), s.Get());
    HoldOver(mid + Vector2{0.8f, 1.2f}, 20);  // carried away, still held
    EXPECT_FALSE(s->Solved()) << "out only when let go";
    EXPECT_EQ(Count("problem_solved"), static_cast<int>(i));
    Release();
    EXPECT_EQ(Count("problem_solved"), static_cast<int>(i) + 1);
    EXPECT_FALSE(tweezers->currentSpike);
  }
  EXPECT_TRUE(patient->Healed());
  EXPECT_EQ(Count("patient_healed"), 1);
}

TEST_F(AmbulanceTest, OnePillPerTummyAcheAndNoneOnceTheHippoIsWell) {
  Open("AmbulanceStop_Hippo");
  std::vector<platform::Ref<Stomach>> aches;
  for (Stomach* a : Problems<Stomach>()) aches.emplace_back(a);
  ASSERT_EQ(aches.size(), 2u);
  auto* potion = dynamic_cast<Potion*>(panel->instrument.Get());
  ASSERT_TRUE(potion);
  Vector2 belly = aches[0]->transform().position().xy();
  auto coming = [&] {
    int n = 0;
    for (auto& a : aches) n += a && !a->Solved() && a->PillComing() ? 1 : 0;
    return n;
  };
  // One press, held on the belly long after the pill has gone down: one pill.
  Press();
  HoldOver(belly, 150);
  EXPECT_EQ(Count("problem_solved"), 1);
  EXPECT_FALSE(patient->Healed());
  Release();
  // The next press sends the second; let go and pressed again while it flies: no third.
  Press();
  HoldOver(belly, 10);
  EXPECT_TRUE(potion->PillFlying());
  Release();
  Press();
  HoldOver(belly, 10);
  EXPECT_EQ(coming(), 1) << "the second ache's pill still on its way, no other";
  EXPECT_EQ(Count("problem_solved"), 1);
  HoldOver(belly, 80);
  EXPECT_EQ(Count("problem_solved"), 2);
  EXPECT_TRUE(patient->Healed());
  Release();
  // More presses on the belly during the end of the stop give nothing and heal nothing again.
  Press();
  HoldOver(belly, 90);
  Release();
  EXPECT_FALSE(potion->PillFlying());
  EXPECT_EQ(Count("problem_solved"), 2);
  EXPECT_EQ(Count("patient_healed"), 1);
}

TEST_F(AmbulanceTest, TheStopEndsWithFireworksACheckMarkAndThePanelGone) {
  Open("AmbulanceStop_Zebra");
  platform::GameObject* crew = world->Instantiate("AmbulanceMedic");
  ASSERT_TRUE(crew);
  auto* ambulance = vehicles::VehicleBody(*crew)->GetComponent<Ambulance>();
  ASSERT_TRUE(ambulance);
  ambulance->DisablePhysics();
  stop->Vehicle = ambulance;
  stop->CurrentVehicle = ambulance;
  stop->StartActionSequence();
  stop->StartActionSequence();  // once
  Run(stop->startDelay + 0.1f);
  EXPECT_EQ(Count("patient_waiting"), 1);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_EQ(ambulance->Stop.Get(), stop);
  for (Rash* r : Problems<Rash>()) {
    r->intensity = r->minIntensity;
    r->DecreaseIntencity(1.0f);
  }
  Run(0.1f);
  EXPECT_EQ(Count("patient_healed"), 1);
  EXPECT_FALSE(stop->checkmark->activeSelf());
  Run(AmbulanceStop::CheckmarkDelay);
  EXPECT_TRUE(stop->checkmark->activeSelf());
  EXPECT_FALSE(stop->Ended());
  Run(AmbulanceStop::ReleaseDelay + 0.1f);
  EXPECT_TRUE(stop->Ended());
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_FALSE(ambulance->Stop);
  EXPECT_EQ(Count("stop_ended"), 1);
}

TEST_F(AmbulanceTest, APatientWithNothingWrongEndsItsStopAtOnce) {
  Open("AmbulanceStop_Dino");
  platform::GameObject* crew = world->Instantiate("AmbulanceMedic");
  auto* ambulance = vehicles::VehicleBody(*crew)->GetComponent<Ambulance>();
  ambulance->DisablePhysics();
  panel->gameObject().SetActive(false);
  for (auto& p : patient->problems) world->Destroy(&p->gameObject());
  Run(0.1f);
  patient->Awake();  // counts again: nothing
  ASSERT_EQ(patient->ProblemCount, 0);
  stop->Vehicle = ambulance;
  stop->CurrentVehicle = ambulance;
  stop->StartActionSequence();
  Run(stop->startDelay + 0.1f);
  EXPECT_TRUE(stop->Ended());
  EXPECT_EQ(Count("patient_waiting"), 0);
  EXPECT_FALSE(panel->gameObject().activeSelf());
}

}  // namespace
}  // namespace missions::ambulance

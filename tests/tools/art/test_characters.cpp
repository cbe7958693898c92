// The drivers and passengers: each rig loads with the game's skeleton parser without a single
// error, carries the skins and animations the game plays, loops that end where they start, and
// one-shots that end in the pose the next animation starts from.
#include <gtest/gtest.h>

#ifdef BUSYROAD_TEST_RIGS

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/anim/skeleton_data.h"

namespace fs = std::filesystem;
using platform::Animation;
using platform::SkeletonData;
using platform::Timeline;
using platform::TimelineKind;

namespace {

// Checks the character rigs on disk against what the game asks of them. Load parses one rig by
// name and keeps the parser's messages beside the data. The parameterised tests then run for each
// driver and passenger, while EyesBush has a test of its own. The pose test samples each timeline
// at its animation's end and compares the values, through Near, with a start or setup pose. The
// name lists steer all this: they say which animations must exist and which ones count as loops.
const fs::path kSkeletons = fs::path(BUSYROAD_ASSETS_DIR) / "skeletons";

// Each name is also the rig's folder, its file stem and its test's name. Being in this list brings
// in the outfit and icon rules and the longer animation list.
const std::vector<std::string> kDrivers = {"Brom", "Pellin", "Oska", "Mother"};
const std::vector<std::string> kPassengers = {"Grandpa", "Auntie", "Bear", "Bunny"};
const std::vector<std::string> kDriverAnimations = {"idle",  "walk",     "jump",       "hi",        "no",      "money",
                                                    "throw", "idle_car", "idle_start", "idle_stop", "idle_up", "moto",
                                                    "cup",   "cup_idle", "select_bar", "happy"};
const std::vector<std::string> kPassengerAnimations = {"idle", "walk", "jump", "hi", "money"};
// Matched by name for every rig. An animation left out of this list is judged as a one-shot, so a
// new loop must be added here.
const std::vector<std::string> kLoops = {"idle",      "walk",    "idle_car", "idle_start",
                                         "idle_stop", "idle_up", "moto",     "cup_idle"};

// When the file cannot be opened, data stays null and messages stays empty, so tests assert data
// before they use it.
struct Loaded {
  std::shared_ptr<SkeletonData> data;
  SkeletonData::Messages messages;
};

// "Brom" is read from skeletons/Brom/Brom.skeleton.json, and the parser is also given that folder.
Loaded Load(const std::string& name) {
  Loaded l;
  fs::path file = kSkeletons / name / (name + ".skeleton.json");
  std::ifstream in(file);
  if (!in) return l;
  std::stringstream text;
  text << in.rdbuf();
  l.data = SkeletonData::Parse(text.str(), file.string(), file.parent_path().string(), &l.messages);
  return l;
}

std::vector<float> Sample(const Timeline& t, float time) {
  std::vector<float> v(size_t(t.ValueCount()), 0.0f);
  // A timeline that reports no value becomes NAN, which Near never accepts, so it fails the check
  // instead of passing as zeros.
  if (!t.Sample(time, v.data())) v.assign(v.size(), NAN);
  return v;
}

// The pose a timeline leaves when nothing plays: no added angle or offset, scale 1, the slot's setup picture.
std::vector<float> SetupValues(const SkeletonData& d, const Timeline& t) {
  switch (t.kind) {
    case TimelineKind::Rotate: return {0.0f};
    case TimelineKind::Translate: return {0.0f, 0.0f};
    case TimelineKind::Scale: return {1.0f, 1.0f};
    // Cast to float so that a picture goes through the same comparison as an angle; two different
    // whole numbers are at least 1 apart, far beyond the tolerance.
    case TimelineKind::Attachment: return {float(d.slots[size_t(t.target)].attachment)};
    case TimelineKind::Color: return {1.0f, 1.0f, 1.0f, 1.0f};
  }
  // A kind not handled above gives no values, and Near then fails on the size against a timeline
  // that has some.
  return {};
}

bool Near(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return false;
  // The test is written as "not less than" because a comparison with NAN is false: asking for a
  // difference of 1e-3 or more would let NAN through. Angles are not wrapped here, so 0 and 360
  // count as different.
  for (size_t i = 0; i < a.size(); ++i)
    if (!(std::abs(a[i] - b[i]) < 1e-3f)) return false;
  return true;
}

std::string TimelineName(const SkeletonData& d, const Timeline& t) {
  // target is an index into slots for these two kinds and into bones for the others; a new kind
  // that drives slots must be added here, or the wrong array is read.
  bool slot = t.kind == TimelineKind::Attachment || t.kind == TimelineKind::Color;
  return slot ? "slot " + d.slots[size_t(t.target)].name : "bone " + d.bones[size_t(t.target)].name;
}

class Characters : public ::testing::TestWithParam<std::string> {};

TEST_P(Characters, LoadCleanlyWithTheirSkinsAndAnimations) {
  const std::string name = GetParam();
  Loaded l = Load(name);
  ASSERT_TRUE(l.data) << name << " does not load";
  // Messages below Error are let through; an Error fails the test even when the rig still gave
  // data.
  for (const auto& [level, line] : l.messages) {
    EXPECT_NE(level, platform::LogLevel::Error) << line;
  }
  const SkeletonData& d = *l.data;
  ASSERT_FALSE(d.skins.empty());
  // The order in the file matters: "original" has to be the first skin, not just one of them.
  EXPECT_EQ(d.skins.front().name, "original");
  EXPECT_GE(d.FindBone("hand_r"), 0) << "the hand that holds the cup and coins";
  for (const auto& img : d.images) EXPECT_TRUE(fs::exists(img.fullPath)) << img.path;
  bool driver = std::find(kDrivers.begin(), kDrivers.end(), name) != kDrivers.end();
  if (driver) {
    EXPECT_GE(d.skins.size(), 3u) << "original and at least two outfits";
    // Icons are found by skin name, so Brom's first skin needs Brom/icons/original.svg.
    for (const auto& s : d.skins) EXPECT_TRUE(fs::exists(kSkeletons / name / "icons" / (s.name + ".svg"))) << s.name;
  }
  for (const auto& a : driver ? kDriverAnimations : kPassengerAnimations) EXPECT_TRUE(d.HasAnimation(a)) << a;
}

TEST_P(Characters, LoopsEndWhereTheyStartAndOneShotsReturnToTheSetupPose) {
  Loaded l = Load(GetParam());
  ASSERT_TRUE(l.data);
  const SkeletonData& d = *l.data;
  // Null for a rig without cup_idle; a "cup" animation there would be held to the setup pose like
  // other one-shots.
  const Animation* cupIdle = d.FindAnimation("cup_idle");
  for (const Animation& a : d.animations) {
    SCOPED_TRACE(a.name);
    bool loop = std::find(kLoops.begin(), kLoops.end(), a.name) != kLoops.end();
    for (const Timeline& t : a.timelines) {
      std::vector<float> end = Sample(t, a.duration);
      if (loop) {
        EXPECT_TRUE(Near(Sample(t, 0.0f), end)) << TimelineName(d, t) << " jumps at the loop point";
      } else if (a.name == "cup" && cupIdle) {
        // The cup ends held up, where cup_idle begins.
        for (const Timeline& next : cupIdle->timelines) {
          // Timelines are paired by what they drive and how, since the two animations need not
          // list them in the same order.
          if (next.kind == t.kind && next.target == t.target) {
            EXPECT_TRUE(Near(Sample(next, 0.0f), end)) << TimelineName(d, t) << " does not meet cup_idle";
          }
        }
      } else {
        EXPECT_TRUE(Near(SetupValues(d, t), end)) << TimelineName(d, t) << " does not end in the setup pose";
      }
    }
  }
}

TEST(EyesBush, LoadsCleanlyWithItsTwoAnimations) {
  Loaded l = Load("EyesBush");
  ASSERT_TRUE(l.data);
  for (const auto& [level, line] : l.messages) EXPECT_NE(level, platform::LogLevel::Error) << line;
  EXPECT_TRUE(l.data->HasAnimation("1_long_animation"));
  EXPECT_TRUE(l.data->HasAnimation("2_quick_animation_blinking_eyes"));
  for (const auto& img : l.data->images) EXPECT_TRUE(fs::exists(img.fullPath)) << img.path;
}

std::vector<std::string> Cast() {
  std::vector<std::string> all = kDrivers;
  all.insert(all.end(), kPassengers.begin(), kPassengers.end());
  return all;
}

// The lambda names each case after its rig, as in Cast/Characters.<test>/Brom. GoogleTest wants
// such names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cast, Characters, ::testing::ValuesIn(Cast()), [](const auto& info) { return info.param; });

}  // namespace

#endif  // BUSYROAD_TEST_RIGS

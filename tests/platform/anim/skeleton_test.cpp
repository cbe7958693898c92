// Bone poses, timelines, skins and reading skeleton files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "anim_test_util.h"
#include "platform/anim/animation_state.h"
#include "platform/anim/skeleton.h"
#include "platform/core/log.h"

namespace platform {
namespace {

// A chain of three bones: root at (10, 5) turned 90 degrees; upper at (2, 0) scaled 2 x 1 and
// turned 30 degrees; lower at (3, 0) turned -30 degrees.
constexpr const char* kChain = R"({
  "bones": [
    {"name": "root", "x": 10, "y": 5, "rotation": 90},
    {"name": "upper", "parent": "root", "x": 2, "rotation": 30, "scaleX": 2, "length": 3},
    {"name": "lower", "parent": "upper", "x": 3, "rotation": -30, "length": 2}
  ],
  "slots": [{"name": "arm", "bone": "lower", "attachment": "hand"}],
  "skins": {"original": {"arm": {"hand": {"image": "hand.svg", "width": 1, "height": 1}}}}
})";

// The expected values are worked out by hand from the JSON numbers, so the composition of the
// bones is checked against geometry rather than against itself. The root's turn, upper's uneven
// scale and lower's counter-turn together catch a wrong multiplication order, which simpler poses
// could hide.
TEST(Skeleton, ChainWorldTransformsMatchHandComputedPose) {
  auto data = ParseQuiet(kChain);
  ASSERT_TRUE(data);
  Skeleton sk(data);
  sk.UpdateWorldTransform();
  const Bone* root = sk.FindBone("root");
  const Bone* upper = sk.FindBone("upper");
  const Bone* lower = sk.FindBone("lower");
  // An ASSERT, because the pointers are dereferenced below and an EXPECT would carry on into a
  // null one.
  ASSERT_TRUE(root && upper && lower);

  // root: at (10, 5), x axis pointing up.
  ExpectNear(root->WorldPosition(), {10, 5});
  EXPECT_NEAR(root->WorldRotation(), 90, 1e-3);
  // upper: (2, 0) in root space is 2 up: (10, 7); its axis turned 120 degrees.
  ExpectNear(upper->WorldPosition(), {10, 7});
  EXPECT_NEAR(upper->WorldRotation(), 120, 1e-3);
  // lower: (3, 0) in upper space, stretched by upper's scale x 2 to 6 along 120 degrees.
  Vector2 expected{10 + 6 * std::cos(120 * kDeg), 7 + 6 * std::sin(120 * kDeg)};
  // With cos 120 = -0.5 and sin 120 = 0.866 this is about (7, 12.196).
  ExpectNear(lower->WorldPosition(), expected);
  // The data alone gives the same setup positions, without a skeleton built.
  ExpectNear(data->SetupPosition("lower"), expected);
  ExpectNear(data->SetupPosition("upper"), {10, 7});
  ExpectNear(data->SetupPosition("none"), {0, 0});
  // The non-uniform parent scale shears the child: its x axis is upper's axes applied to
  // (cos -30, sin -30) -> (2 cos -30, sin -30) in upper's frame, then turned by 120.
  float lx = 2 * std::cos(-30 * kDeg), ly = std::sin(-30 * kDeg);
  // Dividing by kDeg turns radians back into degrees. Here lx is about 1.732 and ly is -0.5, which
  // gives -16.1 degrees and a world angle near 103.9. Merely adding up the rotations would give 90
  // + 30 - 30 = 90, so this line tells a real matrix product from a sum of angles.
  float expectAngle = 120 + std::atan2(ly, lx) / kDeg;
  EXPECT_NEAR(lower->WorldRotation(), expectAngle, 1e-3);
  // The world scale along x is the length of the transformed x axis: sqrt(3 + 0.25), about 1.803,
  // although lower itself has no scale of its own.
  EXPECT_NEAR(lower->WorldScale().x, std::sqrt(lx * lx + ly * ly), 1e-4);
  // The end of lower (its length along its x axis).
  ExpectNear(
      lower->LocalToWorld({2, 0}),
      expected + Vector2{std::cos(expectAngle * kDeg), std::sin(expectAngle * kDeg)} * (2 * lower->WorldScale().x));
}

// Only the root's local rotation is written. Upper moves because the update recomputes it from its
// parent: with the root unturned, its offset (2, 0) lands at (10 + 2, 5).
TEST(Skeleton, PoseChangesPropagateToChildrenAndSetupPoseRestores) {
  auto data = ParseQuiet(kChain);
  Skeleton sk(data);
  sk.FindBone("root")->rotation = 0;
  sk.UpdateWorldTransform();
  ExpectNear(sk.FindBone("upper")->WorldPosition(), {12, 5});
  // The reset brings back the root's 90 degrees, and the update after it carries them down the
  // chain to upper.
  sk.SetToSetupPose();
  sk.UpdateWorldTransform();
  ExpectNear(sk.FindBone("upper")->WorldPosition(), {10, 7});
}

// Timelines: one bone keyed with each curve kind.
constexpr const char* kCurves = R"({
  "bones": [{"name": "b", "rotation": 10, "x": 1, "scaleX": 2}],
  "slots": [{"name": "s", "bone": "b", "color": "FFFFFF", "attachment": "a"}],
  "skins": {"original": {"s": {"a": {"image": "a.svg"}, "b": {"image": "b.svg"}}}},
  "animations": {
    "lin": {"bones": {"b": {
      "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}],
      "translate": [{"time": 0.5, "x": 0, "y": 0}, {"time": 1.5, "x": 4, "y": -2}],
      "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 3, "y": 0.5}]}}},
    "step": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"},
                                         {"time": 1, "angle": 90}]}}},
    "bez": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0, "curve": [0.42, 0, 0.58, 1]},
                                        {"time": 1, "angle": 100}]}}},
    "named": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0, "curve": "easeInQuad"},
                                          {"time": 2, "angle": 100}]}}},
    "slots": {"slots": {"s": {
      "attachment": [{"time": 0.25, "name": "b"}, {"time": 0.75, "name": null}],
      "color": [{"time": 0, "color": "FF000080"}, {"time": 1, "color": "0000FFFF"}]}}}
  }
})";

TEST(Timeline, InterpolatesEachCurveKindAtKnownTimes) {
  auto data = ParseQuiet(kCurves);
  ASSERT_TRUE(data);
  Skeleton sk(data);
  // The reference is taken once and read after every Apply, so the test relies on poses being
  // written into the same Bone object.
  Bone& b = *sk.FindBone("b");
  struct Case {
    const char* anim;
    float time;
    float rotation;  // setup 10 + keyed angle
  };
  // Rotations are keyed relative to the setup angle of 10. For "lin" at 0.25 s that is 10 + 90 *
  // 0.25 = 32.5, and at 3 s, past the last key, the last value holds: 10 + 90 = 100. The stepped
  // curve stays at its first key right up to 0.99 s and jumps at 1 s.
  const Case cases[] = {
      {"lin", 0.0f, 10.0f},
      {"lin", 0.25f, 32.5f},
      {"lin", 1.0f, 100.0f},
      {"lin", 3.0f, 100.0f},
      {"step", 0.0f, 10.0f},
      {"step", 0.99f, 10.0f},
      {"step", 1.0f, 100.0f},
      // ease-in-out is symmetric: half way at half time, slow at the ends.
      {"bez", 0.5f, 60.0f},
      // easeInQuad's approximation is close to t^2 in the middle.
      {"named", 1.0f, 10.0f + 100.0f * 0.25f},
  };
  for (const Case& c : cases) {
    // Starting from the setup pose keeps the cases independent, so a channel which one animation
    // leaves alone cannot carry a value over from the case before.
    sk.SetToSetupPose();
    sk.Apply(*data->FindAnimation(c.anim), c.time);
    // The named curve only approximates t squared, so it gets 3 degrees of slack. Its keys are 2 s
    // apart, so 1 s is t = 0.5 and the ideal angle is 10 + 25 = 35.
    float tol = std::string(c.anim) == "named" ? 3.0f : 1e-3f;
    EXPECT_NEAR(b.rotation, c.rotation, tol) << c.anim << " at " << c.time;
  }
  sk.SetToSetupPose();
  sk.Apply(*data->FindAnimation("bez"), 0.1f);
  // Linear motion would have turned 10 degrees by 0.1 s; the eased one must have turned less than
  // half of that.
  EXPECT_LT(b.rotation - 10.0f, 10.0f * 0.5f) << "an ease-in starts slower than linear";

  // Translation adds to the setup position, holds before its first key as the setup pose.
  sk.SetToSetupPose();
  sk.Apply(*data->FindAnimation("lin"), 0.25f);
  EXPECT_FLOAT_EQ(b.x, 1.0f);
  sk.SetToSetupPose();
  sk.Apply(*data->FindAnimation("lin"), 1.0f);
  // The translate keys lie at 0.5 and 1.5 s, so 1 s is half way: x is 4 / 2 = 2 on top of the
  // setup 1, and y is -2 / 2 = -1 on top of 0.
  EXPECT_NEAR(b.x, 1 + 2, 1e-4);
  EXPECT_NEAR(b.y, -1, 1e-4);
  // Scale multiplies the setup scale.
  EXPECT_NEAR(b.scaleX, 2 * 3, 1e-4);
  // The bone gives no scaleY, so the factor 0.5 applies to a setup scale of 1.
  EXPECT_NEAR(b.scaleY, 0.5, 1e-4);
}

// Evaluate is compared with Solve at 101 evenly spaced points, which also fall between the entries
// of a coarser table, where interpolation errors show.
TEST(Timeline, CurveTablesFollowTheExactBezier) {
  const char* names[] = {"ease", "easeInOutSine", "easeInQuad", "easeOutCubic", "easeOutBack", "easeInOutBack"};
  for (const char* name : names) {
    Curve c;
    ASSERT_TRUE(Curve::FromName(name, c)) << name;
    float top = 0;
    for (int i = 0; i <= 100; ++i) {
      float t = static_cast<float>(i) / 100.0f;
      EXPECT_NEAR(c.Evaluate(t), c.Solve(t), 0.01f) << name << " at " << t;
      top = std::max(top, c.Evaluate(t));
    }
    // The ends are held far tighter than the 0.01 above: a curve that missed 0 or 1 would make the
    // pose jump at a key.
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 1);
    // This curve rises above 1 before settling, so a table clamped to 0..1 would fail here.
    if (std::string(name) == "easeOutBack") {
      EXPECT_GT(top, 1.05f) << "the overshoot survives";
    }
  }
  Curve unknown;
  EXPECT_FALSE(Curve::FromName("wobbly", unknown));
}

TEST(Timeline, SlotAttachmentAndColourKeys) {
  auto data = ParseQuiet(kCurves);
  Skeleton sk(data);
  Slot& s = *sk.FindSlot("s");
  const Animation& anim = *data->FindAnimation("slots");
  // Resetting before each Apply lets the times be asked for in any order. A slot without an
  // attachment reads as "none", so a cleared slot can be compared like a named one.
  auto nameAt = [&](float t) {
    sk.SetToSetupPose();
    sk.Apply(anim, t);
    return s.attachment ? s.attachment->name : std::string("none");
  };
  EXPECT_EQ(nameAt(0.0f), "a");  // before the first key: setup
  EXPECT_EQ(nameAt(0.5f), "b");
  // The key at 0.75 s has a null name, which empties the slot instead of leaving "b" in place.
  EXPECT_EQ(nameAt(1.0f), "none");
  // The last nameAt call left the slot posed at 1 s, so the colour check starts again from setup.
  sk.SetToSetupPose();
  sk.Apply(anim, 0.5f);
  EXPECT_NEAR(s.color.r, 0.5f, 1e-3);
  EXPECT_NEAR(s.color.b, 0.5f, 1e-3);
  // Alpha goes from hex 80, which is 128 of 255, to full: (0.502 + 1) / 2, about 0.751.
  EXPECT_NEAR(s.color.a, (128 / 255.0f + 1) / 2, 1e-3);
}

constexpr const char* kSkins = R"({
  "bones": [{"name": "root"}, {"name": "head", "parent": "root", "y": 2}],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "head", "bone": "head", "attachment": "head"},
    {"name": "hat", "bone": "head"}
  ],
  "skins": {
    "blue": {"body": {"body": {"image": "body_blue.svg", "width": 2, "height": 3}}},
    "original": {
      "body": {"body": {"image": "body.svg", "width": 2, "height": 3}},
      "head": {"head": {"image": "head.svg", "width": 2, "height": 2, "pivot": [0.5, 0]}}
    },
    "hatted": {"hat": {"hat": {"image": "hat.svg"}}}
  }
})";

TEST(Skin, SwitchesAttachmentsFallsBackToDefaultAndIgnoresUnknownNames) {
  auto data = ParseQuiet(kSkins);
  ASSERT_TRUE(data);
  ASSERT_EQ(data->skins.front().name, "original");  // the default comes first whatever the order
  Skeleton sk(data);
  // An attachment refers to its picture by index into the data's images. A negative index is read
  // as having no picture, and the check must come before the cast to size_t, which would turn it
  // into a huge index.
  auto image = [&](const char* slot) {
    const Slot* s = sk.FindSlot(slot);
    return s->attachment && s->attachment->image >= 0 ? data->images[static_cast<size_t>(s->attachment->image)].path
                                                      : std::string("none");
  };
  EXPECT_EQ(sk.SkinName(), "original");
  EXPECT_EQ(image("body"), "body.svg");
  EXPECT_EQ(image("head"), "head.svg");

  EXPECT_TRUE(sk.SetSkin("blue"));
  EXPECT_EQ(image("body"), "body_blue.svg");
  EXPECT_EQ(image("head"), "head.svg") << "a slot the skin leaves out shows the default skin's";

  // A refused name must leave the current skin and its pictures as they were, not drop back to the
  // default.
  EXPECT_FALSE(sk.SetSkin("purple"));
  EXPECT_EQ(sk.SkinName(), "blue");
  EXPECT_EQ(image("body"), "body_blue.svg");

  // A slot with no setup attachment stays empty until something names one.
  EXPECT_TRUE(sk.SetSkin("hatted"));
  EXPECT_EQ(image("hat"), "none");
  // The first name is the slot and the second the attachment. The hat can be found because
  // "hatted" is the current skin.
  EXPECT_TRUE(sk.SetAttachment("hat", "hat"));
  EXPECT_EQ(image("hat"), "hat.svg");
  EXPECT_TRUE(sk.SetSkin("original"));
  EXPECT_EQ(image("hat"), "none") << "the default skin has no hat";
}

TEST(SkeletonFile, BadElementsAreLoggedOnceEachAndSkipped) {
  struct Case {
    const char* name;
    const char* json;
    int errors;           // error lines expected
    const char* mention;  // a word each error line must carry
  };
  // Each case spoils one thing. In the second, "a" goes because its parent is unknown and "b" then
  // goes because "a" is gone, hence two lines. In the fourth, 1e39 is a valid JSON number but lies
  // beyond the largest float, about 3.4e38.
  const Case cases[] = {
      {"missing parent", R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "nobody"}]})", 1, "nobody"},
      {"child of a skipped bone",
       R"({"bones": [{"name": "root"}, {"name": "a", "parent": "x"}, {"name": "b", "parent": "a"}]})", 2, "parent"},
      {"number as text", R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "rotation": "ten"}]})", 1,
       "rotation"},
      {"overflowing number", R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1e39}]})", 1,
       "arm"},
      {"slot of unknown bone", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "ghost"}]})", 1,
       "ghost"},
      {"timeline of unknown bone",
       R"({"bones": [{"name": "root"}],
           "animations": {"idle": {"bones": {"ghost": {"rotate": [{"time": 0, "angle": 1}]}}}}})",
       1, "ghost"},
      {"unknown curve",
       R"({"bones": [{"name": "root"}],
           "animations": {"idle": {"bones": {"root": {"rotate": [{"time": 0, "curve": "wobbly"}]}}}}})",
       1, "wobbly"},
      {"bad colour", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": "red"}]})", 1,
       "colour"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, made before parsing, so the count holds this case's lines
    // alone.
    LogCapture log;
    auto data = SkeletonData::Parse(c.json, c.name);
    ASSERT_TRUE(data) << c.name << ": a skeleton with bad parts still loads";
    EXPECT_EQ(log.errors.size(), static_cast<size_t>(c.errors)) << c.name;
    for (const std::string& line : log.errors) {
      EXPECT_NE(line.find(c.mention), std::string::npos) << c.name << ": " << line;
      EXPECT_NE(line.find(c.name), std::string::npos) << "the line names the file: " << line;
    }
    // On the data FindBone gives an index, negative when there is no such bone; on a Skeleton it
    // gives a pointer.
    EXPECT_TRUE(data->FindBone("root") >= 0);
    // What was skipped is gone; the skeleton still poses.
    Skeleton sk(data);
    sk.UpdateWorldTransform();
  }
  // The timeline case keeps its animation, without the bad timeline.
  LogCapture log;
  // Index 5 is the "timeline of unknown bone" case, so inserting a row above it in the table means
  // changing this number.
  auto data = SkeletonData::Parse(cases[5].json, "again");
  ASSERT_TRUE(data->FindAnimation("idle"));
  EXPECT_TRUE(data->FindAnimation("idle")->timelines.empty());
}

TEST(SkeletonFile, TextThatIsNoSkeletonGivesNullAndOneLine) {
  // In turn: nothing at all, broken syntax, valid JSON that is not an object, an object without
  // bones, and a bone without a name.
  const char* inputs[] = {"", "{not json", "[1, 2]", R"({"slots": []})", R"({"bones": [{"x": 1}]})"};
  for (const char* text : inputs) {
    LogCapture log;
    EXPECT_FALSE(SkeletonData::Parse(text, "broken.json")) << text;
    EXPECT_GE(log.errors.size(), 1u) << text;
    EXPECT_LE(log.errors.size(), 2u) << text;
  }
  LogCapture log;
  EXPECT_FALSE(SkeletonData::LoadFile("/nonexistent/skeleton.json"));
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("/nonexistent/skeleton.json"), std::string::npos);
}

// "keys" ends with its key at 1.2 s, which is later than its event at 0.8. "events" has no
// timelines, so its event at 2.5 s sets the length. "given" keeps its stated 3 s although its last
// key is at 1 s.
TEST(SkeletonFile, DurationIsTheLastKeyOrEventUnlessGiven) {
  auto data = ParseQuiet(R"({
    "bones": [{"name": "root"}],
    "animations": {
      "keys": {"bones": {"root": {"rotate": [{"time": 0.4}, {"time": 1.2}]}},
               "events": [{"time": 0.8, "name": "step"}]},
      "events": {"events": [{"time": 2.5, "name": "late", "int": 3, "float": 0.5, "string": "s"}]},
      "given": {"duration": 3, "bones": {"root": {"rotate": [{"time": 1}]}}}
    }
  })");
  ASSERT_TRUE(data);
  EXPECT_FLOAT_EQ(data->FindAnimation("keys")->duration, 1.2f);
  EXPECT_FLOAT_EQ(data->FindAnimation("events")->duration, 2.5f);
  EXPECT_FLOAT_EQ(data->FindAnimation("given")->duration, 3.0f);
  const EventKey& ev = data->FindAnimation("events")->events.at(0);
  EXPECT_EQ(ev.intValue, 3);
  EXPECT_FLOAT_EQ(ev.floatValue, 0.5f);
  EXPECT_EQ(ev.stringValue, "s");
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Damaged copies of the test figure: whatever survives parsing must pose and play safely.
TEST(SkeletonFile, DamagedFilesNeverBreakPlaying) {
  std::ifstream in(std::string(BUSYROAD_ASSETS_DIR) + "/skeletons/test_figure/test_figure.skeleton.json");
  std::stringstream buf;
  buf << in.rdbuf();
  const std::string original = buf.str();
  // A file that could not be opened leaves the text empty and stops the test here, before damage()
  // would take a remainder by a size of zero.
  ASSERT_GT(original.size(), 1000u);
  const char replacements[] = {'"', '{', '}', '[', ']', ',', ':', '-', '9', 'x', ' ', 'e', '.'};
  // The fixed seed repeats the same damage on every run, so a failing round can be reproduced.
  uint32_t seed = 12345;
  auto next = [&] {
    // Unsigned arithmetic wraps at 32 bits, which serves as the generator's modulus. The low bits
    // of such a sequence repeat after very few steps, so the shift drops eight of them before
    // callers take small remainders.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  // Damage of three kinds in turn: the syntax, the numbers (digits changed, signs flipped), the
  // names (letters changed: unknown bones, slots, attachments, curves).
  auto damage = [&](std::string& text, int kind) {
    for (int k = 0; k < 3; ++k) {
      size_t at = next() % text.size();
      if (kind == 0) {
        text[at] = replacements[next() % sizeof(replacements)];
        continue;
      }
      // From the random spot the search walks forward, wrapping at the end, to the first character
      // of the wanted kind. It goes round once at most, so a text with no such character is left
      // unchanged instead of looping forever.
      for (size_t n = 0; n < text.size(); ++n, at = (at + 1) % text.size()) {
        char c = text[at];
        if (kind == 1 && c >= '0' && c <= '9') {
          // About one hit in five becomes a minus sign, which may flip a number or break it when
          // it lands in the middle; the others become a random digit, possibly the same one.
          text[at] = next() % 5 == 0 ? '-' : static_cast<char>('0' + next() % 10);
          break;
        }
        if (kind == 2 && c >= 'a' && c <= 'z') {
          text[at] = static_cast<char>('a' + next() % 26);
          break;
        }
      }
    }
  };
  int loaded = 0, valueDamaged = 0;
  for (int round = 0; round < 300; ++round) {
    std::string text = original;
    // Taking the kinds in turn gives each of them 100 of the 300 rounds.
    damage(text, round % 3);
    SkeletonData::Messages messages;
    auto data = SkeletonData::Parse(text, "damaged", "", &messages);
    if (!data) {
      EXPECT_FALSE(messages.empty()) << "a refused file says why";
      continue;
    }
    ++loaded;
    // The comparison adds 1 for rounds with damaged numbers or names and 0 for damaged syntax.
    valueDamaged += round % 3 != 0;
    Skeleton skeleton(data);
    AnimationState state(data);
    // Each surviving animation loops on track 0 for five steps of 0.3 s, 1.5 s in all. The order
    // within a step matters: Update moves the time, Apply writes the local pose, and the last call
    // derives the world transforms from it.
    for (const Animation& a : data->animations) {
      state.SetAnimation(0, &a, true);
      for (int i = 0; i < 5; ++i) {
        state.Update(0.3f);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
      }
    }
    for (const SkinData& s : data->skins) skeleton.SetSkin(s.name);
    for (const Bone& b : skeleton.bones()) {
      // A NaN or infinity in a parent spreads to its children through the world transforms, so
      // looking at the positions also catches bad values from further up the chain.
      ASSERT_TRUE(std::isfinite(b.world.tx) && std::isfinite(b.world.ty)) << b.name();
    }
  }
  // There are 200 such rounds, so more than three quarters of them must still load. Without this
  // floor the test could pass by refusing nearly every file and playing nothing.
  EXPECT_GT(valueDamaged, 150) << "damaged values and names leave a usable skeleton";
  // Being strictly greater means that at least one file with damaged syntax loaded too.
  EXPECT_GT(loaded, valueDamaged);
}

}  // namespace
}  // namespace platform

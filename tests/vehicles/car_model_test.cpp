// The car model's drive and aids, case by case on a car built by hand.
#include <cmath>

#include "platform/math/mathf.h"
#include "vehicles_fixture.h"

namespace vehicles::testing {
namespace {

// A car that has already settled on the road, so a test may set speeds, heights and flags by hand
// and call one method without a frame in between. Running frames lets the physics and the ground
// check change those values again.
class CarModelTest : public VehiclesTest {
 protected:
  void SetUp() override {
    VehiclesTest::SetUp();
    Road();
    car = Car();
    Frames(30);  // settle on the road
    ASSERT_TRUE(car->Grounded);
  }
  CarModel* car = nullptr;
};

TEST_F(CarModelTest, BrakesByDirectionWithOneStopSoundPerBrake) {
  // The car brakes when power and InitialDirection have opposite signs. In the air the wheels
  // still lock but no sound plays, and a direction of 0 opposes neither side.
  struct Case {
    float power, direction;
    bool grounded, brakes, stopSound;
  } cases[] = {
      {1.0f, -0.5f, true, true, true},  {-1.0f, 0.5f, true, true, true},   {1.0f, -0.5f, false, true, false},
      {1.0f, 0.0f, true, false, false}, {-1.0f, 0.0f, true, false, false}, {1.0f, 0.5f, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "power " << c.power << " direction " << c.direction << " grounded "
                                      << c.grounded);
    // Zero power ends the brake of the case before, so that the next one may sound again. The
    // plays are compared with a count taken here because the recorder keeps adding up over the
    // cases.
    car->Move(0.0f);
    car->ResumeMovement();
    int before = audio.Plays(SoundType::CarStop);
    car->InitialDirection = c.direction;
    car->Grounded = c.grounded;
    car->Move(c.power);
    EXPECT_EQ(Wheel(car, 0)->freezeRotation(), c.brakes);
    EXPECT_EQ(audio.Plays(SoundType::CarStop) - before, c.stopSound ? 1 : 0);
    EXPECT_EQ(car->power, c.power);  // recorded even when braking
  }
}

TEST_F(CarModelTest, HoldingTheBrakePlaysTheStopSoundOnceAndAgainAfterALetGo) {
  car->InitialDirection = -1.0f;
  // Ten calls stand for a held pedal. breakCommitted remembers that the brake has sounded, and
  // zero power clears it, which is why the later press is heard.
  for (int i = 0; i < 10; ++i) car->Move(1.0f);
  EXPECT_EQ(audio.Plays(SoundType::CarStop), 1);
  car->Move(0.0f);
  EXPECT_FALSE(car->breakCommitted);
  car->Move(1.0f);
  EXPECT_EQ(audio.Plays(SoundType::CarStop), 2);
}

TEST_F(CarModelTest, FiresOncePerRisePastTheLimit) {
  car->InitialDirection = 0.0f;
  struct Step {
    float input;
    bool fired;
    // The limit is 0.2 on the size of the input and is itself not past it: 0.2 does not fire, 0.21
    // does. Going from 0.8 to 0.21 stays past the limit, so the count holds at 1; after the drop
    // to 0.2, -0.21 is a new rise and makes it 2.
    int firings;
  } steps[] = {{0.2f, false, 0}, {0.21f, true, 1},  {0.8f, true, 1},  {0.21f, true, 1},
               {0.2f, false, 1}, {-0.21f, true, 2}, {0.0f, false, 2}, {1.0f, true, 3}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.input);
    car->Move(s.input);
    EXPECT_EQ(car->carFired, s.fired);
    EXPECT_EQ(audio.Plays(SoundType::CarFired), s.firings);
  }
}

TEST_F(CarModelTest, FiringSoundComesFromTheSettingsOrFallsBackToTheCarsOwn) {
  car->soundSettings.reset();
  car->Move(1.0f);
  EXPECT_EQ(audio.Plays(SoundType::CarFired), 1);
  // Letting go drops the input below the firing limit; without it the second press would be no new
  // rise and would play nothing.
  car->Move(0.0f);
  CarSoundSettings bike;
  bike.firingSound = SoundType::BikeFired;
  car->soundSettings = bike;
  car->Move(1.0f);
  EXPECT_EQ(audio.Plays(SoundType::BikeFired), 1);
  EXPECT_EQ(audio.Plays(SoundType::CarFired), 1);
}

TEST_F(CarModelTest, SpeedLimitHoldsBackOnlyTheDirectionAlreadyAtTheLimit) {
  struct Case {
    float vx, power;
    // At exactly 40 the drive in the direction of travel is already cut, while 39 still gets
    // torque. The opposite direction is left free, so a car at the limit can be slowed by its own
    // drive.
    bool torque;
  } cases[] = {{40.0f, 1.0f, false},   {40.0f, -1.0f, true}, {39.0f, 1.0f, true},
               {-40.0f, -1.0f, false}, {-40.0f, 1.0f, true}, {0.0f, 0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "vx " << c.vx << " power " << c.power);
    car->InitialDirection = 0.0f;
    car->body->SetVelocity({c.vx, 0.0f});
    car->ResumeMovement();
    // The wheels roll after the settling frames. Starting them from 0 means that any spin read
    // after Move comes from its torque alone.
    Wheel(car, 0)->SetAngularVelocity(0.0f);
    car->Move(c.power);
    float spin = Wheel(car, 0)->angularVelocity();
    EXPECT_EQ(spin != 0.0f, c.torque) << spin;
    if (c.torque) {
      EXPECT_EQ(spin<0.0f, c.power> 0.0f) << "positive power turns the wheels clockwise";
    }
  }
}

TEST_F(VehiclesTest, WheelInfluenceIsPaddedWithOnesAndSharesTheTorque) {
  Road();
  CarModel* car = Car({0.0f, 0.55f}, 3, 6.0f);
  // One value for three wheels: Setup keeps the 2 and fills the other two places with 1.
  car->wheelInfluence = {2.0f};
  car->Setup();
  ASSERT_EQ(car->wheelInfluence, (std::vector<float>{2.0f, 1.0f, 1.0f}));
  car->Move(1.0f);
  float w0 = Wheel(car, 0)->angularVelocity(), w1 = Wheel(car, 1)->angularVelocity(),
        w2 = Wheel(car, 2)->angularVelocity();
  EXPECT_NEAR(w0, 2.0f * w1, std::fabs(w1) * 1e-3f);
  EXPECT_NEAR(w1, w2, std::fabs(w1) * 1e-3f);
  // -(20 x 1) / 3 x influence, over the wheel's inertia.
  EXPECT_NEAR(w1 * platform::Mathf::Deg2Rad * Wheel(car, 1)->inertia(), -20.0f / 3.0f, 1e-2f);
}

TEST_F(CarModelTest, WheelDampingByGroundAndPower) {
  struct Case {
    bool grounded;
    float height, power, drag;
    // Above a height of 6 and off the ground the wheels get the free drag and a lock stays on,
    // even under power. Exactly 6.0 does not count as high, and a grounded car is treated as on
    // the road whatever its height. Without power the drag is 50 on the ground, and the lock
    // stays.
    bool staysLocked;
  } cases[] = {{false, 6.1f, 1.0f, CarModel::FreeDrag, true},
               {false, 6.0f, 1.0f, 2.0f, false},
               {true, 7.0f, 1.0f, 2.0f, false},
               {true, 0.5f, 0.0f, 50.0f, true},
               {false, 7.0f, 0.0f, CarModel::FreeDrag, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "grounded " << c.grounded << " height " << c.height << " power " << c.power);
    // Each case starts with locked wheels, so that staysLocked tells whether Move released them.
    car->Brake();
    car->Grounded = c.grounded;
    car->SetMeasuredHeights(c.height, 0.0f, 0.0f);
    car->Move(c.power);
    EXPECT_FLOAT_EQ(Wheel(car, 1)->angularDrag(), c.drag);
    EXPECT_EQ(Wheel(car, 1)->freezeRotation(), c.staysLocked);
  }
}

TEST_F(CarModelTest, TiltClampTurnsTheCarBackFromItsLimits) {
  struct Case {
    float rotation;  // counter-clockwise, so a nose-down lean is negative
    float spin;      // the angular velocity after the clamp (it starts at 0)
  } cases[] = {{-55.0f, 302.5f}, {-54.9f, 0.0f}, {-90.0f, 810.0f}, {45.0f, -202.5f}, {44.9f, 0.0f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    car->body->SetRotation(c.rotation);
    car->body->SetAngularVelocity(0.0f);
    car->ConfineRotationAngles();
    EXPECT_NEAR(car->body->angularVelocity(), c.spin, 0.05f);
  }
}

TEST_F(CarModelTest, AutoBalanceTurnsTowardsUpright) {
  car->body->SetRotation(-30.0f);  // nose down
  car->Grounded = false;
  car->body->SetAngularVelocity(0.0f);
  car->AutoBalance(30.0f);
  // Tilt has the opposite sign to the body's rotation: -30 reads as a tilt of +30. Coming upright
  // from there is a counter-clockwise turn, so the angular velocity has to be positive.
  EXPECT_NEAR(car->Tilt(), 30.0f, 1e-3f);
  Frames(1);
  EXPECT_GT(car->body->angularVelocity(), 0.0f);
}

TEST_F(CarModelTest, HeightPullDownStartsAboveTheCeiling) {
  const float dt = 0.02f;
  struct Case {
    float above;  // CarHeight - maxHeight
    float vy, expected;
  } cases[] = {{0.0f, 5.0f, 5.0f},
               {-3.0f, 5.0f, 5.0f},
               {1.0f, 5.0f, (5.0f - 1.0f * 20.0f * dt) * (1.0f - 0.001f * dt)},
               {100.0f, 5.0f, -20.0f * (1.0f - 0.001f * dt)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.above);
    car->SetMeasuredHeights(car->maxHeight + c.above, 0.0f, 0.0f);
    car->body->SetVelocity({3.0f, c.vy});
    car->ConfineHeight();
    EXPECT_NEAR(car->body->velocity().y, c.expected, 1e-4f);
    EXPECT_FLOAT_EQ(car->body->velocity().x, 3.0f);
  }
}

TEST_F(CarModelTest, VerticalSpeedLimitInTheAir) {
  car->body->SetVelocity({7.0f, -80.0f});
  car->ConfineYSpeed();
  // Only the vertical part is cut, to 50 downwards; the 7 sideways must come through unchanged.
  EXPECT_EQ(car->body->velocity(), (Vector2{7.0f, -50.0f}));
  car->body->SetVelocity({7.0f, 30.0f});
  car->ConfineYSpeed();
  EXPECT_EQ(car->body->velocity(), (Vector2{7.0f, 30.0f}));
}

TEST_F(CarModelTest, LevitationClampsTheFingerAndSlowsNearTheCeiling) {
  const float dt = 0.02f;
  Vector2 at = car->body->position();
  struct Case {
    float carHeight;
    Vector2 finger;
    float vy;  // the vertical velocity after one step from rest
  } cases[] = {
      // far below the ceiling: towards dir.y x 50 at 100 per second
      {0.5f, {at.x, at.y + 1000.0f}, 100.0f * dt},
      // a finger under the road is lifted to 3 above it: the car still rises
      {0.5f, {at.x, -50.0f}, 100.0f * dt},
      // within 5 of the ceiling: towards dir.y x 20 at 20 per second
      {16.0f, {at.x, at.y + 1000.0f}, 20.0f * dt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.carHeight);
    car->body->SetVelocity({0.0f, 0.0f});
    car->SetMeasuredHeights(c.carHeight, 0.0f, 0.0f);
    car->LevitateTowards(c.finger);
    EXPECT_NEAR(car->body->velocity().y, c.vy, 1e-4f);
    EXPECT_FLOAT_EQ(Wheel(car, 0)->angularDrag(), 0.1f);
  }
  // A finger above the top of the band (ground + 2 x maxHeight): the car heads for the top.
  car->maxHeight = 2.0f;
  // With so strong a spring one step reaches the wanted speed, so the velocity shows the target
  // itself. The finger at 8 is cut to 2 x 2 = 4, and the expected speed uses that 4.
  car->springPower = 1e6f;
  car->body->SetVelocity({0.0f, 0.0f});
  car->SetMeasuredHeights(0.5f, 0.0f, 0.0f);
  car->LevitateTowards({at.x, 8.0f});
  EXPECT_NEAR(car->body->velocity().y, (4.0f - at.y) / 10.0f * car->springSpeedLimit, 1e-3f);
}

TEST_F(CarModelTest, JumpOnlyFromTheGroundAndAfterTheCoolDown) {
  car->body->SetVelocity({0.0f, 0.0f});
  car->Jump();
  EXPECT_NEAR(car->body->velocity().y, 15.0f, 1e-4f);
  car->body->SetVelocity({0.0f, 0.0f});
  car->Jump();  // cooling down
  EXPECT_EQ(car->body->velocity().y, 0.0f);
  // The timer is moved on by hand so that no physics step changes the velocity. 0.49 is still too
  // early, and 0.02 more brings it to 0.51, past the half second.
  car->jumpTimer.RunTimer(0.49f);
  car->Jump();
  EXPECT_EQ(car->body->velocity().y, 0.0f);
  car->jumpTimer.RunTimer(0.02f);
  car->Grounded = false;
  // The cool-down is over here, so only the missing ground refuses the jump. A refused jump must
  // not start the timer again, or the next one would fail too.
  car->Jump();  // in the air
  EXPECT_EQ(car->body->velocity().y, 0.0f);
  car->Grounded = true;
  car->Jump();
  EXPECT_NEAR(car->body->velocity().y, 15.0f, 1e-4f);
}

TEST_F(CarModelTest, GroundCheckFollowsTheTriggers) {
  EXPECT_TRUE(car->Grounded);
  // Lifting the car well off the road takes its triggers out of contact; the few frames let the
  // check notice it and measure the height anew.
  car->body->SetPosition({0.0f, 6.0f});
  car->body->SetVelocity({0.0f, 0.0f});
  Frames(4);
  EXPECT_FALSE(car->Grounded);
  EXPECT_GT(car->CarHeight(), 5.0f);
  car->groundTriggers.clear();  // no triggers: left as it is
  car->Grounded = true;
  Frames(1);
  EXPECT_TRUE(car->Grounded);
}

TEST_F(CarModelTest, EnginePitchFollowsTheSpeedAndStopsWhenIdle) {
  car->soundSettings = CarSoundSettings{};
  car->power = 1.0f;
  car->body->SetVelocity({20.0f, 0.0f});
  car->UpdateSound();
  EXPECT_TRUE(audio.Playing(SoundType::CarEngineIdle));
  // The pitch is 1 plus speed over maxSpeed: 20 / 40 gives 1.5, and 60 / 40 gives 2.5.
  EXPECT_NEAR(audio.Pitch(SoundType::CarEngineIdle), 1.5f, 1e-4f);
  car->body->SetVelocity({60.0f, 0.0f});
  car->UpdateSound();
  EXPECT_NEAR(car->currentPitch, 2.5f, 1e-4f) << "not clamped above maxSpeed";
  // No power: the engine keeps running until the pitch has fallen near the minimum.
  car->power = 0.0f;
  car->body->SetVelocity({0.0f, 0.0f});
  car->UpdateSound();
  EXPECT_TRUE(audio.Playing(SoundType::CarEngineIdle));
  car->UpdateSound();
  EXPECT_FALSE(audio.Playing(SoundType::CarEngineIdle));
}

TEST_F(CarModelTest, ZeroMaxSpeedGivesTheLowestPitch) {
  car->soundSettings = CarSoundSettings{};
  // The pitch divides the speed by maxSpeed, so 0 needs its own case: the result stays at the
  // lowest pitch, 1, and must not reach the audio as NaN.
  car->maxSpeed = 0.0f;
  car->power = 1.0f;
  car->body->SetVelocity({5.0f, 0.0f});
  car->UpdateSound();
  EXPECT_FLOAT_EQ(car->currentPitch, 1.0f);
  EXPECT_FALSE(std::isnan(audio.Pitch(SoundType::CarEngineIdle)));
}

TEST_F(CarModelTest, LevitationIdleStopsWhenTheLiftEnds) {
  CarSoundSettings bike;
  bike.engineSound = SoundType::BikeEngineIdle;
  car->soundSettings = bike;
  car->Levitate = true;
  car->UpdateSound();
  car->UpdateSound();
  // The lift plays the car's idle sound even though the settings name the bike's. Each of the two
  // calls adds 0.5 x 0.02 = 0.01 to the pitch, which makes 1.02.
  EXPECT_TRUE(audio.Playing(SoundType::CarEngineIdle));
  EXPECT_NEAR(car->currentPitch, 1.0f + 2.0f * 0.5f * 0.02f, 1e-4f);  // builds up by pitchBuildup
  car->Levitate = false;
  car->UpdateSound();
  EXPECT_FALSE(audio.Playing(SoundType::CarEngineIdle));
}

TEST_F(CarModelTest, SoundsGoToTheCarsOwnSinkWhenGiven) {
  RecordedAudio own;
  car->audio = &own;
  car->Move(1.0f);
  EXPECT_EQ(own.Plays(SoundType::CarFired), 1);
  EXPECT_EQ(audio.Plays(SoundType::CarFired), 0);
}

TEST_F(CarModelTest, MagnetPullsTowardsAPointWithinTheHeightBand) {
  car->SetMeasuredHeights(0.5f, 0.0f, 0.0f);
  car->body->SetVelocity({0.0f, 0.0f});
  Vector2 at = car->body->position();
  car->MagnetTowards({at.x + 100.0f, at.y + 100.0f});  // y clamped to road + maxHeight = 20
  Vector2 v = car->body->velocity();
  EXPECT_GT(v.x, 0.0f);
  EXPECT_GT(v.y, 0.0f);
  // The pull has a fixed strength of 100 per second whatever the distance, so one step from rest
  // gives the same speed for a near or a far point; only its direction depends on the target.
  EXPECT_NEAR(v.Magnitude(), 100.0f * world->time().fixedDeltaTime, 1e-3f);
}

TEST_F(VehiclesTest, TrackedCarRecordsItsPowerAndDrivesATrackWithoutWheels) {
  CarModel* base = nullptr;
  TrackedCar* tracked = nullptr;
  TrackChain* chain = nullptr;
  world->Construct([&] {
    GameObject* body = world->CreateGameObject("Tracked");
    auto* rb = body->AddComponent<Rigidbody2D>();
    tracked = body->AddComponent<TrackedCar>();
    tracked->body = rb;
    tracked->soundSettings = CarSoundSettings{};
    GameObject* ring = world->CreateGameObject("Track", &body->transform());
    chain = ring->AddComponent<TrackChain>();
    for (int i = 0; i < 4; ++i) {
      GameObject* s = world->CreateGameObject("Segment", &ring->transform());
      // The four segments stand on the corners of a 0.7 square, in order around it: (0, 0), (0.7,
      // 0), (0.7, 0.7), (0, 0.7). Neighbours are thus one side apart, and the last one lies next
      // to the first, where the chain closes.
      s->transform().SetPosition(
          {i < 2 ? 0.7f * static_cast<float>(i) : 0.7f * static_cast<float>(3 - i), i < 2 ? 0.0f : 0.7f, 0.0f});
      // Without gravity the segments stay at rest until Move drives them, so the speed summed up
      // below comes from the drive.
      s->AddComponent<Rigidbody2D>()->SetGravityScale(0.0f);
      s->AddComponent<TrackSegment>();
    }
  });
  base = tracked;
  chain->Initialize();
  tracked->tracks = chain;
  ASSERT_EQ(chain->Segments.size(), 4u);
  EXPECT_EQ(chain->Segments[3]->NextSegment.Get(), chain->Segments[0].Get());
  // Called through the base pointer on purpose: the tracked car's own drive must be reached by
  // code that knows just a CarModel.
  base->Move(1.0f);
  EXPECT_EQ(tracked->power, 1.0f);
  float moved = 0.0f;
  for (auto& s : chain->Segments) moved += s->Rb->velocity().Magnitude();
  EXPECT_GT(moved, 0.0f);
  tracked->UpdateSound();
  EXPECT_TRUE(audio.Playing(SoundType::CarEngineIdle)) << "the tracked engine sounds";
}

TEST_F(VehiclesTest, TrackSegmentSnapsBackAStrayNeighbour) {
  TrackSegment* a = nullptr;
  TrackSegment* b = nullptr;
  world->Construct([&] {
    GameObject* ga = world->CreateGameObject("A");
    ga->AddComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    a = ga->AddComponent<TrackSegment>();
    GameObject* gb = world->CreateGameObject("B");
    gb->transform().SetPosition({2.0f, 0.0f, 0.0f});
    gb->AddComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    b = gb->AddComponent<TrackSegment>();
  });
  a->Initialize();
  b->Initialize();
  a->SetNextSegment(b, 0.7f);
  // No drive is given, so the move seen is the correction alone: b stands 2.0 away, the link is
  // 0.7 long, and b is put back to 0.7.
  a->MoveToNextSegment(0.0f);
  EXPECT_NEAR(b->Rb->position().x, 0.7f, 1e-4f);
}

}  // namespace
}  // namespace vehicles::testing

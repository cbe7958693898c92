/*
 * Builds two scenes for judging how the vehicles drive: an automatic test with one lane per
 * vehicle type, and a free drive with the taxi. In the test, a scripted finger on each lane sends
 * pointer events to that car's controller, walking through pedal, coast, jump, lift and a course
 * over the ordinary road tiles. It measures speed, tilt, height and sounds as it goes, then checks
 * them against fixed limits and reports. A supervisor waits for the lanes, or for a time limit,
 * and turns the results into the exit code. The free drive uses the same road and car set-up, but
 * takes real touches and reports what was done with the car.
 */
#include "level/vehicle_test_track.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "road/autopilot.h"
#include "road/generation_tile.h"
#include "road/road_tiles.h"
#include "shell/session_data.h"
#include "shell/ui_kit.h"
#include "vehicles/car_audio.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;
using namespace vehicles;
using shell::CarType;
using shell::SoundType;

namespace level {

namespace {

// Lanes lie one below another in the same world: lane 0 at y = 0, lane 1 at -80, lane 2 at -160.
constexpr float kLaneSpacing = 80.0f;
constexpr float kStartX = 10.0f;
constexpr float kCameraOrtho = 7.0f;
const Vector2 kCameraOffset{5.0f, 2.2f};

// --- the track ----------------------------------------------------------------------------------

// Lays the flat start, every ordinary tile and a flat finish on a lane; returns where the course
// ends (the start of the finish stretch).
float LayLane(World& world, float laneY, float& courseStart) {
  // Joins one tile to the previous one and moves the cursor to its end. With the cursor at x =
  // -20, a tile whose local start is -5 and local end is 5 is put at x = -15, and the cursor
  // becomes -10. A name that gives no object or no tile leaves the cursor where it was, so the
  // next tile closes up.
  auto place = [&](const std::string& name, Vector3& at) {
    GameObject* go = world.Instantiate(name);
    if (!go) return;
    auto* tile = go->GetComponent<road::GenerationTile>();
    if (!tile) return;
    // Placed while inactive, as the road's pools do, so the colliders are made where it lies.
    go->SetActive(false);
    // Must come before the placing, which reads the tile's local start and end positions.
    tile->Initialize();
    go->transform().SetPosition(at - tile->LocalStartPosition);
    at = go->transform().position() + tile->LocalEndPosition;
    go->SetActive(true);
  };
  // The lane begins at x = -20, behind the cars' start at kStartX = 10, so there is road under and
  // behind a car when it drops in.
  Vector3 at{-20.0f, laneY, 0.0f};
  for (int i = 0; i < 5; ++i) place("RoadFlatLong", at);
  courseStart = at.x;
  for (const std::string& name : road::TileNames(road::TileRole::Road)) place(name, at);
  // Taken before the two closing flat tiles, so a car that reaches the end still has road ahead of
  // it.
  float end = at.x;
  for (int i = 0; i < 2; ++i) place("RoadFlatLong", at);
  return end;
}

// Sounds of one car, counted; forwarded to the game's audio for the one car that is heard.
class RecordingAudio final : public ICarAudio {
 public:
  // Null on the silent lanes; their sounds are still counted, and CharVoiceIsPlaying then answers
  // false.
  ICarAudio* forward = nullptr;
  std::array<int, shell::kSoundTypeCount> plays{};
  std::array<bool, shell::kSoundTypeCount> playing{};
  std::array<float, shell::kSoundTypeCount> pitch{};

  void PlaySound(SoundType s, bool isLoop) override {
    ++plays[Index(s)];
    // Only a looped sound counts as playing. A one-shot adds to plays but leaves this false, as
    // its end is not tracked here.
    playing[Index(s)] = isLoop;
    if (forward) forward->PlaySound(s, isLoop);
  }
  void StopSound(SoundType s) override {
    playing[Index(s)] = false;
    if (forward) forward->StopSound(s);
  }
  bool SoundIsPlaying(SoundType s) const override { return playing[Index(s)]; }
  void SetSoundPitch(SoundType s, float p) override {
    pitch[Index(s)] = p;
    if (forward) forward->SetSoundPitch(s, p);
  }
  void PlayCharVoice(shell::CharacterType c, shell::CharVoiceType v) override {
    if (forward) forward->PlayCharVoice(c, v);
  }
  bool CharVoiceIsPlaying(shell::CharVoiceType v) const override { return forward && forward->CharVoiceIsPlaying(v); }

 private:
  static size_t Index(SoundType s) { return static_cast<size_t>(s); }
};

// Follows a car a little ahead of it.
class FollowCar : public Component {
 public:
  Ref<GameObject> target;
  void LateUpdate() override {
    GameObject* t = target.Get();
    if (!t) return;
    Vector3 p = transform().position();
    Vector2 goal = t->transform().position().xy() + kCameraOffset;
    // Smoothing that does not depend on the frame rate: at 1/60 s, k = 1 - exp(-4/60), about 0.064
    // of the remaining way. The first frame with a target uses k = 1, so the camera jumps to the
    // car instead of gliding in from its starting place.
    float k = started_ ? 1.0f - std::exp(-4.0f * world().time().deltaTime) : 1.0f;
    started_ = true;
    transform().SetPosition({Mathf::Lerp(p.x, goal.x, k), Mathf::Lerp(p.y, goal.y, k), p.z});
  }

 private:
  bool started_ = false;
};

// The figures of one vehicle.
struct Feel {
  // A time of -1 means the moment was never reached; the checks in Finish ask for a time of at
  // least 0, so such a figure fails its limit.
  float walkTime = -1, time90 = -1, topSpeed = 0, restTime = -1, coastTilt = 0;
  float jumpHeight = 0, jumpRatio = 0;
  bool jumped = false, jumpLanded = false;
  // The huge starting error fails the lift check unless the Lift phase has really measured a
  // distance.
  float liftError = 1e9f, liftPeak = 0, liftLimit = 0;
  bool liftLanded = false, idleAfterLift = false;
  float pitchLow = 0, pitchHigh = 0, pitchError = 0;
  int firings = 0, presses = 0;
  float courseTime = 0, stuckTime = 0, upsideTime = 0, courseTilt = 0;
  bool courseDone = false;
};

// One lane's scripted finger.
class TrackRun : public Component {
 public:
  Ref<GameObject> container;
  Ref<CarModel> model;
  Ref<CarController> controller;
  Ref<Camera> eye;
  float groundY = 0.0f;
  float courseStart = 0.0f, courseEnd = 0.0f;
  float carHeightUnits = 2.0f;
  RecordingAudio audio;
  Feel feel;
  bool done = false;
  bool passed = false;

  void Update() override;

 private:
  // The phases run in the order the script needs: the car must be at rest before the jump, and
  // back on the ground after the lift before the course begins.
  enum class Phase {
    Settle,
    Accel,
    Coast,
    PreJump,
    JumpDown,
    JumpUp,
    JumpAir,
    Lift,
    LiftHigh,
    LiftLand,
    PreCourse,
    Course,
    Done
  };
  // Restarts the clock, so the time limits in Update count from the start of their own phase.
  void Enter(Phase p) {
    phase_ = p;
    phaseTime_ = 0.0f;
  }
  // The pointer id is the same for press, drag and release, so the controller sees them as one
  // finger.
  PointerEventData Event(Vector2 screen) {
    PointerEventData e;
    e.pointerId = 0;
    e.position = screen;
    return e;
  }
  // Turns a world point into the screen point a finger would touch. The result depends on the
  // eye's present position and zoom, so FollowEye has to run first.
  Vector2 Screen(Vector2 world) const {
    Camera* c = eye.Get();
    return c ? c->WorldToScreenPoint({world.x, world.y, 0.0f}).xy() : world;
  }
  // Near the lower right corner: at 1000 by 600 this is (900, 60).
  Vector2 RightPedal() const {
    return {static_cast<float>(platform::Screen::width()) * 0.9f,
            static_cast<float>(platform::Screen::height()) * 0.1f};
  }
  // A point a little below the middle of the body, 0.45 of the car's height above its origin. It
  // goes through the car's transform, so it stays on the body when the car is tilted.
  Vector2 CarCentre() const {
    CarModel* m = model.Get();
    return m ? m->transform().TransformPoint({0.0f, carHeightUnits * 0.45f}) : Vector2{};
  }
  void Press(Vector2 screen) {
    auto e = Event(screen);
    controller->OnPointerDown(e);
  }
  void DragTo(Vector2 screen) {
    auto e = Event(screen);
    controller->OnDrag(e);
  }
  void Release(Vector2 screen) {
    auto e = Event(screen);
    controller->OnPointerUp(e);
  }
  // With follow false only the zoom changes and the eye stays where it last was.
  void FollowEye(bool follow, float ortho) {
    Camera* c = eye.Get();
    CarModel* m = model.Get();
    if (!c || !m) return;
    c->orthographicSize = ortho;
    if (follow) {
      Vector2 p = m->transform().position().xy() + kCameraOffset;
      c->transform().SetPosition({p.x, p.y, 0.0f});
    }
  }
  void Finish();

  Phase phase_ = Phase::Settle;
  float phaseTime_ = 0.0f;
  float restHeight_ = 0.0f;
  int firingsBefore_ = 0;
  float slowFor_ = 0.0f, upsideFor_ = 0.0f, groundedFor_ = 0.0f;
  Vector2 liftTarget_;
  int pitchSamples_ = 0;
};

void TrackRun::Update() {
  CarModel* m = model.Get();
  CarController* c = controller.Get();
  if (done || !m || !c || !m->Body()) return;
  float dt = world().time().deltaTime;
  phaseTime_ += dt;
  Rigidbody2D* rb = m->Body();
  float speed = m->Speed();
  float tilt = std::fabs(m->Tilt());
  // During the lift the eye must stand still. The finger is a fixed screen point, and an eye
  // moving with the car would carry the finger's world target away with it.
  bool eyeFollows = phase_ != Phase::Lift && phase_ != Phase::LiftHigh;
  if (eyeFollows) FollowEye(true, kCameraOrtho);
  const SoundType firing = m->FiringSound();
  const CarSoundSettings sound = m->soundSettings.value_or(CarSoundSettings{});

  switch (phase_) {
    case Phase::Settle:
      if (phaseTime_ >= 1.0f) {
        restHeight_ = rb->position().y;
        // The count is taken before the first press, so that the firing sound of this press falls
        // inside the difference Finish works out.
        firingsBefore_ = audio.plays[static_cast<size_t>(firing)];
        Press(RightPedal());
        ++feel.presses;
        Enter(Phase::Accel);
      }
      break;
    case Phase::Accel: {
      if (feel.walkTime < 0 && speed >= 1.5f) feel.walkTime = phaseTime_;
      // Time to nine tenths of the top speed: with maxSpeed 10 it is the first moment at speed 9.
      if (feel.time90 < 0 && speed >= 0.9f * m->maxSpeed) feel.time90 = phaseTime_;
      feel.topSpeed = std::max(feel.topSpeed, speed);
      // The pitch the engine was given against the one the speed asks for.
      float expected = sound.minEnginePitch +
                       (sound.maxEnginePitch - sound.minEnginePitch) * rb->velocity().Magnitude() / m->maxSpeed;
      float got = audio.pitch[static_cast<size_t>(sound.engineSound)];
      if (phaseTime_ > 0.1f) {
        feel.pitchError = std::max(feel.pitchError, std::fabs(got - expected));
        ++pitchSamples_;
      }
      // Zero stands for "not taken yet"; this keeps the first pitch heard above walking-start
      // speed, while pitchHigh keeps the greatest.
      if (feel.pitchLow == 0.0f && speed > 1.0f) feel.pitchLow = got;
      feel.pitchHigh = std::max(feel.pitchHigh, got);
      if (phaseTime_ >= 6.0f) {
        Release(RightPedal());
        Enter(Phase::Coast);
      }
      break;
    }
    case Phase::Coast:
      feel.coastTilt = std::max(feel.coastTilt, tilt);
      if (feel.restTime < 0 && speed < 0.2f) feel.restTime = phaseTime_;
      // A car that never comes to rest goes on after 6 s with restTime still -1, which fails the
      // rest limit but lets the other figures be measured.
      if (feel.restTime >= 0 || phaseTime_ > 6.0f) Enter(Phase::PreJump);
      break;
    case Phase::PreJump:
      if (phaseTime_ >= 0.5f) {
        // Measured again at the place of the jump, since the drive has moved the car since Settle.
        restHeight_ = rb->position().y;
        Press(Screen(CarCentre()));
        Enter(Phase::JumpDown);
      }
      break;
    case Phase::JumpDown:
      // The release comes on the update after the press, which makes the touch a short tap on the
      // car.
      Release(Screen(CarCentre()));
      // Read straight after the release, so it is true only if the jump timer is already running
      // when OnPointerUp returns.
      feel.jumped = !m->jumpTimer.TimerIsEnded;
      Enter(Phase::JumpAir);
      break;
    case Phase::JumpUp:
    case Phase::JumpAir:
      // Keeps the highest point above the rest height over the whole 2 s; the car must also be
      // down and nearly level when they end.
      feel.jumpHeight = std::max(feel.jumpHeight, rb->position().y - restHeight_);
      if (phaseTime_ >= 2.0f) {
        feel.jumpRatio = feel.jumpHeight / carHeightUnits;
        feel.jumpLanded = m->Grounded && tilt < 30.0f;
        // The lift: the finger goes down on the car and moves up and ahead.
        FollowEye(false, 30.0f);
        Vector2 start = rb->position();
        liftTarget_ = start + Vector2{4.0f, 5.0f};
        Press(Screen(CarCentre()));
        DragTo(Screen(liftTarget_));
        Enter(Phase::Lift);
      }
      break;
    case Phase::Lift:
      // Sent again each frame, like a finger held on one spot. The eye is still, so the screen
      // point stays the same.
      DragTo(Screen(liftTarget_));
      if (phaseTime_ >= 2.5f) {
        // How far the body is from the finger after 2.5 s; Finish allows less than 2 units.
        feel.liftError = Vector2::Distance(rb->position(), liftTarget_);
        // Then far above: to the top of a wide view.
        Vector2 top{Screen(liftTarget_).x, static_cast<float>(platform::Screen::height()) - 2.0f};
        DragTo(top);
        feel.liftLimit = 2.0f * m->maxHeight;
        Enter(Phase::LiftHigh);
      }
      break;
    case Phase::LiftHigh:
      // Height is taken from the ground under the car, not from y = 0, because the lanes lie at
      // different heights.
      feel.liftPeak = std::max(feel.liftPeak, rb->position().y - m->GroundHeight());
      if (phaseTime_ >= 4.0f) {
        Vector2 releaseAt{RightPedal().x, static_cast<float>(platform::Screen::height()) - 2.0f};
        Release(releaseAt);
        Enter(Phase::LiftLand);
      }
      break;
    case Phase::LiftLand:
      // Looks just after the release, leaving the sounds 0.2 s to change. A car whose own engine
      // sound is the idle one is left out, as that loop is then the expected one.
      if (phaseTime_ > 0.2f && phaseTime_ < 0.3f)
        feel.idleAfterLift = audio.playing[static_cast<size_t>(SoundType::CarEngineIdle)] &&
                             sound.engineSound != SoundType::CarEngineIdle;
      // The car must be down, upright and slow for half a second without a break; one bounce sets
      // the count back to 0.
      groundedFor_ = m->Grounded && tilt < 35.0f && speed < 1.0f ? groundedFor_ + dt : 0.0f;
      if (groundedFor_ > 0.5f || phaseTime_ > 6.0f) {
        feel.liftLanded = groundedFor_ > 0.5f;
        Enter(Phase::PreCourse);
      }
      break;
    case Phase::PreCourse:
      if (phaseTime_ >= 0.5f) {
        Press(RightPedal());
        // Only pedal presses are counted. The jump and lift presses land on the car, so a firing
        // sound played there makes the two numbers differ.
        ++feel.presses;
        Enter(Phase::Course);
      }
      break;
    case Phase::Course: {
      float x = rb->position().x;
      bool onCourse = x > courseStart;
      slowFor_ = speed < 0.5f ? slowFor_ + dt : 0.0f;
      // Standing still counts only past the flat start, so the time needed to pull away there is
      // not held against the car.
      if (onCourse) feel.stuckTime = std::max(feel.stuckTime, slowFor_);
      upsideFor_ = tilt > 90.0f ? upsideFor_ + dt : 0.0f;
      feel.upsideTime = std::max(feel.upsideTime, upsideFor_);
      feel.courseTilt = std::max(feel.courseTilt, tilt);
      if (x >= courseEnd) feel.courseDone = true;
      // Three ways out: the end of the course, 120 s, or more than 5 s stuck. Finish already fails
      // a car stuck for over 3 s, but one that frees itself at 4 s still gets its other course
      // figures.
      if (feel.courseDone || phaseTime_ > 120.0f || feel.stuckTime > 5.0f) {
        feel.courseTime = phaseTime_;
        Release(RightPedal());
        Finish();
      }
      break;
    }
    case Phase::Done: break;
  }
}

// Judges the figures and reports them once. Called only from Update, which has already made sure
// that the model exists.
void TrackRun::Finish() {
  phase_ = Phase::Done;
  done = true;
  CarModel* m = model.Get();
  feel.firings = audio.plays[static_cast<size_t>(m->FiringSound())] - firingsBefore_;
  const CarSoundSettings sound = m->soundSettings.value_or(CarSoundSettings{});
  // Besides a small error, the pitch must use most of its range: with 1 to 2, the low sample has
  // to be under 1.3 and the highest over 1.7. A pitch that hardly moves fails here.
  bool pitchFollows = feel.pitchError < 0.06f &&
                      feel.pitchHigh > sound.minEnginePitch + 0.7f * (sound.maxEnginePitch - sound.minEnginePitch) &&
                      feel.pitchLow < sound.minEnginePitch + 0.3f * (sound.maxEnginePitch - sound.minEnginePitch);
  std::vector<std::string> failed;
  auto check = [&](bool ok, const char* what) {
    if (!ok) failed.push_back(what);
  };
  check(feel.time90 >= 0.0f && feel.time90 <= 4.0f, "time90");
  check(feel.restTime >= 0.0f && feel.restTime <= 3.0f, "rest");
  check(feel.coastTilt < 45.0f, "coast_tilt");
  // The jump is measured in car heights, so small and tall vehicles share one limit: 2.4 units for
  // a car 2 units high is 1.2.
  check(feel.jumped && feel.jumpRatio >= 0.5f && feel.jumpRatio <= 2.0f, "jump");
  check(feel.jumpLanded, "jump_landing");
  check(feel.liftError < 2.0f, "lift_follow");
  // One unit of overshoot is allowed: with maxHeight 4 the limit is 8 and a peak of 9 still
  // passes.
  check(feel.liftPeak <= feel.liftLimit + 1.0f, "lift_limit");
  check(feel.liftLanded, "lift_landing");
  check(!feel.idleAfterLift, "lift_sound");
  check(pitchFollows, "pitch");
  check(feel.firings == feel.presses, "firing");
  check(feel.courseDone, "course");
  check(feel.stuckTime <= 3.0f, "stuck");
  check(feel.upsideTime <= 1.0f, "upside_down");
  passed = failed.empty();
  std::string failures;
  for (auto& f : failed) failures += (failures.empty() ? "" : ",") + f;
  Report::Event("vehicle_feel", {{"vehicle", std::string(shell::Name(m->carType))},
                                 {"max_speed", m->maxSpeed},
                                 {"walk_pace_s", feel.walkTime},
                                 {"time_to_90_s", feel.time90},
                                 {"top_speed", feel.topSpeed},
                                 {"rest_after_release_s", feel.restTime},
                                 {"coast_tilt_deg", feel.coastTilt},
                                 {"jump_height", feel.jumpHeight},
                                 {"jump_car_heights", feel.jumpRatio},
                                 {"jump_landed", feel.jumpLanded},
                                 {"lift_error", feel.liftError},
                                 {"lift_peak", feel.liftPeak},
                                 {"lift_limit", feel.liftLimit},
                                 {"lift_landed", feel.liftLanded},
                                 {"pitch_low", feel.pitchLow},
                                 {"pitch_high", feel.pitchHigh},
                                 {"pitch_error", feel.pitchError},
                                 {"firings", feel.firings},
                                 {"presses", feel.presses},
                                 {"course_done", feel.courseDone},
                                 {"course_s", feel.courseTime},
                                 {"stuck_s", feel.stuckTime},
                                 {"upside_down_s", feel.upsideTime},
                                 {"course_tilt_deg", feel.courseTilt},
                                 {"pass", passed},
                                 {"failed", failures}});
  if (!passed) Log::Error("vehicles: ", shell::Name(m->carType), " misses its limits: ", failures);
}

// Ends the run when every lane is done.
class TrackSupervisor : public Component {
 public:
  std::vector<Ref<TrackRun>> runs;
  // Longer than the phases of one run can add up to, about 148.5 s, so a lane normally ends by its
  // own limits first.
  float timeLimit = 200.0f;
  void Update() override {
    if (finished_) return;
    int done = 0, failed = 0;
    for (auto& r : runs) {
      // A run that no longer exists is not counted as done, so the supervisor then waits for the
      // time limit.
      if (!r) continue;
      done += r->done ? 1 : 0;
      failed += r->done && !r->passed ? 1 : 0;
    }
    bool timeUp = world().time().time > timeLimit;
    if (done < static_cast<int>(runs.size()) && !timeUp) return;
    // Set before the report, so the report and the request to quit happen once even if further
    // updates follow.
    finished_ = true;
    Report::Event("vehicle_track_done", {{"vehicles", static_cast<int>(runs.size())},
                                         {"finished", done},
                                         {"failed", failed + static_cast<int>(runs.size()) - done}});
    world().RequestQuit(failed == 0 && done == static_cast<int>(runs.size()) ? 0 : 1);
  }

 private:
  bool finished_ = false;
};

GameObject* MakeMainCamera(World& world) {
  GameObject* camGo = world.CreateGameObject("Main Camera");
  camGo->tag = "MainCamera";
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = kCameraOrtho;
  cam->backgroundColor = Color::FromHex(0x8FD3F5);
  return camGo;
}

// Sets the car 1.2 units above the lane so that it drops onto the road; the Settle phase gives it
// a second to come to rest. Returns null if the template makes no object.
GameObject* SpawnVehicle(World& world, CarType type, float laneY) {
  GameObject* car = world.Instantiate(VehicleTemplateName(type));
  if (!car) return nullptr;
  car->transform().SetPosition({kStartX, laneY + 1.2f, 0.0f});
  return car;
}

void BuildTestTrack(World& world) {
  Physics2D::SetLayerCollision(kCarLayer, kCarLayer, false);
  GameObject* camGo = MakeMainCamera(world);
  auto* follow = camGo->AddComponent<FollowCar>();
  GameObject* sup = world.CreateGameObject("TrackSupervisor");
  auto* supervisor = sup->AddComponent<TrackSupervisor>();
  for (int i = 0; i < shell::kCarTypeCount; ++i) {
    // The taxi leads, on the lane the camera shows.
    CarType type = i == 0 ? CarType::Taxi : static_cast<CarType>(i <= static_cast<int>(CarType::Taxi) ? i - 1 : i);
    float laneY = -kLaneSpacing * static_cast<float>(i);
    float courseStart = 0.0f;
    float courseEnd = LayLane(world, laneY, courseStart);
    GameObject* car = SpawnVehicle(world, type, laneY);
    if (!car) continue;
    CarModel* model = VehicleModel(*car);
    Vehicle* vehicle = VehicleOf(*car);
    if (!model || !vehicle) continue;

    GameObject* runGo = world.CreateGameObject(std::string("Run_") + std::string(shell::Name(type)));
    auto* run = runGo->AddComponent<TrackRun>();
    GameObject* eyeGo = world.CreateGameObject("Eye", &runGo->transform());
    auto* eye = eyeGo->AddComponent<Camera>();
    eye->orthographicSize = kCameraOrtho;
    eye->SetEnabled(false);  // maps the finger only; draws nothing
    // Each lane has its own controller and eye, so the scripted fingers do not disturb each other.
    auto* controller = runGo->AddComponent<CarController>();
    controller->cam = eye;
    controller->Initialize(model);
    // The model keeps a pointer into the run component, so the run must live as long as the model
    // may play sounds. It is set before the vehicle is initialized, so the recorder is already in
    // place then.
    model->audio = &run->audio;
    // Only the taxi is heard; the other lanes would otherwise all sound at once.
    if (i == 0) run->audio.forward = &CarAudio::ControllerSink();
    vehicle->Initialize();
    SeatDriver(*car, static_cast<shell::CharacterType>(i % 4));

    run->container = car;
    run->model = model;
    run->controller = controller;
    run->eye = eye;
    run->groundY = laneY;
    run->courseStart = courseStart;
    run->courseEnd = courseEnd;
    VehicleArt art;
    // Takes the smaller of the picture's height and the height of its bounds: 2.5 against 0.1 to
    // 2.1 gives 2.0. Without the art the default of 2 units stays. This height sets both the touch
    // point and the jump ratio.
    if (LoadVehicleArt(type, art)) run->carHeightUnits = std::min(art.size.y, art.bounds[3] - art.bounds[1]);
    supervisor->runs.push_back(run);
    if (i == 0) follow->target = VehicleBody(*car);
  }
}

// Tells the report what the child did with the taxi: drove it, lifted it, made it jump.
class DriveReporter : public Component {
 public:
  Ref<CarModel> model;
  void FixedUpdate() override {
    CarModel* m = model.Get();
    if (!m || !m->Body()) return;
    float x = m->Body()->position().x;
    // The start is taken from the first physics step that has a body, so the distance driven does
    // not depend on where the car was spawned.
    if (!started_) {
      startX_ = x;
      started_ = true;
    }
    if (!drove_ && x > startX_ + 10.0f) {
      drove_ = true;
      Report::Event("taxi_drove", {{"x", x}, {"speed", m->Speed()}});
    }
    // Reported once per scene, and only while the car is held up, so a high jump does not count as
    // a lift.
    if (m->Levitate && m->CarHeight() > 2.5f && !lifted_) {
      lifted_ = true;
      Report::Event("taxi_lifted", {{"height", m->CarHeight()}});
    }
    // Looks only at the very start of the jump timer and keeps no flag, so later jumps are
    // reported as well.
    if (!m->Levitate && !m->jumpTimer.TimerIsEnded && m->jumpTimer.TimerProgress < 0.03f) {
      Report::Event("taxi_jumped", {{"x", x}});
    }
  }

 private:
  bool started_ = false, drove_ = false, lifted_ = false;
  float startX_ = 0.0f;
};

void BuildDrive(World& world) {
  Physics2D::SetLayerCollision(kCarLayer, kCarLayer, false);
  GameObject* camGo = MakeMainCamera(world);
  auto* follow = camGo->AddComponent<FollowCar>();
  float courseStart = 0.0f;
  LayLane(world, 0.0f, courseStart);
  GameObject* car = SpawnVehicle(world, CarType::Taxi, 0.0f);
  if (!car) return;
  CarModel* model = VehicleModel(*car);
  follow->target = VehicleBody(*car);

  // The pedal zone: the whole screen, under everything else of the interface.
  Canvas* canvas = shell::UiKit::CreateCanvas(world, "Controls");
  Image* image = shell::UiKit::AddFullImage(&canvas->transform(), "TouchZone", "");
  // Fully transparent, so the zone covers the screen without hiding the road.
  image->color = Color(1, 1, 1, 0);
  auto* controller = image->gameObject().AddComponent<CarController>();

  GameObject* managerGo = world.CreateGameObject("CarControlManager");
  auto* manager = managerGo->AddComponent<CarControlManager>();
  auto* pilot = managerGo->AddComponent<road::Autopilot>();
  // The pilot is handed to the manager but starts switched off, so the child drives.
  pilot->SetEnabled(false);
  manager->pilot = pilot;
  manager->controller = controller;
  // The pilot and the controller are set first, so that the manager has both when it is
  // initialized.
  manager->Initialize(model);
  managerGo->AddComponent<DriveReporter>()->model = model;
  if (Vehicle* v = VehicleOf(*car)) {
    v->Initialize();
    SeatDriver(*car, shell::SessionData::Character().CharacterType);
  }
}

}  // namespace

// The templates are registered here as well, because both scenes make their tiles and cars by
// template name when they are built.
void RegisterVehicleTestTrack() {
  road::RegisterRoadTemplates();
  RegisterVehicleTemplates();
  Registry::RegisterScene("VehicleTestTrack", BuildTestTrack);
  Registry::RegisterScene("VehicleDrive", BuildDrive);
}

}  // namespace level

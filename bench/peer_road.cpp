// PeerRoad, the benchmark scene shared with other engines, run headless the way `busyroad
// --headless --scene PeerRoad` runs it (the whole application: modules, frame loop, physics layer,
// the audio clock), against the same scene written straight on Box2D with nothing around it.
// Speed-up is simulated seconds per wall second of the stepping loop, as the other engines report.
//
//   BM_PeerRoad_Ours / BM_PeerRoad_Bare   one whole run per iteration
//   BM_PeerRoad_Ratio                     runs of both in turn; counters `ours_speedup`,
//                                         `bare_speedup` (medians) and `ratio` = ours / bare
//
// `bench_peer_road --bare-json` runs the bare scene once and prints one JSON line like the other
// engines' programs (for tools/perf-table.py).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "playgrounds/peer_road.h"

namespace PR = playgrounds::PeerRoad;

namespace {

// --- ours -----------------------------------------------------------------------------------------

// Runs the scene through the application with its summary line caught; the speed-up it printed.
double RunOurs() {
  // The function runs once per iteration, and the static flag keeps the scene from being
  // registered again on later runs.
  static bool registered = false;
  if (!registered) {
    playgrounds::RegisterPeerRoad();
    registered = true;
  }
  // Text already buffered for the real stdout has to leave before descriptor 1 is pointed at the
  // temporary file, or it would end up in the caught output. The flush after the run does the same
  // the other way round, before descriptor 1 is restored.
  std::fflush(stdout);
  FILE* out = std::tmpfile();
  int saved = dup(1);
  if (!out || saved < 0) return 0.0;
  dup2(fileno(out), 1);
  const char* argv[] = {"busyroad", "--headless", "--scene", "PeerRoad"};
  int code = platform::RunApplication(4, const_cast<char**>(argv));
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::string text;
  // The duplicated descriptor shares its offset with the file, so after the run the position is at
  // the end of what was written.
  std::rewind(out);
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
  std::fclose(out);
  // The search text is 12 characters long, hence the +12 below; atof then stops at the first
  // character that is not part of the number. A failed run yields 0.0, which still counts as a
  // sample in the caller's median.
  size_t at = text.find("{\"speedup\": ");
  if (code != 0 || at == std::string::npos) {
    std::fprintf(stderr, "PeerRoad run failed (exit %d): %s\n", code, text.c_str());
    return 0.0;
  }
  return std::atof(text.c_str() + at + 12);
}

// --- bare Box2D -----------------------------------------------------------------------------------

struct BareResult {
  double speedup = 0.0, stepsPerSecond = 0.0, endT = 0.0;
  int entries[PR::kSensors] = {};
  // toggles counts single tile bodies enabled or disabled; switches counts changes of the centre
  // tile, including the first placement before the clock starts.
  int toggles = 0, switches = 0;
  std::vector<float> checkpointsX;
};

// Counts entries per sensor, not contacts. The car has three fixtures, so a sensor may see up to
// three overlaps: chassis in makes overlap 1 and entries 1, a wheel in makes overlap 2 with
// entries still 1. Only after overlap has fallen back to 0 does the next begin count as a new
// entry.
struct SensorListener : b2ContactListener {
  int overlap[PR::kSensors] = {}, entries[PR::kSensors] = {};
  void Count(b2Contact* c, int d) {
    for (b2Fixture* f : {c->GetFixtureA(), c->GetFixtureB()}) {
      if (!f->IsSensor()) continue;
      // The user data holds the sensor's index plus one, so the default 0 means a fixture with no
      // index.
      int i = static_cast<int>(f->GetUserData().pointer) - 1;
      if (i < 0) continue;
      if (d > 0 && overlap[i]++ == 0) ++entries[i];
      if (d < 0 && overlap[i] > 0) --overlap[i];
    }
  }
  void BeginContact(b2Contact* c) override { Count(c, 1); }
  void EndContact(b2Contact* c) override { Count(c, -1); }
};

// The scene of playgrounds/peer_road.cpp, body for body and number for number.
BareResult RunBare() {
  // Box2D lets two fixtures touch only if each one's mask accepts the other's category. The car's
  // parts accept ground and sensors but not each other, and the characters' mask of 0 keeps them
  // out of every contact.
  enum : uint16 { kCar = 1, kGround = 2, kChar = 4, kSensor = 8 };
  b2World world({0.0f, -9.81f});
  SensorListener listener;
  world.SetContactListener(&listener);
  std::vector<b2Body*> tiles;
  for (int i = 0; i < PR::kTiles; ++i) {
    b2BodyDef bd;
    b2Body* b = world.CreateBody(&bd);
    std::vector<b2Vec2> pts;
    for (int k = 100; k >= 0; --k) {  // solid on the right of its direction: right to left
      float x = PR::kTileLength * i + static_cast<float>(k);
      pts.push_back({x, PR::RoadHeight(x)});
    }
    // Ghost points one unit beyond each end let the car roll over the joint between tiles without
    // catching on it. As the points run right to left, the previous one is on the right.
    float before = PR::kTileLength * i - 1.0f, after = PR::kTileLength * (i + 1) + 1.0f;
    b2ChainShape chain;
    chain.CreateChain(pts.data(), static_cast<int32>(pts.size()), {after, PR::RoadHeight(after)},
                      {before, PR::RoadHeight(before)});
    b2FixtureDef fd;
    fd.shape = &chain;
    fd.friction = 1.5f;
    fd.filter.categoryBits = kGround;
    b->CreateFixture(&fd);
    tiles.push_back(b);
  }
  const float sx = PR::kStartX, wdx = 1.4f, wdy = 0.8f, wr = 0.6f;
  b2BodyDef cd;
  cd.type = b2_dynamicBody;
  // The higher of the road heights under the two wheels decides, so both wheels start at least 0.3
  // above the road.
  cd.position.Set(sx, std::max(PR::RoadHeight(sx - wdx), PR::RoadHeight(sx + wdx)) + wdy + wr + 0.3f);
  b2Body* car = world.CreateBody(&cd);
  b2PolygonShape box;
  box.SetAsBox(2.0f, 0.6f);
  b2FixtureDef cf;
  cf.shape = &box;
  // The box is given by half sizes, so it measures 4 by 1.2, an area of 4.8, and this density
  // makes its mass 10. The wheels' density likewise makes each weigh 1.
  cf.density = 10.0f / 4.8f;
  cf.friction = 1.5f;
  cf.filter.categoryBits = kCar;
  cf.filter.maskBits = kGround | kSensor;
  car->CreateFixture(&cf);
  const float inertia = 10.0f * (4.0f * 4.0f + 1.2f * 1.2f) / 12.0f;
  // The mass felt along the suspension axis, including the chassis's turning about its centre: 1 /
  // (0.1 + 1 + 1.96 / 14.53) is about 0.81. b2LinearStiffness uses only the two masses, 10/11.
  // Stiffness grows with frequency squared and damping with frequency times ratio, so scaling both
  // by the root, about 0.944, gives 4 Hz and 0.7 for the true axis mass.
  const float axisMass = 1.0f / (0.1f + 1.0f + wdx * wdx / inertia);
  const float scale = std::sqrt(axisMass / (10.0f / 11.0f));
  for (float dx : {-wdx, wdx}) {
    b2BodyDef wd;
    wd.type = b2_dynamicBody;
    wd.position = car->GetWorldPoint({dx, -wdy});
    b2Body* w = world.CreateBody(&wd);
    b2CircleShape c;
    c.m_radius = wr;
    b2FixtureDef wf;
    wf.shape = &c;
    wf.density = 1.0f / (b2_pi * wr * wr);
    wf.friction = 1.5f;
    wf.filter.categoryBits = kCar;
    wf.filter.maskBits = kGround | kSensor;
    w->CreateFixture(&wf);
    b2WheelJointDef jd;
    jd.Initialize(car, w, w->GetPosition(), {0.0f, 1.0f});
    // Reads the masses of both bodies, so their fixtures must exist by now.
    b2LinearStiffness(jd.stiffness, jd.damping, 4.0f * scale, 0.7f * scale, car, w);
    jd.enableMotor = true;
    // Negative turns clockwise, which drives the car towards +x; at radius 0.6 the rim moves at 15
    // units per second.
    jd.motorSpeed = -25.0f;
    jd.maxMotorTorque = 80.0f;
    world.CreateJoint(&jd);
  }
  std::vector<b2Body*> chars;
  std::vector<float> baseY;
  for (int i = 0; i < PR::kCharacters; ++i) {
    float x = 187.5f + 375.0f * i;
    b2BodyDef bd;
    bd.type = b2_kinematicBody;
    bd.position.Set(x, PR::RoadHeight(x) + 1.4f);
    b2Body* b = world.CreateBody(&bd);
    b2PolygonShape s;
    s.SetAsBox(0.5f, 0.8f);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.filter.categoryBits = kChar;
    fd.filter.maskBits = 0;
    b->CreateFixture(&fd);
    chars.push_back(b);
    baseY.push_back(PR::RoadHeight(x) + 1.4f);
  }
  for (int i = 0; i < PR::kSensors; ++i) {
    float x = 100.0f + 375.0f * i;
    b2BodyDef bd;
    bd.position.Set(x, PR::RoadHeight(x) + 2.0f);
    b2Body* b = world.CreateBody(&bd);
    b2PolygonShape s;
    s.SetAsBox(1.0f, 2.0f);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.isSensor = true;
    fd.filter.categoryBits = kSensor;
    fd.filter.maskBits = kCar;
    fd.userData.pointer = static_cast<uintptr_t>(i + 1);
    b->CreateFixture(&fd);
  }
  BareResult r;
  // Matches no tile, so the first cull always does its work.
  int current = -100;
  // Keeps only the tiles within kActiveRadius of the given one enabled. It is called between
  // steps, as Box2D does not allow enabling or disabling a body during one.
  auto cull = [&](int tile) {
    if (tile == current) return;
    current = tile;
    ++r.switches;
    for (int j = 0; j < PR::kTiles; ++j) {
      bool want = std::abs(j - tile) <= PR::kActiveRadius;
      if (tiles[static_cast<size_t>(j)]->IsEnabled() != want) {
        tiles[static_cast<size_t>(j)]->SetEnabled(want);
        ++r.toggles;
      }
    }
  };
  cull(0);
  auto start = std::chrono::steady_clock::now();
  const float dt = 0.02f;
  long steps = 0;
  double t = 0.0;
  int nextCheckpoint = 0;
  for (;;) {
    // Characters bob by velocity: each gets the speed that brings it to its height at the end of
    // this step. Working from the actual position keeps errors from adding up; 0.01 below the goal
    // gives 0.5 units per second.
    double target = t + dt;
    for (size_t i = 0; i < chars.size(); ++i) {
      float y = baseY[i] +
                0.5f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 0.5 * target + static_cast<double>(i)));
      chars[i]->SetLinearVelocity({0.0f, (y - chars[i]->GetPosition().y) / dt});
    }
    world.Step(dt, 8, 3);
    ++steps;
    // Multiplied from the step count rather than summed, so rounding does not build up over a long
    // run.
    t = steps * static_cast<double>(dt);
    b2Vec2 p = car->GetPosition();
    while (t + 1e-9 >= 10.0 * (nextCheckpoint + 1)) {
      ++nextCheckpoint;
      r.checkpointsX.push_back(p.x);
    }
    int tile = static_cast<int>(std::floor(p.x / PR::kTileLength));
    // A car beyond either end of the road keeps the end tile as its centre.
    cull(std::clamp(tile, 0, PR::kTiles - 1));
    // The time limit ends the run even if the car gets stuck.
    if (p.x > PR::kEndX || t >= PR::kMaxSeconds) break;
  }
  // Covers the stepping loop alone; building the world and the first cull are left out.
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.speedup = wall > 0 ? t / wall : 0.0;
  r.stepsPerSecond = wall > 0 ? steps / wall : 0.0;
  r.endT = t;
  std::copy(std::begin(listener.entries), std::end(listener.entries), r.entries);
  return r;
}

// Takes a copy, so the caller's order is kept. For an even count it gives the upper of the two
// middle values.
double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_PeerRoad_Ours(benchmark::State& state) {
  std::vector<double> speedups;
  // The speed-up comes from the run's own summary, while the time the benchmark library shows also
  // includes starting and closing the application.
  for (auto _ : state) speedups.push_back(RunOurs());
  state.counters["speedup"] = Median(speedups);
}
BENCHMARK(BM_PeerRoad_Ours)->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_PeerRoad_Bare(benchmark::State& state) {
  std::vector<double> speedups;
  for (auto _ : state) speedups.push_back(RunBare().speedup);
  state.counters["speedup"] = Median(speedups);
}
BENCHMARK(BM_PeerRoad_Bare)->Iterations(9)->Unit(benchmark::kMillisecond);

// Both in turn, so a machine whose load changes slows both alike.
void BM_PeerRoad_Ratio(benchmark::State& state) {
  std::vector<double> ours, bare;
  for (auto _ : state) {
    ours.push_back(RunOurs());
    bare.push_back(RunBare().speedup);
  }
  double o = Median(ours), b = Median(bare);
  state.counters["ours_speedup"] = o;
  state.counters["bare_speedup"] = b;
  state.counters["ratio"] = b > 0.0 ? o / b : 0.0;
}
BENCHMARK(BM_PeerRoad_Ratio)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Handled before the library sees the arguments, and only as the first one; no benchmark runs in
  // this mode.
  if (argc > 1 && std::strcmp(argv[1], "--bare-json") == 0) {
    BareResult r = RunBare();
    std::printf(
        "{\"engine\": \"bare-box2d\", \"speedup\": %.1f, \"steps_per_s\": %.1f, \"end_t\": %.2f, "
        "\"tile_toggles\": %d, \"tile_switches\": %d, \"sensor_entries\": [",
        r.speedup, r.stepsPerSecond, r.endT, r.toggles, r.switches);
    for (int i = 0; i < PR::kSensors; ++i) std::printf("%s%d", i ? ", " : "", r.entries[i]);
    std::printf("], \"checkpoints_x\": [");
    for (size_t i = 0; i < r.checkpointsX.size(); ++i) std::printf("%s%.2f", i ? ", " : "", r.checkpointsX[i]);
    std::printf("]}\n");
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

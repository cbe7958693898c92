// What a hostile tester tries: files that are folders or devices, broken data, bad command lines,
// fresh seeds, and the outside addresses of the parents' area in a headless run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "e2e_run.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope, then puts back what was there.
struct Env {
  std::string name;
  // Empty means the variable was not set before, which the destructor has to tell apart from one
  // set to an empty string.
  std::optional<std::string> old;
  // The old value is copied into a string before setenv runs, because the pointer getenv returns
  // may no longer hold it afterwards.
  Env(std::string n, const std::string& value) : name(std::move(n)) {
    if (const char* v = std::getenv(name.c_str())) old = v;
    setenv(name.c_str(), value.c_str(), 1);
  }
  // Runs on every way out of the scope, including the early return of a failed ASSERT, so one
  // test's settings do not leak into the next. Several Env objects in one scope are undone in
  // reverse order.
  ~Env() {
    if (old) setenv(name.c_str(), old->c_str(), 1);
    else unsetenv(name.c_str());
  }
};

// Copies the events with exactly this name, in the order of the report; none found gives an empty
// vector, so callers check the size before they index. The report is const, so its "events" key
// must exist: operator[] on a const json does not add a missing one.
std::vector<nlohmann::json> Events(const nlohmann::json& report, const std::string& name) {
  std::vector<nlohmann::json> out;
  for (auto& e : report["events"]) {
    if (e["name"] == name) out.push_back(e);
  }
  return out;
}

TEST(Hostile, ALinksFileThatIsAFolderIsOneErrorLineAndTheParentsAreaStillWorks) {
  fs::path dir = e2e::TempDir("links_dir");
  // The variable names the test's own temporary folder, so the game finds a folder at the path
  // where it expects a file.
  Env links("BUSYROAD_LINKS_FILE", dir.string());
  e2e::RunResult run =
      e2e::RunBusyroad("--headless --scene Start --seconds 5 --seed 1 --input " + std::string(E2E_DATA_DIR) +
                       "/parents_gate_hold.txt --report " + (dir / "r.json").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json r = e2e::ReadJson(dir / "r.json");
  EXPECT_EQ(Events(r, "parent_settings_shown").size(), 1u) << r["events"].dump();
  // An ASSERT, because the next check reads element 0.
  ASSERT_EQ(r["errors"].size(), 1u) << r["errors"].dump();
  EXPECT_NE(r["errors"][0].get<std::string>().find(dir.string() + "' (is a directory)"), std::string::npos)
      << r["errors"][0];
  fs::remove_all(dir);
}

TEST(Hostile, BrokenOrMissingGameDataNeverStopsTheCommandLine) {
  fs::path dir = e2e::TempDir("bad_data");
  fs::create_directories(dir / "road/background");
  // Both files are valid JSON, so parsing succeeds and the trouble comes from the contents: a bare
  // number stands beside an object in one list, and a name is a number.
  std::ofstream(dir / "road/road.json") << R"({"edge": 5, "fill": "x", "decorations": [1, {"podium": 2}]})";
  std::ofstream(dir / "road/background/layers.json") << R"({"layers": [{"name": 5, "file": 7}, 3]})";
  fs::create_directories(dir / "vehicles/Taxi/vehicle.json");  // a folder where a file should be
  // The same three commands run against a damaged asset folder and one that does not exist. Help
  // and the scene list must still exit with 0; only the asset check may fail, with 1, and it must
  // get as far as its summary.
  for (const std::string& root : {dir.string(), std::string("/no/such/asset/folder")}) {
    Env assets("BUSYROAD_ASSETS", root);
    e2e::RunResult help = e2e::RunBusyroad("--help");
    EXPECT_EQ(help.exitCode, 0) << root << ": " << help.output;
    EXPECT_NE(help.output.find("Usage: busyroad"), std::string::npos) << help.output;
    e2e::RunResult list = e2e::RunBusyroad("--list-scenes");
    EXPECT_EQ(list.exitCode, 0) << root << ": " << list.output;
    e2e::RunResult check = e2e::RunBusyroad("--headless --check-assets");
    EXPECT_EQ(check.exitCode, 1) << root << ": " << check.output.substr(0, 2000);
    EXPECT_NE(check.output.find("assets checked"), std::string::npos) << check.output.substr(0, 2000);
  }
  fs::remove_all(dir);
}

// A copy of the game's assets that a test may damage.
fs::path CopyOfAssets(const std::string& name) {
  // The copy sits one level below the temporary folder. Callers put their report beside it through
  // parent_path(), outside the assets being checked, and remove that parent at the end to clear
  // both.
  fs::path dir = e2e::TempDir(name) / "assets";
  fs::remove_all(dir);
  // Three steps up from the data folder reach the folder that holds assets: /a/tests/e2e/data
  // gives /a.
  fs::copy(fs::path(E2E_DATA_DIR).parent_path().parent_path().parent_path() / "assets", dir,
           fs::copy_options::recursive);
  return dir;
}

TEST(Hostile, AnOutOfRangeWheelIsOneErrorLineTheRoadStillPlaysAndTheCheckReportsIt) {
  fs::path assets = CopyOfAssets("bad_wheel");
  fs::path file = assets / "vehicles/Taxi/vehicle.json";
  nlohmann::json v = e2e::ReadJson(file);
  // Still a finite double, so dump() writes it as a number; an infinity would be written as null
  // and test something else.
  v["wheels"][0]["radius"] = 1e308;
  v["size"] = "big";
  // The temporary stream closes at the end of this statement, so the game started below reads a
  // complete file.
  std::ofstream(file) << v.dump(1);
  Env root("BUSYROAD_ASSETS", assets.string());
  fs::path report = assets.parent_path() / "r.json";
  e2e::RunResult run =
      e2e::RunBusyroad("--headless --no-render --scene Taxi --autoplay --seconds 8 --report " + report.string());
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 3000);
  nlohmann::json r = e2e::ReadJson(report);
  // A set ignores repeats and order: the test asks that both messages are there, not how often or
  // in what order.
  std::set<std::string> errors;
  for (auto& e : r["errors"]) errors.insert(e.get<std::string>());
  EXPECT_TRUE(
      errors.count("vehicles: vehicles/Taxi/vehicle.json: wheels[0].radius is 1e+308, outside 0.1..3; 0.5 is used"))
      << r["errors"].dump();
  EXPECT_TRUE(
      errors.count("vehicles: vehicles/Taxi/vehicle.json: size is \"big\", not a pair of numbers; [4, 2] is used"))
      << r["errors"].dump();
  // The Env above is still in scope, so the check looks at the same damaged copy as the game did.
  e2e::RunResult check = e2e::RunBusyroad("--headless --check-assets");
  EXPECT_EQ(check.exitCode, 1) << check.output.substr(0, 3000);
  EXPECT_NE(check.output.find("broken   vehicles/Taxi/vehicle.json"), std::string::npos)
      << check.output.substr(0, 3000);
  EXPECT_NE(check.output.find("): wheels[0].radius is 1e+308, outside 0.1..3"), std::string::npos)
      << check.output.substr(0, 3000);
  // The count is per file, not per fault: the radius and the size are both wrong, yet the one
  // vehicle.json counts once.
  EXPECT_NE(check.output.find("0 missing, 1 broken"), std::string::npos) << check.output.substr(0, 3000);
  fs::remove_all(assets.parent_path());
}

TEST(Hostile, BrokenOrMissingDataTheGameCanDoWithoutIsNamedInTheLog) {
  fs::path assets = CopyOfAssets("bad_json");
  // Three kinds of trouble, one for each file: ui.json breaks off inside an array, garage.json is
  // gone, and art.json is replaced by a folder of the same name.
  std::ofstream(assets / "ui/ui.json") << "{\"points\": [1, 2,";  // cut short
  fs::remove(assets / "garage/garage.json");
  fs::remove(assets / "art.json");
  fs::create_directories(assets / "art.json");  // a folder where the file should be
  Env root("BUSYROAD_ASSETS", assets.string());
  fs::path report = assets.parent_path() / "r.json";
  e2e::RunResult run = e2e::RunBusyroad("--headless --no-render --scene Start --seconds 3 --report " + report.string());
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 3000);
  nlohmann::json r = e2e::ReadJson(report);
  std::string errors = r["errors"].dump();
  for (const char* file : {"ui/ui.json", "garage/garage.json", "art.json"}) {
    int lines = 0;
    // The comparison adds 1 for a line that names the file and 0 for the others.
    for (auto& e : r["errors"]) lines += e.get<std::string>().find(file) != std::string::npos;
    EXPECT_EQ(lines, 1) << file << ": " << errors;
  }
  // Together with the counts above, the total rules out further complaints about anything else in
  // the copy.
  EXPECT_EQ(r["errors"].size(), 3u) << errors;
  fs::remove_all(assets.parent_path());
}

// The short version of tools/damage-assets: one asset of each kind damaged in each way; the check
// names it, and the game starts and plays on with one error line naming it.
TEST(Hostile, EachDamageToAnAssetIsReportedByTheCheckAndNamedByTheGame) {
  // All cases share this one copy, so each must put its file back before the next begins;
  // otherwise a later check would report earlier damage too.
  fs::path assets = CopyOfAssets("damage");
  Env root("BUSYROAD_ASSETS", assets.string());
  struct Case {
    std::string file, damage;
    bool gameReadsIt = true;  // the game reads its font from where it is installed
  };
  const Case cases[] = {
      {"ui/btn_play.svg", "half"},
      {"ui/btn_play.svg", "directory"},
      {"sounds/sfx/MenuBtn.ogg", "30%"},
      {"sounds/sfx/MenuBtn.ogg", "garble"},
      {"fonts/Comfortaa-Bold.ttf", "half", false},
      {"ui/title.svg", "empty"},
      {"vehicles/Taxi/vehicle.json", "size big"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + c.damage);
    fs::path file = assets / c.file;
    std::ifstream in(file, std::ios::binary);
    // The whole file is kept in memory before it is removed. It is the source of the damaged
    // version and of the repair at the end of the loop.
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    fs::remove(file);
    if (c.damage == "directory") {
      fs::create_directories(file);
    } else {
      // Cuts keep the front of the file: of 300 bytes, "half" leaves 150 and "30%" leaves 90. The
      // last branch is an unchanged copy, which "garble" and "size big" alter below.
      std::string bad = c.damage == "half"    ? good.substr(0, good.size() / 2)
                        : c.damage == "30%"   ? good.substr(0, good.size() * 3 / 10)
                        : c.damage == "empty" ? std::string()
                                              : good;
      if (c.damage == "garble") {
        // The first third stays intact, so the file still begins as its kind should. After that
        // every seventh byte changes: with 300 bytes, those at 100, 107, 114 and so on. XOR with a
        // nonzero value always gives a different byte, and the length stays the same.
        for (size_t i = good.size() / 3; i < good.size(); i += 7) bad[i] = static_cast<char>(bad[i] ^ 0x5a);
      }
      if (c.damage == "size big") {
        // The result is still valid JSON; only the type of one value is wrong.
        nlohmann::json v = nlohmann::json::parse(good);
        v["size"] = "big";
        bad = v.dump();
      }
      std::ofstream(file, std::ios::binary) << bad;
    }
    e2e::RunResult check = e2e::RunBusyroad("--headless --check-assets");
    EXPECT_EQ(check.exitCode, 1) << check.output.substr(0, 2000);
    EXPECT_NE(check.output.find("broken   " + c.file), std::string::npos) << check.output.substr(0, 2000);
    fs::path report = assets.parent_path() / "r.json";
    e2e::RunResult run = e2e::RunBusyroad(
        "--headless --no-render --scene Start --autoplay --vehicle Taxi --seconds 60 --report " + report.string());
    EXPECT_EQ(run.exitCode, 0) << run.output.substr(0, 2000);
    nlohmann::json r = e2e::ReadJson(report);
    int naming = 0;
    for (auto& e : r["errors"]) naming += e.get<std::string>().find(c.file) != std::string::npos;
    // One line naming the file is enough and more are accepted. For the font the condition holds
    // whatever the log says, since the game does not read this copy.
    EXPECT_TRUE(!c.gameReadsIt || naming >= 1) << r["errors"].dump();
    // Handles both a damaged file and the folder made by the "directory" case, so the good bytes
    // can be written back under the same name. The checks in this loop are EXPECTs, so a failed
    // one does not skip the repair.
    fs::remove_all(file);
    std::ofstream(file, std::ios::binary) << good;
  }
  fs::remove_all(assets.parent_path());
}

TEST(Hostile, BadCommandLinesAreAClearErrorWithExitCodeTwo) {
  struct Case {
    // A piece of text the output must contain, not the whole message.
    std::string args, says;
  };
  const Case cases[] = {
      {"--headless --input /dev/zero --seconds 1", "--input needs a pointer script file"},
      {"--headless --input /tmp --strict --seconds 1", "--input needs a pointer script file"},
      {"--headless --seconds inf", "--seconds takes"},
      {"--headless --seconds 1e309", "--seconds takes"},
      {"--headless --seconds 0x10", "--seconds takes"},
      {"--headless --scene ''", "--scene needs a non-empty value"},
      {"--headless --report '' --seconds 1", "--report needs a non-empty value"},
      {"--headless --screenshot-every 1 --seconds 1", "--screenshot-every needs --screenshot"},
      {"--headless --vehicle Taxi --seconds 1", "--vehicle needs --autoplay"},
      {"--headless --autoplay --skin '' --seconds 1", "--skin needs a non-empty value"},
      {"--headless '--\x1b]0;retitled\x07'", "unknown option '--\\x1b]0;retitled\\x07'"},
      {"--headless --autoplay --vehicle NoSuchCar --seconds 20", "--vehicle takes a vehicle's name, not 'NoSuchCar'"},
      // Known only once the game has its figures: the automatic player's outfit.
      {"--headless --no-render --scene CharacterSelection --autoplay --driver Brom --skin no_such_outfit --seconds 20",
       "has no outfit named 'no_such_outfit'"},
  };
  for (const Case& c : cases) {
    e2e::RunResult run = e2e::RunBusyroad(c.args);
    // Code 2 marks a bad command line, apart from the 1 that the asset check returns for broken
    // files.
    EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output.substr(0, 2000);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output.substr(0, 2000);
    // No raw escape byte may reach the output, or an option's text could control the terminal, as
    // the retitling case tries to. Its message must show the byte spelled out as \x1b instead.
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << c.args;
  }
}

TEST(Hostile, ALaunchWithoutASeedTakesAFreshOneAndASeedReplaysItsQuestion) {
  fs::path dir = e2e::TempDir("fresh_seed");
  // Ends with "--report " so that each run only appends its own path.
  const std::string base = "--headless --no-render --scene Start --seconds 2 --input " + std::string(E2E_DATA_DIR) +
                           "/parents_gate.txt --report ";
  std::set<uint64_t> seeds;
  std::set<std::string> questions;
  nlohmann::json first;
  for (int i = 0; i < 4; ++i) {
    fs::path report = dir / ("r" + std::to_string(i) + ".json");
    // The fixed seed is switched off here because the test is about the seed the game takes for
    // itself.
    e2e::RunResult run = e2e::RunBusyroad(base + report.string(), /*fixedSeed=*/false);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json r = e2e::ReadJson(report);
    auto shown = Events(r, "parent_gate_shown");
    ASSERT_EQ(shown.size(), 1u) << r["events"].dump();
    seeds.insert(r["seed"].get<uint64_t>());
    // The question and its right answer are joined, so two runs count as alike only if both match.
    questions.insert(shown[0]["question"].dump() + "/" + shown[0]["right"].dump());
    if (i == 0) first = r;
  }
  EXPECT_EQ(seeds.size(), 4u);
  // Four questions from 64 sums in three orders: all alike once in millions of runs.
  EXPECT_GT(questions.size(), 1u);
  // The seed a run took replays that run.
  fs::path again = dir / "again.json";
  // The seed comes from the first run's report, written out in decimal digits.
  e2e::RunResult run = e2e::RunBusyroad(base + again.string() + " --seed " + first["seed"].dump());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Compares the whole event with every field it carries, not just the question.
  EXPECT_EQ(Events(e2e::ReadJson(again), "parent_gate_shown")[0], Events(first, "parent_gate_shown")[0]);
  fs::remove_all(dir);
}

TEST(Hostile, AHeadlessRunRecordsTheAddressesItReachesAndOpensAtMostOneInTenSeconds) {
  fs::path dir = e2e::TempDir("headless_links");
  Env store("BUSYROAD_STORE_URL", "https://store.example/busy-road");
  Env privacy("BUSYROAD_PRIVACY_URL", "https://example.org/privacy");
  Env merch("BUSYROAD_MERCH_URL", "https://shop.example/");
  // No browser may start: the system's opener, were it run, leaves a mark.
  fs::create_directories(dir / "bin");
  {
    // The inner braces close the script before the game starts, so it is complete on disk if
    // anything runs it.
    std::ofstream opener(dir / "bin/xdg-open");
    opener << "#!/bin/sh\necho \"$@\" >> " << (dir / "opened.txt").string() << "\n";
  }
  // Without the execute permission the script could not be run, and its missing mark would prove
  // nothing.
  fs::permissions(dir / "bin/xdg-open", fs::perms::owner_all);
  // The test's folder comes first, so a search for xdg-open finds the script before the system's
  // own. The old PATH is kept behind it for everything else, and is read before Env replaces it.
  Env path("PATH", (dir / "bin").string() + ":" + std::getenv("PATH"));
  e2e::RunResult run =
      e2e::RunBusyroad("--headless --scene Start --seconds 6 --seed 1 --input " + std::string(E2E_DATA_DIR) +
                       "/parents_links.txt --report " + (dir / "r.json").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json r = e2e::ReadJson(dir / "r.json");
  auto recorded = Events(r, "url_recorded");
  ASSERT_EQ(recorded.size(), 1u) << r["events"].dump();
  EXPECT_EQ(recorded[0]["url"], "https://store.example/busy-road");
  ASSERT_EQ(Events(r, "link_open").size(), 1u);
  // The second link comes within ten seconds of the first, so it is refused and leaves no address;
  // that is why only the store's was recorded above.
  ASSERT_EQ(Events(r, "link_refused").size(), 1u) << "privacy, a second after the store";
  EXPECT_EQ(Events(r, "link_refused")[0]["link"], "privacy");
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  EXPECT_FALSE(fs::exists(dir / "opened.txt")) << "the system opener ran";
  fs::remove_all(dir);
}

}  // namespace

namespace {

// The short trial of the monkey (the long ones are tools/monkey): a minute of a small child's
// hands on the menus with every address set opens nothing and never gets past the gate; then the
// automatic player takes over and still lifts the cup.
TEST(Monkey, AMinuteOfRandomHandsOpensNothingAndTheAutomaticPlayerStillReachesTheCup) {
  fs::path dir = e2e::TempDir("monkey");
  Env store("BUSYROAD_STORE_URL", "https://store.example/busy-road");
  Env privacy("BUSYROAD_PRIVACY_URL", "https://example.org/privacy");
  Env merch("BUSYROAD_MERCH_URL", "https://shop.example/");
  // Of the 260 seconds the monkey has the first 60, which leaves 200 for the automatic player to
  // get from wherever the monkey left the game to a cup.
  for (int seed : {11, 12}) {
    fs::path report = dir / ("r" + std::to_string(seed) + ".json");
    e2e::RunResult run = e2e::RunBusyroad(
        "--headless --no-render --scene Start --monkey 60 --autoplay --seconds 260"
        " --seed " +
        std::to_string(seed) + " --report " + report.string());
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 3000);
    nlohmann::json r = e2e::ReadJson(report);
    ASSERT_EQ(Events(r, "monkey").size(), 1u);
    EXPECT_TRUE(Events(r, "url_recorded").empty()) << "seed " << seed;
    EXPECT_TRUE(Events(r, "parent_gate_passed").empty()) << "seed " << seed;
    EXPECT_TRUE(Events(r, "parent_settings_shown").empty()) << "seed " << seed;
    ASSERT_EQ(Events(r, "autoplay_takes_over").size(), 1u);
    auto cups = Events(r, "cup_lifted");
    ASSERT_FALSE(cups.empty()) << "seed " << seed << ": " << r["scenes"].dump();
    // A cup after the first minute was lifted under the automatic player, not by the monkey's
    // taps.
    EXPECT_GT(cups[0]["t"].get<double>(), 60.0);
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  }
  fs::remove_all(dir);
}

}  // namespace

namespace {

// Each byte is mixed in before the multiplication, so the order of the text counts as well as its
// contents. The loop reads unsigned chars because a negative char would be sign-extended and flip
// the upper bits of h; overflow simply wraps in uint64_t.
uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Pinned: the taxi's events for one seed (its stops, the cup and the bonus) are the same in every
// build, to the last digit of their times. A change here means the game's course changed for that
// seed: if that was meant, put the new values in and say so in the commit.
TEST(Determinism, ATaxiSeedGivesThePinnedEventList) {
  fs::path dir = e2e::TempDir("pinned_taxi");
  fs::path report = dir / "r.json";
  e2e::RunResult run = e2e::RunBusyroad(
      "--headless --no-render --scene Taxi --autoplay --seed 3 --seconds 158 --report " + report.string());
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 2000);
  nlohmann::json r = e2e::ReadJson(report);
  // The digest covers this exact text, so a renamed field, a new event or a changed last digit of
  // a time alters it. nlohmann::json keeps object keys sorted, so the order in which fields were
  // added does not matter.
  const std::string events = r["events"].dump();
  constexpr size_t kPinnedCount = 202;
  constexpr uint64_t kPinnedDigest = 0xd64af98c49537b2cull;
  // Checked apart from the digest, as a hint: a different count means events were added or lost,
  // while an equal count with a new digest means their contents or order changed.
  EXPECT_EQ(r["events"].size(), kPinnedCount);
  EXPECT_EQ(Fnv1a(events), kPinnedDigest) << "digest 0x" << std::hex << Fnv1a(events) << " of " << events;
  fs::remove_all(dir);
}

}  // namespace

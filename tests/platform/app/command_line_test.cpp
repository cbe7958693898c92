/*
 * Checks how an argument list becomes options or one error text, and how a run is reported as
 * JSON. The parsing tests hand ParseCommandLine a list and read either the options or the error,
 * which is empty on success. The report tests drive a World for a frame, log events through the
 * static Report and parse the resulting JSON back. Report and Log keep state between tests, so
 * tests clear the report, remove their listener and restore the echo. Game options must be
 * registered before the command line that uses them is parsed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/app/command_line.h"
#include "platform/app/report_writer.h"
#include "platform/core/file.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"

using namespace platform;

namespace {

// A pointer script that exists for as long as the test runs.
struct TempScript {
  // The process id keeps test programs running side by side from sharing a script. As a member
  // initialiser this runs before the constructor body, which needs the path.
  std::string path =
      (std::filesystem::temp_directory_path() / ("busyroad_cl_" + std::to_string(getpid()) + ".txt")).string();
  // The stream is a temporary, so the file is flushed and closed by the end of the statement,
  // before the parser looks at it.
  TempScript() { std::ofstream(path) << "0 down 0 0.5 0.5\n"; }
  ~TempScript() { std::filesystem::remove(path); }
};

TEST(CommandLineTest, AcceptsEveryOption) {
  TempScript script;
  // Mixes both ways of giving a value, --seed=7 and --seconds 2.5. The script must exist on disk
  // by now, because --input is refused for anything but a regular file.
  CommandLine cl = ParseCommandLine(
      {"--headless", "--scene",      "Taxi",     "--seed=7",        "--seconds",   "2.5",          "--input",
       script.path,  "--screenshot", "shots",    "--screenshot-at", "0.5,2",       "--size",       "800x600",
       "--report",   "r.json",       "--strict", "--autoplay",      "--no-render", "--log-events", "--paint-threads",
       "2"});
  ASSERT_EQ(cl.error, "");
  const AppOptions& o = cl.options;
  // Parsed without --seed, to show that seedGiven tells a seed that was asked for from one that
  // was not.
  EXPECT_FALSE(ParseCommandLine({"--headless"}).options.seedGiven);
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.strict);
  EXPECT_TRUE(o.autoplay);
  EXPECT_TRUE(o.noRender);
  EXPECT_TRUE(o.logEvents);
  EXPECT_EQ(o.scene, "Taxi");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_TRUE(o.seedGiven);
  EXPECT_DOUBLE_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.inputFile, script.path);
  EXPECT_EQ(o.screenshotDir, "shots");
  EXPECT_EQ(o.screenshotTimes, (std::vector<double>{0.5, 2.0}));
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.reportFile, "r.json");
  EXPECT_EQ(o.paintThreads, 2);
  EXPECT_EQ(ParseCommandLine({}).options.paintThreads, 0) << "one per usable core unless told";
}

TEST(CommandLineTest, RejectsWhatItCannotUse) {
  struct Case {
    std::vector<std::string> args;
    std::string errorContains;
  };
  // Each row pairs arguments with a piece of the expected error. Where two rules could object, the
  // piece pins down which one speaks: --seconds takes, for example, means the value was refused
  // and not the option name.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--scene"}, "--scene needs a value"},
      {{"--seed", "abc"}, "--seed takes a whole number"},
      {{"--seed", "-1"}, "--seed takes a whole number"},
      {{"--seconds", "nan"}, "--seconds takes"},
      {{"--seconds", "-3"}, "--seconds takes"},
      {{"--seconds", "1x"}, "--seconds takes"},
      {{"--size", "100"}, "--size takes"},
      {{"--size", "4x4"}, "--size takes"},
      {{"--paint-threads", "0"}, "--paint-threads takes"},
      {{"--paint-threads", "9"}, "--paint-threads takes"},
      {{"--paint-threads", "two"}, "--paint-threads takes"},
      {{"--screenshot-at", "1,,2"}, "--screenshot-at takes"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--skeleton", "x.json"}, "--skeleton needs --screenshot"},
      {{"--scene", "Taxi", "--no-render"}, "--no-render needs --headless"},
      // Numbers are plain decimals: no infinity, no hexadecimal, no blanks, nothing beyond range.
      {{"--seconds", "inf"}, "--seconds takes"},
      {{"--seconds", "1e309"}, "--seconds takes"},
      {{"--seconds", "0x10"}, "--seconds takes"},
      {{"--seconds", " 3"}, "--seconds takes"},
      {{"--seconds", "3 "}, "--seconds takes"},
      {{"--screenshot", "s", "--screenshot-every", "infinity"}, "--screenshot-every takes"},
      {{"--screenshot", "s", "--screenshot-at", "1,0x2"}, "--screenshot-at takes"},
      // A replay comes from a regular file only: not a directory, a device or nothing.
      {{"--input", "/tmp"}, "--input needs a pointer script file"},
      {{"--input", "/dev/zero"}, "--input needs a pointer script file"},
      {{"--input", "/no/such/script.txt"}, "--input needs a pointer script file"},
      {{"--input", ""}, "--input needs a pointer script file"},
      // Names and paths cannot be empty.
      {{"--scene", ""}, "--scene needs a non-empty value"},
      {{"--report", ""}, "--report needs a non-empty value"},
      {{"--screenshot="}, "--screenshot needs a non-empty value"},
      {{"--record-input", ""}, "--record-input needs a non-empty value"},
      // Options that only make sense beside another one.
      {{"--screenshot-every", "2"}, "--screenshot-every needs --screenshot"},
      {{"--screenshot-at", "1,2"}, "--screenshot-at needs --screenshot"},
      {{"--monkey", "0"}, "--monkey takes seconds > 0"},
      {{"--monkey", "inf"}, "--monkey takes seconds > 0"},
      {{"--monkey", "10", "--input", "/etc/hostname"}, "--monkey and --input both give the pointer input"},
  };
  for (const Case& c : cases) {
    CommandLine cl = ParseCommandLine(c.args);
    // Looks for a part of the message only, so the wording after it may change. An accepted
    // command line has an empty error, in which no piece is found, so wrongly accepting a row
    // fails too.
    EXPECT_NE(cl.error.find(c.errorContains), std::string::npos)
        << "args[0]=" << c.args[0] << " error='" << cl.error << "'";
  }
}

TEST(CommandLineTest, ControlBytesInAnOptionAreEscapedInItsError) {
  // The value holds an escape byte and a bell byte. Printed raw, they would act on the terminal
  // showing the error; the message must spell them out as the visible text \x1b and \x07.
  CommandLine cl = ParseCommandLine({"--seed", "1\x1b]0;pwned\x07"});
  EXPECT_EQ(cl.error.find('\x1b'), std::string::npos) << cl.error;
  EXPECT_NE(cl.error.find("1\\x1b]0;pwned\\x07"), std::string::npos) << cl.error;
  // The same holds for an option's name, which is quoted in the error by a different rule than a
  // bad value.
  CommandLine unknown = ParseCommandLine({"--\x1b[2J"});
  EXPECT_NE(unknown.error.find("unknown option '--\\x1b[2J'"), std::string::npos) << unknown.error;
}

TEST(ReportTest, CarriesTheKeysToolsRead) {
  Report::Clear();
  World world;
  // Moves the game clock to 0.02 s, so the event logged next has a time other than zero to check.
  world.Frame(0.02f);
  // The fields name and t clash with the event's own keys on purpose. They come out as name_ and
  // t_, while name stays zone_enter and t stays the game time.
  Report::Event("zone_enter", {{"object", "Cart"}, {"count", 2}, {"x", 1.5}, {"name", "Honk"}, {"t", 9}});
  RunSummary summary;
  summary.seed = 9;
  summary.frames = world.time().frameCount;
  summary.errors = {"something broke"};
  auto j = nlohmann::json::parse(ReportJson(world, summary));
  for (const char* key :
       {"seed", "game_seconds", "wall_seconds", "frames", "frame_us", "peak_rss_kb", "scenes", "events", "errors"}) {
    EXPECT_TRUE(j.contains(key)) << key;
  }
  for (const char* phase : {"fixed", "update", "late", "render", "total"}) {
    ASSERT_TRUE(j["frame_us"].contains(phase)) << phase;
    for (const char* stat : {"mean", "p50", "p99"}) EXPECT_TRUE(j["frame_us"][phase].contains(stat));
  }
  EXPECT_EQ(j["seed"], 9);
  ASSERT_EQ(j["events"].size(), 1u);
  EXPECT_EQ(j["events"][0]["name"], "zone_enter");
  EXPECT_EQ(j["events"][0]["name_"], "Honk");  // a field never hides the event's name or time
  EXPECT_EQ(j["events"][0]["t_"], 9);
  EXPECT_EQ(j["events"][0]["object"], "Cart");
  EXPECT_EQ(j["events"][0]["count"], 2);
  EXPECT_NEAR(j["events"][0]["t"].get<double>(), 0.02, 1e-6);
  EXPECT_EQ(j["errors"][0], "something broke");
}

TEST(ReportTest, AListenerHearsEachEventAsItIsLoggedInTheReportsForm) {
  Report::Clear();
  std::vector<std::string> lines;
  // The listener holds a reference to lines, a local of this test, so it must be removed before
  // the test ends.
  Report::SetListener([&](const ReportEvent& e) { lines.push_back(EventJsonLine(e)); });
  World world;
  world.Frame(0.25f);
  Report::Event("coin_accepted", {{"denomination", 5}, {"name", "Bear"}});
  // Clearing drops the stored events but not the listener, so fare_paid below is still heard and
  // lines ends with two entries.
  Report::Clear();  // a new run keeps its listener
  Report::Event("fare_paid");
  Report::SetListener(nullptr);
  Report::Event("not_heard");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].find('\n'), std::string::npos) << "one line an event";
  auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["name"], "coin_accepted");
  EXPECT_EQ(first["name_"], "Bear");
  EXPECT_EQ(first["denomination"], 5);
  // The time is the game's, from the single 0.25 s frame above, not the wall clock's.
  EXPECT_NEAR(first["t"].get<double>(), 0.25, 1e-6);
  EXPECT_EQ(nlohmann::json::parse(lines[1])["name"], "fare_paid");
  Report::Clear();
}

TEST(PhaseStatsTest, PercentilesFromTheHistogram) {
  PhaseStats stats;
  // The samples sum to 5050, so the mean is 50.5. Mean and maximum are checked almost exactly,
  // while percentiles read from buckets get 8 % of leeway: 46 to 54 for p50 and about 91 to 107
  // for p99.
  for (int i = 1; i <= 100; ++i) stats.Add(FramePhase::Update, i);  // 1..100 us
  auto s = stats.Get(FramePhase::Update);
  EXPECT_EQ(s.count, 100);
  EXPECT_NEAR(s.mean, 50.5, 1e-9);
  EXPECT_NEAR(s.p50, 50, 50 * 0.08);  // within one bucket
  EXPECT_NEAR(s.p99, 99, 99 * 0.08);
  EXPECT_DOUBLE_EQ(s.max, 100);
}

// The game adds its own options: parsed like the engine's, checked by the game (a refused value
// exits with 2), listed under --help, and never hiding an engine option or each other.
TEST(CommandLineTest, TheGamesOwnOptionsAreParsedCheckedAndListed) {
  // The two refused registrations below log errors on purpose; the echo is off so they do not
  // clutter the test output.
  Log::SetEcho(false);
  // The third member checks a value and returns an empty string to accept it or the whole error
  // text to refuse it. A null check, as for --shape, accepts any non-empty value.
  RegisterGameOption({"--colour", "NAME  the test's colour (red or blue)",
                      [](const std::string& v) {
                        return v == "red" || v == "blue" ? std::string()
                                                         : "--colour takes red or blue, not '" + v + "'";
                      },
                      ""});
  RegisterGameOption({"--shape", "NAME  any shape", nullptr, ""});
  // The last member names another option that must be given too; without it the parse fails with
  // --brush needs --autoplay.
  RegisterGameOption({"--brush", "NAME  with --autoplay: the brush", nullptr, "--autoplay"});
  // Compared as a difference, since earlier tests in the same process may have logged errors of
  // their own.
  int before = Log::ErrorCount();
  RegisterGameOption({"--colour", "again", nullptr, ""});
  RegisterGameOption({"colour", "not an option name", nullptr, ""});
  EXPECT_EQ(Log::ErrorCount(), before + 2) << "a taken name and a non-option are refused";
  Log::SetEcho(true);

  CommandLine ok = ParseCommandLine({"--colour", "red", "--shape=star", "--headless"});
  EXPECT_EQ(ok.error, "");
  EXPECT_EQ(ok.options.Option("--colour"), "red");
  EXPECT_EQ(ok.options.Option("--shape"), "star");
  // Option reads empty both for a registered option left out and for a name never registered, as
  // here, so a caller cannot tell a misspelt name from an absent option.
  EXPECT_EQ(ok.options.Option("--size-of-moon"), "") << "an option not given reads empty";
  EXPECT_TRUE(ok.options.headless);

  EXPECT_NE(ParseCommandLine({"--colour", "green"}).error.find("red or blue"), std::string::npos);
  EXPECT_NE(ParseCommandLine({"--colour"}).error, "") << "a value is needed";
  EXPECT_EQ(ParseCommandLine({"--shape", ""}).error, "--shape needs a non-empty value");
  // The check above puts the raw value into its message, so the escaping is done by the parser on
  // whatever text the check returns.
  EXPECT_EQ(ParseCommandLine({"--colour", "\x1b[2J"}).error, "--colour takes red or blue, not '\\x1b[2J'");
  EXPECT_EQ(ParseCommandLine({"--brush", "soft"}).error, "--brush needs --autoplay");
  EXPECT_EQ(ParseCommandLine({"--brush", "soft", "--autoplay"}).error, "");

  std::string help = UsageText();
  EXPECT_NE(help.find("--colour NAME"), std::string::npos) << help;
  EXPECT_NE(help.find("the test's colour (red or blue)"), std::string::npos);
  // Compares positions in the help text. Both names were found or are engine options, so a smaller
  // position means listed earlier.
  EXPECT_LT(help.find("--headless"), help.find("--colour")) << "the engine's first, then the game's";
}

}  // namespace

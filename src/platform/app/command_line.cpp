/*
 * Turns the arguments into AppOptions, or into one error message at the first thing that is wrong.
 * Engine options are looked up in two tables, plain flags and options with a value, and the game's
 * own options come after them from a list filled by RegisterGameOption, so registration has to
 * precede parsing. Values are checked as they are read; rules between options are checked once all
 * arguments are in. UsageText prints the same list of game options.
 */
#include "platform/app/command_line.h"

#include "platform/core/file.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/core/log.h"

namespace platform {
namespace {

// A plain decimal number: no blanks, no hexadecimal, no infinity or NaN, nothing after it.
std::optional<double> ParseDouble(const std::string& s) {
  if (s.empty()) return std::nullopt;
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // The whole text must be used up: "2.5s" stops at the s and is refused. "1e999" fails as out of
  // range, and the finite test catches "inf" and "nan", which from_chars itself accepts.
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A value that names something (a scene, a file, a folder) cannot be empty.
std::string NotEmpty(const std::string& option, const std::string& v, std::string& out) {
  if (v.empty()) return option + " needs a non-empty value";
  out = v;
  return std::string();
}

// Decimal digits only. A sign is refused, so "-1" does not wrap to a huge number, and so is
// anything above 18446744073709551615.
std::optional<uint64_t> ParseU64(const std::string& s) {
  uint64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// The one list shared by registration, parsing and the usage text, created on first use.
std::vector<GameOption>& GameOptions() {
  static std::vector<GameOption> options;
  return options;
}

}  // namespace

const std::string& AppOptions::Option(std::string_view name) const {
  // Static because the function returns a reference, which has to outlive the call when the option
  // was not given.
  static const std::string none;
  auto it = gameOptions.find(name);
  return it == gameOptions.end() ? none : it->second;
}

std::string UsageText() {
  std::string text = R"(Usage: busyroad [options]

  --headless             no window and no sound device; runs as fast as it can
  --scene NAME           start in scene NAME (see --list-scenes)
  --seed N               seed of the run's random source (default: a fresh one, in the report)
  --seconds S            run S seconds of game time, then exit 0
  --autoplay             an automatic player plays like a child
  --input FILE           replay the pointer events in FILE at their times
  --monkey S             S seconds of random taps, drags, long presses, bursts and several
                         fingers, as a small child gives them (from --seed); with --autoplay the
                         automatic player takes over after them
  --record-input FILE    record the window's pointer events into FILE
  --screenshot DIR       save PNG frames into DIR (every second unless told otherwise)
  --screenshot-every S   with --screenshot: a frame every S game seconds
  --screenshot-at T,...  with --screenshot: frames at these game times
  --size WxH             window or offscreen size in pixels (default 1280x720); a window
                         of a given size is not full-screen
  --windowed             play in a window (the game starts full-screen)
  --no-vsync             the window draws as fast as it can
  --no-render            with --headless: simulate without drawing (screenshots still drawn)
  --paint-threads N      threads drawing the headless screen, 1 to 8 (default: one per core
                         this process may run on, as `taskset` allows)
  --report FILE          write a JSON report of the run into FILE
  --log-events           also print each report event on standard output when it happens
  --strict               an error-level log line makes the exit code 3
  --check-assets         load every asset the game registers and report what is missing or broken
  --skeleton PATH        with --screenshot: render every animation of a skeleton as a contact sheet
  --contact-sheet DIR    render contact sheets of all the game's art into DIR
  --list-scenes          print the scenes and exit
  --help                 print this text and exit
)";
  if (!GameOptions().empty()) text += "\nThe game's own:\n";
  for (const GameOption& g : GameOptions()) {
    std::string head = "  " + g.name + " ";
    // Two blanks split the help. For an option --level with the help "FILE  play this level", the
    // value is "FILE" and the rest is the description. Help without two blanks is all description.
    size_t space = g.help.find("  ");
    // The help's first word is the value's name ("NAME  what it does").
    std::string value = space == std::string::npos ? "" : g.help.substr(0, space);
    std::string what = space == std::string::npos ? g.help : g.help.substr(space + 2);
    head += value;
    // Lines the description up with column 25 of the text above: "  --level FILE" has 14
    // characters and is padded with 11 blanks. A longer head gets a single blank so the two do not
    // run together.
    if (head.size() < 25) head.resize(25, ' ');
    else head += ' ';
    text += head + what + "\n";
  }
  return text;
}

void RegisterGameOption(GameOption option) {
  // The engine's own options are looked up first, so a game option cannot hide one.
  bool taken = option.name.rfind("--", 0) != 0;
  // A name already in the list is refused, so the first registration stays. A name that does not
  // begin with "--" was marked as taken just before.
  for (const GameOption& g : GameOptions()) taken = taken || g.name == option.name;
  if (taken) {
    Log::Error("Command line: the option '", option.name, "' is taken or not an option name; not added");
    return;
  }
  GameOptions().push_back(std::move(option));
}

// On an error the options may be half filled, so callers look at the error first. A repeated
// option overwrites its earlier value, except --screenshot-at, which adds to its times.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  AppOptions& o = cl.options;

  using Setter = std::function<std::string(const std::string&)>;  // returns an error or ""
  const std::map<std::string, bool> flags = {
      {"--headless", false},     {"--strict", false},     {"--autoplay", false}, {"--list-scenes", false},
      {"--check-assets", false}, {"--help", false},       {"-h", false},         {"--no-vsync", false},
      {"--no-render", false},    {"--log-events", false}, {"--windowed", false},
  };
  // The setters write through references into this call's result, so the table cannot outlive the
  // call. Each one stores its value only after checking it.
  const std::map<std::string, Setter> valued = {
      {"--scene", [&](const std::string& v) { return NotEmpty("--scene", v, o.scene); }},
      {"--seed",
       [&](const std::string& v) {
         auto n = ParseU64(v);
         if (!n) return "--seed takes a whole number, not '" + v + "'";
         o.seed = *n;
         o.seedGiven = true;
         return std::string();
       }},
      {"--seconds",
       [&](const std::string& v) {
         auto d = ParseDouble(v);
         // Zero is allowed and ends the run after its first frame; the negative default means no
         // limit.
         if (!d || *d < 0) return "--seconds takes a number of seconds >= 0, not '" + v + "'";
         o.seconds = *d;
         return std::string();
       }},
      {"--monkey",
       [&](const std::string& v) {
         auto d = ParseDouble(v);
         if (!d || *d <= 0 || *d > 1e6) return "--monkey takes seconds > 0, not '" + v + "'";
         o.monkeySeconds = *d;
         return std::string();
       }},
      {"--input",
       [&](const std::string& v) {
         // Only a regular file: a directory or a device (/dev/zero) is refused here.
         if (!File::IsRegular(v)) return "--input needs a pointer script file, not '" + EscapeControlBytes(v) + "'";
         o.inputFile = v;
         return std::string();
       }},
      {"--record-input", [&](const std::string& v) { return NotEmpty("--record-input", v, o.recordInputFile); }},
      {"--screenshot", [&](const std::string& v) { return NotEmpty("--screenshot", v, o.screenshotDir); }},
      {"--screenshot-every",
       [&](const std::string& v) {
         auto d = ParseDouble(v);
         if (!d || *d <= 0) return "--screenshot-every takes seconds > 0, not '" + v + "'";
         o.screenshotEvery = *d;
         return std::string();
       }},
      {"--screenshot-at",
       [&](const std::string& v) {
         size_t start = 0;
         // For "0.5,2" the first round reads "0.5" and moves start to 4, the second finds no
         // comma, reads "2" and stops. Because the test includes the end, "1," leads to an empty
         // last part, which is refused rather than ignored.
         while (start <= v.size()) {
           size_t comma = v.find(',', start);
           std::string part = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
           auto d = ParseDouble(part);
           if (!d || *d < 0) return "--screenshot-at takes times like 0.5,2,10, not '" + v + "'";
           // Kept in the order given; nothing here sorts the times.
           o.screenshotTimes.push_back(*d);
           if (comma == std::string::npos) break;
           start = comma + 1;
         }
         return std::string();
       }},
      {"--size",
       [&](const std::string& v) {
         size_t x = v.find('x');
         auto w = x == std::string::npos ? std::nullopt : ParseU64(v.substr(0, x));
         auto h = x == std::string::npos ? std::nullopt : ParseU64(v.substr(x + 1));
         // The limits are tested on the 64-bit numbers, before the casts to int could cut them.
         // Text without an x leaves both empty, and "100x200x300" fails because "200x300" is no
         // number.
         if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) {
           return "--size takes WIDTHxHEIGHT like 1280x720, not '" + v + "'";
         }
         o.width = static_cast<int>(*w);
         o.height = static_cast<int>(*h);
         // A given size implies a window, even without --windowed.
         o.windowed = true;
         return std::string();
       }},
      {"--paint-threads",
       [&](const std::string& v) {
         auto n = ParseU64(v);
         if (!n || *n < 1 || *n > 8) return "--paint-threads takes a number from 1 to 8, not '" + v + "'";
         o.paintThreads = static_cast<int>(*n);
         return std::string();
       }},
      {"--report", [&](const std::string& v) { return NotEmpty("--report", v, o.reportFile); }},
      {"--skeleton", [&](const std::string& v) { return NotEmpty("--skeleton", v, o.skeletonPath); }},
      {"--contact-sheet", [&](const std::string& v) { return NotEmpty("--contact-sheet", v, o.contactSheetDir); }},
  };

  std::set<std::string> givenFlags;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    // Accepts "--name=value" as well as "--name value". Only the first equals sign splits, so
    // "--scene=a=b" asks for the scene "a=b".
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    if (flags.count(arg)) {
      if (inlineValue) {
        cl.error = EscapeControlBytes(arg) + " takes no value";
        return cl;
      }
      // Remembered for the last check, where a game option may require one of these flags.
      givenFlags.insert(arg);
      // The final branch takes what is left, --help and -h. A flag added to the table needs its
      // own branch here, or it would show the help.
      if (arg == "--headless") o.headless = true;
      else if (arg == "--strict") o.strict = true;
      else if (arg == "--autoplay") o.autoplay = true;
      else if (arg == "--list-scenes") o.listScenes = true;
      else if (arg == "--check-assets") o.checkAssets = true;
      else if (arg == "--no-vsync") o.vsync = false;
      else if (arg == "--no-render") o.noRender = true;
      else if (arg == "--log-events") o.logEvents = true;
      else if (arg == "--windowed") o.windowed = true;
      else cl.help = true;
      continue;
    }
    auto it = valued.find(arg);
    const GameOption* game = nullptr;
    for (const GameOption& g : GameOptions()) {
      // Game options are considered only when the engine has no option of that name with a value;
      // flags were dealt with above.
      if (it == valued.end() && g.name == arg) game = &g;
    }
    if (it == valued.end() && !game) {
      cl.error = "unknown option '" + EscapeControlBytes(args[i]) + "' (see --help)";
      return cl;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // The next argument is taken as the value even if it begins with dashes, and the increment
      // keeps it from being read again as an option.
      value = args[++i];
    } else {
      cl.error = EscapeControlBytes(arg) + " needs a value (see --help)";
      return cl;
    }
    if (game) {
      // Refused before the option's own check runs, so that check never receives an empty value.
      // This also lets AppOptions::Option use an empty string for "not given".
      if (value.empty()) {
        cl.error = arg + " needs a non-empty value";
        return cl;
      }
      // The check is optional; without one, any non-empty value is accepted.
      if (std::string err = game->check ? game->check(value) : std::string(); !err.empty()) {
        cl.error = EscapeControlBytes(err);
        return cl;
      }
      o.gameOptions[arg] = value;
      continue;
    }
    if (std::string err = it->second(value); !err.empty()) {
      // The message may quote the value as typed, so control bytes are escaped before it can reach
      // a terminal.
      cl.error = EscapeControlBytes(err);
      return cl;
    }
  }
  // These rules wait until all arguments are read, so the order of the options does not matter:
  // --no-render may come before --headless. Only the first broken rule is reported.
  if (o.noRender && !o.headless) {
    cl.error = "--no-render needs --headless (a window always draws)";
  } else if (!o.skeletonPath.empty() && o.screenshotDir.empty()) {
    cl.error = "--skeleton needs --screenshot DIR to write its contact sheet into";
  } else if (o.monkeySeconds > 0.0 && !o.inputFile.empty()) {
    cl.error = "--monkey and --input both give the pointer input: choose one";
  } else if ((o.screenshotEvery > 0.0 || !o.screenshotTimes.empty()) && o.screenshotDir.empty()) {
    cl.error =
        std::string(o.screenshotEvery > 0.0 ? "--screenshot-every" : "--screenshot-at") + " needs --screenshot DIR";
  }
  if (cl.error.empty()) {
    for (const GameOption& g : GameOptions()) {
      // Passes over options that need nothing, were not given, or have their flag. The need is
      // looked up among the engine's flags only; an option with a value does not satisfy it.
      if (g.needs.empty() || !o.gameOptions.count(g.name) || givenFlags.count(g.needs)) continue;
      cl.error = g.name + " needs " + g.needs;
      break;
    }
  }
  return cl;
}

}  // namespace platform

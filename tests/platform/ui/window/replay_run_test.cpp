// The real game binary, headless, replaying a pointer script on the playground: the taps reach
// the buttons, the drag reaches the scroll view, and a second run with the same seed and script
// logs exactly the same events at the same times.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

nlohmann::json RunOnce(const std::string& binary, const fs::path& dir, const std::string& script,
                       const std::string& tag) {
  const std::string report = (dir / ("report_" + tag + ".json")).string();
  const std::string cmd = "SDL_AUDIODRIVER=dummy '" + binary +
                          "' --headless --scene RenderPlayground --seed 5 --seconds 2.2 --size 640x360 --input '" +
                          script + "' --report '" + report + "' > '" + (dir / ("log_" + tag)).string() + "' 2>&1";
  int rc = std::system(cmd.c_str());
  EXPECT_EQ(rc, 0) << cmd;
  std::ifstream in(report);
  if (!in) return {};
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(HeadlessReplay, ScriptedTapsAndADragReachTheCanvasTheSameWayEveryRun) {
  const char* bin = std::getenv("BUSYROAD_BINARY");
  std::string binary = bin && *bin ? bin : BUSYROAD_BINARY;
  ASSERT_TRUE(fs::exists(binary)) << binary;
  fs::path dir = fs::temp_directory_path() / ("busyroad_replay_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string script = (dir / "taps.txt").string();
  {
    // Honk at (140, 90) and Stars at (593, 90) of 1280 x 720 (the same fractions of any 16:9
    // screen; the run uses 640 x 360), from the lower left; then a drag
    // leftwards along the sticker strip.
    std::ofstream out(script);
    out << "# time kind id x y\n"
           "0.50 down 0 0.1094 0.125\n"
           "0.55 up 0 0.1094 0.125\n"
           "1.00 down 0 0.4635 0.125\n"
           "1.05 up 0 0.4635 0.125\n"
           "1.50 down 0 0.90 0.17\n";
    for (int i = 1; i <= 10; ++i) out << 1.5 + 0.03 * i << " move 0 " << 0.90 - 0.03 * i << " 0.17\n";
    out << "1.90 up 0 0.60 0.17\n"
           "2.00 bogus line that is skipped\n";
  }
  nlohmann::json a = RunOnce(binary, dir, script, "a");
  nlohmann::json b = RunOnce(binary, dir, script, "b");
  ASSERT_TRUE(a.is_object() && b.is_object());

  auto count = [&](const nlohmann::json& j, const std::string& value) {
    int n = 0;
    for (auto& ev : j["events"]) {
      for (auto& [key, v] : ev.items()) {
        if (v.is_string() && v.get<std::string>() == value) ++n;
      }
    }
    return n;
  };
  EXPECT_EQ(count(a, "Honk"), 1) << a["events"].dump();
  EXPECT_EQ(count(a, "Stars"), 1);
  EXPECT_EQ(count(a, "StickerView"), 1);
  // The bad line is one error in the report, and nothing else went wrong.
  ASSERT_EQ(a["errors"].size(), 1u) << a["errors"].dump();
  EXPECT_NE(a["errors"][0].get<std::string>().find("taps.txt:18"), std::string::npos) << a["errors"][0];
  EXPECT_EQ(a["events"], b["events"]);
  fs::remove_all(dir);
}

}  // namespace

// The sticker car in a real window under Xvfb, played with the mouse through xdotool: the pedal held
// to the first stop, then products taken from the moving belt with the mouse (the game says which
// one the finger holds) and carried to their outlines; a product not on the list is dropped on a
// place once and goes back. The test follows the game through its --log-events lines. Skips when
// Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/window_test_kit.h"

namespace {

using namespace std::chrono_literals;
using namespace window_test;

TEST(StickerWindow, ProductsFromTheBeltDraggedOntoTheirOutlinesFillAList) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("StickerCar", "11", "stickerwin"));
  EventFeed& feed = *level.feed;
  auto at = [&](int px, int py) { return level.At(px, py); };
  auto release = [&] { level.Release(); };
  ASSERT_TRUE(level.DriveToStop(0));
  nlohmann::json shown;
  ASSERT_TRUE(feed.WaitFor("list_shown", 30s, &shown)) << feed.Names();
  std::vector<std::string> list;
  std::istringstream words(shown["products"].get<std::string>());
  for (std::string w; words >> w;) list.push_back(w);
  ASSERT_EQ(list.size(), 3u) << shown.dump();

  // At 1280x720 the outlines are at these window pixels, in the list's order; the belt's products
  // pass along y 657, and the finger waits for one at x 420.
  const int placeX[3] = {527, 672, 817}, placeY = 183;
  const int beltX = 420, beltY = 657;
  std::vector<bool> filled(3, false);
  bool wrongDone = false;
  const auto deadline = std::chrono::steady_clock::now() + 90s;
  while (std::chrono::steady_clock::now() < deadline && !(filled[0] && filled[1] && filled[2])) {
    const int took = feed.Count("product_taken");
    const int answers = feed.CountOf({"product_placed", "product_refused"});
    std::system((at(beltX, beltY) + " mousedown 1").c_str());
    std::system(at(beltX + 6, beltY - 6).c_str());
    if (!feed.WaitForMore({"product_taken"}, took, 300ms)) {
      release();  // nothing was under the finger: wait for the next product
      feed.WaitForMore({"product_placed", "product_refused"}, answers, 300ms);  // (or it was, late)
      std::this_thread::sleep_for(120ms);
      continue;
    }
    std::string product = feed.Last("product_taken")["product"];
    int place = -1;
    for (int i = 0; i < 3; ++i) {
      if (list[static_cast<size_t>(i)] == product && !filled[static_cast<size_t>(i)]) place = i;
    }
    if (place < 0 && wrongDone) {
      release();  // let go on the belt: it goes back
    } else {
      int to = place >= 0 ? place : 0;  // once: a product not on the list onto the first outline
      for (int step = 1; step <= 12; ++step) {
        std::system(at(beltX + (placeX[to] - beltX) * step / 12, beltY + (placeY - beltY) * step / 12).c_str());
        std::this_thread::sleep_for(25ms);
      }
      release();
      if (place < 0) wrongDone = true;
    }
    EXPECT_TRUE(feed.WaitForMore({"product_placed", "product_refused"}, answers, 6s)) << product;
    if (place >= 0 && feed.Last("product_placed")["product"] == product) filled[static_cast<size_t>(place)] = true;
    std::this_thread::sleep_for(300ms);
  }
  ASSERT_TRUE(feed.WaitFor("list_complete", 15s)) << shown.dump() << " " << feed.Names();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "stop_ended"; }, 30s)) << feed.Names();
  EXPECT_EQ(feed.Count("product_placed"), 3);
  EXPECT_EQ(feed.Count("product_refused"), feed.Count("product_taken") - 3) << "every other product taken went back";

  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace

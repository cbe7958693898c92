// Playing a counted order (three kinds: by default the marked colours yellow, blue, green, named in
// the events' "color" field; a mission of other kinds names its own) in a real window with the
// mouse, for the window tests of the missions built on it: the test presses where a piece of the
// colour it wants lies, reads which piece the press took up (the mission's "<piece>_taken" event)
// and acts on that: a wanted piece goes to its receiver (the first is tapped and goes by itself),
// one not wanted is put back, except the one piece of a colour the order has none of that is
// offered first (it is refused). Piece positions may be a few pixels off where the vehicle came to
// rest: the taken event is what counts.
#pragma once

#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/window_test_kit.h"

namespace window_test {

struct OrderPlay {
  std::string taken, delivered, refused;          // the mission's event names
  std::array<int, 3> want{};                      // the order's counts, by kind (yellow, blue, green)
  std::array<std::pair<int, int>, 3> pieceAt;     // window pixels of each kind's piece
  std::array<std::pair<int, int>, 3> receiverAt;  // where each kind's piece is taken to
  std::string field = "color";                    // the events' field that names a piece's kind
  std::array<std::string, 3> names{"yellow", "blue", "green"};
};

// Plays the order to its end (or 90 s); returns whether a piece was tapped and how many refusals
// were meant (0 or 1).
inline int PlayOrder(VirtualDisplay& display, const std::string& window, EventFeed& feed, const OrderPlay& o,
                     bool* tapped) {
  using namespace std::chrono_literals;
  const std::string x = display.Xdotool();
  auto at = [&](int px, int py) { return display.MouseAt(window, px, py); };
  auto release = [&] { std::system((x + "mouseup 1").c_str()); };
  auto left = [&](int i) {
    return o.want[static_cast<size_t>(i)] - feed.CountWith(o.delivered, o.field, o.names[static_cast<size_t>(i)]);
  };
  auto leftInAll = [&] { return left(0) + left(1) + left(2); };
  int wrong = -1;
  for (int i = 0; i < 3 && wrong < 0; ++i) {
    if (o.want[static_cast<size_t>(i)] == 0) wrong = i;
  }
  bool wrongDone = wrong < 0;
  *tapped = false;
  std::this_thread::sleep_for(1200ms);
  const auto deadline = std::chrono::steady_clock::now() + 90s;
  for (int attempt = 0; leftInAll() > 0 && std::chrono::steady_clock::now() < deadline; ++attempt) {
    int aim = wrong;
    for (int i = 2; i >= 0 && wrongDone; --i) {
      if (left(i) > 0) aim = i;
    }
    const int took = feed.Count(o.taken);
    const int answers = feed.CountOf({o.delivered.c_str(), o.refused.c_str()});
    const int px = o.pieceAt[static_cast<size_t>(aim)].first + ((attempt % 3) - 1) * 12;
    const int py = o.pieceAt[static_cast<size_t>(aim)].second;
    std::system((at(px, py) + " mousedown 1").c_str());
    if (!feed.WaitForMore({o.taken.c_str()}, took, 1500ms)) {
      release();  // nothing taken (a piece still on its way back): again in a moment
      std::this_thread::sleep_for(300ms);
      continue;
    }
    std::string color = feed.Last(o.taken)[o.field];
    int c = color == o.names[0] ? 0 : color == o.names[1] ? 1 : 2;
    bool wanted = left(c) > 0;
    if (!wanted && (wrongDone || c != wrong)) {
      // Not the piece meant: lifted a little and put back (no answer to wait for).
      std::system(at(px, py - 70).c_str());
      std::this_thread::sleep_for(60ms);
      release();
      std::this_thread::sleep_for(700ms);
      continue;
    }
    if (wanted && !*tapped) {
      release();  // a tap: the piece goes by itself
      *tapped = true;
    } else {
      const auto [tx, ty] = o.receiverAt[static_cast<size_t>(c)];
      for (int step = 1; step <= 12; ++step) {
        std::system(at(px + (tx - px) * step / 12, py + (ty - py) * step / 12).c_str());
        std::this_thread::sleep_for(30ms);
      }
      release();
    }
    if (!wanted) wrongDone = true;
    EXPECT_TRUE(feed.WaitForMore({o.delivered.c_str(), o.refused.c_str()}, answers, 6s)) << color;
    std::this_thread::sleep_for(800ms);  // the piece goes in (or back) first
  }
  return wrong >= 0 ? 1 : 0;
}

}  // namespace window_test

// The mail van's level played whole by the automatic player over several seeds: at each of the
// four stops the mailboxes get every parcel they wait for (task_done), then the finish and the
// cup. Runs without drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_run.h"

namespace {

TEST(MailLevel, EveryMailboxGetsItsParcelsThenTheCup) {
  std::filesystem::path dir = e2e::TempDir("mail");
  int refusedInAll = 0;
  for (int seed : {5, 21, 77, 256, 2027}) {
    e2e::LevelPlay play = e2e::PlayLevel("Mail", seed, dir);
    ASSERT_EQ(play.run.exitCode, 0) << "seed " << seed << "\n" << play.run.output;
    ASSERT_TRUE(play.report.is_object()) << play.run.output;
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump();
    EXPECT_EQ(play.Story({"stop_started", "mail_asked", "task_done", "stop_ended", "finish_reached", "cup_lifted"}),
              e2e::StopStory(4, {"stop_started", "mail_asked", "task_done", "stop_ended"}))
        << "seed " << seed;
    int asked = 0;
    for (auto& e : play.events) {
      if (e["name"] == "mail_asked") asked += e["yellow"].get<int>() + e["blue"].get<int>() + e["green"].get<int>();
      if (e["name"] == "task_done") {
        EXPECT_EQ(e["task"], "mail");
      }
    }
    EXPECT_EQ(play.Count("parcel_delivered"), asked) << "seed " << seed << ": every parcel asked for, and no more";
    refusedInAll += play.Count("parcel_refused");
  }
  EXPECT_GT(refusedInAll, 0) << "on some seeds a parcel no mailbox waits for is offered and refused";
  std::filesystem::remove_all(dir);
}

}  // namespace

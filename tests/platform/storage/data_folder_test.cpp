// The data folder keeps every operation inside itself.
#include "platform/storage/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Every test starts from a fresh tree with two neighbours under one root: the folder under test at
// root/data, and root/outside, which the DataFolder calls must not reach.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run side by side out of each other's
    // tree, and remove_all clears what an earlier run with the same id may have left.
    root = fs::temp_directory_path() / ("busyroad-df-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "outside");
    DataFolder::SetPathForTesting((root / "data").string());
    // Kept as a string because the tests build full paths by gluing a name onto it. Nothing here
    // creates root/data, so the first test's is_directory check shows that DataFolder did.
    dir = DataFolder::Path();
  }
  void TearDown() override {
    // The path is set again before the tree goes, so that DataFolder does not keep pointing into a
    // deleted folder.
    DataFolder::SetPathForTesting("");
    fs::remove_all(root);
  }
  // Writes with a plain stream, not through DataFolder, because it has to place a file where
  // DataFolder refuses to. The unnamed stream closes at the end of the statement, so the text is
  // in the file on return.
  static void Put(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
  fs::path root;
  std::string dir;
};

TEST_F(DataFolderTest, IsCreatedAndNamesOnlyPlainFilesInsideIt) {
  EXPECT_TRUE(fs::is_directory(dir));
  // None of these files exists, not even the two accepted ones, so the verdict rests on the path
  // alone. Lying beneath the folder is not enough: sub/x.json is refused as well.
  struct Case {
    std::string path;
    bool inside;
  } cases[] = {
      {dir + "/BannerVideo0.mp4", true},
      {dir + "/a-b_c.json", true},
      {dir + "/../outside/x.json", false},
      {dir + "/sub/x.json", false},
      {dir + "/", false},
      {dir + "/.hidden", false},
      {dir + "/..", false},
      {dir + "/with space.mp4", false},
      {dir + "/semi;colon", false},
      {dir + "x/BannerVideo0.mp4", false},  // a sibling folder sharing the prefix
      {"/etc/passwd", false},
      {"BannerVideo0.mp4", false},  // a bare name is not a path
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(DataFolder::Contains(c.path), c.inside) << c.path;
  EXPECT_EQ(DataFolder::PathOf("x.json"), dir + "/x.json");
  EXPECT_EQ(DataFolder::PathOf("../x.json"), "");
  EXPECT_EQ(DataFolder::NameOf(dir + "/x.json"), "x.json");
}

TEST_F(DataFolderTest, NothingOutsideIsReadWrittenRenamedOrDeleted) {
  fs::path victim = root / "outside" / "keep.txt";
  Put(victim, "precious");
  std::string outside = victim.string();
  // Starts with the folder's own path yet leads to the victim, so comparing prefixes alone would
  // let it through.
  std::string sneaky = dir + "/../outside/keep.txt";
  for (const std::string& p : {outside, sneaky}) {
    EXPECT_FALSE(DataFolder::ReadText(p).has_value()) << p;
    EXPECT_FALSE(DataFolder::WriteText(p, "gone")) << p;
    // Remove answers true for a file that is already gone, so false here means a refusal.
    EXPECT_FALSE(DataFolder::Remove(p)) << p;
    EXPECT_FALSE(DataFolder::Rename(p, "stolen.txt")) << p;
    EXPECT_FALSE(DataFolder::Exists(p)) << p;
  }
  ASSERT_TRUE(DataFolder::WriteText("mine.txt", "x"));
  // The source is valid this time, so the failure can only come from the target.
  EXPECT_FALSE(DataFolder::Rename("mine.txt", outside));
  // A symbolic link inside the folder is never followed.
  fs::create_symlink(victim, fs::path(dir) / "BannerVideo3.mp4");
  // The link's name is a plain one that passes as a path, so the refusal has to come from looking
  // at the entry itself.
  EXPECT_FALSE(DataFolder::Exists("BannerVideo3.mp4"));
  EXPECT_FALSE(DataFolder::ReadText("BannerVideo3.mp4").has_value());
  EXPECT_EQ(DataFolder::List("Banner"), std::vector<std::string>{});
  EXPECT_TRUE(DataFolder::Remove("BannerVideo3.mp4"));  // the link goes, its target stays
  fs::create_symlink(victim, fs::path(dir) / "BannerVideo4.mp4");
  // Writing replaces the link by a file of its own; what the link named is not touched.
  EXPECT_TRUE(DataFolder::WriteText("BannerVideo4.mp4", "overwrite"));
  EXPECT_FALSE(fs::is_symlink(fs::path(dir) / "BannerVideo4.mp4"));
  // Read with a plain stream, since DataFolder refuses this path. Any of the attempts above that
  // had got through would show in the text.
  std::ifstream in(victim);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "precious");
}

TEST_F(DataFolderTest, WritesReadsListsAndCapsReads) {
  ASSERT_TRUE(DataFolder::WriteText("BannerInfo2.json", "{\"a\":1}"));
  ASSERT_TRUE(DataFolder::WriteText("BannerInfo10.json", "{}"));
  ASSERT_TRUE(DataFolder::WriteText("Other.json", "{}"));
  // A directory with the same prefix, which List has to leave out.
  fs::create_directories(fs::path(dir) / "BannerInfoDir");
  // Names sort character by character, so 10 comes before 2. The extra parentheses keep the macro
  // from splitting its argument at the comma inside the braces.
  EXPECT_EQ(DataFolder::List("BannerInfo"), (std::vector<std::string>{"BannerInfo10.json", "BannerInfo2.json"}));
  EXPECT_EQ(*DataFolder::ReadText("BannerInfo2.json"), "{\"a\":1}");
  EXPECT_EQ(*DataFolder::ReadText(dir + "/BannerInfo2.json"), "{\"a\":1}");
  // The text is 7 bytes long. Over its cap ReadText gives nothing instead of a cut text, while
  // ReadPrefix is the call that cuts.
  EXPECT_FALSE(DataFolder::ReadText("BannerInfo2.json", 3).has_value());
  EXPECT_EQ(*DataFolder::ReadPrefix("BannerInfo2.json", 3), "{\"a");
  EXPECT_EQ(DataFolder::Size("BannerInfo2.json"), 7);
  // Replacing leaves no temporary file behind.
  ASSERT_TRUE(DataFolder::WriteText("BannerInfo2.json", "new"));
  EXPECT_EQ(*DataFolder::ReadText("BannerInfo2.json"), "new");
  // The prefix would also match a leftover whose name begins with that of the target.
  EXPECT_EQ(DataFolder::List("BannerInfo2"), std::vector<std::string>{"BannerInfo2.json"});
  ASSERT_TRUE(DataFolder::Rename("BannerInfo2.json", "BannerInfo3.json"));
  EXPECT_FALSE(DataFolder::Exists("BannerInfo2.json"));
  EXPECT_TRUE(DataFolder::Remove("BannerInfo3.json"));
  EXPECT_TRUE(DataFolder::Remove("BannerInfo3.json"));  // already gone
  EXPECT_FALSE(DataFolder::Exists("BannerInfo3.json"));
}

TEST(DataFolderPlaceTest, ComesFromTheEnvironment) {
  std::string want = (fs::temp_directory_path() / ("busyroad-env-" + std::to_string(getpid()))).string();
  setenv("BUSYROAD_DATA_DIR", want.c_str(), 1);
  // Called after each change of the environment and before Path is asked again, so that the answer
  // comes from the new variables.
  DataFolder::SetPathForTesting("");
  EXPECT_EQ(DataFolder::Path(), want);
  unsetenv("BUSYROAD_DATA_DIR");
  std::string home = std::string(getenv("HOME") ? getenv("HOME") : "");
  setenv("XDG_DATA_HOME", (want + "/xdg").c_str(), 1);
  DataFolder::SetPathForTesting("");
  // BUSYROAD_DATA_DIR is taken as it stands, while XDG_DATA_HOME gets a busyroad folder appended.
  // The first is unset by now, so it cannot decide the result.
  EXPECT_EQ(DataFolder::Path(), want + "/xdg/busyroad");
  unsetenv("XDG_DATA_HOME");
  DataFolder::SetPathForTesting("");
  fs::remove_all(want);
}

}  // namespace

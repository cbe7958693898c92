// Where the game finds its asset folder: the override, the installed layout beside the
// executable, the source tree above a build, and nothing at all.
#include "platform/core/asset_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

class AssetFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("busyroad_asset_folder_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path Dir(const std::string& rel) {
    fs::create_directories(root / rel);
    return root / rel;
  }
  void Touch(const std::string& rel) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << "{}";
  }
  fs::path root;
};

TEST_F(AssetFolderTest, EachLayoutFindsItsFolder) {
  // An installed game and one unpacked from its package anywhere: ../share/busyroad.
  Dir("usr/share/busyroad");
  const fs::path bin = Dir("usr/bin");
  EXPECT_EQ(fs::path(AssetFolder::Resolve(nullptr, bin.string())), root / "usr/share/busyroad");
  EXPECT_EQ(fs::path(AssetFolder::Resolve(nullptr, bin.string() + "/")), root / "usr/share/busyroad");

  // A build inside the source tree, at any depth: the checkout's assets/, marked by art.json.
  Touch("checkout/assets/art.json");
  const fs::path build = Dir("checkout/build/ci/tests/platform/core");
  EXPECT_EQ(fs::path(AssetFolder::Resolve(nullptr, build.string())), root / "checkout/assets");
  EXPECT_EQ(fs::path(AssetFolder::Resolve("", build.string())), root / "checkout/assets")
      << "an empty override is none";

  // The override wins over both, whether or not the folder exists (a wrong one is reported by
  // the readers, by name).
  EXPECT_EQ(AssetFolder::Resolve("/elsewhere/art", bin.string()), "/elsewhere/art");
  EXPECT_EQ(AssetFolder::Resolve("/elsewhere/art", build.string()), "/elsewhere/art");
}

TEST_F(AssetFolderTest, AnInstalledFolderWinsOverASourceTreeAbove) {
  Touch("checkout/assets/art.json");
  Dir("checkout/stage/share/busyroad");
  EXPECT_EQ(fs::path(AssetFolder::Resolve(nullptr, Dir("checkout/stage/bin").string())),
            root / "checkout/stage/share/busyroad");
}

TEST_F(AssetFolderTest, NoFolderFallsBackToTheCurrentOneAndSaysWhereItLooked) {
  Dir("some/assets");  // no art.json: not the game's
  std::string looked;
  EXPECT_EQ(AssetFolder::Resolve(nullptr, Dir("some/bin").string(), &looked), "assets");
  EXPECT_NE(looked.find((root / "some/share/busyroad").string()), std::string::npos) << looked;
  looked.clear();
  EXPECT_EQ(AssetFolder::Resolve(nullptr, "", &looked), "assets");
  EXPECT_FALSE(looked.empty());
}

TEST(AssetFolder, ThisBuildFindsTheSourceTreesAssetsFromItsOwnFolder) {
  // The test program lives in the build tree, as the game does when run from a build: with no
  // override it finds the checkout's assets by walking up from its own folder.
  EXPECT_EQ(fs::path(AssetFolder::ExecutableDir()), fs::read_symlink("/proc/self/exe").parent_path());
  EXPECT_TRUE(fs::equivalent(AssetFolder::Resolve(nullptr, AssetFolder::ExecutableDir()), BUSYROAD_ASSETS_DIR));
  EXPECT_EQ(AssetFolder::FullPath("/abs/file.svg"), "/abs/file.svg");
  const std::string before = AssetFolder::Root();
  AssetFolder::SetRoot("");
  EXPECT_EQ(AssetFolder::FullPath("ui/cup.svg"), "ui/cup.svg") << "an empty root leaves paths relative";
  AssetFolder::SetRoot("/x/assets");
  EXPECT_EQ(AssetFolder::FullPath("ui/cup.svg"), "/x/assets/ui/cup.svg");
  AssetFolder::SetRoot(before);
}

}  // namespace
}  // namespace platform

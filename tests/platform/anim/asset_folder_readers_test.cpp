// The font and the skeletons read from the one asset folder, so a folder given at run time
// (BUSYROAD_ASSETS, an installed game) is the one they use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/anim/skeleton_textures.h"
#include "platform/assets/assets.h"
#include "platform/core/asset_folder.h"
#include "platform/render/font.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(AssetFolderReaders, TheFontAndSkeletonPathsFollowTheAssetFolder) {
  const fs::path scratch = fs::temp_directory_path() / ("busyroad_readers_" + std::to_string(::getpid()));
  fs::remove_all(scratch);
  fs::create_directories(scratch / "fonts");
  fs::create_directories(scratch / "skeletons/figure");
  fs::copy_file(fs::path(BUSYROAD_ASSETS_DIR) / "fonts/Comfortaa-Bold.ttf", scratch / "fonts/Comfortaa-Bold.ttf");
  std::ofstream(scratch / "skeletons/figure/figure.skeleton.json") << "{}";

  const std::string before = Assets::Root();
  Assets::SetRoot(scratch.string());
  EXPECT_EQ(AssetFolder::Root(), scratch.string()) << "the loader's folder is everyone's";
  EXPECT_EQ(fs::path(Font::DefaultPath()), scratch / "fonts/Comfortaa-Bold.ttf");
  EXPECT_EQ(fs::path(ResolveSkeletonPath("skeletons/figure/figure.skeleton.json")),
            scratch / "skeletons/figure/figure.skeleton.json");

  // A folder without the game's font falls back to the system's, never to the build's.
  fs::remove(scratch / "fonts/Comfortaa-Bold.ttf");
  EXPECT_EQ(Font::DefaultPath().find(BUSYROAD_ASSETS_DIR), std::string::npos) << Font::DefaultPath();

  Assets::SetRoot(before);
  fs::remove_all(scratch);
}

}  // namespace
}  // namespace platform

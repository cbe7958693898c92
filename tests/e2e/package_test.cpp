// The Debian package of this build, as a parent's machine gets it: made by CPack, unpacked with
// dpkg-deb into an empty folder far from the source tree, it finds its own assets, has every one
// of them, plays a whole game to the cup, and carries the desktop files. (tools/package.sh makes
// the real package from a clean clone and runs lintian on it; this is its quick form.) Skips
// when dpkg-deb or dpkg-shlibdeps is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e_run.h"

namespace {

namespace fs = std::filesystem;

bool OnPath(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command; its exit code and what it printed.
e2e::RunResult Shell(const std::string& cmd) {
  e2e::RunResult r;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(PackageTest, TheDebUnpackedAnywhereFindsItsOwnAssetsAndPlaysToTheCup) {
  if (!OnPath("dpkg-deb") || !OnPath("dpkg-shlibdeps")) GTEST_SKIP() << "dpkg-deb or dpkg-shlibdeps is not installed";
  const fs::path dir = e2e::TempDir("package");
  const fs::path root = dir / "unpacked";
  fs::create_directories(root);

  e2e::RunResult made =
      Shell("cd '" BUSYROAD_BUILD_DIR "' && '" BUSYROAD_CPACK "' -G DEB -B '" + (dir / "cpack").string() + "'");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  fs::path deb;
  for (auto& e : fs::directory_iterator(dir / "cpack")) {
    if (e.path().extension() == ".deb") deb = e.path();
  }
  ASSERT_FALSE(deb.empty()) << made.output;
  e2e::RunResult depends = Shell("dpkg-deb --field '" + deb.string() + "' Depends");
  EXPECT_NE(depends.output.find("libsdl2-2.0-0"), std::string::npos)
      << "dpkg-shlibdeps found no SDL: " << depends.output;
  EXPECT_NE(depends.output.find("libc6"), std::string::npos) << depends.output;
  ASSERT_EQ(Shell("dpkg-deb -x '" + deb.string() + "' '" + root.string() + "'").exitCode, 0);

  fs::path binary = root / "usr/games/busyroad";
  if (!fs::exists(binary)) binary = root / "usr/bin/busyroad";
  ASSERT_TRUE(fs::exists(binary)) << "no busyroad in the package";
#ifdef __SANITIZE_ADDRESS__
  // GCC writes the sanitizers' source locations as the compiler was given them, past
  // -ffile-prefix-map; a sanitizer build is never packaged, and the other builds check this.
  constexpr bool kPathsRemapped = false;
#else
  constexpr bool kPathsRemapped = true;
#endif
  if (kPathsRemapped) {
    std::ifstream in(binary, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(BUSYROAD_SOURCE_DIR), std::string::npos) << "the binary names the build machine's source tree";
  }
  const char* id = "org.busyroad.BusyRoad";
  for (std::string file :
       {std::string("usr/share/applications/") + id + ".desktop",
        std::string("usr/share/metainfo/") + id + ".metainfo.xml",
        std::string("usr/share/icons/hicolor/scalable/apps/") + id + ".svg",
        std::string("usr/share/icons/hicolor/48x48/apps/") + id + ".png",
        std::string("usr/share/icons/hicolor/256x256/apps/") + id + ".png",
        std::string("usr/share/doc/busyroad/copyright"), std::string("usr/share/man/man6/busyroad.6.gz")}) {
    EXPECT_GT(fs::exists(root / file) ? fs::file_size(root / file) : 0, 0u) << file;
  }
  if (OnPath("appstreamcli")) {
    e2e::RunResult valid = Shell(std::string("appstreamcli validate --no-net '") +
                                 (root / "usr/share/metainfo").string() + "/" + id + ".metainfo.xml'");
    EXPECT_EQ(valid.exitCode, 0) << valid.output;
  }

  // Run from the empty folder, with no asset folder named: the package's own is found.
  const std::string run = "cd '" + dir.string() + "' && env -u BUSYROAD_ASSETS '" + binary.string() + "' ";
  e2e::RunResult check = Shell(run + "--headless --check-assets");
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_NE(check.output.find("checking assets in " + (root / "usr/share/busyroad").string()), std::string::npos)
      << check.output;
  EXPECT_NE(check.output.find(" 0 missing, 0 broken"), std::string::npos) << check.output;

  const fs::path report = dir / "report.json";
  e2e::RunResult game =
      Shell(run + "--headless --no-render --scene Start --autoplay --seed 1 --seconds 400 --strict --report '" +
            report.string() + "'");
  EXPECT_EQ(game.exitCode, 0) << game.output.substr(0, 4000);
  nlohmann::json r = e2e::ReadJson(report);
  ASSERT_TRUE(r.is_object()) << "no report";
  bool cup = false;
  for (auto& e : r["events"]) cup = cup || e["name"] == "cup_lifted";
  EXPECT_TRUE(cup) << "the whole game did not reach the cup";
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();

  // An asset folder named at run time still wins.
  e2e::RunResult other = Shell("cd '" + dir.string() + "' && BUSYROAD_ASSETS='" BUSYROAD_ASSETS_DIR "' '" +
                               binary.string() + "' --headless --check-assets");
  EXPECT_NE(other.output.find("checking assets in " BUSYROAD_ASSETS_DIR), std::string::npos) << other.output;

  fs::remove_all(dir);
}

}  // namespace

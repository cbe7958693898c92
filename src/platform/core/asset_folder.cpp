/*
 * Picks one root folder for asset files and joins relative paths to it. The first Root() call
 * works the folder out under a mutex and keeps it; FullPath() asks Root() only for paths that do
 * not start with a slash. SetRoot() fills the same stored value, so calling it before the first
 * Root() skips the search entirely.
 */
#include "platform/core/asset_folder.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/core/log.h"

namespace platform::AssetFolder {

namespace {
namespace fs = std::filesystem;

// How far above the executable a build may sit in the source tree (build/<preset>/tests/a/b).
constexpr int kMaxLevelsUp = 8;

bool IsDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}
bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
std::string& Stored() {
  static std::string root;
  return root;
}
// Kept apart from the stored string because an empty root is a valid answer, so emptiness cannot
// mean "not worked out yet".
bool& Known() {
  static bool known = false;
  return known;
}
}  // namespace

std::string Resolve(const char* overrideRoot, const std::string& executableDir, std::string* looked) {
  // Returned without looking at the disk, and `looked` stays untouched.
  if (overrideRoot && *overrideRoot) return overrideRoot;
  std::string tried = "$BUSYROAD_ASSETS (unset)";
  if (!executableDir.empty()) {
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(executableDir), ec);
    if (ec) exe = fs::path(executableDir);
    fs::path installed = exe.parent_path() / "share" / "busyroad";
    // With a trailing separator, parent_path() only drops the separator: "/usr/bin/" gives
    // "/usr/bin", so a second step is needed to reach "/usr".
    if (exe.filename().empty()) installed = exe.parent_path().parent_path() / "share" / "busyroad";
    tried += ", " + installed.string();
    if (IsDir(installed)) return installed.string();
    fs::path dir = exe;
    // Tests up to nine folders: the executable's own at 0, then eight above it.
    for (int up = 0; up <= kMaxLevelsUp && !dir.empty(); ++up) {
      fs::path candidate = dir / "assets";
      if (IsFile(candidate / "art.json")) return candidate.string();
      // A filesystem root is its own parent, so climbing further would repeat the same test.
      if (dir == dir.parent_path()) break;
      dir = dir.parent_path();
    }
    tried += ", assets/ in " + exe.string() + " and the folders above it";
  }
  if (looked) *looked = tried;
  return "assets";
}

std::string ExecutableDir() {
  char* base = SDL_GetBasePath();  // with a trailing separator; needs no SDL_Init
  if (!base) return {};
  std::string dir = base;
  SDL_free(base);
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

const std::string& Root() {
  std::lock_guard<std::mutex> lock(Mutex());
  if (!Known()) {
    std::string looked;
#ifdef __ANDROID__
    // The assets are inside the package: SDL's file functions read relative paths from there.
    Stored() = "";
#else
    const char* named = std::getenv("BUSYROAD_ASSETS");
    Stored() = Resolve(named, ExecutableDir(), &looked);
    if (named && *named && !IsDir(named)) {
      Log::Error("assets: $BUSYROAD_ASSETS names no folder: ", named);
    }
#endif
    Known() = true;
    // Resolve() fills this only when it falls back to "assets", so text here means the search
    // failed.
    if (!looked.empty()) {
      Log::Error("assets: no asset folder found (looked at ", looked, "); trying ./assets");
    }
  }
  return Stored();
}

void SetRoot(std::string root) {
  std::lock_guard<std::mutex> lock(Mutex());
  Stored() = std::move(root);
  Known() = true;
}

std::string FullPath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  const std::string& root = Root();
  return root.empty() ? path : root + "/" + path;  // an empty root: paths as they are (phones)
}

}  // namespace platform::AssetFolder

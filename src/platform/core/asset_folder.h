// Where the game's files are: one answer for every reader (the asset loader, fonts, skeletons,
// the asset check). Nothing of the build machine is compiled in, so a built game can be moved or
// installed anywhere:
//   1. $BUSYROAD_ASSETS, when set and not empty (a tester's or a tool's own folder);
//   2. ../share/busyroad from the executable's folder (an installed game: /usr/bin/busyroad reads
//      /usr/share/busyroad, and so does a package unpacked anywhere);
//   3. the nearest folder named assets/ holding art.json in the executable's folder or above it
//      (a build inside the source tree: build/ci/src/busyroad reads the checkout's assets/);
//   4. else assets/ under the current folder, with an error line saying where it looked.
#pragma once

#include <string>

namespace platform::AssetFolder {

// Worked out on first use, then kept.
const std::string& Root();
// Replaces the folder for the rest of the run (tests, tools).
void SetRoot(std::string root);
// root + "/" + path; an absolute path stays as it is, and an empty root leaves paths relative
// (the phones' packaged assets, read through SDL's file functions).
std::string FullPath(const std::string& path);

// The rules above for the given override and executable folder; `looked` (when given) receives
// the places tried, for the error line.
std::string Resolve(const char* overrideRoot, const std::string& executableDir, std::string* looked = nullptr);
// The folder of the running executable (empty when the system does not say).
std::string ExecutableDir();

}  // namespace platform::AssetFolder

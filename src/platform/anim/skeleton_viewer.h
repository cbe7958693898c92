// The skeleton viewer: `busyroad --headless --skeleton PATH --screenshot DIR` renders every
// animation of a skeleton as a contact sheet (a grid of frames across the animation, each
// labelled with its time, on a light background), one PNG per animation, and one sheet of its
// skins. For artists and reviewers. The module also registers the skeleton asset kind.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class AppModule;
class World;

struct ContactSheetOptions {
  int framesPerAnimation = 8;
  bool labels = true;
};

// Renders the sheets into dir through the open render device; the files written go to written.
// Returns the process exit code: 0 when every sheet was written, 1 otherwise.
int RenderContactSheets(World& world, const std::string& skeletonPath, const std::string& dir,
                        std::vector<std::string>* written = nullptr, const ContactSheetOptions& options = {});

std::unique_ptr<AppModule> MakeSkeletonViewerModule();

}  // namespace platform

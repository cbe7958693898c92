// Saving what the renderer drew as PNG files.
#pragma once

#include <string>

namespace platform::Screenshot {

// Saves the last rendered frame of the render device; creates missing folders. False (and one
// error line) when there is no device or the file cannot be written.
bool Capture(const std::string& path);
// "DIR/frame_0001_t1.00.png" for the index-th screenshot at game time t.
std::string FrameFileName(const std::string& dir, int index, double t);

}  // namespace platform::Screenshot

// Writes a short MP4 clip (MPEG-4 part 2 video, no sound) from pictures drawn by a callback:
// the built-in clip's generator and the tests make their videos with it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct VideoWriterOptions {
  int width = 320, height = 180, fps = 25, frames = 50;
  int bitRate = 400000;
};

// draw(frameIndex, rgba) fills width*height RGBA pixels, rows from the top. False with a reason in
// error when the file could not be written.
bool WriteVideo(const std::string& path, const VideoWriterOptions& options,
                const std::function<void(int frame, uint8_t* rgba)>& draw, std::string* error = nullptr);

}  // namespace platform

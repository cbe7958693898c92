// A picture of a clip for looking at what cannot be listened to here: the waveform on top, a
// spectrogram (0 to 11 kHz, brighter is louder, a line at 8 kHz) below. Written as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "soundgen/sound_buffer.h"

namespace soundgen {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
};

// The waveform (top third) and spectrogram of the first channel, in width x height.
Image DrawClip(const SoundBuffer& clip, int width, int height);
// Pictures side by side, columns per row, with a gap; the order is kept.
Image Tile(const std::vector<Image>& images, int columns, int gap);
bool WritePng(const std::string& path, const Image& image, std::string* error);

bool WritePicture(const std::string& path, const SoundBuffer& clip, int width, std::string* error);

}  // namespace soundgen

// Reading and writing clips: WAV (16-bit or float) and OGG Vorbis.
#pragma once

#include <string>

#include "soundgen/sound_buffer.h"

namespace soundgen {

enum class WavFormat { Pcm16, Float32 };

// Each returns false and sets *error on failure.
bool WriteWav(const std::string& path, const SoundBuffer& buffer, WavFormat format, std::string* error);
bool ReadWav(const std::string& path, SoundBuffer* buffer, std::string* error);

// Encodes with libvorbisenc in quality mode (-0.1 .. 1; 0.3 is about q3). The stream's serial number
// comes from the file name, so the same sound always gives the same bytes.
bool WriteOgg(const std::string& path, const SoundBuffer& buffer, float quality, std::string* error);
bool ReadOgg(const std::string& path, SoundBuffer* buffer, std::string* error);

}  // namespace soundgen

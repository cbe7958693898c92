// One way to read a whole file for the whole game: only regular files (not a directory, a device
// or a pipe), up to a size limit, and a reason in words when it cannot. Nothing here throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace File {

// Files the game reads are small; a data or picture file above this is refused.
inline constexpr size_t kDefaultMaxBytes = size_t{256} << 20;  // 256 MB

// Reads all of `path` into `out` (replacing it). On failure `out` is empty, `error` (when given)
// says why in a few words ("no such file", "is a directory", "is not a regular file", "larger
// than N bytes", ...) and `missing` (when given) tells a file that is not there from one that is
// there but cannot be read.
bool Read(const std::string& path, std::string& out, std::string* error = nullptr, size_t maxBytes = kDefaultMaxBytes,
          bool* missing = nullptr);
bool Read(const std::string& path, std::vector<uint8_t>& out, std::string* error = nullptr,
          size_t maxBytes = kDefaultMaxBytes, bool* missing = nullptr);

// Whether `path` names a regular file (following links).
bool IsRegular(const std::string& path);

}  // namespace File

// `text` made safe to print on a terminal or in a log line: control bytes (below 0x20 but tab,
// and 0x7f) become \xNN, so input cannot clear or retitle a terminal. Other bytes stay.
std::string EscapeControlBytes(std::string_view text);

}  // namespace platform

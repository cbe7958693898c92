// The pointer script: a recorded or hand-written stream of pointer samples, replayed by --input
// and written by --record-input.
//
// One sample per line, five fields separated by blanks:
//
//     # time  kind  id  x     y
//     1.25    down  0   0.50  0.40
//     1.30    move  0   0.55  0.40
//     1.40    up    0   0.55  0.40
//
// time   game seconds since the start of the run (0..kMaxSeconds, never less than the line before)
// kind   down, move or up
// id     the pointer, a 32-bit integer (the smallest one is reserved: no pointer)
// x y    the position as fractions of the screen, 0..1, measured from the lower left corner, so a
//        script plays the same on any window size
//
// Blank lines and lines starting with '#' are ignored. A bad line is reported with its file and
// line number (control bytes escaped) and skipped; the rest of the script still plays. After
// kMaxReportedLines bad lines the rest are counted in one line. Only a regular file of at most
// kMaxFileBytes is read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"

namespace platform {

namespace PointerScript {
inline constexpr size_t kMaxFileBytes = size_t{64} << 20;
// About 30 years: a later time is a bad line (no run gets there, and Format keeps it exact).
inline constexpr double kMaxSeconds = 1e9;
inline constexpr int kMaxReportedLines = 20;
// Parses a whole script. Each bad line gets one error line in the log; badLines counts them.
std::vector<PointerSample> Parse(std::string_view text, std::string_view sourceName, int* badLines = nullptr);
// Reads and parses a file; a missing file is one error and an empty script.
std::vector<PointerSample> Load(const std::string& path, bool* ok = nullptr);
// The text of a script, in the format above.
std::string Format(const std::vector<PointerSample>& samples);
bool Save(const std::string& path, const std::vector<PointerSample>& samples);
const char* KindName(PointerKind kind);
}  // namespace PointerScript

}  // namespace platform

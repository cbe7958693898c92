/*
 * Converts pointer samples to and from their text form. Load reads a file and hands the text to
 * Parse, which cuts it into lines, trims them and lets ParseLine either fill a sample or name the
 * reason for refusing it. Parse carries the time of the last good sample from line to line, so its
 * result is in time order. Save writes what Format produces, with the kind names that ParseLine
 * accepts.
 */
#include "platform/input/pointer_script.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/file.h"
#include "platform/core/log.h"

namespace platform {

namespace PointerScript {

namespace {

// Carriage returns count as blanks here, so a script with CRLF line ends parses too. The result
// points into the caller's text and copies nothing.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits on blanks into at most n fields; returns how many there were (n + 1 means too many).
int Split(std::string_view line, std::string_view* out, int n) {
  int count = 0;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    // A further field was found with out already full, so stop before writing past its end. With n
    // = 5, a sixth field returns 6.
    if (count == n) return n + 1;
    out[count++] = line.substr(i, j - i);
    i = j;
  }
  return count;
}

bool ParseDouble(std::string_view s, double& v) {
  // from_chars for floating point is there in libstdc++ 11 and later.
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, v);
  // The whole field must be used up, so "1.5x" fails. from_chars also accepts "inf" and "nan";
  // isfinite refuses them, which matters because a NaN would pass the range comparisons in
  // ParseLine.
  return r.ec == std::errc() && r.ptr == end && std::isfinite(v);
}

bool ParseInt(std::string_view s, int64_t& v) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, v);
  return r.ec == std::errc() && r.ptr == end;
}

// Null when the line is a good sample; otherwise why it is not.
const char* ParseLine(std::string_view line, double lastTime, PointerSample& s) {
  std::string_view f[5];
  if (Split(line, f, 5) != 5) return "expected 5 fields (time kind id x y)";
  if (!ParseDouble(f[0], s.t) || s.t < 0.0 || s.t > kMaxSeconds) {
    return "time must be a number of seconds in 0..1e9";
  }
  // Equal times pass, so several samples can share one moment.
  if (s.t < lastTime) return "time goes backwards";
  if (f[1] == "down") s.kind = PointerKind::Down;
  else if (f[1] == "move") s.kind = PointerKind::Move;
  else if (f[1] == "up") s.kind = PointerKind::Up;
  else return "kind must be down, move or up";
  // Parsed as 64 bits so that an id such as 3000000000 reaches the range check and is refused
  // there, not wrapped by the cast below.
  int64_t id = 0;
  if (!ParseInt(f[2], id) || id <= INT32_MIN || id > INT32_MAX) {
    return "id must be a 32-bit integer above the reserved smallest one";
  }
  double x = 0, y = 0;
  // The range is checked in double, before the values are narrowed to float.
  if (!ParseDouble(f[3], x) || !ParseDouble(f[4], y) || x < 0.0 || x > 1.0 || y < 0.0 || y > 1.0) {
    return "x and y must be fractions of the screen in 0..1";
  }
  s.id = static_cast<int32_t>(id);
  s.position = {static_cast<float>(x), static_cast<float>(y)};
  return nullptr;
}

}  // namespace

const char* KindName(PointerKind kind) {
  switch (kind) {
    case PointerKind::Down: return "down";
    case PointerKind::Move: return "move";
    case PointerKind::Up: return "up";
  }
  return "move";
}

std::vector<PointerSample> Parse(std::string_view text, std::string_view sourceName, int* badLines) {
  std::vector<PointerSample> out;
  int bad = 0;
  int lineNo = 0;
  double lastTime = 0.0;
  size_t pos = 0;
  // The <= lets an empty text, or the empty piece after a final newline, run once as a blank line.
  // A last line without a newline ends at text.size() and is still parsed.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view raw = text.substr(pos, nl - pos);
    pos = nl + 1;
    // Blank and comment lines count too, so the number in an error matches the file.
    ++lineNo;
    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') {
      if (nl == text.size()) break;
      continue;
    }
    PointerSample s;
    if (const char* why = ParseLine(line, lastTime, s)) {
      if (++bad <= kMaxReportedLines) {
        Log::Error("pointer script ", EscapeControlBytes(sourceName), ":", lineNo, ": ", why, ", line skipped: '",
                   EscapeControlBytes(line), "'");
      }
    } else {
      // Only a good line moves the time on. After a good line at 1.0 and a bad one at 5.0, a line
      // at 2.0 is still accepted.
      lastTime = s.t;
      out.push_back(s);
    }
    if (nl == text.size()) break;
  }
  // With 25 bad lines, 20 have been logged one by one and this reports the other 5.
  if (bad > kMaxReportedLines) {
    Log::Error("pointer script ", EscapeControlBytes(sourceName), ": ", bad - kMaxReportedLines,
               " more bad lines skipped");
  }
  if (badLines) *badLines = bad;
  return out;
}

std::vector<PointerSample> Load(const std::string& path, bool* ok) {
  std::string text, why;
  if (!File::Read(path, text, &why, kMaxFileBytes)) {
    Log::Error("pointer script: cannot read '", EscapeControlBytes(path), "' (", why, "); nothing is replayed");
    if (ok) *ok = false;
    return {};
  }
  // ok tells only that the file was read; it stays true even if Parse skips every line.
  if (ok) *ok = true;
  return Parse(text, path);
}

std::string Format(const std::vector<PointerSample>& samples) {
  std::string out = "# time kind id x y  (game seconds; x, y as fractions of the screen from the lower left)\n";
  // Within the script's limits a line takes at most 53 characters: 17 for the time, 4 for the
  // kind, 11 for the id, 8 for each coordinate, four blanks and the newline.
  char line[128];
  for (const auto& s : samples) {
    std::snprintf(line, sizeof line, "%.6f %s %d %.6f %.6f\n", s.t, KindName(s.kind), s.id,
                  static_cast<double>(s.position.x), static_cast<double>(s.position.y));
    out += line;
  }
  return out;
}

bool Save(const std::string& path, const std::vector<PointerSample>& samples) {
  // Binary mode keeps the newlines as Format wrote them, and trunc replaces an earlier file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    Log::Error("pointer script: cannot write '", path, "'");
    return false;
  }
  out << Format(samples);
  return static_cast<bool>(out);
}

}  // namespace PointerScript

}  // namespace platform

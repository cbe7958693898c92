/*
 * Looks up a key in a JSON object and returns either the checked value or the caller's fallback.
 * The three readers share one path: a value that is not an object, or a missing key, gives the
 * fallback silently, while a wrong type or range goes through Error first. Error counts the
 * problem in this reader and sends its text to the calling thread's sink, or to the log when no
 * sink is set.
 */
#include "shell/data_reader.h"

#include <cmath>
#include <sstream>

#include "platform/core/file.h"
#include "platform/core/log.h"

namespace shell {

namespace {

// The replace handler makes dump substitute invalid UTF-8, where the default handler would throw.
// Long values become 37 bytes plus "...", so 40 at most before control bytes are escaped.
std::string Shown(const nlohmann::json& v) {
  std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return platform::EscapeControlBytes(s);
}

std::string Num(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

std::string DataReader::Name(const char* key, std::string_view field) const {
  return field.empty() ? std::string(key) : std::string(field);
}

namespace {
thread_local std::vector<std::string>* t_sink = nullptr;
}

// Put the returned pointer back when done, so that nested collectors work; the sink must outlive
// its use here.
std::vector<std::string>* DataReader::CollectInto(std::vector<std::string>* sink) {
  std::vector<std::string>* old = t_sink;
  t_sink = sink;
  return old;
}

void DataReader::Error(std::string_view field, std::string_view what) {
  ++errors_;
  if (t_sink) {
    t_sink->push_back(platform::StrCat(field, " ", what));
  } else {
    platform::Log::Error(who_, ": ", file_, ": ", field, " ", what);
  }
}

float DataReader::Number(const nlohmann::json& obj, const char* key, float fallback, float lo, float hi,
                         std::string_view field) {
  if (!obj.is_object()) return fallback;
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_number()) {
    Error(Name(key, field), "is " + Shown(*it) + ", not a number; " + Num(fallback) + " is used");
    return fallback;
  }
  double v = it->get<double>();
  // Tested as a double, before narrowing: 1e+308 is finite here but does not fit a float.
  if (!std::isfinite(v) || v < lo || v > hi) {
    Error(Name(key, field),
          "is " + Shown(*it) + ", outside " + Num(lo) + ".." + Num(hi) + "; " + Num(fallback) + " is used");
    return fallback;
  }
  return static_cast<float>(v);
}

platform::Vector2 DataReader::Pair(const nlohmann::json& obj, const char* key, platform::Vector2 fallback, float lo,
                                   float hi, std::string_view field) {
  if (!obj.is_object()) return fallback;
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  const nlohmann::json& j = *it;
  std::string name = Name(key, field);
  // The size test comes first, so j[0] and j[1] are read only when both exist.
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
    Error(name,
          "is " + Shown(j) + ", not a pair of numbers; [" + Num(fallback.x) + ", " + Num(fallback.y) + "] is used");
    return fallback;
  }
  double x = j[0].get<double>(), y = j[1].get<double>();
  auto bad = [&](double v) { return !std::isfinite(v) || v < lo || v > hi; };
  // One bad coordinate drops the whole pair: x is never kept beside a fallback y.
  if (bad(x) || bad(y)) {
    Error(name, "is " + Shown(j) + ", outside " + Num(lo) + ".." + Num(hi) + "; [" + Num(fallback.x) + ", " +
                    Num(fallback.y) + "] is used");
    return fallback;
  }
  return {static_cast<float>(x), static_cast<float>(y)};
}

std::string DataReader::String(const nlohmann::json& obj, const char* key, const std::string& fallback,
                               std::string_view field) {
  if (!obj.is_object()) return fallback;
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_string()) {
    Error(Name(key, field), "is " + Shown(*it) + ", not a text; '" + fallback + "' is used");
    return fallback;
  }
  return it->get<std::string>();
}

}  // namespace shell

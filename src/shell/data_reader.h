// Reading numbers, pairs and strings from the game's JSON data without trusting it: a field of the
// wrong type, a number that is not finite or lies outside the sane range given is one error line
// naming the file and the field ("vehicles/Taxi/vehicle.json: wheels[0].radius is 1e+308, outside
// 0.1..3; 0.5 is used"), and the fallback is used. A missing field is the fallback, silently.
// Nothing here throws.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector.h"

namespace shell {

class DataReader {
 public:
  // `file` names the data in error lines (the path inside the asset folder).
  explicit DataReader(std::string file, std::string who = "data") : file_(std::move(file)), who_(std::move(who)) {}

  // obj[key] as a number in lo..hi; `field` is its name in error lines (empty: key).
  float Number(const nlohmann::json& obj, const char* key, float fallback, float lo, float hi,
               std::string_view field = {});
  // obj[key] as [x, y] with each in lo..hi.
  platform::Vector2 Pair(const nlohmann::json& obj, const char* key, platform::Vector2 fallback, float lo, float hi,
                         std::string_view field = {});
  std::string String(const nlohmann::json& obj, const char* key, const std::string& fallback,
                     std::string_view field = {});
  // One error line about this file (also counted).
  void Error(std::string_view field, std::string_view what);

  int errors() const { return errors_; }

  // While a sink is set (on this thread), error lines go into it instead of the log: the asset
  // check reports them as its own lines. Returns the sink it replaces.
  static std::vector<std::string>* CollectInto(std::vector<std::string>* sink);
  const std::string& file() const { return file_; }

 private:
  std::string Name(const char* key, std::string_view field) const;
  std::string file_, who_;
  int errors_ = 0;
};

}  // namespace shell

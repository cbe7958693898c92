// A parsed JSON asset. Include this header only where the value is read: it brings in
// nlohmann/json_fwd.hpp, and reading the value needs <nlohmann/json.hpp> in that .cpp file.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace platform {

class JsonAsset {
 public:
  explicit JsonAsset(std::unique_ptr<nlohmann::json> value);
  ~JsonAsset();
  const nlohmann::json& Value() const { return *value_; }

  // Parses text; null with the reason (line and column) in *error when it is not valid JSON.
  static std::shared_ptr<JsonAsset> Parse(const char* text, size_t size, std::string* error);

  // The game's data are pixels, seconds, degrees and counts: a number beyond ±kLargestNumber (or
  // one too large to read) in a data file is damage, whatever reads it. True when value holds
  // one; *where is its place (a JSON pointer, "/wheels/0/radius"). The loader keeps such a file
  // (its readers fall back value by value) and the asset check reports it.
  static constexpr double kLargestNumber = 1e6;
  static bool NumberOutOfRange(const nlohmann::json& value, std::string* where);

 private:
  std::unique_ptr<nlohmann::json> value_;
};

}  // namespace platform

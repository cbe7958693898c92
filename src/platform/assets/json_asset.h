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

 private:
  std::unique_ptr<nlohmann::json> value_;
};

}  // namespace platform

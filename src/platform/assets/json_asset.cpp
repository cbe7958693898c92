/*
 * Parses JSON text into an object that owns the resulting tree, and searches such a tree depth
 * first for a number too large to be game data.
 */
#include "platform/assets/json_asset.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace platform {

namespace {
bool FindNumberOutOfRange(const nlohmann::json& v, std::string& path) {
  if (v.is_number_float() || v.is_number_integer()) {
    double d = v.get<double>();
    // The limit itself passes: 1e6 is in range, and so is -1e6.
    return !std::isfinite(d) || std::fabs(d) > JsonAsset::kLargestNumber;
  }
  if (v.is_number_unsigned()) return v.get<double>() > JsonAsset::kLargestNumber;
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (FindNumberOutOfRange(it.value(), path)) {
        // The path is built from the inside out as the calls return: for a radius of 2e6 it grows
        // from empty to /radius, /0/radius and then /wheels/0/radius.
        path = "/" + it.key() + path;
        return true;
      }
    }
  } else if (v.is_array()) {
    for (size_t i = 0; i < v.size(); ++i) {
      if (FindNumberOutOfRange(v[i], path)) {
        path = "/" + std::to_string(i) + path;
        return true;
      }
    }
  }
  return false;
}
}  // namespace

bool JsonAsset::NumberOutOfRange(const nlohmann::json& value, std::string* where) {
  std::string path;
  if (!FindNumberOutOfRange(value, path)) return false;
  if (where) *where = path.empty() ? std::string("/") : path;
  return true;
}

JsonAsset::JsonAsset(std::unique_ptr<nlohmann::json> value) : value_(std::move(value)) {}
// Defined here, where nlohmann::json is complete: the header only sees its forward declaration,
// and unique_ptr cannot delete an incomplete type.
JsonAsset::~JsonAsset() = default;

std::shared_ptr<JsonAsset> JsonAsset::Parse(const char* text, size_t size, std::string* error) {
  try {
    auto value = std::make_unique<nlohmann::json>(nlohmann::json::parse(text, text + size));
    return std::make_shared<JsonAsset>(std::move(value));
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = std::string("invalid JSON: ") + e.what();
    return nullptr;
  }
}

}  // namespace platform

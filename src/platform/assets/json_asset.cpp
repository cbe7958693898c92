/*
 * Parses JSON text into an owned value and turns the parser's exceptions into a null result with a
 * message.
 */
#include "platform/assets/json_asset.h"

#include <nlohmann/json.hpp>

namespace platform {

JsonAsset::JsonAsset(std::unique_ptr<nlohmann::json> value) : value_(std::move(value)) {}
// Defined here, where json is a complete type, as unique_ptr's deleter needs.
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

// What the game names an asset by: a path under the asset folder and the kind of thing it decodes
// to. Kinds beyond the built-in ones are registered by the areas that need them (see assets.h).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class AssetKind : uint16_t {
  Bytes = 0,             // std::vector<uint8_t>
  Text,                  // std::string
  Json,                  // JsonAsset (json_asset.h)
  Image,                 // ImageData: SVG rasterised or PNG decoded to RGBA
  AudioClip,             // platform::AudioClip
  Template,              // TemplateAsset: a registered template and the assets it declared
  FirstRegistered = 32,  // kinds registered with Assets::RegisterKind count up from here
};

struct AssetRef {
  std::string path;  // under the asset folder, with '/' separators; a template's name for Template
  AssetKind kind = AssetKind::Bytes;

  bool IsEmpty() const { return path.empty(); }
  bool operator==(const AssetRef&) const = default;

  static AssetRef Image(std::string path) { return {std::move(path), AssetKind::Image}; }
  static AssetRef Audio(std::string path) { return {std::move(path), AssetKind::AudioClip}; }
  static AssetRef Json(std::string path) { return {std::move(path), AssetKind::Json}; }
  static AssetRef Text(std::string path) { return {std::move(path), AssetKind::Text}; }
  static AssetRef Template(std::string name) { return {std::move(name), AssetKind::Template}; }
};

}  // namespace platform

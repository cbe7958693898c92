// Textures of skeleton parts and loading skeletons outside the asset loader (tools, tests, the
// viewer). Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/anim/skeleton_data.h"

namespace platform {

// Pixels per world unit at which SVG parts are first rasterised; the renderer asks for sharper
// rasters when a camera shows them larger.
inline constexpr float kSkeletonPartPixelsPerUnit = 128.0f;

// Makes the texture of every image of the data that has none yet, through the texture cache,
// and packs them into the data's atlas.
// False when an image is missing or broken (the texture loader logs it; the part shows the
// fallback checker).
bool LoadSkeletonTextures(const SkeletonData& data, float pixelsPerUnit = kSkeletonPartPixelsPerUnit);

// Packs every image's texture into the data's atlas (once all have textures). False, leaving
// the images to draw from their own textures, when they would not fit a 4096-pixel square.
bool PackSkeletonAtlas(const SkeletonData& data);

// Reads a skeleton file and its textures now, blocking; the same path gives the same data while
// someone holds it. A relative path that does not exist is looked up under the assets folder.
// Null (and one error line) when the file is missing or is no skeleton.
std::shared_ptr<const SkeletonData> LoadSkeletonNow(const std::string& path);

// A path as given, or under the assets folder when it is relative and not found as given.
std::string ResolveSkeletonPath(const std::string& path);

}  // namespace platform

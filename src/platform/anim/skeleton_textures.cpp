#include "platform/anim/skeleton_textures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "platform/render/texture.h"

namespace platform {

namespace {
bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::char_traits<char>::length(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char a = s[s.size() - n + i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != suffix[i]) return false;
  }
  return true;
}
}  // namespace

bool LoadSkeletonTextures(const SkeletonData& data, float pixelsPerUnit) {
  bool ok = true;
  for (const SkeletonImage& img : data.images) {
    if (img.texture) {
      ok &= img.texture->valid();
      continue;
    }
    int width = 0;
    if (EndsWith(img.fullPath, ".svg") && img.worldWidth > 0.0f) {
      float px = std::ceil(img.worldWidth * pixelsPerUnit);
      width = static_cast<int>(std::clamp(px, 1.0f, static_cast<float>(TextureCache::kMaxRasterSide)));
    }
    img.texture = TextureCache::Get(img.fullPath, width, 0);
    ok &= img.texture && img.texture->valid();
  }
  return ok;
}

std::string ResolveSkeletonPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty() || path[0] == '/' || fs::exists(path, ec)) return path;
  std::string underAssets = std::string(BUSYROAD_ASSETS_DIR) + "/" + path;
  if (fs::exists(underAssets, ec)) return underAssets;
  return path;
}

std::shared_ptr<const SkeletonData> LoadSkeletonNow(const std::string& path) {
  static std::map<std::string, std::weak_ptr<const SkeletonData>> cache;
  std::string full = ResolveSkeletonPath(path);
  auto it = cache.find(full);
  if (it != cache.end()) {
    if (auto live = it->second.lock()) return live;
  }
  std::shared_ptr<SkeletonData> data = SkeletonData::LoadFile(full);
  if (!data) return nullptr;
  LoadSkeletonTextures(*data);
  cache[full] = data;
  return data;
}

}  // namespace platform

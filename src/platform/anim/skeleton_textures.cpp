/*
 * Loads the images of a skeleton and packs them into one atlas, so that its parts can be drawn
 * from a single texture. LoadSkeletonNow resolves the path, reuses data that is still alive or
 * loads it, then has LoadSkeletonTextures fetch each image and call PackSkeletonAtlas. The results
 * are written into the image records of the shared data, and images keep their own textures when
 * no atlas can be made.
 */
#include "platform/anim/skeleton_textures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "platform/core/asset_folder.h"
#include "platform/render/texture.h"

namespace platform {

namespace {
// Only s is lowered, so the suffix must be given in lower case: "ARM.SVG" matches ".svg".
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

bool PackSkeletonAtlas(const SkeletonData& data) {
  if (data.atlas || data.images.empty()) return static_cast<bool>(data.atlas);
  constexpr int kPad = 2;  // transparent pixels between images, so filtering never bleeds
  std::vector<size_t> order;
  long long area = 0;
  int widest = 0;
  for (size_t i = 0; i < data.images.size(); ++i) {
    const Texture* t = data.images[i].texture.get();
    // One missing texture cancels the whole atlas.
    if (!t) return false;
    order.push_back(i);
    area += static_cast<long long>(t->width() + kPad) * (t->height() + kPad);
    widest = std::max(widest, t->width() + 2 * kPad);
  }
  // Tallest first, so that neighbours on a shelf have similar heights and little space is lost
  // under them.
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return data.images[a].texture->height() > data.images[b].texture->height(); });
  // Shelves along a width a little over the square root of the area.
  int width = std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)) * 1.15)));
  if (width > TextureCache::kMaxRasterSide) return false;
  struct Place {
    int x, y;
  };
  std::vector<Place> places(data.images.size());
  int x = kPad, y = kPad, shelf = 0;
  for (size_t i : order) {
    const Texture& t = *data.images[i].texture;
    // With a width of 115, a first image 60 wide needs 2 + 60 + 2 = 64 and fits; a second would
    // need 126 and opens a new shelf.
    if (x + t.width() + kPad > width) {
      x = kPad;
      y += shelf + kPad;
      shelf = 0;
    }
    places[i] = {x, y};
    x += t.width() + kPad;
    shelf = std::max(shelf, t.height());
  }
  int height = y + shelf + kPad;
  // Both size checks come before any image record is changed, so a refusal leaves nothing half
  // packed.
  if (height > TextureCache::kMaxRasterSide) return false;
  auto atlas = Texture::Create(width, height);
  for (size_t i = 0; i < data.images.size(); ++i) {
    const Texture& t = *data.images[i].texture;
    for (int row = 0; row < t.height(); ++row) {
      std::copy_n(t.data() + static_cast<size_t>(row) * t.width(), t.width(),
                  atlas->data() + static_cast<size_t>(places[i].y + row) * width + places[i].x);
    }
    const SkeletonImage& img = data.images[i];
    img.atlasU = static_cast<float>(places[i].x) / width;
    img.atlasV = static_cast<float>(places[i].y) / height;
    img.atlasW = static_cast<float>(t.width()) / width;
    img.atlasH = static_cast<float>(t.height()) / height;
    img.inAtlas = true;
  }
  atlas->MarkAllChanged();
  data.atlas = std::move(atlas);
  return true;
}

bool LoadSkeletonTextures(const SkeletonData& data, float pixelsPerUnit) {
  bool ok = true;
  for (const SkeletonImage& img : data.images) {
    // Textures already present are kept, which lets each Initialize call this again for the same
    // data.
    if (img.texture) {
      ok &= img.texture->valid();
      continue;
    }
    int width = 0;
    if (EndsWith(img.fullPath, ".svg") && img.worldWidth > 0.0f) {
      float px = std::ceil(img.worldWidth * pixelsPerUnit);
      // Clamped while still a float, so a huge size can't overflow the int: 1.5 units at 100
      // pixels per unit give 150.
      width = static_cast<int>(std::clamp(px, 1.0f, static_cast<float>(TextureCache::kMaxRasterSide)));
    }
    img.texture = TextureCache::Get(img.fullPath, width, 0);
    ok &= img.texture && img.texture->valid();
  }
  // The result is ignored on purpose: ok reports the textures, and drawing works without an atlas.
  PackSkeletonAtlas(data);
  return ok;
}

std::string ResolveSkeletonPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty() || path[0] == '/' || fs::exists(path, ec)) return path;
  std::string underAssets = AssetFolder::FullPath(path);
  if (fs::exists(underAssets, ec)) return underAssets;
  return path;
}

std::shared_ptr<const SkeletonData> LoadSkeletonNow(const std::string& path) {
  // Weak pointers let the data go with its last user; an expired entry is simply loaded again and
  // overwritten.
  static std::map<std::string, std::weak_ptr<const SkeletonData>> cache;
  std::string full = ResolveSkeletonPath(path);
  auto it = cache.find(full);
  if (it != cache.end()) {
    if (auto live = it->second.lock()) return live;
  }
  std::shared_ptr<SkeletonData> data = SkeletonData::LoadFile(full);
  // Failures aren't cached, so a later call tries the file again.
  if (!data) return nullptr;
  LoadSkeletonTextures(*data);
  cache[full] = data;
  return data;
}

}  // namespace platform

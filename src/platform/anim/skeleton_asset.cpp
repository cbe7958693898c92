/*
 * Loads a skeleton and its images as an asset in two steps. Decode parses the description and
 * decodes the pictures into plain pixels, collecting its messages instead of logging them;
 * Finalise logs those, makes the textures and packs the atlas. An image that fails does not fail
 * the skeleton: it is reported as a problem and gets the fallback texture. Kind ties both steps to
 * the file ending.
 */
#include "platform/anim/skeleton_asset.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/anim/skeleton_data.h"
#include "platform/anim/skeleton_textures.h"
#include "platform/assets/assets.h"
#include "platform/assets/image_data.h"
#include "platform/core/file.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace platform::SkeletonAsset {

namespace {

// What the worker hands to the main thread.
struct Decoded {
  std::shared_ptr<SkeletonData> data;
  std::vector<std::shared_ptr<ImageData>> images;  // one per data->images, null when it failed
  SkeletonData::Messages messages;
};

bool IsSvg(const std::string& path) {
  // Testing the size first keeps size() - 4 from wrapping round on a short path.
  return path.size() >= 4 &&
         (path.compare(path.size() - 4, 4, ".svg") == 0 || path.compare(path.size() - 4, 4, ".SVG") == 0);
}

DecodedAsset Decode(std::vector<uint8_t>& bytes, const std::string& path) {
  auto out = std::make_shared<Decoded>();
  std::string dir = std::filesystem::path(Assets::FullPath(path)).parent_path().string();
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  out->data = SkeletonData::Parse(text, path, dir, &out->messages);
  if (!out->data) {
    std::string why = out->messages.empty() ? std::string("not a skeleton") : out->messages.back().second;
    return DecodedAsset::Fail(why);
  }
  std::string stem = std::filesystem::path(path).filename().string();
  // The order matters: walk.skeleton.json loses .json first, which leaves .skeleton at the end for
  // the second round and gives walk. The stem is used only when the data has no name of its own.
  for (const char* ending : {".json", ".skeleton"}) {
    std::string_view e(ending);
    if (stem.size() > e.size() && stem.compare(stem.size() - e.size(), e.size(), e) == 0) {
      stem.resize(stem.size() - e.size());
    }
  }
  if (out->data->name.empty()) out->data->name = stem;
  out->data->sourcePath = path;
  for (const SkeletonImage& img : out->data->images) {
    std::vector<uint8_t> file;
    std::string why;
    bool missing = false;
    std::shared_ptr<ImageData> pixels;
    if (!File::Read(img.fullPath, file, &why, File::kDefaultMaxBytes, &missing)) {
      out->messages.emplace_back(LogLevel::Error, StrCat("skeleton ", path, ": image ", img.path,
                                                         missing ? " is missing" : ": ", missing ? "" : why));
    } else {
      int width = 0;
      // An SVG is rasterised for the width it has in the world, rounded up and kept between one
      // pixel and the cache's largest side. For other images width stays 0.
      if (IsSvg(img.fullPath) && img.worldWidth > 0.0f) {
        width = static_cast<int>(std::clamp(std::ceil(img.worldWidth * kSkeletonPartPixelsPerUnit), 1.0f,
                                            static_cast<float>(TextureCache::kMaxRasterSide)));
      }
      std::string error;
      pixels = DecodeImage(file.data(), file.size(), img.fullPath, &error, width, 0);
      if (!pixels) {
        out->messages.emplace_back(LogLevel::Error, StrCat("skeleton ", path, ": image ", img.path, ": ", error));
      }
    }
    // Pushed even when null, because Finalise pairs these with data->images by index.
    out->images.push_back(std::move(pixels));
  }
  return DecodedAsset::Of(out);
}

DecodedAsset Finalise(DecodedAsset decoded, const std::string& path) {
  // The type is tested here because static_pointer_cast below does no check of its own.
  if (decoded.type != typeid(Decoded)) return DecodedAsset::Fail("not a decoded skeleton");
  auto in = std::static_pointer_cast<const Decoded>(decoded.value);
  for (const auto& [level, line] : in->messages) Log::Write(level, line);
  SkeletonData& data = *in->data;
  for (size_t i = 0; i < data.images.size(); ++i) {
    const ImageData* px = in->images[i].get();
    if (!px || px->width <= 0 || px->height <= 0) {
      data.images[i].texture = Texture::Fallback();
      continue;
    }
    data.images[i].svgSource = px->svgSource;
    auto tex = Texture::Create(px->width, px->height);
    std::memcpy(tex->data(), px->pixels.data(), px->pixels.size());
    tex->MarkAllChanged();
    data.images[i].texture = std::move(tex);
  }
  // Packing waits until the loop has given each image a texture, real or fallback.
  PackSkeletonAtlas(data);
  // The pixels go with the decoded record; the data keeps only its textures.
  DecodedAsset out = DecodedAsset::Of(std::shared_ptr<const SkeletonData>(in->data));
  for (const auto& [level, line] : in->messages) {
    if (level == LogLevel::Error) out.problems.push_back(line);
  }
  return out;
}

}  // namespace

AssetKind Kind() {
  // The static registers the kind on the first call and only then; later calls return the same
  // value.
  static const AssetKind kind = [] {
    AssetKindInfo info;
    info.name = "skeleton";
    info.extensions = {".skeleton.json"};
    info.decode = Decode;
    info.finalise = Finalise;
    return Assets::RegisterKind(std::move(info));
  }();
  return kind;
}

}  // namespace platform::SkeletonAsset

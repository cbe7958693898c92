// Skeleton files (*.skeleton.json) as loader assets. The file is parsed and its images decoded on
// a worker thread; the textures are made on the main thread. The result is a SkeletonData:
//
//   AssetHandle h = Assets::LoadAsync(SkeletonAsset::Ref("skeletons/test_figure/test_figure.skeleton.json"));
//   h.Completed([anim](const AssetHandle& done) {
//     if (auto data = done.ResultShared<SkeletonData>()) anim->Initialize(data);
//   });
#pragma once

#include <string>

#include "platform/assets/asset_ref.h"

namespace platform::SkeletonAsset {

// The kind, registered with the loader on first use.
AssetKind Kind();
inline AssetRef Ref(std::string path) { return {std::move(path), Kind()}; }

}  // namespace platform::SkeletonAsset

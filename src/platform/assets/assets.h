// The asynchronous asset loader.
//
//   AssetHandle h = Assets::LoadAsync(AssetRef::Image("vehicles/taxi.svg"));
//   h.Completed([](const AssetHandle& done) {
//     if (done.Status() == AssetStatus::Succeeded) Use(*done.Result<ImageData>());
//   });
//   ...
//   h.Release();  // the data goes when the last handle on it is released
//
// Files are read and decoded on a small pool of worker threads; finishing (a kind's main-thread
// step, such as making a texture) and completion callbacks run on the main thread when the loader
// is pumped: in the world's input phase (the loader adds its subsystem to the current world), or
// by Assets::Pump. Two loads of one asset share one decoded copy. A missing or broken asset
// completes its handles as failed with one error line naming the file; nothing else happens.
//
// Templates load the assets they declared (RegisterTemplateAssets); InstantiateAsync loads a
// template and then makes an instance of it, linked to its handle so that destroying the instance
// releases the handle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/assets/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/world.h"

namespace platform {

class GameObject;
class Transform;

enum class AssetStatus { None, Loading, Succeeded, Failed };

// What a kind's decoder (worker thread) and finaliser (main thread) produce.
struct DecodedAsset {
  std::shared_ptr<const void> value;
  std::type_index type = typeid(void);
  std::string error;  // set on failure
  bool missing = false;
  // Set on a success with parts left out (a skeleton's bad bone, say): the game uses what was
  // good, and the asset check reports the file as broken, one line per problem.
  std::vector<std::string> problems;

  template <typename T>
  static DecodedAsset Of(std::shared_ptr<T> v) {
    DecodedAsset d;
    d.type = typeid(std::remove_const_t<T>);
    d.value = std::move(v);
    return d;
  }
  static DecodedAsset Fail(std::string error) {
    DecodedAsset d;
    d.error = std::move(error);
    return d;
  }
  bool ok() const { return value != nullptr; }
};

// A loaded template: its name. The assets it declared stay loaded while a handle holds it.
struct TemplateAsset {
  std::string name;
};

// One load. A value type: copies refer to the same load, and releasing one makes them all invalid.
class AssetHandle {
 public:
  AssetHandle() = default;

  // A load that has not been released.
  bool IsValid() const;
  bool IsDone() const;
  AssetStatus Status() const;
  // Why it failed (empty otherwise).
  const std::string& Error() const;
  // What was left out of an asset that loaded (empty when it loaded whole or failed).
  const std::vector<std::string>& Problems() const;
  const AssetRef& Ref() const;

  // Calls fn on the main thread once the load is done (at the next pump if it already is). Not
  // called for a handle released before then.
  void Completed(std::function<void(const AssetHandle&)> fn);

  // The decoded asset, null until done, on failure, when released, or when T is not its type.
  // Valid while the handle is.
  template <typename T>
  const T* Result() const {
    return static_cast<const T*>(ResultOf(typeid(T)));
  }
  // The same, sharing ownership (a clip handed to an AudioSource, say).
  template <typename T>
  std::shared_ptr<const T> ResultShared() const {
    return std::static_pointer_cast<const T>(SharedResultOf(typeid(T)));
  }
  // For InstantiateAsync's handles: the instance (null until done, or once destroyed).
  GameObject* Instance() const;

  // Gives the asset back to the loader. Does nothing on an invalid handle.
  void Release();

  bool operator==(const AssetHandle&) const = default;

 private:
  friend struct AssetLoaderAccess;
  AssetHandle(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
  const void* ResultOf(std::type_index type) const;
  std::shared_ptr<const void> SharedResultOf(std::type_index type) const;

  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// A kind of asset an area adds (textures, skeletons, ...).
struct AssetKindInfo {
  std::string name;
  // File endings that the asset check reads as this kind (".skeleton.json"); the longest match
  // wins over the built-in kinds.
  std::vector<std::string> extensions;
  // Worker thread: the file's bytes to a decoded object.
  std::function<DecodedAsset(std::vector<uint8_t>& bytes, const std::string& path)> decode;
  // Main thread, optional: the decoded object to what the game uses.
  std::function<DecodedAsset(DecodedAsset decoded, const std::string& path)> finalise;
};

namespace Assets {
// The asset folder (platform/core/asset_folder.h: $BUSYROAD_ASSETS, else found from the
// executable's folder). SetRoot changes it for every reader, fonts and skeletons included.
const std::string& Root();
void SetRoot(std::string root);
std::string FullPath(const std::string& path);

AssetKind RegisterKind(AssetKindInfo info);
const AssetKindInfo* FindKind(AssetKind kind);
// The kind the asset check gives a file, from its ending; false for files it does not check.
bool KindForFile(const std::string& path, AssetKind* kind);

AssetHandle LoadAsync(const AssetRef& ref);
// Loads on the calling thread (tools, tests, the asset check): done when it returns.
AssetHandle LoadNow(const AssetRef& ref);

// Declares what a template's instances need loaded.
void RegisterTemplateAssets(std::string templateName, std::vector<AssetRef> assets);
const std::vector<AssetRef>* TemplateAssets(std::string_view templateName);
void ClearTemplateAssets();
// Loads the template's assets, then instantiates it in the current world (under parent when
// given). The handle's Instance() is the new object; destroying the object releases the handle.
AssetHandle InstantiateAsync(std::string_view templateName, Transform* parent = nullptr);
// An instance of a loaded template handle's result, linked like InstantiateAsync's.
GameObject* Instantiate(const AssetHandle& templateHandle, Transform* parent = nullptr);
// Destroys an instance made by the loader (its handle goes with it). False for other objects.
bool ReleaseInstance(GameObject* instance);

// Main thread: finishes what the workers decoded and runs due callbacks.
void Pump();
// Frame-locked loading (the headless runner): each pump waits until every load under way is done,
// so a load asked for in one frame completes in the next on any machine and a seed replays a run.
void SetFrameLockedLoading(bool on);
// Pumps until every load under way is done, or timeoutSeconds pass. False on time-out.
bool WaitAll(double timeoutSeconds = 30.0);
// Assets held by at least one handle.
size_t LoadedCount();
bool IsLoaded(const AssetRef& ref);
// Joins the workers and drops everything loaded (the application's end; tests).
void Shutdown();
}  // namespace Assets

// Links an instance to its load handle: releases the handle when the object is destroyed.
class InstanceReleaser : public Component {
 public:
  AssetHandle handle;
  void OnDestroy() override { handle.Release(); }
};

// Pumps the loader in the world's input phase.
class AssetsSubsystem : public Subsystem {
 public:
  explicit AssetsSubsystem(World&) {}
  void OnInput(World&) override { Assets::Pump(); }
};

}  // namespace platform

/*
 * Walks one character along a list of paths, one after another. The list is copied into a shared
 * run record, and each path started gets a callback that reports it done and starts the next
 * index, so the record lives as long as a pending callback holds it. Once no live path is left,
 * the finish callback is called.
 */
#include "characters/super_path.h"

#include <memory>
#include <utility>

#include "characters/road_character.h"
#include "characters/route_container.h"
#include "characters/sub_path.h"

using namespace platform;

namespace characters {

SuperPath::SuperPath(SubPath* path) { AddPath(path); }

SuperPath::SuperPath(RouteContainer* route) {
  if (!route) return;
  route->Initialize();
  AddPaths(route);
}

void SuperPath::AddPath(SubPath* path) {
  if (path) LinkedSubPaths.emplace_back(path);
}

void SuperPath::AddPaths(const std::vector<SubPath*>& paths) {
  for (SubPath* p : paths) AddPath(p);
}

void SuperPath::AddPaths(const RouteContainer* route) {
  if (!route) return;
  for (const auto& p : route->subPaths) AddPath(p.Get());
}

namespace {

struct ChainRun {
  std::vector<Ref<SubPath>> paths;
  Ref<RoadCharacter> character;
  std::function<void()> onFinish;
  std::function<void(SubPath*)> onPathDone;
  int layerOffset = 0;
};

void RunFrom(const std::shared_ptr<ChainRun>& run, size_t index) {
  // If the character is gone the chain just stops, and onFinish is not called.
  RoadCharacter* c = run->character.Get();
  if (!c) return;
  // A path destroyed meanwhile is skipped.
  while (index < run->paths.size() && !run->paths[index]) ++index;
  if (index >= run->paths.size()) {
    if (run->onFinish) {
      // Moved out and cleared before the call, so the record can't fire it twice or keep its
      // captures alive.
      auto done = std::move(run->onFinish);
      run->onFinish = nullptr;
      done();
    }
    return;
  }
  run->paths[index]->PathStart(
      c,
      [run, index] {
        if (run->onPathDone) run->onPathDone(run->paths[index].Get());
        RunFrom(run, index + 1);
      },
      run->layerOffset);
}

}  // namespace

void SuperPath::MoveAlongSuperPath(RoadCharacter* character, std::function<void()> onFinish, int layerOffset) const {
  auto run = std::make_shared<ChainRun>();
  run->paths.assign(LinkedSubPaths.begin(), LinkedSubPaths.end());
  run->character = character;
  run->onFinish = std::move(onFinish);
  run->layerOffset = layerOffset;
  run->onPathDone = onPathDone;
  RunFrom(run, 0);
}

}  // namespace characters

/*
 * Collects the assets and data checks that game code registers, and loads them all in one pass to
 * report what is missing or broken. CheckAssets gathers references from the catalogue, from the
 * templates' declared assets and from the asset folder, merges them by kind and path, then starts
 * every load before waiting for any. It reports in the merged order, so the lines do not depend on
 * which load finished first. The registered lists are shared static state that lasts until Clear
 * empties both.
 */
#include "platform/assets/asset_catalogue.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace platform {

namespace AssetCatalogue {
// Declared here because the header leaves it out; CheckAssets reads the registered checks through
// it from outside the namespace.
const std::vector<std::pair<std::string, DataCheck>>& AllChecks();
namespace {
// A static inside a function is built on first use, so code that registers during static
// initialisation finds the list ready whatever the order of the files.
std::vector<Item>& Items() {
  static std::vector<Item> items;
  return items;
}
std::vector<std::pair<std::string, DataCheck>>& Checks() {
  static std::vector<std::pair<std::string, DataCheck>> checks;
  return checks;
}
}  // namespace
void Register(std::string name, AssetRef ref) { Items().push_back({std::move(name), std::move(ref)}); }
const std::vector<Item>& All() { return Items(); }
void RegisterDataCheck(std::string path, DataCheck check) { Checks().emplace_back(std::move(path), std::move(check)); }
const std::vector<std::pair<std::string, DataCheck>>& AllChecks() { return Checks(); }
void Clear() {
  Items().clear();
  Checks().clear();
}
}  // namespace AssetCatalogue

AssetCheckSummary CheckAssets(std::ostream& out) {
  namespace fs = std::filesystem;
  // Each asset once, with who asked for it.
  std::map<std::pair<int, std::string>, std::pair<AssetRef, std::string>> wanted;
  // The first asker of a kind and path is the one named in the report; later askers change
  // nothing. The same path under two kinds makes two entries.
  auto want = [&](const AssetRef& ref, const std::string& who) {
    auto key = std::make_pair(static_cast<int>(ref.kind), ref.path);
    auto it = wanted.find(key);
    if (it == wanted.end()) wanted.emplace(key, std::make_pair(ref, who));
  };
  for (const auto& item : AssetCatalogue::All()) {
    want(item.ref, item.name);
    if (item.ref.kind == AssetKind::Template) {
      // Null means that the template declared no list, which is not an error here.
      if (const auto* deps = Assets::TemplateAssets(item.ref.path)) {
        for (const AssetRef& d : *deps) want(d, "template " + item.ref.path);
      }
    }
  }
  for (const std::string& name : Registry::TemplateNames()) {
    if (const auto* deps = Assets::TemplateAssets(name)) {
      for (const AssetRef& d : *deps) want(d, "template " + name);
    }
  }

  AssetCheckSummary summary;
  const fs::path root(Assets::Root());
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    out << "missing  " << root.string() << " (the asset folder)\n";
    // The missing folder adds one to missing but nothing to checked. The references gathered so
    // far are still loaded and reported one by one below.
    ++summary.missing;
  } else {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      // Files, and folders named like one (an asset made a directory is broken, not absent).
      AssetKind folderKind;
      bool fileLike = it->is_regular_file(ec) ||
                      (it->is_directory(ec) && Assets::KindForFile(it->path().filename().string(), &folderKind));
      if (!fileLike) continue;
      files.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
      AssetKind kind;
      // The folder's files come last and with no asker, so a name from the catalogue or a template
      // is kept. Files whose ending has no kind are left out.
      if (Assets::KindForFile(f, &kind)) want({f, kind}, "");
    }
  }

  // Load them all through the workers, then report in a stable order.
  std::vector<std::pair<AssetHandle, const std::pair<AssetRef, std::string>*>> loads;
  loads.reserve(wanted.size());
  // Pointers into wanted stay good because nothing is added to the map from here on.
  for (const auto& [key, item] : wanted) loads.emplace_back(Assets::LoadAsync(item.first), &item);
  if (!Assets::WaitAll(300.0)) out << "the asset check timed out\n";
  std::set<std::string> dataChecked;
  std::set<std::string> brokenPaths;  // a file loaded under two kinds counts once
  std::set<std::string> linesShown;
  for (auto& [handle, item] : loads) {
    ++summary.checked;
    const AssetRef& ref = item->first;
    const std::string who = item->second.empty() ? "" : " (" + item->second + ")";
    std::string shown = ref.kind == AssetKind::Template ? "template " + ref.path : ref.path;
    if (handle.Status() == AssetStatus::Succeeded) {
      std::vector<std::string> problems;
      for (const std::string& p : handle.Problems()) {
        // The path and the problem together form the key, so a file loaded under two kinds shows
        // the same problem once, while two files may share a text.
        if (linesShown.insert(ref.path + "\n" + p).second) problems.push_back(p);
      }
      for (const auto& [path, check] : AssetCatalogue::AllChecks()) {
        if (path != ref.path || ref.kind == AssetKind::Template || !check) continue;
        if (!dataChecked.insert(path).second) continue;  // a file named under two kinds: once
        std::vector<std::string> found = check();
        problems.insert(problems.end(), found.begin(), found.end());
      }
      if (!problems.empty() && brokenPaths.insert(ref.path).second) ++summary.broken;
      for (const std::string& p : problems) out << "broken   " << shown << who << ": " << p << "\n";
    } else if (ref.kind != AssetKind::Template && handle.Error() == "no such file") {
      // Missing is told from broken by this exact error text; a file that fails with other words
      // counts as broken.
      ++summary.missing;
      out << "missing  " << shown << who << "\n";
    } else {
      ++summary.broken;
      out << "broken   " << shown << who << ": " << (handle.IsDone() ? handle.Error() : std::string("still loading"))
          << "\n";
    }
    // Handles are given back only once their own result is reported, which lets an asset stay
    // loaded until then.
    handle.Release();
  }
  out << summary.checked << " assets checked, " << summary.missing << " missing, " << summary.broken << " broken\n";
  return summary;
}

}  // namespace platform

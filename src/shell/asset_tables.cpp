/*
 * Turns JSON lists of key and value names into lookup tables from an enumeration value to a
 * template reference. One pair of function templates does the work for vehicles, drivers and
 * scenes; the public functions differ only in the table type and the key parser they pass.
 */
#include "shell/asset_tables.h"

#include <nlohmann/json.hpp>

#include "platform/assets/assets.h"
#include "platform/core/log.h"

namespace shell {

namespace {

template <typename Table, typename ParseKey>
bool ParseTable(const std::string& text, Table& table, const std::string& source, ParseKey parseKey) {
  // Old rows go first, so a failed parse cannot leave the previous table in use. Build is called
  // on each way out to bring the lookup in line with the rows.
  table.dictionary.clear();
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_array()) {
    platform::Log::Error("asset table '", source, "': not a JSON list of {key, value}");
    table.Build();
    return false;
  }
  bool ok = true;
  for (const auto& e : j) {
    if (!e.is_object() || !e.contains("key") || !e["key"].is_string() || !e.contains("value") ||
        !e["value"].is_string()) {
      platform::Log::Error("asset table '", source, "': an element is not {\"key\": ..., \"value\": ...}");
      // A bad element is reported and skipped while the loop goes on, so one run names all of
      // them; the result is still false.
      ok = false;
      continue;
    }
    auto key = parseKey(e["key"].get<std::string>());
    if (!key) {
      platform::Log::Error("asset table '", source, "': unknown key '", e["key"].get<std::string>(), "'");
      ok = false;
      continue;
    }
    // Only the name is stored; whether such a template exists is not checked here.
    table.dictionary.push_back({*key, platform::AssetRef::Template(e["value"].get<std::string>())});
  }
  table.Build();
  return ok;
}

template <typename Table, typename ParseKey>
bool LoadTable(const std::string& path, Table& table, ParseKey parseKey) {
  platform::AssetHandle h = platform::Assets::LoadNow(platform::AssetRef::Text(path));
  // The text belongs to the handle, so the handle is released only after parsing.
  const std::string* text = h.Result<std::string>();
  bool ok = false;
  if (text) {
    ok = ParseTable(*text, table, path, parseKey);
  } else {
    // A failed load empties the table as well, as a failed parse does.
    table.dictionary.clear();
    table.Build();
  }
  h.Release();
  return ok;
}

}  // namespace

bool ParseCarAssetTable(const std::string& text, CarAssetTable& table, const std::string& source) {
  return ParseTable(text, table, source, ParseCarType);
}
bool ParseCharacterAssetTable(const std::string& text, CharacterAssetTable& table, const std::string& source) {
  return ParseTable(text, table, source, ParseCharacterType);
}
bool LoadCarAssetTable(const std::string& path, CarAssetTable& table) { return LoadTable(path, table, ParseCarType); }
bool LoadCharacterAssetTable(const std::string& path, CharacterAssetTable& table) {
  return LoadTable(path, table, ParseCharacterType);
}
bool LoadSceneAssetTable(const std::string& path, SceneAssetTable& table) {
  return LoadTable(path, table, ParseGameScene);
}

}  // namespace shell

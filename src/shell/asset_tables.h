// The asset tables: data files that map a vehicle, a driver or a scene to the template the loader
// can load for it. A table file is a JSON list of {"key": "<enumeration name>", "value": "<name>"}.
#pragma once

#include <string>

#include "platform/assets/asset_ref.h"
#include "shell/game_enums.h"
#include "shell/scriptable_table.h"

namespace shell {

class CarAssetTable : public ScriptableTable<CarType, platform::AssetRef> {};
class CharacterAssetTable : public ScriptableTable<CharacterType, platform::AssetRef> {};
class SceneAssetTable : public ScriptableTable<GameScene, platform::AssetRef> {};

// Reads a table file (a path under the asset folder) and builds it. A missing or broken file, an
// unknown key name or a repeated key gives an empty table, with one error line for a file problem.
bool LoadCarAssetTable(const std::string& path, CarAssetTable& table);
bool LoadCharacterAssetTable(const std::string& path, CharacterAssetTable& table);
bool LoadSceneAssetTable(const std::string& path, SceneAssetTable& table);

// The same from JSON text (tests, and tables built in code).
bool ParseCarAssetTable(const std::string& jsonText, CarAssetTable& table, const std::string& source);
bool ParseCharacterAssetTable(const std::string& jsonText, CharacterAssetTable& table, const std::string& source);

}  // namespace shell

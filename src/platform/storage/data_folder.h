// The application's data folder: where downloaded files and small state files live.
//
// Its place is BUSYROAD_DATA_DIR when set, otherwise $XDG_DATA_HOME/busyroad, otherwise
// ~/.local/share/busyroad. Every operation here takes a plain file name or a path, and touches it
// only when it names a regular file directly inside the folder (no sub-folders, no "..", no
// symbolic links, only letters, digits, '.', '_' and '-'): a path read back from a file can never
// make the game read, write or delete anything elsewhere.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::DataFolder {

// The folder's absolute path, without a trailing separator (created on first use).
const std::string& Path();
// Points the folder elsewhere (tests); an empty string goes back to the environment's choice.
void SetPathForTesting(std::string path);

// Whether name is acceptable as a file name in the folder.
bool IsSafeName(std::string_view name);
// The full path of a file name in the folder, or empty when the name is not acceptable.
std::string PathOf(std::string_view name);
// The file name of a full path that lies directly in the folder, or empty otherwise.
std::string NameOf(std::string_view path);
// Whether path is a full path directly in the folder with an acceptable name.
bool Contains(std::string_view path);

// The names of the regular files in the folder whose names start with prefix, sorted.
std::vector<std::string> List(std::string_view prefix = {});
// Whether a regular file of that name (or path in the folder) exists.
bool Exists(std::string_view nameOrPath);
// The whole file, or nothing when missing, unsafe, not a regular file or larger than maxBytes.
std::optional<std::string> ReadText(std::string_view nameOrPath, size_t maxBytes = 1 << 20);
// The first bytes of the file (fewer when it is shorter), or nothing when missing or unsafe.
std::optional<std::string> ReadPrefix(std::string_view nameOrPath, size_t bytes);
// Writes the file through a temporary file renamed into place, so it is never seen half written.
bool WriteText(std::string_view nameOrPath, std::string_view text);
// Deletes the file; true when it is gone afterwards.
bool Remove(std::string_view nameOrPath);
// Renames one file of the folder to another name of the folder, replacing it.
bool Rename(std::string_view fromNameOrPath, std::string_view toNameOrPath);
// Size of the file in bytes, or -1.
long long Size(std::string_view nameOrPath);

}  // namespace platform::DataFolder

/*
 * Keeps files directly inside one data folder, turning each name or path a caller gives into a
 * full path there or refusing it. Path() settles the folder on first use and keeps the answer
 * until SetPathForTesting replaces it. The functions that read, write, rename or remove go through
 * Resolve first, and its empty result makes them fail before they touch the disk. Writing fills a
 * neighbouring file and then renames it over the target.
 */
#include "platform/storage/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <fcntl.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/core/log.h"

namespace platform::DataFolder {
namespace {

std::mutex g_mutex;
std::string g_path;
// False means g_path is empty or holds an override not yet created and resolved; Path() does that
// work and sets it.
bool g_ready = false;

std::string FromEnvironment() {
  if (const char* dir = std::getenv("BUSYROAD_DATA_DIR"); dir && *dir) return dir;
  // A relative XDG_DATA_HOME is passed over: with "data" there and HOME=/home/u, the folder is
  // /home/u/.local/share/busyroad.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
    return std::string(xdg) + "/busyroad";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/busyroad";
  return "/tmp/busyroad-data";
}

bool MakeDirs(const std::string& path) {
  // Creates each ancestor in turn, starting at 1 to skip the leading slash: "/a/b" makes "/a" at i
  // = 2 and "/a/b" at i = 4.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      std::string part = path.substr(0, i);
      if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  // EEXIST is also what mkdir reports when a plain file has the name, so the end result must be
  // checked to be a folder.
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Normalise(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  // Made absolute so that a later change of working directory does not move the folder.
  if (!p.empty() && p[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) p = std::string(cwd) + "/" + p;
  }
  return p;
}

// A full path for a name or a path; empty when unacceptable.
std::string Resolve(std::string_view nameOrPath) {
  if (nameOrPath.find('/') == std::string_view::npos) return PathOf(nameOrPath);
  return Contains(nameOrPath) ? std::string(nameOrPath) : std::string();
}

// lstat: a symbolic link is never taken for a file.
bool IsRegularFile(const std::string& full) {
  struct stat st {};
  return lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

const std::string& Path() {
  std::lock_guard lock(g_mutex);
  if (!g_ready) {
    if (g_path.empty()) g_path = Normalise(FromEnvironment());
    if (!MakeDirs(g_path)) Log::Error("Data folder: cannot create '", g_path, "': ", std::strerror(errno));
    // NameOf compares paths as text, so the folder is kept in its resolved spelling; if realpath
    // fails, the unresolved one stays.
    if (char* real = realpath(g_path.c_str(), nullptr)) {
      g_path = real;
      std::free(real);
    }
    // Set even when creation failed, so the error is logged once and not at each call.
    g_ready = true;
  }
  return g_path;
}

void SetPathForTesting(std::string path) {
  std::lock_guard lock(g_mutex);
  // An empty path makes the next Path() read the environment again.
  g_path = path.empty() ? std::string() : Normalise(std::move(path));
  g_ready = false;
}

bool IsSafeName(std::string_view name) {
  // At 200 characters, a name with ".writing" added is 208, still within the 255 bytes common file
  // systems allow.
  if (name.empty() || name.size() > 200 || name == "." || name == ".." || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

std::string PathOf(std::string_view name) {
  if (!IsSafeName(name)) return {};
  return Path() + "/" + std::string(name);
}

std::string NameOf(std::string_view path) {
  const std::string& dir = Path();
  // The separator check keeps out siblings that share the prefix: with the folder "/d/busyroad",
  // "/d/busyroad2/x" has '2' at index 11, not '/'. Paths in subfolders fail later, since
  // IsSafeName accepts no slash.
  if (path.size() <= dir.size() + 1 || path.substr(0, dir.size()) != dir || path[dir.size()] != '/') return {};
  std::string_view name = path.substr(dir.size() + 1);
  return IsSafeName(name) ? std::string(name) : std::string();
}

bool Contains(std::string_view path) { return !NameOf(path).empty(); }

std::vector<std::string> List(std::string_view prefix) {
  std::vector<std::string> names;
  DIR* d = opendir(Path().c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name.substr(0, prefix.size()) != prefix || !IsSafeName(name)) continue;
    if (IsRegularFile(Path() + "/" + std::string(name))) names.emplace_back(name);
  }
  closedir(d);
  // readdir promises no order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

bool Exists(std::string_view nameOrPath) {
  std::string full = Resolve(nameOrPath);
  return !full.empty() && IsRegularFile(full);
}

std::optional<std::string> ReadText(std::string_view nameOrPath, size_t maxBytes) {
  std::string full = Resolve(nameOrPath);
  if (full.empty()) return std::nullopt;
  int fd = open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Checked on the open descriptor, so the answer concerns the very file being read. A file over
  // maxBytes gives nullopt, not a shortened text, and the check comes before the memory is
  // allocated.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > maxBytes) {
    close(fd);
    return std::nullopt;
  }
  std::string text(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < text.size()) {
    ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  // If the file shrank after fstat or a read failed, only the bytes received are returned.
  text.resize(got);
  return text;
}

std::optional<std::string> ReadPrefix(std::string_view nameOrPath, size_t bytes) {
  std::string full = Resolve(nameOrPath);
  if (full.empty()) return std::nullopt;
  int fd = open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  std::string text(bytes, '\0');
  ssize_t n = read(fd, text.data(), bytes);
  close(fd);
  // A file shorter than asked gives what it has: 10 bytes when 64 were wanted. A failed read gives
  // an empty string, not nullopt.
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return text;
}

bool WriteText(std::string_view nameOrPath, std::string_view text) {
  std::string full = Resolve(nameOrPath);
  if (full.empty()) return false;
  // Placed in the same folder because rename replaces a file in one step only within a file
  // system; readers then find the old text or the new, not half of one.
  std::string tmp = full + ".writing";
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t put = 0;
  while (put < text.size()) {
    ssize_t n = write(fd, text.data() + put, text.size() - put);
    if (n <= 0) break;
    put += static_cast<size_t>(n);
  }
  bool ok = put == text.size() && close(fd) == 0;
  if (!ok || std::rename(tmp.c_str(), full.c_str()) != 0) {
    unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool Remove(std::string_view nameOrPath) {
  std::string full = Resolve(nameOrPath);
  if (full.empty()) return false;
  struct stat st {};
  // Nothing there counts as removed, so removing twice succeeds.
  if (lstat(full.c_str(), &st) != 0) return true;
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return false;  // a link itself may go; what it names stays
  return unlink(full.c_str()) == 0;
}

bool Rename(std::string_view fromNameOrPath, std::string_view toNameOrPath) {
  std::string from = Resolve(fromNameOrPath), to = Resolve(toNameOrPath);
  if (from.empty() || to.empty() || !IsRegularFile(from)) return false;
  // An existing file at the target is replaced.
  return std::rename(from.c_str(), to.c_str()) == 0;
}

long long Size(std::string_view nameOrPath) {
  std::string full = Resolve(nameOrPath);
  struct stat st {};
  // -1 tells a missing or refused file from an empty one, which gives 0.
  if (full.empty() || lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_size);
}

}  // namespace platform::DataFolder

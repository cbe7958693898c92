// The video banner's record: what the links file names and what the loader keeps of it.
//
// Links file: a JSON object whose string members VersionID, PlayMarketLink, AppStoreLink and
// VideoURI fill the record. State file: the record's eight string members by name (VersionID,
// PlayMarketLink, AppStoreLink, VideoURI, LinkURI, BannerPath, BufferPath, FilePath). Any other
// member is ignored; a member of the record that is not a string makes the file unreadable.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace services {

struct BannerInfo {
  std::string VersionID;
  std::string PlayMarketLink;
  std::string AppStoreLink;
  std::string VideoURI;
  std::string LinkURI;
  std::string BannerPath;
  std::string BufferPath;
  // When the last video download finished; kept in memory only (the smallest time after a start).
  std::chrono::steady_clock::time_point lastDownloadTime = std::chrono::steady_clock::time_point::min();
  std::string FilePath;

  // Longest text read as a links or state file, and longest member.
  static constexpr size_t kMaxFileBytes = 64 * 1024;
  static constexpr size_t kMaxMemberBytes = 4096;
};

// Reads a links or state file into out. False with a reason in error when the text is not a JSON
// object, a member is not a string or is too long, or the text is too long.
bool ReadBannerInfo(std::string_view text, BannerInfo& out, std::string& error);
// The state file's text (pretty JSON, the eight members in order).
std::string WriteBannerInfo(const BannerInfo& info);
// Whether path is a file directly in the data folder named nameMask, a decimal number (at most
// nine digits) and extension: the only paths a state file may name.
bool IsBannerFile(std::string_view path, std::string_view nameMask, std::string_view extension);

}  // namespace services

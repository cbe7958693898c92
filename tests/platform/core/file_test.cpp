// The one file reader: regular files only, a size limit, a reason for every refusal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/file.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

class FileTest : public ::testing::Test {
 protected:
  // The process id in the name keeps test programs running at the same time apart, and clearing
  // the folder first removes what an aborted run left.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("busyroad_file_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.json");
    // The explicit length keeps the NUL and what follows it: 8 + 1 + 4 = 13 bytes. The two limit
    // cases below use this size, 12 being refused and 13 just enough.
    std::ofstream(dir / "data.json", std::ios::binary) << std::string("{\"a\": 1}\0tail", 13);
    std::ofstream(dir / "empty.txt");
    // Nobody writes to this pipe, so a reader that simply opened and read it would block the test.
    mkfifo((dir / "pipe").c_str(), 0600);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(FileTest, ReadsRegularFilesAndRefusesEverythingElseWithAReason) {
  struct Case {
    std::string path;
    bool ok;
    std::string why;  // part of the reason
    // Tells an absent file from one that exists but is refused. An empty path, and a path that
    // runs through a regular file, count as absent.
    bool missing;
    size_t limit = File::kDefaultMaxBytes;
  };
  const Case cases[] = {
      {(dir / "data.json").string(), true, "", false},
      {(dir / "empty.txt").string(), true, "", false},
      {(dir / "folder.json").string(), false, "is a directory", false},
      {dir.string(), false, "is a directory", false},
      {"/dev/zero", false, "is not a regular file", false},
      {"/dev/urandom", false, "is not a regular file", false},
      {(dir / "pipe").string(), false, "is not a regular file", false},
      {(dir / "nothing.json").string(), false, "no such file", true},
      {(dir / "data.json/below").string(), false, "no such file", true},
      {"", false, "no file named", true},
      {(dir / "data.json").string(), false, "larger than 12 bytes", false, 12},
      {(dir / "data.json").string(), true, "", false, 13},
  };
  for (const Case& c : cases) {
    // Starts with old content, so the checks show that a refusal clears it and an empty file
    // replaces it.
    std::string text = "old", why;
    // Starts as the opposite of the expected value, so Read has to set it on success and on
    // failure alike.
    bool missing = !c.missing;
    bool ok = File::Read(c.path, text, &why, c.limit, &missing);
    EXPECT_EQ(ok, c.ok) << c.path << ": " << why;
    EXPECT_EQ(missing, c.missing) << c.path;
    if (ok) {
      EXPECT_EQ(text.size(), fs::file_size(c.path)) << "every byte, NULs too: " << c.path;
    } else {
      EXPECT_TRUE(text.empty()) << c.path;
      EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
    }
    // The byte overload has to agree with the text one, here with no place given for the reason.
    std::vector<uint8_t> bytes;
    EXPECT_EQ(File::Read(c.path, bytes, nullptr, c.limit), c.ok) << c.path;
  }
  EXPECT_TRUE(File::IsRegular((dir / "data.json").string()));
  EXPECT_FALSE(File::IsRegular((dir / "folder.json").string()));
  EXPECT_FALSE(File::IsRegular("/dev/zero"));
  EXPECT_FALSE(File::IsRegular(""));
}

// A tab stays, but a line break is escaped, so the result is always a single line. ESC, for
// instance, becomes the four characters \x1b, and bytes from 0x80 up pass unchanged.
TEST(EscapeControlBytes, ControlBytesBecomeHexAndTheRestStays) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"plain text, tabs\tstay", "plain text, tabs\tstay"},
      {"\x1b]0;retitled\x07", "\\x1b]0;retitled\\x07"},
      {"\x1b[2Jcleared", "\\x1b[2Jcleared"},
      {"line\nbreak\r", "line\\x0abreak\\x0d"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},  // UTF-8 stays readable
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeControlBytes(c.in), c.out);
}

}  // namespace

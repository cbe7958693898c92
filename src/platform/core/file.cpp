/*
 * Reads whole regular files through POSIX calls and escapes control bytes in text for printing.
 * Both Read() overloads share one template, which opens the path first and then checks type and
 * size on the descriptor, so the checks and the reads concern the same file even if the path is
 * replaced meanwhile. The size from fstat is only a first guess: reading goes on to the end of the
 * file, and the buffer is then cut to what arrived.
 */
#include "platform/core/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace File {
namespace {

template <typename Buffer>
bool ReadInto(const std::string& path, Buffer& out, std::string* error, size_t maxBytes, bool* missing) {
  out.clear();
  if (missing) *missing = false;
  // Clears the output as well, so a read that breaks off halfway leaves no partial data for the
  // caller.
  auto fail = [&](std::string why) {
    out.clear();
    if (error) *error = std::move(why);
    return false;
  };
  if (path.empty()) {
    if (missing) *missing = true;
    return fail("no file named");
  }
  // Open without blocking so a FIFO cannot hold the reader; a regular file ignores the flag.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    int e = errno;
    if (e == ENOENT || e == ENOTDIR) {
      if (missing) *missing = true;
      return fail("no such file");
    }
    if (e == EISDIR) return fail("is a directory");
    return fail(std::strerror(e));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved before close(), which may overwrite errno.
    int e = errno;
    ::close(fd);
    return fail(std::strerror(e));
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return fail("is a directory");
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("is not a regular file");
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return fail("larger than " + std::to_string(maxBytes) + " bytes");
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  for (;;) {
    // A full buffer does not prove the end was reached. With a 10-byte file and a limit of 100,
    // the buffer grows by 90, the next read returns 0, and the final resize cuts it back to 10.
    if (got == out.size()) {
      // The file may have grown since fstat: read on in steps, still within the limit.
      if (out.size() >= maxBytes) {
        // At the limit there is no room to grow, so one spare byte tells a file of exactly
        // maxBytes, which is accepted, from a longer one.
        char probe;
        ssize_t n = ::read(fd, &probe, 1);
        if (n > 0) {
          ::close(fd);
          return fail("larger than " + std::to_string(maxBytes) + " bytes");
        }
        break;
      }
      size_t grow = std::min<size_t>(maxBytes - out.size(), 64 * 1024);
      out.resize(out.size() + grow);
    }
    ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + got, out.size() - got);
    if (n < 0) {
      // A signal interrupted the call before any data came; `got` is unchanged, so the retry
      // continues at the same place.
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      return fail(e == EISDIR ? std::string("is a directory") : std::string(std::strerror(e)));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(got);
  return true;
}

}  // namespace

bool Read(const std::string& path, std::string& out, std::string* error, size_t maxBytes, bool* missing) {
  return ReadInto(path, out, error, maxBytes, missing);
}

bool Read(const std::string& path, std::vector<uint8_t>& out, std::string* error, size_t maxBytes, bool* missing) {
  return ReadInto(path, out, error, maxBytes, missing);
}

bool IsRegular(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace File

std::string EscapeControlBytes(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the "below 0x20" test,
    // which would escape UTF-8 text.
    auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t') || c == 0x7f) {
      out += "\\x";
      // High digit first: 0x1b gives 1 and then b, written as \x1b.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace platform

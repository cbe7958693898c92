// Loopback servers for the outside-services tests: a temporary folder, test certificates made
// with openssl, and the HTTP and SMTP servers of tests/support (started and stopped by the test).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef BUSYROAD_TESTS_DIR
#error "BUSYROAD_TESTS_DIR must name the tests folder"
#endif

namespace testkit {

namespace fs = std::filesystem;

// A fresh folder under /tmp, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "busyroad-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    path_ = mkdtemp(buf.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A child process, killed and reaped when this goes.
class Child {
 public:
  Child() = default;
  explicit Child(const std::vector<std::string>& argv) { Start(argv); }
  ~Child() { Stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  void Start(const std::vector<std::string>& argv) {
    pid_ = fork();
    if (pid_ == 0) {
      std::vector<char*> a;
      for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
      a.push_back(nullptr);
      execv(a[0], a.data());
      _exit(127);
    }
  }
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
};

// Waits for a port file written by a server; 0 when none came.
inline int WaitForPort(const std::string& portFile, double seconds = 20) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (fs::exists(portFile)) return std::atoi(ReadFile(portFile).c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

// A self-signed certificate for 127.0.0.1 and localhost: name.crt and name.key in dir.
inline bool MakeCertificate(const std::string& dir, const std::string& name) {
  std::string cmd =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext "
      "subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" +
      dir + "/" + name + ".key' -out '" + dir + "/" + name + ".crt' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// The tests' HTTP server over root (https with a certificate).
class HttpServer {
 public:
  explicit HttpServer(const std::string& root, const std::string& cert = {}, const std::string& key = {}) {
    std::vector<std::string> argv = {"/usr/bin/python3",
                                     std::string(BUSYROAD_TESTS_DIR) + "/support/http_server.py",
                                     "--root",
                                     root,
                                     "--port-file",
                                     dir_ / "port",
                                     "--log",
                                     dir_ / "requests"};
    if (!cert.empty()) argv.insert(argv.end(), {"--cert", cert, "--key", key});
    child_.Start(argv);
    port_ = WaitForPort(dir_ / "port");
    https_ = !cert.empty();
  }
  int port() const { return port_; }
  std::string Url(const std::string& path) const {
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  // The paths asked for so far.
  std::vector<std::string> Requests() const {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(dir_ / "requests"));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  void Stop() { child_.Stop(); }

 private:
  TempDir dir_;
  Child child_;
  int port_ = 0;
  bool https_ = false;
};

// The tests' SMTP server; STARTTLS (required) with a certificate, none without.
class SmtpServer {
 public:
  SmtpServer(const std::string& user, const std::string& password, const std::string& cert = {},
             const std::string& key = {}) {
    fs::create_directories(dir_ / "mail");
    std::vector<std::string> argv = {"/usr/bin/python3",
                                     std::string(BUSYROAD_TESTS_DIR) + "/support/smtp_server.py",
                                     "--out",
                                     dir_ / "mail",
                                     "--port-file",
                                     dir_ / "port",
                                     "--user",
                                     user,
                                     "--password",
                                     password};
    if (!cert.empty()) argv.insert(argv.end(), {"--cert", cert, "--key", key});
    child_.Start(argv);
    port_ = WaitForPort(dir_ / "port");
  }
  int port() const { return port_; }
  std::string Url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }
  // The messages received so far, in order.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (int i = 1;; ++i) {
      std::string p = dir_.path() + "/mail/" + std::to_string(i) + ".eml";
      if (!fs::exists(p)) break;
      out.push_back(ReadFile(p));
    }
    return out;
  }
  void Stop() { child_.Stop(); }

 private:
  TempDir dir_;
  Child child_;
  int port_ = 0;
};

}  // namespace testkit

#include "engine/render/PasswordInput.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "engine/EngineError.h"

namespace velmora::engine::render {

namespace {

void wipe(std::string& s) {
  volatile char* p = s.data();
  for (std::size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

// Turns terminal echo off while it lives.
class EchoOff {
 public:
  explicit EchoOff(int fd) : fd_(fd) {
    if (::tcgetattr(fd_, &saved_) == 0) {
      termios quiet = saved_;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      active_ = ::tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
  }
  ~EchoOff() {
    if (active_) ::tcsetattr(fd_, TCSANOW, &saved_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  int fd_;
  termios saved_{};
  bool active_ = false;
};

void writeAll(int fd, const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

Text ReadPasswordFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw EngineError(engine_errnum::kBadPassword, u"cannot read the password file " + fromUtf8(path));
  }
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) {
    throw EngineError(engine_errnum::kBadPassword, u"the password file " + fromUtf8(path) + u" is empty");
  }
  Text password = fromUtf8(line);
  wipe(line);
  return password;
}

std::optional<Text> AskPasswordOnTerminal(const Text& dsn, const Text& userId) {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string line;
  bool ended = true;
  {
    writeAll(fd, "Password for " + toUtf8(userId) + " on ODBC data source " + toUtf8(dsn) + ": ");
    EchoOff quiet(fd);
    for (;;) {
      char c = 0;
      const ssize_t got = ::read(fd, &c, 1);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      if (c == '\n') {
        ended = false;
        break;
      }
      if (c != '\r') line.push_back(c);
    }
  }
  writeAll(fd, "\n");
  ::close(fd);
  if (ended && line.empty()) return std::nullopt;
  Text password = fromUtf8(line);
  wipe(line);
  return password;
}

}  // namespace velmora::engine::render

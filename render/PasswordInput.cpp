#include "render/PasswordInput.h"
#include "base/TerminalEcho.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "engine/EngineError.h"

namespace velmora::render {

namespace {

using engine::EngineError;
namespace engine_errnum = engine::engine_errnum;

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
  WipeSecret(line);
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
  WipeSecret(line);
  return password;
}

}  // namespace velmora::render

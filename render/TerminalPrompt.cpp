/*
 * Prompts on the controlling terminal and reads one line back, whatever standard input and output
 * are redirected to. AskOnTerminal opens the device for each question and closes it after the
 * answer.
 */
#include "render/TerminalPrompt.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/TerminalEcho.h"

namespace velmora::render {

namespace {

void writeAll(int fd, const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// One line from fd; ended is set when the input ended before a line end.
std::string readLine(int fd, bool& ended) {
  std::string line;
  ended = true;
  for (;;) {
    char c = 0;
    // Reading single bytes leaves whatever follows the line end unread.
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (c == '\n') {
      ended = false;
      break;
    }
    if (c != '\r') line.push_back(c);
  }
  return line;
}

}  // namespace

std::optional<std::string> AskOnTerminal(const std::string& prompt, bool secret) {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  writeAll(fd, prompt);
  bool ended = true;
  std::string line;
  if (secret) {
    {
      // The inner block ends this guard's life while fd is still open.
      EchoOff quiet(fd);
      line = readLine(fd, ended);
    }
    writeAll(fd, "\n");
  } else {
    line = readLine(fd, ended);
  }
  ::close(fd);
  // Enter alone gives an empty answer; input that ends after some text still counts as one.
  if (ended && line.empty()) return std::nullopt;
  return line;
}

}  // namespace velmora::render

/*
 * Shows a conversion run on a terminal: status messages go to one stream, while progress, summary,
 * message boxes and the login prompt go to the other. The progress line is redrawn in place, so
 * output that could collide with it clears it first. Two fields track it: progressText_ is the
 * line wanted, progressShown_ the one now on screen.
 */
#include "converter/platform/ConsolePlatform.h"
#include "base/TerminalEcho.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "converter/platform/Interrupts.h"
#include "converter/platform/UiMode.h"

namespace velmora {

namespace {

// Reads one line (without its end) from fd. False at end of input with
// nothing read.
bool readLine(int fd, std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    char c = 0;
    const ssize_t got = ::read(fd, &c, 1);
    // A signal that does not stop the run merely interrupts the read, which is then tried again.
    if (got < 0 && errno == EINTR) {
      if (InterruptSignal() != 0) return false;  // the run is being stopped: no answer
      continue;
    }
    // Input that ends without a newline still counts as an answer if anything was read.
    if (got <= 0) return any;
    any = true;
    if (c == '\n') return true;
    if (c != '\r') line.push_back(c);
  }
}

}  // namespace

// Both \r\n and a lone \r become one \n, so "a\r\nb\rc" gives three lines.
std::string ConsoleLines(const Text& text) {
  std::string out = toUtf8(text);
  std::string result;
  result.reserve(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\r') {
      result.push_back('\n');
      if (i + 1 < out.size() && out[i + 1] == '\n') ++i;
    } else {
      result.push_back(out[i]);
    }
  }
  return result;
}

// The streams are kept by reference and must outlive this object.
ConsolePlatform::ConsolePlatform(std::ostream& out, std::ostream& err, int inputFd, bool progressOnTerminal)
    : out_(out), err_(err), inputFd_(inputFd), progressOnTerminal_(progressOnTerminal) {}

void ConsolePlatform::clearProgress() {
  if (progressShown_.empty()) return;
  // Back to the start of the line, and the line emptied.
  err_ << "\r\x1b[K" << std::flush;
  progressShown_.clear();
}

void ConsolePlatform::redrawProgress() {
  if (progressText_.empty()) return;
  err_ << '\r' << progressText_ << std::flush;
  progressShown_ = progressText_;
}

void ConsolePlatform::ShowProgress(int current, int total) {
  // Returning before progressText_ is set keeps clearing and redrawing without effect when
  // progress is off.
  if (!progressOnTerminal_) return;
  progressText_ = std::to_string(current) + " of " + std::to_string(total);
  clearProgress();
  redrawProgress();
}

void ConsolePlatform::ShowRunSummary(const Text& summary) {
  clearProgress();
  // Forgetting the text stops a later status message from drawing the finished progress again.
  progressText_.clear();
  err_ << ConsoleLines(summary) << '\n' << std::flush;
}

void ConsolePlatform::ShowStatusWindow(const Text& caption) {
  out_ << ConsoleLines(caption) << '\n' << std::flush;
}

void ConsolePlatform::SetStatusText(const Text& message) {
  // The progress line on the terminal steps aside for the message.
  clearProgress();
  out_ << ConsoleLines(message) << '\n' << std::flush;
  redrawProgress();
}

void ConsolePlatform::ShowMessageBox(const Text& text, const Text& title) {
  clearProgress();
  err_ << ConsoleLines(title) << '\n' << ConsoleLines(text) << '\n' << std::flush;
}

// Both outputs are assigned only after both answers are read, so a false result leaves them
// unchanged.
bool ConsolePlatform::ShowLogin(const Text& dsn, Text& userId, Text& password) {
  if (!::isatty(inputFd_)) return false;
  clearProgress();
  err_ << "Login to ODBC Data Source\n"
       << "ODBC Data Source Name: " << ConsoleLines(dsn) << '\n'
       << "User ID: " << std::flush;
  std::string user;
  if (!readLine(inputFd_, user)) {
    err_ << '\n' << std::flush;
    return false;
  }
  err_ << "Password: " << std::flush;
  std::string secret;
  bool answered = false;
  {
    // The inner block ends the life of quiet right after the password is read, before anything
    // else is printed.
    EchoOff quiet(inputFd_);
    answered = readLine(inputFd_, secret);
  }
  // The Enter typed without echo did not move the cursor to a new line.
  err_ << '\n' << std::flush;
  if (!answered) {
    WipeSecret(secret);
    return false;
  }
  userId = fromUtf8(user);
  password = fromUtf8(secret);
  WipeSecret(secret);
  return true;
}

void ConsolePlatform::Pause(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool ConsolePlatform::CanOpenDocuments() const { return DisplayAvailable(); }

int ConsolePlatform::FinishRun() { return 0; }

}  // namespace velmora

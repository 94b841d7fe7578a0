#include "converter/platform/ConsolePlatform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <sstream>
#include <thread>

namespace velmora {
namespace {

TEST(ConsolePlatform, StatusLinesGoToStandardOutputWithCrLfAsLineEnds) {
  std::ostringstream out, err;
  ConsolePlatform console(out, err);
  console.ShowStatusWindow(u"Creating Crystal Reports: list.txt");
  console.SetStatusText(u"Creating Crystal Report files...\r\nReport list: list.txt");
  EXPECT_EQ(out.str(), "Creating Crystal Reports: list.txt\nCreating Crystal Report files...\nReport list: list.txt\n");
  EXPECT_EQ(err.str(), "");
}

TEST(ConsolePlatform, ProgressIsRewrittenInPlaceOnATerminalAndMessagesStepAroundIt) {
  for (const bool terminal : {true, false}) {
    std::ostringstream out, err;
    ConsolePlatform console(out, err, 0, terminal);
    console.ShowProgress(1, 2);
    console.SetStatusText(u"Creating Report A...");
    console.ShowProgress(2, 2);
    console.ShowRunSummary(u"2 of 2 report(s) saved, 0 logged errors.");
    EXPECT_EQ(out.str(), "Creating Report A...\n");
    if (terminal) {
      EXPECT_EQ(err.str(), "\r1 of 2\r\x1b[K\r1 of 2\r\x1b[K\r2 of 2\r\x1b[K2 of 2 report(s) saved, 0 logged errors.\n");
    } else {
      EXPECT_EQ(err.str(), "2 of 2 report(s) saved, 0 logged errors.\n");  // no progress at all
    }
  }
}

TEST(ConsolePlatform, MessageBoxPrintsTitleThenTextToStandardError) {
  std::ostringstream out, err;
  ConsolePlatform console(out, err);
  console.ShowMessageBox(u"Line one.\r\n\r\nLine three.", u"Invalid command-line argument");
  EXPECT_EQ(err.str(), "Invalid command-line argument\nLine one.\n\nLine three.\n");
  EXPECT_EQ(out.str(), "");
}

TEST(ConsolePlatform, FinishRunReturnsZeroAtOnce) {
  std::ostringstream out, err;
  ConsolePlatform console(out, err);
  EXPECT_EQ(console.FinishRun(), 0);
}

TEST(ConsolePlatform, LoginWithoutTerminalIsClosedWithoutLogin) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "alice\nsecret\n", 13), 13);
  std::ostringstream out, err;
  ConsolePlatform console(out, err, fds[0]);
  Text user = u"kept", password = u"kept too";
  EXPECT_FALSE(console.ShowLogin(u"Northwind", user, password));
  EXPECT_EQ(user, u"kept");
  EXPECT_EQ(password, u"kept too");
  EXPECT_EQ(err.str(), "");
  ::close(fds[0]);
  ::close(fds[1]);
}

// Reads what the terminal sent back (its echo) without blocking.
std::string drain(int fd) {
  std::string all;
  char buffer[256];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) return all;
    all.append(buffer, static_cast<std::size_t>(got));
  }
}

TEST(ConsolePlatform, LoginOnATerminalDoesNotEchoThePassword) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  std::ostringstream out, err;
  ConsolePlatform console(out, err, slave);

  // Types the user ID at once and the password once echo is off.
  std::thread typist([&] {
    (void)::write(master, "alice\n", 6);
    for (int i = 0; i < 500; ++i) {
      termios t{};
      if (::tcgetattr(slave, &t) == 0 && (t.c_lflag & ECHO) == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    (void)::write(master, "s3cret\n", 7);
  });
  Text user, password;
  const bool pressed = console.ShowLogin(u"Northwind", user, password);
  typist.join();

  EXPECT_TRUE(pressed);
  EXPECT_EQ(user, u"alice");
  EXPECT_EQ(password, u"s3cret");
  const std::string echoed = drain(master);
  EXPECT_NE(echoed.find("alice"), std::string::npos);
  EXPECT_EQ(echoed.find("s3cret"), std::string::npos);
  EXPECT_EQ(err.str().find("s3cret"), std::string::npos);
  EXPECT_NE(err.str().find("ODBC Data Source Name: Northwind"), std::string::npos);
  termios after{};
  ASSERT_EQ(::tcgetattr(slave, &after), 0);
  EXPECT_NE(after.c_lflag & ECHO, 0u);  // echo is back on
  EXPECT_EQ(out.str(), "");
  ::close(master);
  ::close(slave);
}

TEST(ConsolePlatform, LoginEndOfInputAtTheUserIdIsClosedWithoutLogin) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::ostringstream out, err;
  ConsolePlatform console(out, err, slave);
  termios t{};
  ::tcgetattr(slave, &t);
  const char eof = static_cast<char>(t.c_cc[VEOF]);
  ASSERT_EQ(::write(master, &eof, 1), 1);
  Text user = u"u", password = u"p";
  EXPECT_FALSE(console.ShowLogin(u"Northwind", user, password));
  EXPECT_EQ(user, u"u");
  EXPECT_EQ(password, u"p");
  ::close(master);
  ::close(slave);
}

}  // namespace
}  // namespace velmora

// Small helpers for reading a secret from a terminal: echo turned off for a
// scope, and a string's bytes overwritten before it is released. Used by the
// converter's console login and by velmora-render's password prompt.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string>

namespace velmora {

// Turns echo off on the terminal `fd` while it lives; restores the saved
// settings on destruction. Does nothing when `fd` is not a terminal.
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

// Overwrites a string's bytes, then empties it.
inline void WipeSecret(std::string& s) {
  volatile char* p = s.data();
  for (std::size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

}  // namespace velmora

// The console form of the platform: messages on standard output, message
// boxes on standard error, the login form as a terminal prompt.
#pragma once

#include <ostream>

#include "converter/core/PlatformServices.h"

namespace velmora {

class ConsolePlatform : public PlatformServices {
 public:
  // Reads the login answers from inputFd (standard input by default); the
  // prompt is shown only when inputFd is a terminal. Status lines go to out,
  // message boxes and prompts to err.
  ConsolePlatform(std::ostream& out, std::ostream& err, int inputFd = 0);

  // Prints the caption as a line of its own.
  void ShowStatusWindow(const Text& caption) override;
  // Prints the message; CR LF pairs become line ends.
  void SetStatusText(const Text& message) override;
  // Prints the title, then the text, to err.
  void ShowMessageBox(const Text& text, const Text& title) override;
  // Asks for the user ID (echoed) and the password (not echoed) on the
  // terminal. No terminal, or end of input: false, both unchanged. The
  // password is never printed.
  bool ShowLogin(const Text& dsn, Text& userId, Text& password) override;
  void Pause(int milliseconds) override;
  // True when a display is available to show documents on.
  bool CanOpenDocuments() const override;
  // Returns 0 at once.
  int FinishRun() override;

 private:
  std::ostream& out_;
  std::ostream& err_;
  int inputFd_;
};

// Text with CR LF (and lone CR) turned into line feeds, as UTF-8.
std::string ConsoleLines(const Text& text);

}  // namespace velmora

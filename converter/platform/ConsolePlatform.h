// The console form of the platform: messages on standard output, message
// boxes on standard error, the login form as a terminal prompt.
#pragma once

#include <ostream>
#include <string>

#include "converter/core/PlatformServices.h"

namespace velmora {

class ConsolePlatform : public PlatformServices {
 public:
  // Reads the login answers from inputFd (standard input by default); the
  // prompt is shown only when inputFd is a terminal. Status lines go to out,
  // message boxes and prompts to err.
  // progressOnTerminal: err is a terminal, where the progress is shown in
  // place; otherwise no progress is shown.
  ConsolePlatform(std::ostream& out, std::ostream& err, int inputFd = 0, bool progressOnTerminal = false);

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
  // "n of N" on err, rewritten in place, when err is a terminal; nothing
  // otherwise. Messages printed meanwhile clear it and draw it again below.
  void ShowProgress(int current, int total) override;
  // Clears the progress and prints the summary as the last lines on err.
  void ShowRunSummary(const Text& summary) override;

 private:
  void clearProgress();
  void redrawProgress();

  std::ostream& out_;
  std::ostream& err_;
  int inputFd_;
  bool progressOnTerminal_;
  std::string progressText_;   // what the progress says now
  std::string progressShown_;  // what stands on the terminal's last line
};

// Text with CR LF (and lone CR) turned into line feeds, as UTF-8.
std::string ConsoleLines(const Text& text);

}  // namespace velmora

// What the converter asks of its platform: the status window, message boxes,
// the login form, pauses and the end of a run. Two implementations exist:
// windows and dialogs (Qt) and the console (standard streams, the terminal).
#pragma once

#include "base/Text.h"

namespace velmora {

class PlatformServices {
 public:
  virtual ~PlatformServices() = default;

  // Shows the status window frmConvertLyt (modeless) with that caption and
  // repaints it at once. A platform with a window then pauses a moment so
  // that the window can be seen before the run starts; the console, which
  // has no window, returns at once.
  virtual void ShowStatusWindow(const Text& caption) = 0;

  // Sets the caption of the status label txtStatus and repaints the window.
  // A message may hold CR LF pairs (several centred lines).
  virtual void SetStatusText(const Text& message) = 0;

  // A message box with that text and title and an OK button only; returns
  // when the user has dismissed it.
  virtual void ShowMessageBox(const Text& text, const Text& title) = 0;

  // Shows the login form frmLogin modally for the data source dsn. Returns
  // true when the user pressed Login; userId and password then hold what was
  // entered. Returns false, leaving both unchanged, when the form was closed
  // otherwise (or cannot be shown).
  virtual bool ShowLogin(const Text& dsn, Text& userId, Text& password) = 0;

  // Pauses for that many milliseconds (a window system keeps processing
  // events meanwhile).
  virtual void Pause(int milliseconds) = 0;

  // Whether documents can be shown to the user (a desktop is available).
  virtual bool CanOpenDocuments() const = 0;

  // The layout being converted: number done (1-based, the one in progress)
  // of the list's total. Shown only where it can be updated in place.
  virtual void ShowProgress(int /*current*/, int /*total*/) {}

  // The end of a run for the console: how many reports were saved and how
  // many logged errors, then a line per hint on a failed report (RunHints.h).
  // A window system shows it nowhere.
  virtual void ShowRunSummary(const Text& /*summary*/) {}

  // End of a run: a window system keeps the status window until the user
  // closes it; the console returns at once. Returns the exit status.
  virtual int FinishRun() = 0;
};

}  // namespace velmora

// The window form of the platform: the status window frmConvertLyt, modal
// message boxes and the login form frmLogin. Needs a QApplication.
#pragma once

#include <memory>

#include "converter/core/PlatformServices.h"

namespace velmora {

class StatusWindow;

class QtPlatform : public PlatformServices {
 public:
  // startPause: how long ShowStatusWindow keeps the new window on screen
  // before the run starts, in milliseconds.
  explicit QtPlatform(int startPause = 1000);
  ~QtPlatform() override;

  // Shows the window, then pauses startPause milliseconds.
  void ShowStatusWindow(const Text& caption) override;
  void SetStatusText(const Text& message) override;
  void ShowMessageBox(const Text& text, const Text& title) override;
  bool ShowLogin(const Text& dsn, Text& userId, Text& password) override;
  // Keeps processing events while it waits.
  void Pause(int milliseconds) override;
  bool CanOpenDocuments() const override { return true; }
  // Runs the event loop until the status window is closed; returns 0 at
  // once when it was never shown.
  int FinishRun() override;

  // The status window (created on first use).
  StatusWindow& Window();

 private:
  std::unique_ptr<StatusWindow> window_;
  bool shown_ = false;
  int startPause_;
};

}  // namespace velmora

// A PlatformServices double for tests: records every call in order and
// answers the login form from a script.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "converter/core/PlatformServices.h"

namespace velmora::testing {

class RecordingPlatform : public PlatformServices {
 public:
  struct MessageBox {
    Text text;
    Text title;
  };
  struct LoginAnswer {
    Text userId;
    Text password;
  };

  void ShowStatusWindow(const Text& caption) override {
    calls.push_back(u"ShowStatusWindow:" + caption);
    windowCaption = caption;
  }
  void SetStatusText(const Text& message) override { statusText = message; }
  void ShowMessageBox(const Text& text, const Text& title) override {
    calls.push_back(u"MessageBox:" + title);
    messageBoxes.push_back({text, title});
  }
  bool ShowLogin(const Text& dsn, Text& userId, Text& password) override {
    calls.push_back(u"ShowLogin:" + dsn);
    loginDsns.push_back(dsn);
    if (!loginAnswer) return false;  // closed without pressing Login
    userId = loginAnswer->userId;
    password = loginAnswer->password;
    return true;
  }
  void Pause(int milliseconds) override {
    calls.push_back(u"Pause");
    pauses.push_back(milliseconds);
  }
  bool CanOpenDocuments() const override { return false; }
  int FinishRun() override {
    calls.push_back(u"FinishRun");
    return 0;
  }

  std::vector<Text> calls;
  Text windowCaption;
  Text statusText;
  std::vector<MessageBox> messageBoxes;
  std::vector<Text> loginDsns;
  std::vector<int> pauses;
  // What the login form answers; nullopt means it is closed without Login.
  std::optional<LoginAnswer> loginAnswer;
};

}  // namespace velmora::testing

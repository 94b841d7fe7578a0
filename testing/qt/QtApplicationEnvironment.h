// One QApplication for all the tests of a program: made before the first
// test, deleted after the last. A test program registers it once, e.g.
//   const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
//       new velmora::testing::QtApplicationEnvironment("qv_controls_tests"));
// Header only: its users link Qt Widgets and GoogleTest themselves
// (velmora_testing_qt carries both).
#pragma once

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace velmora::testing {

class QtApplicationEnvironment : public ::testing::Environment {
 public:
  enum class Locale {
    System,     // Qt's default locale as the environment gives it
    UsEnglish,  // English (United States), so that date and number texts are predictable
  };

  explicit QtApplicationEnvironment(std::string programName, Locale locale = Locale::UsEnglish)
      : name_(std::move(programName)), locale_(locale) {}

  void SetUp() override {
    Prepare();
    // The offscreen platform, unless the caller chose one (a real X server).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (locale_ == Locale::UsEnglish) QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    argv_[0] = name_.data();
    app_ = new QApplication(argc_, argv_);
  }

  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 protected:
  // Runs first in SetUp, before the application exists: the place to
  // configure the platform (QT_QPA_PLATFORM and its options).
  virtual void Prepare() {}

 private:
  std::string name_;
  Locale locale_;
  int argc_ = 1;
  char* argv_[2] = {nullptr, nullptr};
  QApplication* app_ = nullptr;
};

}  // namespace velmora::testing

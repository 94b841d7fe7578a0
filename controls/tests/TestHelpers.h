// Shared test helpers: a host that records what the list model tells it,
// and an expectation helper for QvError numbers.
#pragma once

#include <QStringList>

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "QvMultiColumn/QvError.h"
#include "QvMultiColumn/QvListModel.h"
#include "QvMultiColumn/QvListView.h"

namespace velmora::testing {

// A test name made of a text such as a column-width entry: letters and digits
// as they are, the characters the entries are made of spelled out ("-" minus,
// "." point, '"' inch, "&" amp, ";" semi), every other run of characters one
// "_"; "empty" for an empty text. "-2.5" gives "minus2point5".
inline std::string TestNameOf(std::string_view text) {
  std::string name;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
      continue;
    }
    const char* word = c == '-' ? "minus" : c == '.' ? "point" : c == '"' ? "inch" : c == '&' ? "amp"
                     : c == ';' ? "semi" : nullptr;
    if (word) name += word;
    else if (!name.empty() && name.back() != '_') name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "empty" : name;
}

class RecordingHost : public QvListModelHost {
 public:
  void listPropertyChanged(const QString& name) override { notified << name; }
  void listRowClicked() override { ++clicks; }
  std::optional<double> equalSplitTotalTwips() const override { return splitTotal; }
  bool scrollsSelectionIntoView() const override { return false; }
  void listColumnsRemoved() override { ++columnsRemoved; }

  QStringList notified;
  int clicks = 0;
  int columnsRemoved = 0;
  std::optional<double> splitTotal;
};

// A list view with a model over it and the recording host.
struct ModelFixture {
  QvListView view;
  RecordingHost host;
  QvListModel model{view, host};

  QStringList row(int r) const {
    QStringList cells;
    for (int c = 0; c < model.ColumnCount() || c == 0; ++c) cells << model.List(r, c);
    return cells;
  }
  QStringList headings() const {
    QStringList h;
    for (int c = 1; c <= view.columnHeaderCount(); ++c) h << view.columnHeaderText(c);
    return h;
  }
  QList<double> widths() const {
    QList<double> w;
    for (int c = 1; c <= view.columnHeaderCount(); ++c) w << view.columnHeaderWidth(c);
    return w;
  }
};

}  // namespace velmora::testing

#define EXPECT_QV_ERROR(statement, expectedNumber)                                  \
  do {                                                                              \
    try {                                                                           \
      statement;                                                                    \
      ADD_FAILURE() << "expected QvError " << (expectedNumber) << " from " #statement; \
    } catch (const velmora::QvError& e) {                                           \
      EXPECT_EQ(e.number(), (expectedNumber)) << e.what();                          \
    }                                                                               \
  } while (0)

// Late-bound access to live controls: properties by name and identifier,
// methods with optional arguments, the controls' own errors, and events
// reaching a sink by their identifiers with by-reference arguments.
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "QvMultiColumn/automation/AutomationError.h"
#include "QvMultiColumn/automation/Dispatch.h"
#include "QvMultiColumn/automation/HResult.h"
#include "QvMultiColumn/automation/QvTypeLibrary.h"
#include "QvMultiColumn/QvComboBox.h"
#include "QvMultiColumn/QvError.h"
#include "QvMultiColumn/QvLateBinding.h"
#include "QvMultiColumn/QvListBox.h"
#include "QvMultiColumn/QvListView.h"

namespace velmora {
namespace {

using typelib::stock_dispid::kText;
using typelib::stock_dispid::kValue;

// Joins a live combo box and list box to a dispatcher each. The tests act through the dispatcher
// and read the result from the control itself, or the other way round.
class LateBinding : public ::testing::Test {
 protected:
  QvComboBox combo{QStringLiteral("Combo1")};
  QvListBox list;
  // The dispatchers are built from the controls, so they must stay declared after them: members
  // are created in this order and destroyed in reverse.
  Dispatcher comboDisp{qvComboBoxInterface(), dispatchTargetOf(combo)};
  Dispatcher listDisp{qvListBoxInterface(), dispatchTargetOf(list)};

  void fill() {
    // The column count comes before the values, so that the six values split into three rows of
    // two, such as "Banana" and "B2".
    comboDisp.Put(QStringLiteral("ColumnCount"), 2);
    comboDisp.Put(QStringLiteral("ColumnHeads"), false);
    comboDisp.Put(QStringLiteral("BoundColumn"), 1);
    comboDisp.Put(QStringLiteral("RowValueList"), QStringLiteral("Apple;A1;Banana;B2;Cherry;C3"));
  }
};

TEST_F(LateBinding, PropertiesReachTheLiveComboBoxByNameAndByIdentifier) {
  fill();
  EXPECT_EQ(combo.ColumnCount(), 2);
  // The lower-case name shows that names are looked up ignoring case.
  EXPECT_EQ(comboDisp.Get(QStringLiteral("listcount")).toInt(), 3);

  // A property put passes the new value as its last argument; with no index it is the only one.
  QVariantList put{QStringLiteral("Banana")};
  comboDisp.Invoke(kText, invoke_flag::kPropertyPut, put);
  EXPECT_EQ(combo.Text(), QStringLiteral("Banana"));
  EXPECT_EQ(comboDisp.Invoke(kValue, invoke_flag::kPropertyGet, {}).toString(), combo.Value());
  EXPECT_EQ(comboDisp.Get(QStringLiteral("ListIndex")).toInt(), combo.ListIndex());

  // Values convert to the declared kinds: a text to a number, a number to a Boolean.
  comboDisp.Put(QStringLiteral("MaxLength"), QStringLiteral("12"));
  EXPECT_EQ(combo.MaxLength(), 12);
  // -1 is how Automation writes True.
  comboDisp.Put(QStringLiteral("GridLines"), -1);
  EXPECT_TRUE(combo.GridLines());

  // An indexed property, read and assigned.
  EXPECT_EQ(comboDisp.Get(QStringLiteral("List"), {2, 0}).toString(), QStringLiteral("Cherry"));
  // The indexes, row and column from 0, come first and the assigned value last.
  comboDisp.Invoke(comboDisp.GetIDOfName(QStringLiteral("List")), invoke_flag::kPropertyPut,
                   QVariantList{2, 0, QStringLiteral("Cranberry")});
  EXPECT_EQ(combo.List(2, 0), QStringLiteral("Cranberry"));
}

TEST_F(LateBinding, MethodsTakeTheirOptionalArgumentsDefaultsOrGivenValues) {
  fill();
  struct Case {
    const char* what;
    QVariantList args;
    int expected;
  };
  // Two of the expected rows come from calling the control directly, so those cases check that the
  // dispatcher fills in the same defaults. missingArgument keeps a place open: the column and
  // start row take their defaults while false still lands on the fourth parameter, and no whole
  // cell reads "Ch".
  const std::vector<Case> cases = {
      {"partial match from the first row", {QStringLiteral("Ch")}, combo.FindItem(QStringLiteral("Ch"))},
      {"whole match only", {QStringLiteral("Ch"), missingArgument(), missingArgument(), false}, -1},
      {"in the second column", {QStringLiteral("b2"), 1}, combo.FindItem(QStringLiteral("b2"), 1)},
  };
  for (const Case& c : cases) {
    QVariantList args = c.args;
    EXPECT_EQ(comboDisp.Call(QStringLiteral("FindItem"), args).toInt(), c.expected) << c.what;
  }
  // Guards the comparison above: if the direct call found nothing either, both sides would agree
  // on -1.
  EXPECT_NE(cases[0].expected, -1);

  // AddItem without and with its optional Index.
  comboDisp.Call(QStringLiteral("AddItem"), {QStringLiteral("Date")});
  EXPECT_EQ(combo.ListCount(), 4);
  // Without an Index the row goes to the end, at row 3 after the three filled in.
  EXPECT_EQ(combo.List(3, 0), QStringLiteral("Date"));
  // Index counts from 1 while List counts its rows from 0, so Index 1 puts the text at row 0.
  comboDisp.Call(QStringLiteral("AddItem"), {QStringLiteral("Apricot"), 1});
  EXPECT_EQ(combo.ListCount(), 5);
  EXPECT_EQ(combo.List(0, 0), QStringLiteral("Apricot"));

  comboDisp.Call(QStringLiteral("HideDropDown"));
  comboDisp.Call(QStringLiteral("Clear"));
  EXPECT_EQ(combo.ListCount(), 0);

  // The list box has the same methods under its own identifiers.
  listDisp.Put(QStringLiteral("ColumnHeads"), false);
  listDisp.Put(QStringLiteral("RowValueList"), QStringLiteral("one;two;three"));
  EXPECT_EQ(listDisp.Call(QStringLiteral("FindItem"), {QStringLiteral("tw")}).toInt(),
            list.FindItem(QStringLiteral("tw")));
  // Unlike the Index of AddItem, the row here counts from 0. "one" goes and two rows are left.
  listDisp.Call(QStringLiteral("RemoveItem"), {0});
  EXPECT_EQ(list.ListCount(), 2);
}

TEST_F(LateBinding, TheControlsOwnErrorsReachTheCaller) {
  try {
    // The combo box refuses 5, while the list box takes it as 1. The control's QvError must come
    // through the dispatcher under its own type and number.
    comboDisp.Put(QStringLiteral("Appearance"), 5);
    // FAIL returns from the test and throws nothing, so the catch below cannot hide a missing
    // error.
    FAIL() << "no error";
  } catch (const QvError& e) {
    EXPECT_EQ(e.number(), qverr::kInvalidPropertyValue);
  }
  try {
    // Here the dispatcher itself raises the error, since the list box interface has no such name;
    // hence the other exception type.
    listDisp.Put(QStringLiteral("LimitToList"), true);  // a combo box property only
    FAIL() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), hresult::kUnknownName);
  }
}

// Every member of both default interfaces reaches the control: each property
// reads, and each assignable one takes back the value it read.
TEST_F(LateBinding, EveryMemberOfBothInterfacesIsImplemented) {
  // Both lists get rows first, so that index 0 names a real row and column for the indexed
  // properties.
  fill();
  listDisp.Put(QStringLiteral("RowValueList"), QStringLiteral("x;y"));
  const std::pair<Dispatcher*, const typelib::Interface*> targets[] = {
      {&comboDisp, &qvComboBoxInterface()}, {&listDisp, &qvListBoxInterface()}};
  for (const auto& [disp, iface] : targets) {
    for (const typelib::Member& m : iface->members) {
      // Methods are left out: calling them blindly could change the lists under test.
      if (m.kind != typelib::MemberKind::Property) continue;
      QVariantList index;
      // One 0 per declared parameter; a plain property has none and gets an empty list.
      for (std::size_t i = 0; i < m.params.size(); ++i) index << 0;
      QVariant value;
      try {
        value = disp->Invoke(m.dispid, invoke_flag::kPropertyGet, index);
      } catch (const AutomationError& e) {
        ADD_FAILURE() << iface->name.toStdString() << "." << m.name.toStdString() << ": " << e.what();
        continue;
      }
      // Read-only properties end here after their read, and so does RowSource, which is not put
      // back.
      if (m.access == typelib::PropertyAccess::Get || m.name == QStringLiteral("RowSource")) continue;
      QVariantList put = index;
      put << value;
      // Properties assigned by reference need their own flag; the others take a plain put.
      const unsigned flag = m.access == typelib::PropertyAccess::GetPutRef ? invoke_flag::kPropertyPutRef
                                                                           : invoke_flag::kPropertyPut;
      try {
        disp->Invoke(m.dispid, flag, put);
      } catch (const AutomationError& e) {
        ADD_FAILURE() << iface->name.toStdString() << "." << m.name.toStdString() << " = : " << e.what();
      } catch (const QvError&) {
        // refused by the control itself: the member is there
      }
    }
  }
}

TEST_F(LateBinding, EventsReachTheSinkByIdentifierAndTheirArgumentsGoBack) {
  fill();
  combo.show();
  std::vector<std::pair<int, QVariantList>> seen;
  QObject* connection = connectEventSink(combo, [&](std::int32_t dispid, QVariantList& args) {
    // The arguments are copied before the sink changes them, so seen keeps the 'x' although the
    // sink sets the argument to 0.
    seen.emplace_back(dispid, args);
    if (dispid == 5) args[0] = 0;  // KeyPress: swallow the key
  });
  // Selecting in code raises Click as well, so no mouse is needed.
  combo.setListIndex(1);
  const auto clicked = [&] {
    for (const auto& event : seen) {
      if (event.first == 2) return true;  // Click
    }
    return false;
  };
  EXPECT_TRUE(clicked());

  // Clears the events of the selection, so that the loop below sees those of the key alone.
  seen.clear();
  const QString before = combo.Text();
  QTest::keyClick(combo.editor(), Qt::Key_X);
  bool sawKeyPress = false;
  for (const auto& [id, args] : seen) {
    if (id == 5) {
      sawKeyPress = true;
      EXPECT_EQ(args.value(0).toInt(), 'x');
    }
  }
  EXPECT_TRUE(sawKeyPress);
  // The 0 written by the sink has to travel back to the control; otherwise the editor would have
  // taken the "x".
  EXPECT_EQ(combo.Text(), before);  // the sink swallowed it

  // Deleting the returned object ends the connection. The next selection, which would raise Click,
  // must then leave seen empty.
  delete connection;
  seen.clear();
  combo.setListIndex(2);
  EXPECT_TRUE(seen.empty());
}

TEST_F(LateBinding, ListBoxKeyAndMouseEventsCarryTheirArguments) {
  listDisp.Put(QStringLiteral("ColumnHeads"), false);
  listDisp.Put(QStringLiteral("RowValueList"), QStringLiteral("one;two;three"));
  list.show();
  std::vector<std::pair<int, QVariantList>> seen;
  connectEventSink(list, [&](std::int32_t dispid, QVariantList& args) { seen.emplace_back(dispid, args); });
  // Input goes to the inner list view, and mouse input to its viewport, where Qt delivers it.
  QTest::keyClick(list.listView(), Qt::Key_Down);
  QTest::mouseClick(list.listView()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  bool keyDown = false, mouseDown = false, mouseUp = false;
  for (const auto& [id, args] : seen) {
    if (id == 4) {
      keyDown = true;
      // 40 is the Windows key code for Down, not the value of Qt::Key_Down.
      EXPECT_EQ(args.value(0).toInt(), 40);
    }
    if (id == 7) {
      mouseDown = true;
      // The four arguments are the button, the shift state, x and y.
      EXPECT_EQ(args.size(), 4);
      EXPECT_EQ(args.value(0).toInt(), 1);  // left button
    }
    // A click is a press and a release, so both mouse events must arrive. Their order is not
    // checked.
    if (id == 9) mouseUp = true;
  }
  EXPECT_TRUE(keyDown);
  EXPECT_TRUE(mouseDown);
  EXPECT_TRUE(mouseUp);
}

}  // namespace
}  // namespace velmora

// Late-bound calls through the combo box's interface on a fake control.
#include <gtest/gtest.h>

#include <QFont>

#include "QvMultiColumn/automation/AutomationError.h"
#include "QvMultiColumn/automation/Dispatch.h"
#include "QvMultiColumn/automation/HResult.h"
#include "QvMultiColumn/automation/QvTypeLibrary.h"

namespace velmora {
namespace {

// A fake combo box: a few members over plain fields, recording the
// arguments each call received.
struct FakeCombo {
  // The handlers registered below capture this, so they read and change the fields of the very
  // object they were registered in. Tests can therefore check the fields directly after a call.
  DispatchTable table;
  QString text;
  int columnCount = 1;
  QStringList items;
  QFont font;
  // Holds what the AddItem, FindItem, HideDropDown and Column handlers received, after the
  // dispatcher converted the arguments and filled in defaults. The other handlers leave it alone.
  QVariantList lastArgs;

  FakeCombo() {
    const typelib::Interface& i = qvComboBoxInterface();
    // The name must be a member of the combo box interface: FindMember returns null for an unknown
    // one, and the result is dereferenced here.
    const auto id = [&](const char* name) { return i.FindMember(QString::fromLatin1(name))->dispid; };
    table.On(id("Text"), Access::Get, [this](QVariantList&) { return QVariant(text); });
    // An assignment passes the new value as the last argument, so the handler takes it with
    // back().
    table.On(id("Text"), Access::Put, [this](QVariantList& a) {
      text = a.back().toString();
      return QVariant();
    });
    table.On(id("ColumnCount"), Access::Get, [this](QVariantList&) { return QVariant(columnCount); });
    table.On(id("ColumnCount"), Access::Put, [this](QVariantList& a) {
      columnCount = a.back().toInt();
      return QVariant();
    });
    // Font gets a by-reference assignment and no Get handler, so tests look at the font field
    // instead of reading the property back.
    table.On(id("Font"), Access::PutRef, [this](QVariantList& a) {
      font = a.back().value<QFont>();
      return QVariant();
    });
    table.On(id("AddItem"), Access::Method, [this](QVariantList& a) {
      // Copied before the handler changes a[0] below, so lastArgs keeps what came in, not what
      // goes back to the caller.
      lastArgs = a;
      const QString value = a[0].toString();
      // Without an index the item is appended and its own row is returned: with three items
      // already present, the new one is row 3.
      if (isMissing(a[1])) {
        items << value;
        return QVariant(static_cast<int>(items.size() - 1));
      }
      const int at = a[1].toInt();
      items.insert(at, value);
      a[0] = value.toUpper();  // a by-reference change the caller sees
      return QVariant(at);
    });
    table.On(id("FindItem"), Access::Method, [this](QVariantList& a) {
      lastArgs = a;
      // The start row is read as a short because the dispatcher delivers this argument as a 16-bit
      // integer. A start row at or past the end skips the loop and gives -1.
      for (qsizetype r = a[2].value<short>(); r < items.size(); ++r) {
        const bool partial = a[3].toBool();
        // A partial search accepts an item that begins with the text, a full one needs the whole
        // item to match; both ignore case. Searching Apple, Banana, Blueberry for "b" from row 0
        // stops at row 1.
        if (partial ? items[r].startsWith(a[0].toString(), Qt::CaseInsensitive)
                    : items[r].compare(a[0].toString(), Qt::CaseInsensitive) == 0) {
          return QVariant(static_cast<int>(r));
        }
      }
      return QVariant(-1);
    });
    table.On(id("HideDropDown"), Access::Method, [this](QVariantList& a) {
      lastArgs = a;
      a[0] = true;  // the fake reports back that it kept the focus
      return QVariant();
    });
    table.On(id("Column"), Access::Get, [this](QVariantList& a) {
      lastArgs = a;
      // Builds a text from both indexes, so one result shows what arrived for column and row:
      // column 1 and row 4 give "c1r4".
      return QVariant(QStringLiteral("c%1r%2").arg(a[0].toInt()).arg(a[1].toInt()));
    });
  }
};

class Dispatch : public ::testing::Test {
 protected:
  FakeCombo combo;
  // Declared after combo because members are initialized in declaration order and this one is
  // built from combo.table.
  Dispatcher dispatcher{qvComboBoxInterface(), combo.table};

  // Runs f and returns the number of the AutomationError it throws (0 if none).
  template <typename F>
  std::int32_t errorOf(F f) {
    // Returns 0 when nothing is thrown, which differs from the error codes the tests expect, so a
    // call that wrongly succeeds fails the comparison. An exception of another type is not caught
    // here and ends the test.
    try {
      f();
    } catch (const AutomationError& e) {
      return e.number();
    }
    return 0;
  }
};

TEST_F(Dispatch, NamesResolveWithoutRegardToCase) {
  // The identifiers are written as numbers instead of being looked up in the library, so a change
  // to one of them shows up here.
  EXPECT_EQ(dispatcher.GetIDOfName(QStringLiteral("text")), -517);
  EXPECT_EQ(dispatcher.GetIDOfName(QStringLiteral("FINDITEM")), 0x6003002A);
  EXPECT_EQ(dispatcher.GetIDOfName(QStringLiteral("Value")), 0);
  EXPECT_EQ(errorOf([&] { dispatcher.GetIDOfName(QStringLiteral("NoSuchMember")); }), hresult::kUnknownName);
  // A member of the other control only.
  EXPECT_EQ(errorOf([&] { Dispatcher(qvListBoxInterface(), combo.table).GetIDOfName(QStringLiteral("DropDown")); }),
            hresult::kUnknownName);
}

TEST_F(Dispatch, PropertyReadAndAssignmentConvertTheValue) {
  dispatcher.Put(QStringLiteral("Text"), QStringLiteral("Alpha"));
  EXPECT_EQ(combo.text, "Alpha");
  EXPECT_EQ(dispatcher.Get(QStringLiteral("Text")).toString(), "Alpha");

  // A text holding a number is a number; the control receives a 32-bit value.
  dispatcher.Put(QStringLiteral("ColumnCount"), QStringLiteral(" 3 "));
  EXPECT_EQ(combo.columnCount, 3);
  const QVariant count = dispatcher.Get(QStringLiteral("columncount"));
  EXPECT_EQ(count.metaType().id(), QMetaType::Int);
  EXPECT_EQ(count.toInt(), 3);

  // By identifier, with the flags a caller uses when it does not know the kind.
  QVariantList none;
  // Text has no method form, so with both flags set the call has to be answered by its Get
  // handler.
  EXPECT_EQ(dispatcher.Invoke(-517, invoke_flag::kMethod | invoke_flag::kPropertyGet, none).toString(), "Alpha");
}

TEST_F(Dispatch, ObjectPropertiesAreAssignedByReferenceOnly) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSizeF(11);
  dispatcher.PutRef(QStringLiteral("Font"), f);
  EXPECT_EQ(combo.font.family(), "DejaVu Sans");
  // Both refusals are about the way of assigning, not the value: a font is a fitting value for
  // Font, and a text for Text. Hence the result is "member not found" and not a type mismatch.
  EXPECT_EQ(errorOf([&] { dispatcher.Put(QStringLiteral("Font"), f); }), hresult::kMemberNotFound);
  EXPECT_EQ(errorOf([&] { dispatcher.PutRef(QStringLiteral("Text"), QStringLiteral("x")); }),
            hresult::kMemberNotFound);
}

TEST_F(Dispatch, OptionalArgumentsTakeTheirDefaults) {
  combo.items = {QStringLiteral("Apple"), QStringLiteral("Banana"), QStringLiteral("Blueberry")};
  QVariantList args{QStringLiteral("b")};
  // One argument is passed and four arrive. Partial defaults to True, so "b" skips Apple and finds
  // Banana at row 1.
  EXPECT_EQ(dispatcher.Call(QStringLiteral("FindItem"), args).toInt(), 1);
  // An ASSERT, because the checks below index into the list and would run past its end if
  // arguments were absent.
  ASSERT_EQ(combo.lastArgs.size(), 4);
  EXPECT_EQ(combo.lastArgs[1], QVariant::fromValue<short>(0));  // col
  EXPECT_EQ(combo.lastArgs[2], QVariant::fromValue<short>(0));  // startRow
  EXPECT_EQ(combo.lastArgs[3], QVariant(true));                 // partial

  // A left-out argument in the middle keeps its default; the others are used.
  QVariantList skipping{QStringLiteral("blueberry"), missingArgument(), 2, false};
  // The search starts at row 2 and needs a whole match, which Blueberry gives once case is
  // ignored.
  EXPECT_EQ(dispatcher.Call(QStringLiteral("FindItem"), skipping).toInt(), 2);
  EXPECT_EQ(combo.lastArgs[1], QVariant::fromValue<short>(0));
  EXPECT_EQ(combo.lastArgs[2], QVariant::fromValue<short>(2));
  EXPECT_EQ(combo.lastArgs[3], QVariant(false));

  // A property read with an optional index: row defaults to -1.
  EXPECT_EQ(dispatcher.Get(QStringLiteral("Column"), {1}).toString(), "c1r-1");
  EXPECT_EQ(dispatcher.Get(QStringLiteral("Column"), {1, 4}).toString(), "c1r4");

  // An optional Variant without a default arrives as "missing"; an optional
  // Boolean without one arrives as False.
  QVariantList add{QStringLiteral("Cherry")};
  EXPECT_EQ(dispatcher.Call(QStringLiteral("AddItem"), add).toInt(), 3);
  EXPECT_TRUE(isMissing(combo.lastArgs[1]));
  QVariantList hide;
  dispatcher.Call(QStringLiteral("HideDropDown"), hide);
  EXPECT_EQ(combo.lastArgs[0], QVariant(false));
}

TEST_F(Dispatch, ByReferenceArgumentsReturnTheCallsChanges) {
  QVariantList add{QStringLiteral("kiwi"), 0};
  // The list is empty, so index 0 inserts at the front. The handler stores "kiwi" first and then
  // changes its argument, so the caller gets "KIWI" while the list keeps the original spelling.
  EXPECT_EQ(dispatcher.Call(QStringLiteral("AddItem"), add).toInt(), 0);
  EXPECT_EQ(add[0].toString(), "KIWI");
  EXPECT_EQ(combo.items.front(), "kiwi");

  // Handed back in the caller's own kind: an int stays an int.
  QVariantList hide{0};
  // The 0 reaches the handler as a Boolean, the handler sets it to True, and the result is
  // converted back to the int the caller passed in.
  dispatcher.Call(QStringLiteral("HideDropDown"), hide);
  EXPECT_EQ(hide[0].metaType().id(), QMetaType::Int);
  EXPECT_EQ(hide[0].toInt(), -1);  // True as a number

  // By-value arguments are left alone.
  QVariantList column{QStringLiteral("2"), QStringLiteral("5")};
  dispatcher.Get(QStringLiteral("Column"), column);
  EXPECT_EQ(column[0].toString(), "2");
}

TEST_F(Dispatch, WrongCallsGiveTheStandardErrors) {
  // Calls are stored as functions so that they throw inside errorOf and not while the table is
  // built. In the overflow case 40000 exceeds 32767, the largest 16-bit value. Requery gives
  // "member not found", not "unknown name": its name resolves, but the fake registers no handler
  // for it.
  const struct {
    const char* what;
    std::function<void()> call;
    hresult::HResult expected;
  } cases[] = {
      {"unknown identifier", [&] { dispatcher.Invoke(0x12345, invoke_flag::kMethod, {}); }, hresult::kMemberNotFound},
      {"identifier of the list box only", [&] { dispatcher.Invoke(0x60030018, invoke_flag::kMethod, {}); },
       hresult::kMemberNotFound},
      {"assigning a read-only property", [&] { dispatcher.Invoke(0x6803000E, invoke_flag::kPropertyPut, {5}); },
       hresult::kMemberNotFound},
      {"reading a method as a property", [&] { dispatcher.Invoke(0x60030026, invoke_flag::kPropertyGet, {}); },
       hresult::kMemberNotFound},
      {"too many arguments", [&] { dispatcher.Call(QStringLiteral("Clear"), {1}); }, hresult::kBadParamCount},
      {"assignment without value", [&] { dispatcher.Invoke(-517, invoke_flag::kPropertyPut, {}); },
       hresult::kBadParamCount},
      {"required argument left out", [&] { dispatcher.Call(QStringLiteral("FindItem")); }, hresult::kParamNotOptional},
      {"required argument marked missing", [&] { dispatcher.Call(QStringLiteral("RemoveItem"), {missingArgument()}); },
       hresult::kParamNotOptional},
      {"text that is no number", [&] { dispatcher.Put(QStringLiteral("ColumnCount"), QStringLiteral("three")); },
       hresult::kTypeMismatch},
      {"list where a number goes", [&] { dispatcher.Put(QStringLiteral("ColumnCount"), QStringList{}); },
       hresult::kTypeMismatch},
      {"16-bit argument out of range", [&] { dispatcher.Call(QStringLiteral("FindItem"), {QStringLiteral("a"), 40000}); },
       hresult::kOverflow},
      {"member the control does not implement", [&] { dispatcher.Call(QStringLiteral("Requery")); },
       hresult::kMemberNotFound},
  };
  // EXPECT lets the remaining cases run after a failure, and the text in what tells which one
  // failed.
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.call), c.expected) << c.what;
}

TEST_F(Dispatch, TheControlsOwnErrorsReachTheCaller) {
  // Registered after the dispatcher was built, so this relies on the dispatcher seeing later
  // additions to the table. It needs the explicit QVariant return type, since a lambda body that
  // just throws would be deduced as returning void.
  combo.table.On(qvComboBoxInterface().FindMember(QStringLiteral("Clear"))->dispid, Access::Method,
                 [](QVariantList&) -> QVariant { throw QvOperationError(380, QStringLiteral("QvComboBox"), QStringLiteral("Invalid property value")); });
  try {
    dispatcher.Call(QStringLiteral("Clear"));
    FAIL() << "no error";
  } catch (const QvOperationError& e) {
    // The control's own number arrives unchanged; it is not replaced by a general dispatch code
    // such as kException.
    EXPECT_EQ(e.number(), 380);
    EXPECT_EQ(e.source(), QStringLiteral("QvComboBox"));
  }
}

}  // namespace
}  // namespace velmora

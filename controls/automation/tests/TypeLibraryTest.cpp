// The type library against the published tables of the controls' public
// interface: library header, type order, identifiers, members, events and
// enumerations.
#include <gtest/gtest.h>

#include <optional>

#include "QvMultiColumn/automation/QvTypeLibrary.h"

namespace velmora {
namespace {

using namespace typelib;

// Compares the type library returned by qvTypeLibrary with tables written out here, so that a
// changed name, identifier, flag, help text or order fails a test. Single types are looked up by
// name; members and events are walked in step with their tables, one table serving both the combo
// box and the list box. The rows stand in library order and mark what one control lacks with an
// empty optional, so a new member needs a row at the matching position. The last tests cover the
// identifiers of external types and the text form of a GUID.
TEST(TypeLibrary, HeaderNamesTheLibrary) {
  const TypeLibrary& lib = qvTypeLibrary();
  EXPECT_EQ(lib.name, "QvMultiColumn");
  EXPECT_EQ(lib.description, "Quorvel MultiColumn Controls");
  EXPECT_EQ(lib.majorVersion, 2);
  EXPECT_EQ(lib.minorVersion, 0);
  // 0x0409 is the US English locale; registration uses the same number for the 409 key below the
  // library's version.
  EXPECT_EQ(lib.lcid, 0x0409u);
}

// The identifiers are published once; a change breaks every saved form.
TEST(TypeLibrary, IdentifiersAreTheFixedOnes) {
  const TypeLibrary& lib = qvTypeLibrary();
  EXPECT_EQ(guidToString(lib.libid), "{9FEFC72E-576E-46D2-BDAD-EC262AEBDA2A}");
  // Identifiers are compared in text form, so a failure prints both in the notation of the
  // registry keys. One leading underscore marks a control's default interface, two its event
  // interface.
  const struct {
    const char* name;
    const char* guid;
  } interfaces[] = {
      {"_QvComboBox", "{EC5AD31E-5680-45C6-83D9-11EA0BC57967}"},
      {"_QvListBox", "{09084157-A805-4127-8ED6-35F4E8D261BC}"},
      {"__QvComboBox", "{C451FA60-D705-46A5-A4C7-482DAAEC3D93}"},
      {"__QvListBox", "{03E54E2E-68BD-4E77-97DB-B1A69BE143AD}"},
  };
  for (const auto& row : interfaces) {
    const Interface* i = lib.FindInterface(QString::fromLatin1(row.name));
    ASSERT_NE(i, nullptr) << row.name;
    EXPECT_EQ(guidToString(i->iid), row.guid) << row.name;
  }
  EXPECT_EQ(guidToString(lib.FindClass(QStringLiteral("QvComboBox"))->clsid),
            "{EA24031F-8418-433B-83C0-00AB0769A109}");
  EXPECT_EQ(guidToString(lib.FindClass(QStringLiteral("QvListBox"))->clsid),
            "{BB73B9F1-7635-4806-B129-2C742C3AE968}");
  EXPECT_EQ(guidToString(lib.FindEnumeration(QStringLiteral("QvAppearanceConstants"))->guid),
            "{46F95569-14CC-4969-8E2D-6479CE6FF2FF}");
  EXPECT_EQ(guidToString(lib.FindEnumeration(QStringLiteral("QvBorderStyleConstants"))->guid),
            "{BDDF6DB8-CDEC-4FC1-92EF-8DBAFE3C412A}");
}

// The order list mixes interfaces, classes and enumerations, so each entry is checked for its kind
// as well as its name. A default interface comes directly before its class, while both event
// interfaces follow the classes and the enumerations close the list.
TEST(TypeLibrary, TypesComeInTheLibraryOrderWithTheirFlags) {
  const TypeLibrary& lib = qvTypeLibrary();
  const struct {
    TypeKind kind;
    const char* name;
  } expected[] = {
      {TypeKind::Interface, "_QvComboBox"},   {TypeKind::CoClass, "QvComboBox"},
      {TypeKind::Interface, "_QvListBox"},    {TypeKind::CoClass, "QvListBox"},
      {TypeKind::Interface, "__QvComboBox"},  {TypeKind::Interface, "__QvListBox"},
      {TypeKind::Enumeration, "QvAppearanceConstants"},
      {TypeKind::Enumeration, "QvBorderStyleConstants"},
  };
  ASSERT_EQ(lib.order.size(), std::size(expected));
  for (std::size_t i = 0; i < lib.order.size(); ++i) {
    EXPECT_EQ(lib.order[i].kind, expected[i].kind) << i;
    EXPECT_EQ(lib.order[i].name, expected[i].name) << i;
  }

  using namespace type_flag;
  for (const char* name : {"_QvComboBox", "_QvListBox"}) {
    const Interface* i = lib.FindInterface(QString::fromLatin1(name));
    EXPECT_EQ(i->kind, InterfaceKind::Dual) << name;
    // Compared for equality, so an added flag fails as much as a missing one. The event interfaces
    // below carry neither kDual nor kOleAutomation.
    EXPECT_EQ(i->flags, kHidden | kDual | kNonExtensible | kOleAutomation) << name;
  }
  for (const char* name : {"__QvComboBox", "__QvListBox"}) {
    const Interface* i = lib.FindInterface(QString::fromLatin1(name));
    EXPECT_EQ(i->kind, InterfaceKind::EventDispatch) << name;
    EXPECT_EQ(i->flags, kHidden | kNonExtensible) << name;
  }
  const struct {
    const char* name;
    const char* iface;
    const char* events;
    const char* progId;
  } classes[] = {{"QvComboBox", "_QvComboBox", "__QvComboBox", "QvMultiColumn.QvComboBox"},
                 {"QvListBox", "_QvListBox", "__QvListBox", "QvMultiColumn.QvListBox"}};
  for (const auto& row : classes) {
    const CoClass* c = lib.FindClass(QString::fromLatin1(row.name));
    ASSERT_NE(c, nullptr);
    // Only these two bits are required of a class; others may be set, unlike the exact match for
    // the interfaces.
    EXPECT_TRUE(c->flags & kControl) << row.name;
    EXPECT_TRUE(c->flags & kCanCreate) << row.name;
    EXPECT_EQ(c->defaultInterface, row.iface);
    EXPECT_EQ(c->defaultEventSource, row.events);
    EXPECT_EQ(c->progId, row.progId);
  }
  // These ids are the ones that toolboxBitmap accepts and that registration writes after the
  // library path in ToolboxBitmap32. The list box has the lower one.
  EXPECT_EQ(lib.FindClass(QStringLiteral("QvListBox"))->toolboxBitmap, 30000);
  EXPECT_EQ(lib.FindClass(QStringLiteral("QvComboBox"))->toolboxBitmap, 30001);
}

TEST(TypeLibrary, EnumerationsHoldTheirConstants) {
  const TypeLibrary& lib = qvTypeLibrary();
  const Enumeration* appearance = lib.FindEnumeration(QStringLiteral("QvAppearanceConstants"));
  // The size is asserted first because the lines below index the list; a third constant would fail
  // here.
  ASSERT_EQ(appearance->values.size(), 2u);
  EXPECT_EQ(appearance->values[0].name, "qvFlat");
  EXPECT_EQ(appearance->values[0].value, 0);
  EXPECT_EQ(appearance->values[1].name, "qv3D");
  EXPECT_EQ(appearance->values[1].value, 1);
  const Enumeration* border = lib.FindEnumeration(QStringLiteral("QvBorderStyleConstants"));
  ASSERT_EQ(border->values.size(), 2u);
  EXPECT_EQ(border->values[0].name, "qvNone");
  EXPECT_EQ(border->values[0].value, 0);
  EXPECT_EQ(border->values[1].name, "qvSingle");
  EXPECT_EQ(border->values[1].value, 1);
}

// ---- members of the default interfaces ----------------------------------

constexpr std::uint32_t kNB = member_flag::kNonBrowsable;
// Shared by Column and List. The trailing space belongs to the expected text, since help texts are
// compared exactly.
const char* const kCell =
    "Returns/sets the value in the given row and column in the list. Use 0 to refer to the first "
    "column and to the first row, 1 to refer to the second row, and so on. ";

// One row describes a member for both interfaces. Kind, type and flags hold for both controls; the
// dispatch ids are given separately, and an empty id says that the interface must not have the
// member. HideDropDown, for example, has 0x60030028 in the combo box and none in the list box.
struct ExpectedMember {
  const char* name;
  const char* kind;  // "method", "get", "get/put", "get/putref"
  DataType type;
  std::optional<DispId> combo;
  std::optional<DispId> list;
  std::uint32_t flags;
  const char* comboHelp;  // nullptr: none
  const char* listHelp;   // "=": as the combo box's
};

const std::nullopt_t no = std::nullopt;
using D = DataType;

// Row order is part of the test: checkInterface expects the members in this sequence, less the
// rows a control lacks. The negative ids are the stock ids of OLE controls and agree wherever both
// interfaces have the member, as does 0 for Value, the id of the default member. The other ids
// belong to one interface: BoundColumn is 0x6803001E in the combo box and 0x68030015 in the list
// box.
const ExpectedMember kMembers[] = {
    {"DropDown", "method", D::Void, 0x60030026, no, 0, "Causes the drop-down List to be shown.", "="},
    {"HideDropDown", "method", D::Void, 0x60030028, no, 0, "Causes the drop-down List to be hidden.", "="},
    {"SetFocus", "method", D::Void, 0x60030029, 0x60030018, 0, "Moves the focus to the specified object.", "="},
    {"FindItem", "method", D::Int32, 0x6003002A, 0x60030019, 0,
     "Finds an item based on the criteria and returns its index or -1 if not found.", "="},
    {"AddItem", "method", D::Int32, 0x6003002C, 0x6003001B, 0, "Adds an item to the List.", "="},
    {"RemoveItem", "method", D::Void, 0x6003002D, 0x6003001C, 0, "Removes the specified item from the List.", "="},
    {"Clear", "method", D::Void, 0x6003002E, 0x6003001D, 0,
     "Remove all items in the list and set the text to blank.", "="},
    {"Requery", "method", D::Void, 0x60030033, 0x60030021, 0,
     "Fill the list with data by requerying the RowSource.", "="},
    {"Appearance", "get/put", D::Appearance, -520, -520, 0,
     "Returns/sets whether or not an object is painted at run time with 3-D effects.", nullptr},
    {"AutoExpand", "get/put", D::Boolean, 0x6803001F, no, 0,
     "Returns/sets a value to specify whether the text box portion of a combo box automatically fills "
     "with a value from the combo box list that matches the characters you enter as you type in the "
     "combo box.", "="},
    {"BackColor", "get/put", D::Color, -501, -501, 0, "Returns/sets the color for the interior of a control.", "="},
    {"BorderStyle", "get/put", D::BorderStyle, -504, -504, 0, "Returns/sets the type of border to draw.", "="},
    {"BoundColumn", "get/put", D::Int16, 0x6803001E, 0x68030015, 0,
     "Returns/sets which column's values to use as the value of the control.", "="},
    {"Column", "get", D::Text, 0x6803001D, 0x68030014, kNB, kCell, "="},
    {"List", "get/put", D::Text, 0x6803001C, 0x68030013, 0, nullptr, kCell},
    {"ColumnCount", "get/put", D::Int32, 0x6803001B, 0x68030012, 0,
     "Returns/sets the number of columns displayed in the list box portion of a combo box.", "="},
    {"ColumnHeads", "get/put", D::Boolean, 0x6803001A, 0x68030011, 0,
     "Returns/sets whether to display a single row of column headings for the list box. ", "="},
    {"ColumnWidths", "get/put", D::Text, 0x68030019, 0x68030010, 0,
     "Returns/sets the width of each column. Values separated by a ; with 0 meaning to hide the column.", "="},
    {"TextColumn", "get/put", D::Int16, 0x68030018, no, 0,
     "Returns/sets which column's value is displayed in the TextBox.", "="},
    {"Enabled", "get/put", D::Boolean, -514, -514, 0, "Returns/sets whether a control can have the focus.", "="},
    {"Font", "get/putref", D::Font, -512, -512, 0, "Returns/sets the font to use for the text.", "="},
    {"FontBold", "get/put", D::Boolean, 0x68030017, 0x6803000F, kNB, "Returns/sets whether text is bold.", "="},
    {"FontItalic", "get/put", D::Boolean, 0x68030016, 0x6803000E, kNB, "Returns/sets whether text is italic.", "="},
    {"FontName", "get/put", D::Text, 0x68030015, 0x6803000D, kNB, "Returns/sets the font to be used for the text.", "="},
    {"FontSize", "get/put", D::Single, 0x68030014, 0x6803000C, kNB,
     "Returns/sets the size of the font to be used for the text.", "="},
    {"FontStrikethru", "get/put", D::Boolean, 0x68030013, 0x6803000B, kNB,
     "Returns/sets whether text is drawn with a line through it.", "="},
    {"FontUnderline", "get/put", D::Boolean, 0x68030012, 0x6803000A, kNB,
     "Returns/sets whether text is underlined.", "="},
    {"ForeColor", "get/put", D::Color, -513, -513, 0, "Returns/sets the color for text in a control.", "="},
    {"GridLines", "get/put", D::Boolean, 0x68030011, 0x68030009, 0,
     " Returns/sets whether grid lines appear between rows and columns.", "="},
    {"ItemData", "get", D::Text, 0x68030010, 0x68030008, 0,
     "Returns the BoundColumn's value for the specified row.", "="},
    {"LimitToList", "get/put", D::Boolean, 0x6803000F, no, 0,
     "Returns/sets whether a combo box's values are limited to the listed items.", "="},
    {"ListCount", "get", D::Int32, 0x6803000E, 0x68030007, kNB,
     "Returns the number of rows in a list box or the list box portion of a combo box.", "="},
    {"ListIndex", "get/put", D::Int32, 0x6803000D, 0x68030006, kNB,
     "Returns/sets the index of the currently selected item in the control.", "="},
    {"ListRows", "get/put", D::Int32, 0x6803000C, no, 0,
     "Returns/sets the maximum number of rows to display in the list box portion of a combo box.", "="},
    {"ListWidth", "get/put", D::Int32, 0x6803000B, no, 0,
     "Returns/sets the width of the list box portion of a combo box.", "="},
    {"Locked", "get/put", D::Boolean, 0x6803000A, 0x68030005, 0,
     "Determines whether data in a control can be edited.", "="},
    {"MaxLength", "get/put", D::Int32, 0x68030009, no, 0,
     "Returns/sets the maximum number of characters that can be entered in a control.", "="},
    {"RowSource", "get/putref", D::DataSource, 0x68030008, 0x68030004, 0,
     "Returns/sets the data source used to fill the List with data.", "="},
    {"RowValueList", "get/put", D::Text, 0x68030007, 0x68030003, 0,
     "Returns/sets the values to use to fill the List with data. Each value is separated by a ; and "
     "starts with the column headers if they are visible.", "="},
    {"SelLength", "get/put", D::Int32, 0x68030006, no, kNB,
     "Returns/sets the number of characters selected in a text box or the text box portion of a combo box.", "="},
    {"SelStart", "get/put", D::Int32, 0x68030005, no, kNB,
     "Returns/sets the starting point of the selected text or the position of the insertion point if "
     "no text is selected.", "="},
    {"SelText", "get/put", D::Text, 0x68030004, no, kNB,
     "Returns/sets a string containing the selected text. If no text is selected, the SelText property "
     "contains a Null value. ", "="},
    {"Sorted", "get/put", D::Boolean, 0x68030003, 0x68030002, 0,
     "Indicates whether the elements of a control are automatically sorted alphabetically.\r\n\r\n"
     "Return As Boolean\r\n", "="},
    {"SortKey", "get/put", D::Int16, 0x68030002, 0x68030001, 0,
     "Returns/sets the current column used to sort the List.", "="},
    {"SortOrder", "get/put", D::SortOrder, 0x68030001, 0x68030000, 0,
     "Returns/sets whether or not the items will be sorted in ascending or descending order.", "="},
    {"Text", "get/put", D::Text, -517, no, member_flag::kUiDefault,
     "Returns/sets the text contained in the control.", "="},
    {"TextAlign", "get/put", D::Alignment, 0x68030000, no, 0,
     "Returns/sets the alignment of the text within the control.", "="},
    {"Value", "get/put", D::Text, 0, 0,
     member_flag::kBindable | member_flag::kDefaultBind | member_flag::kImmediateBind | kNB,
     "Returns the BoundColumn's value for the selected row or Text if no selection is made.", "="},
};

// Gives a member's kind in the words of the table. A property without access yields a question
// mark, which matches no row and so fails the comparison.
const char* kindText(const Member& m) {
  if (m.kind == MemberKind::Method) return "method";
  switch (m.access) {
    case PropertyAccess::Get: return "get";
    case PropertyAccess::GetPut: return "get/put";
    case PropertyAccess::GetPutRef: return "get/putref";
    case PropertyAccess::None: break;
  }
  return "?";
}

// Walks the table and the interface side by side. The counter moves on only for rows that the
// chosen control has, so for the list box DropDown and HideDropDown are skipped and SetFocus is
// compared with members[0]. A member that is missing, added or out of place shifts the pairs after
// it, so the first failure reported is the one to look at.
void checkInterface(const Interface& iface, bool combo) {
  std::size_t next = 0;
  for (const ExpectedMember& e : kMembers) {
    const auto id = combo ? e.combo : e.list;
    if (!id) {
      // Absence is checked by name, which tells directly which member is one too many; the counter
      // could not.
      EXPECT_EQ(iface.FindMember(QString::fromLatin1(e.name)), nullptr) << e.name;
      continue;
    }
    // Leaves the function when the interface runs out of members, before the index goes past the
    // end.
    ASSERT_LT(next, iface.members.size()) << e.name;
    const Member& m = iface.members[next++];
    SCOPED_TRACE(iface.name.toStdString() + "." + e.name);
    EXPECT_EQ(m.name, e.name);
    EXPECT_STREQ(kindText(m), e.kind);
    EXPECT_EQ(m.type, e.type);
    EXPECT_EQ(m.dispid, *id);
    EXPECT_EQ(m.flags, e.flags);
    // Picks the expected help. For List the combo box expects none and the list box kCell; for
    // Column the equals sign leads the list box back to the combo box text, again kCell. The null
    // test comes first because a string_view must not be built from a null pointer.
    const char* help = combo ? e.comboHelp
                             : (e.listHelp != nullptr && std::string_view(e.listHelp) == "=" ? e.comboHelp
                                                                                              : e.listHelp);
    EXPECT_EQ(m.help, help ? QString::fromUtf8(help) : QString());
  }
  // Members after the last table row would otherwise go unnoticed.
  EXPECT_EQ(next, iface.members.size());
}

TEST(TypeLibrary, ComboBoxMembersMatchTheTableInOrder) { checkInterface(qvComboBoxInterface(), true); }

TEST(TypeLibrary, ListBoxMembersMatchTheTableInOrder) { checkInterface(qvListBoxInterface(), false); }

// The numbered properties count down to 0x68030000 in member order.
TEST(TypeLibrary, NumberedPropertiesCountDownToTheLast) {
  for (const Interface* iface : {&qvComboBoxInterface(), &qvListBoxInterface()}) {
    std::vector<DispId> ids;
    for (const Member& m : iface->members) {
      // The mask keeps the upper half of the id without its sign bit. AutoExpand, 0x6803001F,
      // gives 0x68030000 and is taken; a stock id such as -520 gives 0x7FFF0000 and is left out,
      // as is Value with 0.
      if (m.kind == MemberKind::Property && (m.dispid & 0x7FFF0000) == 0x68030000) ids.push_back(m.dispid);
    }
    ASSERT_FALSE(ids.empty());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // The last id has to be 0x68030000, and the first is that plus the count less one. The combo
      // box has 32 such properties, so AutoExpand needs 0x68030000 + 31 = 0x6803001F; the list box
      // has 22, so BoundColumn needs 0x68030015. A numbered property added in the middle therefore
      // renumbers those before it.
      EXPECT_EQ(ids[i], 0x68030000 + static_cast<DispId>(ids.size() - 1 - i)) << iface->name.toStdString();
    }
  }
}

struct ExpectedParam {
  const char* name;
  DataType type;
  bool byRef;
  bool optional;
  // An invalid QVariant stands for no default; an argument may be optional and still have none,
  // like keepFocus.
  QVariant def;
};

// Looks at arguments in the combo box interface only. The methods in the table take theirs by
// reference, the properties Column, List and ItemData by value. fromValue keeps the defaults of
// col and startRow as short, matching Int16; a plain 0 would be stored as int.
TEST(TypeLibrary, ArgumentsCarryPassingOptionalityAndDefaults) {
  const struct {
    const char* member;
    std::vector<ExpectedParam> params;
  } rows[] = {
      {"HideDropDown", {{"keepFocus", D::Boolean, true, true, {}}}},
      {"FindItem",
       {{"str", D::Text, true, false, {}},
        {"col", D::Int16, true, true, QVariant::fromValue<short>(0)},
        {"startRow", D::Int16, true, true, QVariant::fromValue<short>(0)},
        {"partial", D::Boolean, true, true, true}}},
      {"AddItem", {{"Val", D::Text, true, false, {}}, {"Index", D::Variant, true, true, {}}}},
      {"RemoveItem", {{"Index", D::Int32, true, false, {}}}},
      {"Column", {{"col", D::Int32, false, false, {}}, {"row", D::Int32, false, true, -1}}},
      {"List", {{"row", D::Int32, false, false, {}}, {"col", D::Int32, false, false, {}}}},
      {"ItemData", {{"row", D::Int32, false, false, {}}}},
  };
  for (const auto& row : rows) {
    const Member* m = qvComboBoxInterface().FindMember(QString::fromLatin1(row.member));
    ASSERT_NE(m, nullptr) << row.member;
    ASSERT_EQ(m->params.size(), row.params.size()) << row.member;
    for (std::size_t i = 0; i < row.params.size(); ++i) {
      SCOPED_TRACE(std::string(row.member) + " argument " + std::to_string(i));
      EXPECT_EQ(m->params[i].name, row.params[i].name);
      EXPECT_EQ(m->params[i].type, row.params[i].type);
      EXPECT_EQ(m->params[i].byRef, row.params[i].byRef);
      EXPECT_EQ(m->params[i].optional, row.params[i].optional);
      // Two invalid variants compare equal, so this also shows that an argument expected to have
      // no default has none.
      EXPECT_EQ(m->params[i].defaultValue, row.params[i].def);
    }
  }
  // Members without arguments in the table have none.
  for (const char* name : {"DropDown", "Clear", "Text", "Value", "Font"}) {
    // Text and Font can be written, yet list no arguments: the value being assigned is not counted
    // among them.
    EXPECT_TRUE(qvComboBoxInterface().FindMember(QString::fromLatin1(name))->params.empty()) << name;
  }
}

// ---- events -------------------------------------------------------------

TEST(TypeLibrary, EventInterfacesListTheirEventsWithIdentifiers) {
  // Rows follow the list box, which has all ten events. The combo box lacks the three mouse
  // events, and its ids run on without a gap: Validate is 7 there and 10 in the list box. A null
  // help means that the event has none.
  const struct {
    const char* name;
    std::optional<DispId> combo;
    DispId list;
    std::vector<const char*> args;
    const char* help;
  } rows[] = {
      {"Change", 1, 1, {}, "Occurs when the text has changed."},
      {"Click", 2, 2, {}, "Occurs when an item in the List is selected."},
      {"DblClick", 3, 3, {},
       "Occurs when the user presses and releases a mouse button and then presses and releases it "
       "again over the TextBox."},
      {"KeyDown", 4, 4, {"KeyCode", "Shift"}, "Occurs when the user presses a key while an object has the focus."},
      {"KeyPress", 5, 5, {"KeyAscii"}, "Occurs when the user presses and releases an ANSI key."},
      {"KeyUp", 6, 6, {"KeyCode", "Shift"}, "Occurs when the user releases a key while an object has the focus."},
      {"MouseDown", no, 7, {"Button", "Shift", "x", "y"}, nullptr},
      {"MouseMove", no, 8, {"Button", "Shift", "x", "y"}, nullptr},
      {"MouseUp", no, 9, {"Button", "Shift", "x", "y"}, nullptr},
      {"Validate", 7, 10, {"Cancel"}, "Occurs when a control loses focus to a control that causes validation."},
  };
  const Interface& comboEvents = *qvTypeLibrary().FindInterface(QStringLiteral("__QvComboBox"));
  const Interface& listEvents = *qvTypeLibrary().FindInterface(QStringLiteral("__QvListBox"));
  // Two counters, because the positions drift apart: at Validate the list box stands at index 9
  // and the combo box at 6.
  std::size_t comboNext = 0, listNext = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_LT(listNext, listEvents.events.size());
    const Event& l = listEvents.events[listNext++];
    EXPECT_EQ(l.name, row.name);
    EXPECT_EQ(l.dispid, row.list);
    EXPECT_EQ(l.help, row.help ? QString::fromUtf8(row.help) : QString());
    ASSERT_EQ(l.params.size(), row.args.size());
    for (std::size_t i = 0; i < row.args.size(); ++i) {
      EXPECT_EQ(l.params[i].name, row.args[i]);
      // Passing by reference lets a handler hand a value back, as with Cancel.
      EXPECT_TRUE(l.params[i].byRef);
    }
    if (!row.combo) {
      EXPECT_EQ(comboEvents.FindEvent(QString::fromLatin1(row.name)), nullptr);
      continue;
    }
    ASSERT_LT(comboNext, comboEvents.events.size());
    const Event& c = comboEvents.events[comboNext++];
    EXPECT_EQ(c.name, row.name);
    EXPECT_EQ(c.dispid, *row.combo);
    // The list box help was checked against the row above, so comparing with it checks the combo
    // box too. Of the arguments only the number is compared.
    EXPECT_EQ(c.help, l.help);
    EXPECT_EQ(c.params.size(), l.params.size());
  }
  // Both lists must be used up, so an event missing from the table fails here.
  EXPECT_EQ(comboNext, comboEvents.events.size());
  EXPECT_EQ(listNext, listEvents.events.size());
  // Found although the event is called MouseDown: FindEvent ignores case.
  const Event* mouse = listEvents.FindEvent(QStringLiteral("mousedown"));
  ASSERT_NE(mouse, nullptr);
  EXPECT_EQ(mouse->params[2].type, DataType::Single);
  EXPECT_EQ(mouse->params[0].type, DataType::Int16);
  EXPECT_EQ(listEvents.FindEvent(QStringLiteral("Validate"))->params[0].type, DataType::Boolean);
}

TEST(TypeLibrary, ExternalTypesNameTheirLibrariesIdentifiers) {
  // These types are defined in other libraries, so they are named by identifier. A built-in type
  // such as Int32 has none, and the result is empty.
  EXPECT_EQ(guidToString(*externalTypeGuid(DataType::Color)), "{66504301-BE0F-101A-8BBB-00AA00300CAB}");
  EXPECT_EQ(guidToString(*externalTypeGuid(DataType::Font)), "{BEF6E003-A874-101A-8BBA-00AA00300CAB}");
  EXPECT_EQ(guidToString(*externalTypeGuid(DataType::DataSource)), "{7C0FFAB3-CD84-11D0-949A-00A0C91110ED}");
  EXPECT_EQ(guidToString(*externalTypeGuid(DataType::SortOrder)), "{BDD1F044-858B-11D1-B16A-00C0F0283628}");
  EXPECT_EQ(guidToString(*externalTypeGuid(DataType::Alignment)), "{AD4EF4DE-FAC9-11CF-8425-00A0C9110056}");
  EXPECT_FALSE(externalTypeGuid(DataType::Int32).has_value());
}

TEST(Guid, TextFormRoundTripsAndRejectsMalformedText) {
  // Lower-case digits are accepted, but the text form is written in upper case, so the value
  // survives the round trip and the spelling does not.
  const auto g = guidFromString(QStringLiteral("{ea24031f-8418-433b-83c0-00ab0769a109}"));
  ASSERT_TRUE(g.has_value());
  EXPECT_TRUE(*g == kClsidQvComboBox);
  EXPECT_EQ(guidToString(*g), "{EA24031F-8418-433B-83C0-00AB0769A109}");
  // The braces may be left out, but only as a pair.
  EXPECT_TRUE(guidFromString(QStringLiteral("EA24031F-8418-433B-83C0-00AB0769A109")).has_value());
  // Among these are a last group of 11 digits in place of 12, a plus where a hyphen belongs, a
  // digit outside hexadecimal, and a closing brace without its opening one.
  for (const char* bad : {"", "{EA24031F-8418-433B-83C0-00AB0769A10}", "{EA24031F+8418-433B-83C0-00AB0769A109}",
                          "{EA24031F-8418-433B-83C0-00AB0769A10G}", "EA24031F-8418-433B-83C0-00AB0769A109}"}) {
    EXPECT_FALSE(guidFromString(QString::fromLatin1(bad)).has_value()) << bad;
  }
}

}  // namespace
}  // namespace velmora
